/*
 * Fills the widget with one colour whose opacity follows a pulse level. Each timer tick hands the
 * level and its direction to stepPulseLevel and schedules a repaint; stopping the timer leaves the
 * last level on show.
 */
#include "app/ChannelAnimationFrame.h"

#include "app/SignalWidget.h"

#include <QPainter>
#include <QTimer>

ChannelAnimationFrame::ChannelAnimationFrame(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ChannelAnimationFrame::nextAnimationFrame);
}

void ChannelAnimationFrame::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ChannelAnimationFrame::setAnimating(bool on)
{
    if (on)
        m_timer->start(120);
    else
        m_timer->stop();
}

void ChannelAnimationFrame::nextAnimationFrame()
{
    stepPulseLevel(m_level, m_falling);
    update();
}

void ChannelAnimationFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // Level 10 paints opaque, level 3 at opacity 0.3.
    p.setOpacity(m_level * 0.1);
    p.drawRect(rect());
}
