/*
 * Pulses a green ellipse: a repeating timer steps the level and asks for a repaint, and painting
 * turns the level into opacity. A second timer ends the display.
 */
#include "app/SignalWidget.h"

#include <QPainter>
#include <QTimer>

// A turn only flips the direction, giving 9, 10, 10, 9 and 3, 2, 2, 3; a full cycle takes 18
// steps.
void stepPulseLevel(int &level, bool &falling)
{
    if (falling) {
        if (level > 2)
            --level;
        else
            falling = false;
    } else {
        if (level <= 9)
            ++level;
        else
            falling = true;
    }
}

SignalWidget::SignalWidget(QWidget *parent)
    : QWidget(parent)
    , m_animationTimer(new QTimer(this))
    , m_closeTimer(new QTimer(this))
{
    connect(m_animationTimer, &QTimer::timeout, this, &SignalWidget::nextAnimationFrame);
    connect(m_closeTimer, &QTimer::timeout, this, &SignalWidget::CloseSingle_Buffer);
}

void SignalWidget::setAnimating(bool on)
{
    if (on)
        m_animationTimer->start(160);
    else
        m_animationTimer->stop();
}

void SignalWidget::closeLater()
{
    m_closeTimer->start(3000);
}

void SignalWidget::nextAnimationFrame()
{
    stepPulseLevel(m_level, m_falling);
    update();
}

void SignalWidget::CloseSingle_Buffer()
{
    m_animationTimer->stop();
    // Both timers repeat, so this one must be stopped or it would hide the lamp again every 3
    // seconds.
    m_closeTimer->stop();
    hide();
}

void SignalWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#05ff01"));
    // Levels 2 to 10 become opacities 0.2 to 1.0.
    p.setOpacity(m_level * 0.1);
    p.drawEllipse(rect());
}
