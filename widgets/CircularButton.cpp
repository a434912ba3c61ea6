/*
 * Paints a push button as a filled circle with centred text, bypassing the style's own drawing.
 * The enter and leave handlers keep m_hover, which paintEvent reads along with the checked state
 * to choose the fill.
 */
#include "widgets/CircularButton.h"

#include <QPainter>

CircularButton::CircularButton(QWidget *parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CircularButton::setNormalColor(const QColor &colour)
{
    m_normalFill = colour;
    update();
}

QRect CircularButton::circleRect() const
{
    // A 40 x 30 button with a border of 2 gets a circle of 30 - 4 = 26 at (7,2), leaving the pen
    // room inside the widget.
    const int d = qMin(width(), height()) - 2 * m_borderWidth;
    return QRect((width() - d) / 2, (height() - d) / 2, d, d);
}

void CircularButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect circle = circleRect();
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColour, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    // Drawn after the border on the same circle, so the fill covers the pen's inner half.
    painter.setPen(Qt::NoPen);
    // Checked wins over hover.
    painter.setBrush(isChecked() ? m_checkedFill : (m_hover ? m_hoverFill : m_normalFill));
    painter.drawEllipse(circle);
    if (!text().isEmpty()) {
        painter.setPen(m_textColour);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

void CircularButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    m_hover = true;
    update();
}

void CircularButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    update();
}
