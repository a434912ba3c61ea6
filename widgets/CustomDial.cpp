/*
 * Turns pointer drags into a knob angle and the angle into an integer value, while setValue() goes
 * the other way, from value to angle. A press records the pointer's angle, each move adds the
 * change since the last one, and painting rotates the knob by the result. Of these paths only a
 * drag emits valueChanged(); the setters just repaint.
 */
#include "widgets/CustomDial.h"

#include "app/ResourcePixmap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

CustomDial::CustomDial(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CustomDial::setAngleRange(double minimum, double maximum)
{
    m_minAngle = minimum;
    m_maxAngle = maximum;
    m_angle = qBound(minimum, m_angle, maximum);
    update();
}

void CustomDial::setValueRange(int minimum, int maximum)
{
    m_minValue = minimum;
    m_maxValue = maximum;
    setValue(qBound(minimum, m_value, maximum));
}

void CustomDial::setValue(int value)
{
    m_value = qBound(m_minValue, value, m_maxValue);
    const int valueSpan = m_maxValue - m_minValue;
    // Maps the value linearly onto the angles: with 0 to 100 on 0 to 360 degrees, 25 gives 90. An
    // empty value range would divide by zero, so it takes the minimum angle.
    m_angle = valueSpan != 0 ? m_minAngle + (m_value - m_minValue) * (m_maxAngle - m_minAngle) / valueSpan : m_minAngle;
    update();
}

void CustomDial::setBackgroundImage(const QString &path)
{
    m_backgroundPath = path;
    m_background = loadPixmap(path);
    if (!m_background.isNull())
        setFixedSize(m_background.size());
    update();
}

void CustomDial::setKnobImage(const QString &path)
{
    m_knobPath = path;
    m_knob = loadPixmap(path);
    if (m_background.isNull() && !m_knob.isNull())
        setFixedSize(m_knob.size());
    update();
}

double CustomDial::pointerAngle(const QPoint &pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    // Widget y grows downwards, so the angle rises clockwise, the same way QPainter::rotate()
    // turns. It jumps from 180 to -180 left of the centre.
    return qRadiansToDegrees(qAtan2(d.y(), d.x()));
}

void CustomDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_lastPointerAngle = pointerAngle(event->pos());
    (m_focusTarget ? m_focusTarget : this)->setFocus();
}

void CustomDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const double now = pointerAngle(event->pos());
    double delta = now - m_lastPointerAngle;
    // Takes the short way round at that jump: from 179 to -179 the difference is -358, which
    // becomes 2.
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    m_lastPointerAngle = now;
    // A larger jump, as near the centre, leaves the knob alone. The pointer's angle is already
    // stored, so the next move counts from here.
    if (qAbs(delta) > 20)
        return;

    m_angle = qBound(m_minAngle, m_angle + delta, m_maxAngle);
    const double span = m_maxAngle - m_minAngle;
    const int value = span > 0 ? qBound(m_minValue, int((m_angle - m_minAngle) * m_maxValue / span), m_maxValue)
                               : m_minValue;
    update();
    if (value != m_value) {
        m_value = value;
        emit valueChanged(value);
    }
}

void CustomDial::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void CustomDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    // With the origin in the middle the rotation turns the knob about the widget's centre.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    if (!m_knob.isNull()) {
        p.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), m_knob, m_knob.rect());
        return;
    }
    p.setPen(QPen(QColor("#44888b"), 0.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-2, -2, 4, 16), 2, 2);
}
