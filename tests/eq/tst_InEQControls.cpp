// One input band strip on its own, bound to band 2 of input 0 and driven
// through its spins, slider and buttons; the spreading rules themselves are
// tables in tst_EditCore.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/InEQControls.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/WidgetParts.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The strip is placed at position 4, so a mix-up of band and position can't go unnoticed.
constexpr int kBand = 2;

// Reaches the same band in any image: the work image by default, or the bypass image with the
// saved gains, or the default image.
EqBandEntry &band(int input, ParameterImage &image = g_workImage) { return image.inputs[input].bands[kBand]; }

} // namespace

// Every test gets a new strip on input 0, with input 1 as the linked neighbour. Gains are stored
// as tenths of a dB around 600, which is flat.
class TestInEQControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    void init()
    {
        initParameterImage();
        g_deviceLocked = 0;
        g_cascadePresent = false;
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        // Both inputs share a group from the start, so switching on the EQ kind is enough to make
        // edits spread.
        g_inputEqLinkGroup[0] = g_inputEqLinkGroup[1] = 7;
        clearInputHistory();
        // Collects the messages instead of prompting. The lambda holds this, so cleanup() must
        // replace it before the test object goes away.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &info) {
            m_dataErrors << info;
            return NumSpin::IgnoreDataError;
        };
        m_dataErrors.clear();
        m_strip = new InEQControls;
        // Channel and band select the record, so both are set before refreshFromRecord() reads it.
        m_strip->m_channel = 0;
        m_strip->setBand(kBand, 4);
        m_strip->show();
        QApplication::setActiveWindow(m_strip);
        QVERIFY(QTest::qWaitForWindowActive(m_strip));
        m_strip->refreshFromRecord();
    }

    // The strip has no parent and is deleted here, so that no strip from an earlier test can react
    // to the next one.
    void cleanup()
    {
        delete m_strip;
        m_strip = nullptr;
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    // The number counts positions from 1, so position 4 shows "5", while band() still returns the
    // band edited.
    void numberShowsThePosition()
    {
        QCOMPARE(part<QLabel>(m_strip, "QLabel_EQ_Number")->text(), QStringLiteral("5"));
        QCOMPARE(m_strip->band(), kBand);
    }

    void unchangedGainEmitsNothing()
    {
        QSignalSpy map(m_strip, &InEQControls::updateEQMap);
        // Emitting the spin's signal directly skips the typing and tests just the strip's reaction
        // to a value, here the one already stored.
        emit gainSpin()->spinValue_Changed(int(band(0).gain));
        QCOMPARE(map.count(), 0);
    }

    // A gain edit reaches the linked input only with the EQ kind on, and then as a difference.
    // Spin and slider follow each other in both directions.
    void gainFollowsTheKind()
    {
        band(1).gain = 700;
        QSignalSpy map(m_strip, &InEQControls::updateEQMap);
        emit gainSpin()->spinValue_Changed(650);
        QCOMPARE(int(band(0).gain), 650);
        QCOMPARE(int(band(1).gain), 700); // the EQ kind is off
        QCOMPARE(slider()->value(), 650);
        QCOMPARE(map.count(), 1);
        QCOMPARE(map.at(0).at(0).toInt(), kBand);
        // The button is selected while the band has a gain that a bypass could take away; at 600
        // it is not.
        QVERIFY(bypass()->isSelected());

        g_linkKindEnabled[LinkKindEq] = 1;
        slider()->setValue(690, true); // as a drag step does
        QCOMPARE(int(band(0).gain), 690);
        // The slider went from 650 to 690, so input 1 should reach 740, but 720 is the top of the
        // range.
        QCOMPARE(int(band(1).gain), 720); // 700 + 40, clamped
        QCOMPARE(gainSpin()->value(), 690);
    }

    // Unlike the gain, frequency and Q are copied as they are: input 1 takes 1234 and 77 whatever
    // it held before.
    void frequencyAndQSpread()
    {
        g_linkKindEnabled[LinkKindEq] = 1;
        QSignalSpy changed(m_strip, &InEQControls::eqChanged);
        QSignalSpy freq(m_strip, &InEQControls::freqChanged);
        emit part<NumSpin>(m_strip, "QSpin_Freq")->spinValue_Changed(1234);
        QCOMPARE(int(band(0).frequency), 1234);
        QCOMPARE(int(band(1).frequency), 1234);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(freq.count(), 1);
        emit part<NumSpin>(m_strip, "QSpin_EQBW")->spinValue_Changed(77);
        QCOMPARE(int(band(1).bandwidth), 77);
        // freqChanged belongs to the frequency alone, so the Q edit leaves its count at 1.
        QCOMPARE(freq.count(), 1);
    }

    // Bypass saves each band's gain in the bypass image and sets the band to 600; the second click
    // puts each input's own gain back.
    void bypassAndRestoreAreExact()
    {
        g_linkKindEnabled[LinkKindEq] = 1;
        band(0).gain = 660;
        band(1).gain = 600; // already flat, with a gain saved by its own bypass
        // Input 1 is flat already, so bypassing must not save its 600 over the 690; otherwise the
        // restore below would lose that gain.
        band(1, g_bypassImage).gain = 690;
        m_strip->refreshFromRecord();
        QVERIFY(bypass()->isSelected());
        QTest::mouseClick(bypass(), Qt::LeftButton);
        QCOMPARE(int(band(0).gain), 600);
        QCOMPARE(int(band(0, g_bypassImage).gain), 660);
        QCOMPARE(int(band(1, g_bypassImage).gain), 690); // not overwritten with 0 dB
        QCOMPARE(gainSpin()->value(), 600);
        QVERIFY(!bypass()->isSelected());
        QTest::mouseClick(bypass(), Qt::LeftButton);
        QCOMPARE(int(band(0).gain), 660);
        QCOMPARE(int(band(1).gain), 690);
        QVERIFY(bypass()->isSelected());
        QVERIFY(g_inputHistory[0].snapshots.size() >= 2); // each bypass takes a snapshot
    }

    // Switching to all-pass, type 3, drops the gain to the default and disables the controls for
    // it. Switching back enables them but does not bring back the earlier 700.
    void allpassSetsTheDefaultGain()
    {
        band(0).gain = 700;
        m_strip->refreshFromRecord();
        myPushButton *allpass = part<myPushButton>(m_strip, "QB_allpass");
        QTest::mouseClick(allpass, Qt::LeftButton);
        QCOMPARE(int(band(0).type), 3);
        QCOMPARE(int(band(0).gain), int(band(0, g_defaultImage).gain));
        QVERIFY(allpass->isSelected());
        QVERIFY(!gainSpin()->isEnabled());
        QVERIFY(!slider()->isEnabled());
        QVERIFY(!bypass()->isEnabled());
        QTest::mouseClick(allpass, Qt::LeftButton);
        QCOMPARE(int(band(0).type), 0);
        QCOMPARE(int(band(0).gain), int(band(0, g_defaultImage).gain));
        QVERIFY(gainSpin()->isEnabled());
    }

    // With eqMode 1, frequency, Q and all-pass can't be edited. The type stays 3 in the record but
    // is not shown as selected, and it appears again once the mode returns to 0.
    void geqLocksFrequencyAndQ()
    {
        band(0).type = 3;
        g_workImage.inputs[0].eqMode = 1;
        m_strip->refreshFromRecord();
        QVERIFY(!part<NumSpin>(m_strip, "QSpin_Freq")->isEnabled());
        QVERIFY(!part<NumSpin>(m_strip, "QSpin_EQBW")->isEnabled());
        QVERIFY(!part<myPushButton>(m_strip, "QB_allpass")->isEnabled());
        QVERIFY(!part<myPushButton>(m_strip, "QB_allpass")->isSelected());
        g_workImage.inputs[0].eqMode = 0;
        m_strip->refreshFromRecord();
        QVERIFY(part<NumSpin>(m_strip, "QSpin_Freq")->isEnabled());
        QVERIFY(part<myPushButton>(m_strip, "QB_allpass")->isEnabled());
        QVERIFY(part<myPushButton>(m_strip, "QB_allpass")->isSelected());
    }

    // The record is made to differ from a plain band in gain, type and frequency, so that the
    // strip has to take what it shows from the default image.
    void lockedShowsDefaults()
    {
        band(0).gain = 700;
        band(0).type = 3;
        band(0).frequency = 5000;
        g_deviceLocked = 1;
        m_strip->refreshFromRecord();
        QCOMPARE(gainSpin()->value(), int(band(0, g_defaultImage).gain));
        QCOMPARE(part<NumSpin>(m_strip, "QSpin_Freq")->value(), int(band(0, g_defaultImage).frequency));
        QVERIFY(!bypass()->isSelected());
        QVERIFY(!part<myPushButton>(m_strip, "QB_allpass")->isSelected());
        g_deviceLocked = 0;
    }

    // 800 lies above the 720 limit. The strip reports it once and leaves the record as it is, so
    // merely showing a band never changes its data.
    void outOfRangeGainWarnsWithoutWriteBack()
    {
        band(0).gain = 800;
        m_strip->refreshFromRecord();
        QCOMPARE(m_dataErrors.size(), 1);
        QCOMPARE(int(band(0).gain), 800);
    }

    void highlightAndSnapshots()
    {
        QSignalSpy clearLast(m_strip, &InEQControls::clearLastBGCol);
        QSignalSpy changed(m_strip, &InEQControls::eqChanged);
        QTest::mouseClick(gainSpin(), Qt::LeftButton);
        // Polls, since the signal may arrive only once the event loop has handled the click and
        // the change of focus.
        QTRY_VERIFY(clearLast.count() >= 1);
        QVERIFY(changed.count() >= 1);
        band(0).gain = 630; // an edit the snapshot must catch
        // With true the call also records a snapshot, so the edit to 630 gives the first history
        // entry; with false the edit to 640 adds none.
        m_strip->ClearBGCol(true);
        QCOMPARE(g_inputHistory[0].snapshots.size(), 1);
        band(0).gain = 640;
        m_strip->ClearBGCol(false);
        QCOMPARE(g_inputHistory[0].snapshots.size(), 1);
    }

private:
    // Looked up by object name on each call, because init() builds a new strip for every test and
    // a kept pointer would dangle.
    NumSpin *gainSpin() const { return part<NumSpin>(m_strip, "QSpin_EQDB"); }
    PixmapSlider *slider() const { return part<PixmapSlider>(m_strip, "QSlider_DB"); }
    myPushButton *bypass() const { return part<myPushButton>(m_strip, "QB_ByPass"); }

    TestSettingsDir m_settings;
    InEQControls *m_strip = nullptr;
    // Messages caught by the hook from init(), emptied before each strip is made so that a count
    // covers one test.
    QStringList m_dataErrors;
};

HARLO_APP_TEST_MAIN(TestInEQControls)

#include "tst_InEQControls.moc"
