/*
 * Draws a still base pixmap with a ring pixmap turned on top of it. A child timer drives
 * nextAnimationFrame, which changes the angle and asks for a repaint, and paintEvent reads that
 * angle.
 */
#include "app/CasLink.h"

#include "app/ThemeManager.h"

#include <QPainter>
#include <QTimer>

CasLink::CasLink(QWidget *parent)
    : QWidget(parent)
    , m_base(scalePixmap(g_themePublicDir + QStringLiteral("bridge_ico")))
    , m_ring(scalePixmap(g_themePublicDir + QStringLiteral("bridgeO_ico")))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &CasLink::nextAnimationFrame);
}

void CasLink::setAnimating(bool on)
{
    if (on)
        m_timer->start(50);
    else
        m_timer->stop();
}

void CasLink::nextAnimationFrame()
{
    // Runs 360, 350 and so on down to 10, then back to 360: 36 steps a turn.
    m_angle = m_angle <= 10 ? 360 : m_angle - 10;
    update();
}

void CasLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.drawPixmap(rect(), m_base);
    // The origin moves to the centre first, so the ring turns about its middle.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), m_ring, m_ring.rect());
}
