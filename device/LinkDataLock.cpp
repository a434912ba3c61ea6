#include "device/LinkDataLock.h"

#include <QAbstractEventDispatcher>
#include <QThread>

QMutex g_linkDataLock;

namespace {

// Per thread: how many guards are open, and whether the mutex is held for them
// right now (it is not while the thread sleeps in an event loop).
thread_local int t_depth = 0;
thread_local bool t_held = false;

void take()
{
    if (!t_held) {
        g_linkDataLock.lock();
        t_held = true;
    }
}

void give()
{
    if (t_held) {
        t_held = false;
        g_linkDataLock.unlock();
    }
}

} // namespace

LinkDataGuard::LinkDataGuard()
{
    // Taken on every entry, not only the outermost: some event dispatchers
    // deliver events after a sleep without announcing that they woke up.
    ++t_depth;
    take();
}

LinkDataGuard::~LinkDataGuard()
{
    if (--t_depth == 0)
        give();
}

bool LinkDataGuard::heldByThisThread()
{
    return t_held;
}

LinkDataUnlocker::LinkDataUnlocker()
    : m_depth(t_depth)
{
    if (t_held) {
        give();
        m_released = true;
    }
    // Guards opened in the scope (events delivered while waiting for the
    // worker) are outermost: each gives the hold back when it closes.
    t_depth = 0;
}

LinkDataUnlocker::~LinkDataUnlocker()
{
    t_depth = m_depth;
    if (m_released && t_depth > 0)
        take();
}

void releaseLinkDataLockWhileIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { give(); },
                     Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] {
        if (t_depth > 0)
            take();
    }, Qt::DirectConnection);
}
