// A misbehaving device end to end: repeat requests, silence, corrupted
// replies and unplugging, each with the outcome the link promises.

#include <QtTest>

#include "tests/support/LinkHarness.h"

#include <atomic>

using Fault = SimulatedAmplifier::Fault;
Q_DECLARE_METATYPE(Fault)

namespace {
constexpr int kReplyLimitMs = 300;
}

class TestLinkFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { releaseLinkDataLockWhileIdle(); }

    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("thenValid");
        QTest::addColumn<int>("sent");       // how often the request went out
        QTest::addColumn<bool>("linkLost");
        QTest::newRow("three resends in a row") << Fault::Resend << 3 << false << 3 << true;
        QTest::newRow("two resends") << Fault::Resend << 2 << false << 3 << false;
        QTest::newRow("no reply") << Fault::NoReply << 1 << false << 1 << true;
        QTest::newRow("bad checksum, then the good reply") << Fault::BadChecksum << 1 << true << 1 << false;
        QTest::newRow("bad checksum only") << Fault::BadChecksum << 1 << false << 1 << true;
        QTest::newRow("bad end byte, then the good reply") << Fault::BadEndByte << 1 << true << 1 << false;
        QTest::newRow("reply across a report boundary") << Fault::SplitReply << 1 << false << 1 << false;
    }

    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(int, times);
        QFETCH(bool, thenValid);
        QFETCH(int, sent);
        QFETCH(bool, linkLost);
        LinkHarness link(kReplyLimitMs);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        link.sim->clearRecords();
        link.log.clear();
        const QString request = write(9, 1, 0, 7, 0, 8);
        {
            // Queued together with the fault, so it is the next frame out.
            LinkDataGuard guard;
            g_systemBlocks[0][24] = g_shadowSystemBlocks[0][24] = 0x5C;
            link.worker->SendSYSID(7, 1);
            link.sim->injectFault(fault, times, thenValid);
        }
        if (linkLost) {
            QVERIFY(link.waitForEvent("USB_Closed 1"));
            QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
            QCOMPARE(link.queueAtUnlink, 1);   // the head was never answered
            QCOMPARE(link.log.count("USB_Closed 1"), 1);
        } else {
            QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }));
            QVERIFY(link.idle(2, 3 * kReplyLimitMs + 2000));
            QVERIFY(!link.log.contains("USB_Closed 1"));
        }
        QCOMPARE(link.framesWithoutPolls(), QStringList(QVector<QString>(sent, request).toList()));
        // Resends and no-reply never executed; corrupted replies did.
        const bool executed = fault != Fault::NoReply && (fault != Fault::Resend || !linkLost);
        QCOMPARE(quint8(link.sim->systemBlock(1).at(24)) == 0x5C, executed);
    }

    // The GUI thread may be busy for a while before it unlinks; the worker
    // must neither send the unanswered head again nor report twice meanwhile.
    void lostLinkSendsNothingUntilUnlinked()
    {
        LinkHarness link(kReplyLimitMs);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        std::atomic<int> lost{0};
        connect(link.worker, QOverload<bool>::of(&DataCommunication::USB_Closed), [&lost](bool) { ++lost; });
        link.sim->clearRecords();
        {
            LinkDataGuard guard;
            g_systemBlocks[0][24] = g_shadowSystemBlocks[0][24] = 0x5C;
            link.worker->SendSYSID(7, 1);
            link.sim->injectFault(Fault::NoReply, 1000, false);
        }
        // No events are handled here, so nothing unlinks.
        QElapsedTimer clock;
        clock.start();
        while (lost == 0 && clock.elapsed() < 10000)
            QThread::msleep(5);
        QCOMPARE(lost.load(), 1);
        const int frames = link.sim->receivedFrames().size();
        QThread::msleep(4 * kReplyLimitMs);   // several reply limits' worth of cycles
        QCOMPARE(lost.load(), 1);
        QCOMPARE(link.sim->receivedFrames().size(), frames);
        QCOMPARE(link.queueSize(), 1);   // the head stays; nothing counted as done
        QCOMPARE(link.framesWithoutPolls(), QStringList{write(9, 1, 0, 7, 0, 8)});

        QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
        QCOMPARE(link.queueAtUnlink, 1);
    }

    void unplugDuringTheReadAll()
    {
        LinkHarness link(kReplyLimitMs);
        link.sim->unplugAfterFrames(20);
        QVERIFY(link.startLink());
        QVERIFY(link.waitForEvent("USB_Closed 1"));
        QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
        QVERIFY(!link.log.contains("reDataOver 1"));
        QCOMPARE(link.sim->receivedFrames().size(), 20);
        link.stopLink();
        QCOMPARE(int(g_usbConnected), 0);
    }

    void stopEmptiesTheQueueAndEndsTheCycles()
    {
        LinkHarness link;
        // Slow replies: the version read is queued while the first poll is on
        // its way, and the poll's reply must not take the version read away.
        link.sim->setReplyDelay(30);
        QVERIFY(link.startLink());
        QVERIFY(link.waitForEvent("submitPersent 5"));
        link.worker->stop();
        QCOMPARE(link.queueSize(), 0);
        {
            LinkDataGuard guard;
            QVERIFY(g_progressTags.isEmpty() && g_upgradeTags.isEmpty());
        }
        QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
        const int frames = link.sim->receivedFrames().size();
        QVERIFY(!link.idle(1, 300));
        QCOMPARE(link.sim->receivedFrames().size(), frames);
    }
};

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_DataCommunicationFaults.moc"
