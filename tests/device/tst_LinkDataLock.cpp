#include <QtTest>

#include "device/LinkDataLock.h"

#include <QThread>
#include <atomic>

// Tries the lock from another thread; true when it could be taken at once.
static bool lockFreeForOthers()
{
    std::atomic<bool> free{false};
    QThread *t = QThread::create([&] {
        if (g_linkDataLock.tryLock()) {
            free = true;
            g_linkDataLock.unlock();
        }
    });
    t->start();
    t->wait();
    delete t;
    return free;
}

class TestLinkDataLock : public QObject {
    Q_OBJECT
private slots:
    void guardsNest()
    {
        QVERIFY(lockFreeForOthers());
        {
            LinkDataGuard outer;
            QVERIFY(!lockFreeForOthers());
            {
                LinkDataGuard inner;
                QVERIFY(LinkDataGuard::heldByThisThread());
            }
            QVERIFY(!lockFreeForOthers());   // inner exit keeps the outer hold
        }
        QVERIFY(lockFreeForOthers());
        QVERIFY(!LinkDataGuard::heldByThisThread());
    }

    void unlockerGivesTheHoldBackForAScope()
    {
        LinkDataGuard guard;
        {
            LinkDataUnlocker unlocker;
            QVERIFY(lockFreeForOthers());
        }
        QVERIFY(!lockFreeForOthers());
        LinkDataUnlocker nothingHeldElsewhere;  // nested unlockers are harmless
    }

    // Waiting for the worker delivers the GUI's queued calls, each under its
    // own guard: the worker must get the lock between them.
    void guardInsideAnUnlockerGivesItBack()
    {
        LinkDataGuard event;
        {
            LinkDataUnlocker waiting;
            for (int call = 0; call < 2; ++call) {
                {
                    LinkDataGuard delivered;
                    QVERIFY(!lockFreeForOthers());
                    LinkDataGuard nested;
                }
                QVERIFY(lockFreeForOthers());
            }
        }
        QVERIFY(!lockFreeForOthers());
        QVERIFY(LinkDataGuard::heldByThisThread());
    }

    void sleepingEventLoopReleasesTheHold()
    {
        releaseLinkDataLockWhileIdle();
        LinkDataGuard guard;       // as if inside an event handler that opens a dialog
        std::atomic<bool> workerGotIt{false};
        QThread *worker = QThread::create([&] {
            QMutexLocker locker(&g_linkDataLock);
            workerGotIt = true;
        });
        QEventLoop loop;
        connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();               // the nested loop sleeps: the worker must get through
        QVERIFY(workerGotIt);
        worker->wait();
        delete worker;
        LinkDataGuard again;       // re-entering a guard takes the hold back
        QVERIFY(!lockFreeForOthers());
    }
};

QTEST_GUILESS_MAIN(TestLinkDataLock)
#include "tst_LinkDataLock.moc"
