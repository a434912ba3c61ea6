// The mixer page in the main window against the simulated amplifier, through
// the real link worker: what a cell edit puts on the wire, what the device
// ends up holding, and what a read-all shows.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/SenForm.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/CircularButton.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Upper limit for each wait on the link. The QTRY macros poll and go on as soon as their condition
// holds, so a passing test doesn't spend this time.
constexpr int kLinkWaitMs = 15000;
// The 8-byte entry that holds input byte b's level.
constexpr int mixEntry(int b)
{
    // Integer division turns a byte offset in the record into the index of its 8-byte entry, so
    // neighbouring inputs can share one entry and one write.
    return (OutputOffset::Mix + b) / 8;
}

// The default record with a level per input byte that no default holds.
QByteArray outputRecordWithLevels(int seed)
{
    // QByteArray makes its own copy here, so changing the levels leaves g_defaultOutputRecord
    // untouched for the other tests.
    QByteArray r(reinterpret_cast<const char *>(g_defaultOutputRecord), kOutputRecordSize);
    // Levels run from 1 to 107: never 0, which would read as off, and never above the signed char
    // range. Seed 3, byte 0 gives 1 + 33 % 107 = 34. The 18 bytes of one record all differ, so a
    // swapped column shows up.
    for (int b = 0; b < 18; ++b)
        r[OutputOffset::Mix + b] = char(1 + (seed * 11 + b * 3) % 107);
    return r;
}

int levelAt(const QByteArray &record, int b)
{
    // The cast through quint8 keeps a byte above 127 from coming back negative.
    return quint8(record.at(OutputOffset::Mix + b));
}

} // namespace

