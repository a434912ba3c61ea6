#pragma once
// Stands in for a modal box's loop: a second thread tries the link data lock
// while this thread's event loop sleeps, as it sleeps while the user reads
// the question. True when the other thread got the lock.

#include "device/LinkDataLock.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

inline bool lockFreeWhileALoopSleeps()
{
    std::atomic<bool> got{false};
    QEventLoop loop;
    // The loop wakes only when the other thread is through: on a busy machine
    // a loop that woke every few milliseconds would take the lock back before
    // that thread ran.
    std::thread other([&] {
        got = g_linkDataLock.tryLock(10000);
        if (got)
            g_linkDataLock.unlock();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    other.join();
    return got;
}
