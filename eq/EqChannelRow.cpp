#include "eq/EqChannelRow.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

void EqChannelRow::centreStrip(QScrollArea *row, QWidget *strip, QPointer<QPropertyAnimation> &running,
                               QObject *owner)
{
    QScrollBar *bar = row->horizontalScrollBar();
    const int target = qBound(0, strip->x() + strip->width() / 2 - row->viewport()->width() / 2, bar->maximum());
    if (running)
        running->stop();
    auto *animation = new QPropertyAnimation(bar, "sliderPosition", owner);
    animation->setDuration(500);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::BezierSpline);
    running = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool EqChannelRow::wheelScroll(QScrollArea *row, QWheelEvent *event)
{
    if (!row->hasFocus())
        return false;
    QScrollBar *bar = row->horizontalScrollBar();
    if (event->angleDelta().y() < 0) {
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + 50);
    } else if (bar->value() > bar->minimum()) {
        bar->setValue(bar->value() - 50);
    }
    return true;
}
