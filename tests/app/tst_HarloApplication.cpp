/*
 * Checks that the GUI thread holds the link data lock while it handles an event, lets go while an
 * event loop sleeps, and that another thread's loop never takes it. Each test asks
 * LinkDataGuard::heldByThisThread() inside a timer callback, since the answer depends on being
 * called from event dispatch. Results go back through captured locals that the test body waits on.
 */
#include "app/HarloApplication.h"
#include "device/LinkDataLock.h"
#include "tests/support/AppTestMain.h"

#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <atomic>

class tst_HarloApplication : public QObject
{
    Q_OBJECT
private slots:
    void dispatchHoldsTheLock();
    void idleLoopGivesItUp();
    void otherThreadsAreNotGuarded();
};

void tst_HarloApplication::dispatchHoldsTheLock()
{
    bool heldInTimer = false;
    QTimer::singleShot(0, [&] { heldInTimer = LinkDataGuard::heldByThisThread(); });
    QTRY_VERIFY(heldInTimer);
}

void tst_HarloApplication::idleLoopGivesItUp()
{
    // A worker-side locker gets the mutex while the GUI thread sleeps in a
    // local event loop, then the GUI thread gets it back for the next event.
    std::atomic<bool> workerGotIt{false};
    QThread *worker = QThread::create([&] {
        QMutexLocker locker(&g_linkDataLock);
        workerGotIt = true;
    });
    bool heldAfter = false;
    bool gotItWhileLooping = false;
    QTimer::singleShot(0, [&] {
        worker->start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (workerGotIt)
                loop.quit();
        });
        poll.start(5);
        // Ends the loop if the worker never gets the mutex, so the test fails at gotItWhileLooping
        // instead of hanging.
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        gotItWhileLooping = workerGotIt;
        heldAfter = LinkDataGuard::heldByThisThread();
    });
    // heldAfter is written last in the callback, so once it is true gotItWhileLooping is final
    // too.
    QTRY_VERIFY(heldAfter);
    QVERIFY(gotItWhileLooping);
    QVERIFY(worker->wait(3000));
    delete worker;
}

void tst_HarloApplication::otherThreadsAreNotGuarded()
{
    // -1 means the callback never ran, which the final comparison with 0 tells apart from "not
    // held".
    std::atomic<int> held{-1};
    QThread *thread = QThread::create([&] {
        QObject receiver;
        QTimer::singleShot(0, &receiver, [&] {
            held = LinkDataGuard::heldByThisThread() ? 1 : 0;
            QThread::currentThread()->quit();
        });
        QEventLoop().exec();
    });
    thread->start();
    QVERIFY(thread->wait(3000));
    delete thread;
    QCOMPARE(held.load(), 0);
}

HARLO_APP_TEST_MAIN(tst_HarloApplication)

#include "tst_HarloApplication.moc"
