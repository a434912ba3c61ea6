#include "widgets/PopupLineEdit.h"

#include <QPainter>

PopupLineEdit::PopupLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PopupLineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor pen = palette().color(QPalette::WindowText);
    pen.setAlpha(255);
    painter.setPen(pen);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (m_strikeThrough) {
        const int y = height() / 2;
        painter.drawLine(3, y, width() - 2, y);
    }
}

void PopupLineEdit::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

void PopupLineEdit::mouseDoubleClickEvent(QMouseEvent *)
{
}
