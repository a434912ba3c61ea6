/*
 * Paints a vertical level meter with a bar and a peak line that jump up at once and sink by
 * themselves. setValue raises both levels and starts their timers; each timeout lowers one level
 * by one until it reaches zero and stops its timer.
 */
#include "widgets/RTA_ProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

RTA_ProgressBar::RTA_ProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_barTimer(new QTimer(this))
    , m_peakTimer(new QTimer(this))
{
    connect(m_barTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTALine_Buffer);
    connect(m_peakTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTA_Buffer);
}

void RTA_ProgressBar::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void RTA_ProgressBar::setValue(int value)
{
    m_value = qBound(m_minimum, value, m_maximum);
    if (m_value > m_barLevel) {
        m_barLevel = m_value;
        if (m_value > 0)
            m_barTimer->start(20);
    }
    if (m_value > m_peakLevel) {
        m_peakLevel = m_value;
        if (m_value > 0)
            m_peakTimer->start(100);
    }
    update();
}

void RTA_ProgressBar::RTA_Buffer()
{
    if (--m_peakLevel <= 0) {
        m_peakLevel = 0;
        m_peakTimer->stop();
    }
    update();
}

void RTA_ProgressBar::RTALine_Buffer()
{
    if (--m_barLevel <= 0) {
        m_barLevel = 0;
        m_barTimer->stop();
    }
    update();
}

void RTA_ProgressBar::paintEvent(QPaintEvent *)
{
    // Guards the division below.
    if (m_maximum <= 0)
        return;
    const double k = double(height()) / m_maximum;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const int barTop = height() - int(k * m_barLevel);
    // The gradient spans the full height, not the bar, so a low bar stays green and only a high
    // one reaches red.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor("#f80000"));
    gradient.setColorAt(0.5, QColor("#f6ff07"));
    gradient.setColorAt(1, QColor("#01ff00"));
    p.fillRect(QRect(0, barTop, width(), height() - barTop), gradient);

    const int peakY = height() - int(k * m_peakLevel);
    p.setPen(QPen(QColor("#fff"), 2));
    p.drawLine(0, peakY, width(), peakY);
}
