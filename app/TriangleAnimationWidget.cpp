/*
 * Draws two small triangles whose movement comes from two endless one-second animations started in
 * the constructor. Each animation step calls a property setter, which stores the value and asks
 * for a repaint; paintEvent then works out both positions afresh from the stored angle and
 * progress.
 */
#include "app/TriangleAnimationWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

TriangleAnimationWidget::TriangleAnimationWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(74, 66);

    auto *rotation = new QPropertyAnimation(this, "rotationAngle", this);
    rotation->setDuration(1000);
    rotation->setStartValue(0.0);
    rotation->setEndValue(360.0);
    rotation->setEasingCurve(QEasingCurve::Linear);
    // A loop count of -1 repeats without end; 360 and 0 degrees look the same, so the restart does
    // not show.
    rotation->setLoopCount(-1);
    rotation->start();

    auto *group = new QSequentialAnimationGroup(this);
    auto *swap = new QPropertyAnimation(this, "swapProgress", group);
    swap->setDuration(1000);
    swap->setStartValue(0.0);
    swap->setEndValue(1.0);
    swap->setEasingCurve(QEasingCurve::InOutQuad);
    group->addAnimation(swap);
    group->setLoopCount(-1);
    group->start();
}

// t = 0 gives a and t = 1 gives b; t is not clamped.
QPointF TriangleAnimationWidget::interpolate(const QPointF &a, const QPointF &b, double t)
{
    return QPointF(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
}

void TriangleAnimationWidget::setRotationAngle(double angle)
{
    m_rotationAngle = angle;
    update();
}

void TriangleAnimationWidget::setSwapProgress(double progress)
{
    m_swapProgress = progress;
    update();
}

void TriangleAnimationWidget::drawTriangle(QPainter &p, const QPointF &centre, double angle, const QColor &colour)
{
    const double s = 10;
    QPainterPath path;
    // All three corners lie 10 from the origin, so the triangle turns about its own centre.
    path.moveTo(0, -s);
    path.lineTo(-0.866 * s, 0.5 * s);
    path.lineTo(0.866 * s, 0.5 * s);
    path.closeSubpath();

    // Without save and restore the second triangle would inherit the first one's shift and turn.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.fillPath(path, colour);
    p.restore();
}

void TriangleAnimationWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::transparent);

    const int w = width();
    // At width 74 the centres start at 18 and 55; at t = 0.5 both are at 36.5.
    const int left = w / 4;
    const int right = 3 * w / 4;
    const double y = height() / 2;
    const double t = m_swapProgress;
    drawTriangle(p, QPointF(left + t * (right - left), y), m_rotationAngle, QColor(255, 255, 255, 255));
    drawTriangle(p, QPointF(right + t * (left - right), y), -m_rotationAngle, QColor(200, 200, 200, 255));
}
