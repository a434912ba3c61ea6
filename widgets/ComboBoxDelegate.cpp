/*
 * Gives the base delegate a copy of each item's option in which only the alignment differs; the
 * rest draws as usual.
 */
#include "widgets/ComboBoxDelegate.h"

ComboBoxDelegate::ComboBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem centred(option);
    centred.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    QStyledItemDelegate::paint(painter, centred, index);
}
