#include "eq/EqChannelRow.h"

#include "widgets/LayoutTimer.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

int centredValue(QScrollArea *row, QWidget *strip)
{
    QScrollBar *bar = row->horizontalScrollBar();
    return qBound(0, strip->x() + strip->width() / 2 - row->viewport()->width() / 2, bar->maximum());
}

// A row on a page not shown yet has no real width: it takes its place when
// it is first shown, without the animation.
class CentreWhenShown : public QObject
{
public:
    CentreWhenShown(QScrollArea *row, QWidget *strip)
        : QObject(row)
        , m_row(row)
        , m_strip(strip)
    {
        setObjectName(QStringLiteral("centreWhenShown"));
        row->installEventFilter(this);
    }
    void setStrip(QWidget *strip) { m_strip = strip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_row && event->type() == QEvent::Show) {
            // The layouts have placed the strips by the time queued calls run.
            LayoutTimer::singleShot(0, this, [this] {
                if (m_strip && m_row->isVisible())
                    m_row->horizontalScrollBar()->setValue(centredValue(m_row, m_strip));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea *m_row;
    QPointer<QWidget> m_strip;
};

} // namespace

void EqChannelRow::centreStrip(QScrollArea *row, QWidget *strip, QPointer<QPropertyAnimation> &running,
                               QObject *owner)
{
    if (running)
        running->stop();
    auto *pending = row->findChild<CentreWhenShown *>(QStringLiteral("centreWhenShown"), Qt::FindDirectChildrenOnly);
    if (!row->isVisible()) {
        if (pending)
            pending->setStrip(strip);
        else
            new CentreWhenShown(row, strip);
        return;
    }
    delete pending;
    QScrollBar *bar = row->horizontalScrollBar();
    const int target = centredValue(row, strip);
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
