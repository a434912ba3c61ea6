/*
 * Builds a fixed 80 by 28 menu row whose label fills the whole area, since the layout has no
 * margins; the colour goes into its style sheet.
 */
#include "pages/LinkMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>

LinkMenuItem::LinkMenuItem(const QString &text, const QString &colour, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(text, this))
{
    setFixedSize(80, 28);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("padding-top:-2px;color:") + colour);
}
