/*
 * Adds focus rules and a press signal to QSlider. A left press gives the focus to the buddy or to
 * the slider itself before the base class handles it.
 */
#include "widgets/CustomSlider.h"

#include <QMouseEvent>
#include <QWheelEvent>

CustomSlider::CustomSlider(QWidget *parent)
    : QSlider(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
}

void CustomSlider::setSliderValue(int value)
{
    m_value = value;
    setValue(value);
}

void CustomSlider::setSliderRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setRange(minimum, maximum);
}

void CustomSlider::stepUp()
{
    // QSlider bounds the value to its range, so a step at either end stays there.
    setSliderValue(value() + 1);
}

void CustomSlider::stepDown()
{
    setSliderValue(value() - 1);
}

void CustomSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        (useBuddy && buddy ? buddy : this)->setFocus();
        emit sliderClicked();
    }
    QSlider::mousePressEvent(event);
}

void CustomSlider::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // An ignored wheel event goes on to the parent.
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}
