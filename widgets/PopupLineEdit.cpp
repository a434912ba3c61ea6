#include "widgets/PopupLineEdit.h"

#include <QPainter>

PopupLineEdit::PopupLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setCursor(Qt::PointingHandCursor);
}

namespace {
// Pixels kept free at each end of a text too wide for the display.
constexpr int kElidedTextAir = 4;
}

void PopupLineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor pen = palette().color(QPalette::WindowText);
    pen.setAlpha(255);
    painter.setPen(pen);
    // Centred, a text wider than the display would lose both its ends: one
    // that does not fit ends in an ellipsis instead.
    QString shown = text();
    if (fontMetrics().horizontalAdvance(shown) > width())
        shown = fontMetrics().elidedText(shown, Qt::ElideRight, width() - 2 * kElidedTextAir);
    painter.drawText(rect(), Qt::AlignCenter, shown);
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
