#include "widgets/LayoutTimer.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

// Only the GUI thread builds and shows widgets. Never destroyed: a widget
// kept by a static may go after the statics of this file.
QSet<const QTimer *> &pendingTimers()
{
    static auto *timers = new QSet<const QTimer *>;
    return *timers;
}

} // namespace

void LayoutTimer::singleShot(int ms, QObject *context, std::function<void()> work)
{
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    pendingTimers().insert(timer);
    QObject::connect(timer, &QObject::destroyed, [timer] { pendingTimers().remove(timer); });
    QObject::connect(timer, &QTimer::timeout, context, [timer, work = std::move(work)] {
        const QPointer<QTimer> alive(timer);
        work();
        // Work that took its context along took the timer too: gone already.
        if (alive) {
            pendingTimers().remove(timer);
            alive->deleteLater();
        }
    });
    timer->start(ms);
}

int LayoutTimer::pendingWithin(const QObject *scope)
{
    int pending = 0;
    for (const QTimer *timer : pendingTimers())
        for (const QObject *o = timer->parent(); o; o = o->parent())
            if (o == scope) {
                ++pending;
                break;
            }
    return pending;
}
