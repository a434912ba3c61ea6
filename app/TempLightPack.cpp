/*
 * Paints a level bar in three layers: a dark ground, a gradient up to the filled width, and dark
 * lines that cut both into segments. setValue clamps to the range and repaints.
 */
#include "app/TempLightPack.h"

#include <QLinearGradient>
#include <QPainter>

TempLightPack::TempLightPack(QWidget *parent)
    : QWidget(parent)
{
}

void TempLightPack::setRange(int minimum, int maximum)
{
    // Set the range before the value, since clamping happens only in setValue.
    m_minimum = minimum;
    m_maximum = maximum;
}

void TempLightPack::setValue(int value)
{
    if (value > m_maximum)
        value = m_maximum;
    if (value < m_minimum)
        value = m_minimum;
    m_value = value;
    update();
}

// At width 200 and maximum 100, a value of 50 fills 100 pixels.
int TempLightPack::filledWidth() const
{
    if (m_maximum == 0)
        return 0;
    // The minimum does not enter the width.
    return int(double(width()) / m_maximum * m_value);
}

void TempLightPack::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    m_paintWidth = w;
    m_paintHeight = h;
    m_widthPerUnit = m_maximum != 0 ? double(w) / m_maximum : 0;

    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#262626"));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));

    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the whole widget, so a low value shows just the green end.
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor("#01ff00"));
    gradient.setColorAt(0.5, QColor("#f6ff07"));
    gradient.setColorAt(1, QColor("#f80000"));
    painter.setBrush(gradient);
    const int filled = filledWidth();
    if (filled > 0)
        painter.drawRect(QRect(QPoint(0, 0), QPoint(filled - 1, h - 1)));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor("#171d24"));
    // Covers the even columns and leaves the odd ones showing.
    for (int i = 0; i <= w / 2; ++i)
        painter.drawLine(2 * i, 0, 2 * i, h);
}