// Each test prepares records in the simulator, connects the shared window and opens the mixer
// page, then compares page, device records and received frames. Records must be set before
// openMixerPage(), because connecting is what reads them. Tests that check frames wait for an idle
// link, clear the frame log, make one edit and wait for idle again, so that the log holds that
// edit's writes alone.
class TestMixerFormLink : public QObject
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
        m_sim = plugInFreshSimulatorFor(m_window);
        m_box.calls.clear();
    }

    void cleanup()
    {
        // The pointer is cleared first, so nothing in this class can reach the simulator while the
        // window is being unplugged.
        m_sim = nullptr;
        QVERIFY(unplugSharedWindow(m_window, kLinkWaitMs));
    }

    void cleanupTestCase() { QVERIFY(closeWindowAndUnplug(m_window)); }

    void cellEditSendsOneEntry()
    {
        QVERIFY(openMixerPage());
        // Traffic from connecting must be over before the log is cleared, or late frames would be
        // counted as part of the edit.
        QVERIFY(idle());
        m_sim->clearRecords();
        typeInto(g_mixerForm->strip(3)->cell(9)->levelSpin(), 70); // low-level right, byte 17
        QTRY_COMPARE_WITH_TIMEOUT(levelAt(m_sim->outputRecord(1, 0, 3), 17), 70, kLinkWaitMs);
        // The device already holds the level, but a surplus write could still be on its way.
        // Waiting for idle lets the exact comparison below catch it.
        QVERIFY(idle());
        QCOMPARE(outputWrites(), QStringList{write(4, 1, 0, 3, mixEntry(17), 8)});
    }

    void bridgedEditSendsBothEntries()
    {
        QVERIFY(openMixerPage());
        {
            // The guard's scope ends before the wait below, so the link worker can take the lock
            // and send the changed byte.
            LinkDataGuard guard;
            // Bit 2 stands for the third output pair, outputs 4 and 5. Index 0 here is the unit
            // the simulator calls 1.
            g_systemBlocks[0][SystemByte::BridgeBits] |= 0x04;
        }
        QTRY_VERIFY_WITH_TIMEOUT(quint8(m_sim->systemBlock(1).at(SystemByte::BridgeBits)) & 0x04, kLinkWaitMs);
        {
            LinkDataGuard guard;
            // The bit was changed behind the page's back, so the page has to load its data again
            // before strip 5 shows its overlay.
            g_mixerForm->InitMixData();
        }
        QVERIFY(g_mixerForm->strip(5)->overlay()->isVisible());
        QVERIFY(idle());
        m_sim->clearRecords();
        const int level = 37; // neither output holds it by default
        typeInto(g_mixerForm->strip(4)->cell(0)->levelSpin(), level);
        QTRY_COMPARE_WITH_TIMEOUT(levelAt(m_sim->outputRecord(1, 0, 4), 0), level, kLinkWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(levelAt(m_sim->outputRecord(1, 0, 5), 0), level, kLinkWaitMs);
        QVERIFY(idle());
        QStringList frames = outputWrites();
        // Sorted because the test requires both writes but not an order between them.
        frames.sort();
        QCOMPARE(frames, (QStringList{write(4, 1, 0, 4, mixEntry(0), 8), write(4, 1, 0, 5, mixEntry(0), 8)}));
    }

    void readAllShowsOnThePage()
    {
        m_sim->setSecondUnit('C');
        for (int c = 0; c < kUnitOutputs; ++c) {
            m_sim->setOutputRecord(1, 0, c, outputRecordWithLevels(c));
            // Seeds 40 and up give unit 2 other levels than unit 1, so showing the wrong unit's
            // data fails.
            m_sim->setOutputRecord(2, 0, c, outputRecordWithLevels(40 + c));
        }
        QVERIFY(openMixerPage());
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        // Output 23 is unit 2's last, with seed 51, and 17 is its last input byte: 1 + (561 + 51)
        // % 107 = 78. Waiting for it keeps the page checks from running on a half-filled image.
        QTRY_COMPARE_WITH_TIMEOUT(int(g_workImage.outputs[23].mix[17]), levelAt(outputRecordWithLevels(51), 17),
                                  kLinkWaitMs);
        clickTab("QBtn_mixer_gui");
        for (int k = 0; k < MixerForm::kStripCount; ++k)
            for (int c = 0; c < MixRouteWidget::kCellCount; ++c) {
                // Columns are not in byte order (cell 9 is byte 17), so the expected level goes
                // through the column table.
                const int want = levelAt(outputRecordWithLevels(k), MixRouteWidget::kColumnInputByte[c]);
                QCOMPARE(g_mixerForm->strip(k)->cell(c)->levelSpin()->value(), want);
                QCOMPARE(g_mixerForm->strip(k)->cell(c)->onSwitch()->isSelected(), want != 0);
            }
        clickTab("QBtn_MAC2");
        // Strips are reused for unit 2, whose outputs count on from unit 1's 12.
        QCOMPARE(g_mixerForm->strip(0)->output(), 12);
        for (int k = 0; k < MixerForm::kStripCount; ++k) {
            // Cell 12 shows input byte 14. For strip 0 the level is 1 + (440 + 42) % 107 = 55.
            const int want = levelAt(outputRecordWithLevels(40 + k), 14);
            QCOMPARE(g_mixerForm->strip(k)->cell(12)->levelSpin()->value(), want);
        }
    }

    // The Slave view's selectors are unit 2's: a click lands in unit 2's
    // records only, and Master shows unit 1's codes again.
    void slaveSensitivityIsUnitTwos()
    {
        m_sim->setSecondUnit('C');
        QByteArray unit1 = m_sim->outputRecord(1, 0, 0);
        unit1[OutputOffset::Sensitivity] = 1; // 8V on unit 1's first pair
        for (int c : {0, 1})
            m_sim->setOutputRecord(1, 0, c, unit1);
        QByteArray unit2 = m_sim->outputRecord(2, 0, 6);
        unit2[OutputOffset::Sensitivity] = 3; // 30V on unit 2's fourth pair
        for (int c : {6, 7})
            m_sim->setOutputRecord(2, 0, c, unit2);
        QVERIFY(openMixerPage());
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        QVERIFY(idle());
        const QList<SenForm *> &selectors = g_mixerForm->sensitivitySelectors();
        // Button numbers are the stored code plus one, so code 1 is button 2.
        QVERIFY(selectors[0]->button(2)->isChecked());
        clickTab("QBtn_MAC2");
        // Unit 2's codes, and 30V on its fourth pair only.
        QVERIFY(selectors[0]->button(1)->isChecked());
        QVERIFY(selectors[3]->button(4)->isChecked());
        // The 30V button is offered only on a pair that already holds code 3.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(selectors[k]->button(4)->isVisibleTo(selectors[k]), k == 3);
        m_sim->clearRecords();
        QTest::mouseClick(selectors[0]->button(3), Qt::LeftButton); // 16V
        // One selector serves a pair of outputs, so the click must reach both records with code 2.
        for (int c : {0, 1})
            QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->outputRecord(2, 0, c).at(OutputOffset::Sensitivity))), 2,
                                      kLinkWaitMs);
        QVERIFY(idle());
        QStringList frames = outputWrites();
        frames.sort();
        const int entry = OutputOffset::Sensitivity / 8;
        QCOMPARE(frames, (QStringList{write(4, 2, 0, 0, entry, 8), write(4, 2, 0, 1, entry, 8)}));
        for (int c : {0, 1})
            QCOMPARE(int(quint8(m_sim->outputRecord(1, 0, c).at(OutputOffset::Sensitivity))), 1);
        clickTab("QBtn_MAC1");
        QVERIFY(selectors[0]->button(2)->isChecked());
        QVERIFY(!selectors[0]->button(3)->isChecked());
        QVERIFY(selectors[3]->button(1)->isChecked());
    }

    // Kept as the window does it: while locked the cells show off and the
    // window's overlay and empty keyboard list keep edits away from them.
    void lockedPageTakesNoEdits()
    {
        // All levels are nonzero, so an "off" cell below can only come from the lock.
        QByteArray locked = outputRecordWithLevels(3);
        locked[OutputOffset::LockMarker] = char(kLockMarkerLocked);
        m_sim->setOutputRecord(1, 0, 0, locked);
        QVERIFY(openMixerPage());
        QTRY_VERIFY_WITH_TIMEOUT(g_deviceLocked, kLinkWaitMs);
        clickTab("QBtn_mixer_gui");
        QVERIFY(m_window->focusList().isEmpty());
        auto *veil = m_window->findChild<QLabel *>("LabelEncryDlg");
        QVERIFY(veil && veil->isVisible());
        const QRect page(g_mixerForm->mapTo(m_window, QPoint(0, 0)), g_mixerForm->size());
        QVERIFY(veil->geometry().contains(page.center()));
        MixControl *cell = g_mixerForm->strip(0)->cell(0);
        QCOMPARE(cell->levelSpin()->text(), QStringLiteral("关闭"));
        QVERIFY(!cell->onSwitch()->isSelected());
        // childAt() returns the topmost child at a point, which proves that the veil, not the
        // switch, would get a real click there.
        QCOMPARE(m_window->childAt(cell->onSwitch()->mapTo(m_window, QPoint(2, 2))), static_cast<QWidget *>(veil));
    }

