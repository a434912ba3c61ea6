// The delay page in the main window against the simulated amplifier,
// through the real link worker: what its edits put on the wire and what the
// device ends up holding.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

// Edits made through the delay page's own widgets are followed to three places: the frames the
// simulated amplifier received, the records it now holds, and the rows shown on screen. One window
// is shared by the tests. init() plugs in a fresh simulator, a test connects the window to it,
// usually through openDelayPage(), and cleanup() unplugs it again. The link works in the
// background, so results are polled for with this limit in milliseconds, and the received frames
// are read only after a wait has succeeded.
constexpr int kLinkWaitMs = 15000;

// Starts from the default record and patches two 16-bit fields, low byte first. A delay of 311
// (0x0137) is stored as 0x37, then 0x01.
QByteArray outputRecordWith(int delay, quint16 largest = 0)
{
    QByteArray r(reinterpret_cast<const char *>(g_defaultOutputRecord), kOutputRecordSize);
    r[OutputOffset::Delay] = char(delay & 0xFF);
    r[OutputOffset::Delay + 1] = char(delay >> 8);
    r[OutputOffset::LargestDistance] = char(largest & 0xFF);
    r[OutputOffset::LargestDistance + 1] = char(largest >> 8);
    return r;
}

// The inverse of outputRecordWith(). The casts to quint8 matter where char is signed: the low byte
// of 150 is 0x96, which would otherwise widen to a negative number and spoil the result.
int u16At(const QByteArray &b, int offset)
{
    return quint8(b.at(offset)) | quint8(b.at(offset + 1)) << 8;
}

} // namespace

class TestDelayFormLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    void init()
    {
        // The link groups are global, so a group set in one test would otherwise tie rows together
        // in the next.
        std::memset(g_outputDelayLinkGroup, 0, sizeof g_outputDelayLinkGroup);
        m_sim = plugInFreshSimulatorFor(m_window);
        m_box.calls.clear();
    }

    void cleanup()
    {
        // Dropped before unplugging, so that nothing in this class reaches for the simulator from
        // here until init() sets a new one.
        m_sim = nullptr;
        QVERIFY(unplugSharedWindow(m_window, kLinkWaitMs));
    }

    void cleanupTestCase() { QVERIFY(closeWindowAndUnplug(m_window)); }

    void delayEditSendsItsEntries()
    {
        QVERIFY(openDelayPage());
        // Opening the page also connects the window. Clearing here leaves only the edit's own
        // frames to be checked.
        m_sim->clearRecords();
        typeInto(g_delayForm->row(0)->delaySpin(), 150);
        QTRY_COMPARE_WITH_TIMEOUT(u16At(m_sim->outputRecord(1, 0, 0), OutputOffset::Delay), 150, kLinkWaitMs);
        // The largest distance follows the edit too. Waiting for both fields ensures that both
        // writes have arrived before the frames are read.
        QTRY_COMPARE_WITH_TIMEOUT(u16At(m_sim->outputRecord(1, 0, 0), OutputOffset::LargestDistance), 150,
                                  kLinkWaitMs);
        const QStringList frames = writesReceived(m_sim);
        // An output record travels in 8-byte items, so the byte offset divided by 8 gives the item
        // that carries the field.
        QVERIFY(frames.contains(write(4, 1, 0, 0, OutputOffset::Delay / 8, 8)));
        QVERIFY(frames.contains(write(4, 1, 0, 0, OutputOffset::LargestDistance / 8, 8)));
        // No other output moved.
        for (const QString &f : frames)
            QVERIFY2(!f.startsWith(QLatin1String("w4 ")) || f.contains(QLatin1String(" c0 ")), qPrintable(f));
    }

    void bridgingSendsTheBitAndTheCopy()
    {
        QVERIFY(openDelayPage());
        // Output 4 gets values of its own first. Otherwise the comparison of outputs 4 and 5
        // further down could hold without any copying.
        typeInto(g_delayForm->row(4)->gainSpin(), 550);
        typeInto(g_delayForm->row(4)->delaySpin(), 77);
        QTRY_COMPARE_WITH_TIMEOUT(u16At(m_sim->outputRecord(1, 0, 4), OutputOffset::Gain), 550, kLinkWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(u16At(m_sim->outputRecord(1, 0, 4), OutputOffset::Delay), 77, kLinkWaitMs);
        m_sim->clearRecords();
        QTest::mouseClick(g_delayForm->bridgeButtons()[0], Qt::LeftButton);
        // Bridging goes ahead without asking a question.
        QVERIFY(m_box.calls.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(quint8(m_sim->systemBlock(1).at(SystemByte::BridgeBits)) & 0x04, kLinkWaitMs);
        // The whole record is compared, so the copy has to cover more than the two fields edited
        // above.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim->outputRecord(1, 0, 5), m_sim->outputRecord(1, 0, 4), kLinkWaitMs);
        const QStringList frames = writesReceived(m_sim);
        QVERIFY(frames.contains(write(9, 1, 0, 8, 0, 8))); // system item 8 holds byte 35
        QVERIFY(frames.contains(write(4, 1, 0, 5, OutputOffset::Gain / 8, 8)));
        // The row of the bridged partner is covered once its settings come from output 4.
        QVERIFY(g_delayForm->row(5)->veil()->isVisible());
    }

    void readAllShowsOnEveryRow()
    {
        // The second unit and the records of both units are set up before connecting, so that the
        // first read already finds them.
        m_sim->setSecondUnit('C');
        for (int c = 0; c < kUnitOutputs; ++c) {
            // Each output gets a delay of its own, 5, 15, 25 and so on here and 300 upwards on the
            // second unit, so a row showing another output's value is noticed.
            m_sim->setOutputRecord(1, 0, c, outputRecordWith(10 * c + 5, c == 0 ? 200 : 0));
            m_sim->setOutputRecord(2, 0, c, outputRecordWith(300 + c));
        }
        QVERIFY(openDelayPage());
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        // The second unit's outputs follow the first unit's twelve in the work image. Index 23 is
        // its last output, holding 300 + 11 = 311.
        QTRY_COMPARE_WITH_TIMEOUT(int(g_workImage.outputs[12 + 11].delay), 311, kLinkWaitMs);
        // The page was opened before the read was known to be complete, so the tab is clicked
        // again before the rows are compared.
        clickTab("QBtn_delay_gui");
        for (int o = 0; o < kOutputCount; ++o) {
            const int want = o < kUnitOutputs ? 10 * o + 5 : 300 + o - kUnitOutputs;
            QCOMPARE(g_delayForm->row(o)->delaySpin()->value(), want);
            QCOMPARE(g_delayForm->row(o)->delaySlider()->value(), want);
        }
    }

    void showingThePageOverZeroDelaysSendsNothing()
    {
        // The delays are zero but the stored largest distance is 700. A page that recalculated it
        // on being shown would replace the 700, which is what this test must catch.
        m_sim->setOutputRecord(1, 0, 0, outputRecordWith(0, 700));
        QVERIFY(connectedWindow());
        QTRY_COMPARE_WITH_TIMEOUT(int(g_workImage.outputs[0].largestDistance), 700, kLinkWaitMs);
        g_delayDistanceMode = 1;
        // Connecting has its own traffic. The link must be idle before the records are cleared, or
        // late frames would be counted against the page.
        QVERIFY(idle());
        m_sim->clearRecords();
        clickTab("QBtn_delay_gui");
        // Checking that nothing was sent needs this second wait, since a write still queued would
        // not show up yet.
        QVERIFY(idle());
        QCOMPARE(writesReceived(m_sim), QStringList());
        QCOMPARE(u16At(m_sim->outputRecord(1, 0, 0), OutputOffset::LargestDistance), 700);
        QCOMPARE(g_delayForm->row(3)->delaySpin()->value(), 0);
        // The mode is global and outlives this test, so it is put back for the ones that follow.
        g_delayDistanceMode = 0;
    }

    void linksLiveOnlyOnThePage()
    {
        QVERIFY(openDelayPage());
        QTest::mouseClick(g_delayForm->row(2)->groupButtons()[0], Qt::LeftButton);
        // Button 0 stands for group 1, because 0 in this array means that the output is not
        // linked.
        QCOMPARE(g_outputDelayLinkGroup[2], 1);
        // Declining the question must leave the link as it was. Only then does leaving the page,
        // below, show that it clears links by itself.
        m_box.answer(false);
        QTest::mouseClick(g_delayForm->findChild<myPushButton *>("QBtn_Reset_Link"), Qt::LeftButton);
        QCOMPARE(g_outputDelayLinkGroup[2], 1);
        clickTab("QBtn_eq_gui");
        QCOMPARE(g_outputDelayLinkGroup[2], 0);
        clickTab("QBtn_delay_gui");
        // The button has to agree with the cleared group when the page returns, not just the
        // array.
        QVERIFY(!g_delayForm->row(2)->groupButtons()[0]->isSelected());
    }

    // The clear-links question holds no lock of its own: while it is open the
    // worker keeps polling the device.
    void workerRunsWhileTheQuestionIsOpen()
    {
        QVERIFY(openDelayPage());
        bool polled = false;
        // The hook stands in for the question box and runs inside the mouse click below, so that
        // click returns only after this function does.
        setMsgBoxHook([&](const QString &, int, int, int) {
            // A modal box's own loop: it sleeps between events.
            const int from = m_sim->statusPolls(1);
            QEventLoop loop;
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, &loop, [&] {
                // Two further polls are required, so one already under way when the question
                // opened is not enough.
                if (m_sim->statusPolls(1) >= from + 2) {
                    polled = true;
                    loop.quit();
                }
            });
            check.start(20);
            // Ends the loop if the polls never come. The flag is then still false and the last
            // check fails instead of the test hanging.
            QTimer::singleShot(kLinkWaitMs, &loop, &QEventLoop::quit);
            loop.exec();
            return MsgBoxOutcome{false, 0};
        });
        QTest::mouseClick(g_delayForm->findChild<myPushButton *>("QBtn_Reset_Link"), Qt::LeftButton);
        // The hook refers to local variables of this function, so it must be removed before they
        // go out of scope.
        setMsgBoxHook(nullptr);
        QVERIFY(polled);
    }

private:
    // The one window, reconnected for each test.
    Zentor *connectedWindow() { return connectSharedWindow(m_window, kLinkWaitMs); }

    // Returns a result instead of checking by itself, so that the caller's QVERIFY ends the
    // calling test when connecting or switching pages fails.
    bool openDelayPage()
    {
        if (!connectedWindow())
            return false;
        clickTab("QBtn_delay_gui");
        return m_window->currentPage() == 3 && g_delayForm && g_delayForm->isVisible();
    }

    void clickTab(const char *name)
    {
        auto *tab = m_window->findChild<myPushButton *>(QLatin1String(name));
        // Leaves the helper before a null tab is clicked, and marks the running test as failed.
        QVERIFY(tab);
        QTest::mouseClick(tab, Qt::LeftButton);
    }

    bool idle() { return waitUntilLinkIdle(m_sim, kLinkWaitMs); }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    // Set by init() and null between tests.
    SimulatedAmplifier *m_sim = nullptr;
    // Kept from test to test until cleanupTestCase() closes it. Page helpers use it only after
    // connectedWindow() has succeeded.
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestDelayFormLink)

#include "tst_DelayFormLink.moc"