private:
    // The one window, reconnected for each test.
    Zentor *connectedWindow() { return connectSharedWindow(m_window, kLinkWaitMs); }

    // Returns a bool rather than using QVERIFY, so that the caller's own QVERIFY ends the test
    // when the page doesn't open.
    bool openMixerPage()
    {
        if (!connectedWindow())
            return false;
        clickTab("QBtn_mixer_gui");
        return m_window->currentPage() == 1 && g_mixerForm && g_mixerForm->isVisible();
    }

    void clickTab(const char *name)
    {
        auto *tab = m_window->findChild<myPushButton *>(QLatin1String(name));
        // A failure here marks the test as failed but returns only from this helper.
        QVERIFY(tab);
        QTest::mouseClick(tab, Qt::LeftButton);
    }

    bool idle() { return waitUntilLinkIdle(m_sim, kLinkWaitMs); }

    // Writes into output records (block 4).
    QStringList outputWrites() const
    {
        // Keeps arrival order, so callers expecting several writes sort the list before comparing.
        QStringList out;
        for (const QByteArray &f : m_sim->receivedFrames()) {
            const QString t = frameText(f);
            if (t.startsWith(QLatin1String("w4 ")))
                out << t;
        }
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestMixerFormLink)

#include "tst_MixerFormLink.moc"
