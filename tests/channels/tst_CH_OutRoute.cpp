// The output channel strips on the output page, driven with clicks, drags
// and keys; and end to end through the real worker against the simulator.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DataCommunication.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LampIcons.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetParts.h"
#include "tests/support/WidgetTest.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Upper bound, in milliseconds, of each wait on the worker or the simulator. The waits poll and
// return as soon as their condition holds, so a passing run spends far less.
constexpr int kLinkWaitMs = 20000;

// Gives the live record in the work image, not a copy. Writing through it goes past the widgets,
// so a test has to call a reload or an update before it looks at what a strip shows.
OutputChannelRecord &rec(int o) { return g_workImage.outputs[o]; }

// Tells the lamp icons apart by one pixel, so the icons in g_clipIcons must differ at (5, 5). The
// label must already hold a pixmap, as the pointer is followed straight away.
QRgb lampColour(CH_OutRoute *strip)
{
    return part<QLabel>(strip, "label_CLIP_ICO")->pixmap()->toImage().pixel(5, 5);
}

} // namespace

// Most tests here work on one EQForm that init() builds anew: they set globals and records, call
// reloadFromRecord(), send input to a strip's child widgets and compare both the records and the
// widgets. The tests that need the main window delete that page first and reach the strips through
// g_outputEqPage instead. The last two also install a simulated amplifier and wait for the worker
// thread to carry an edit to the device or a reading back. Much of the state is global and
// outlives a test, which is why init() and cleanup() reset so much.
class TestCH_OutRoute : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip every test of the class, so nothing runs without a
        // valid settings directory.
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        // Language 2 gives the Chinese texts, which gainZeroReadsOff() compares literally.
        g_languageCode = 2;
        g_clipIcons = lampIcons();
    }

    // Runs before each test and before each data row. The order matters: the globals and the image
    // are set first, then the page is built from them and reloaded.
    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        g_currentOutputChannel = 0;
        setBridgePairStartsForModel(0);
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        // Collects the warning text and answers at once, where the normal prompt would open a box
        // and block the run. The hook is static and captures this object, so cleanup() puts the
        // normal one back.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &info) {
            m_dataErrors << info;
            return NumSpin::IgnoreDataError;
        };
        m_dataErrors.clear();
        // Warnings are given once per image, so a warning raised by the test before would
        // otherwise keep this one's silent.
        DataErrorWarning::newImage();
        m_page = new EQForm;
        m_page->resize(2400, 700);
        m_page->show();
        // Keyboard focus goes to the active window. The tests that type a value and commit it by
        // moving the focus away depend on this and on the wait below.
        QApplication::setActiveWindow(m_page);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        m_page->reloadFromRecord(false);
    }

    void cleanup()
    {
        // Tests that build a Zentor have deleted the page already and set the pointer to null,
        // which makes this delete do nothing.
        delete m_page;
        m_page = nullptr;
        // promptDoesNotStarveTheWorker() installs a hook that refers to its own local variables,
        // so it must not stay in place once that test has returned.
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    void stripsBoundToTheirOutputs()
    {
        for (int k = 0; k < kOutputCount; ++k) {
            QCOMPARE(m_page->m_outputStrips[k]->channel(), k);
            QCOMPARE(part<CH_Map_Button>(m_page->m_outputStrips[k], "QB_CH_TypeName")->output(), k);
        }
        // the caption shows once, the icon on every strip
        QVERIFY(!part<QLabel>(strip(0), "label_clip")->isHidden());
        QVERIFY(part<QLabel>(strip(1), "label_clip")->isHidden());
        QVERIFY(!part<QLabel>(strip(1), "label_CLIP_ICO")->isHidden());
        // without a second unit only the first unit's shown strips are there
        QVERIFY(!strip(9)->isHidden());
        // Outputs 10 and 11 are slots of the first unit that are not shown, and the second unit's
        // outputs begin at 12. isHidden() tells whether the strip itself was hidden, whatever its
        // parents do.
        QVERIFY(strip(10)->isHidden());
        QVERIFY(strip(12)->isHidden());
    }

    // Code 0 is shown as a word instead of a level. The second half sets code 600 to show that the
    // word goes away again and is not stuck in the spin.
    void gainZeroReadsOff()
    {
        rec(3).gain = 0;
        strip(3)->updateGain();
        QCOMPARE(part<NumSpin>(strip(3), "QSpin_CH_Gain")->text(), QStringLiteral("关闭"));
        rec(3).gain = 600;
        strip(3)->updateGain();
        QVERIFY(part<NumSpin>(strip(3), "QSpin_CH_Gain")->text() != QStringLiteral("关闭"));
    }

    // Follows one typed gain through all it touches. Typing 3 gives code 600 + 3 * 10 = 630, a
    // change of 30. The linked output gets the change and not the value: 700 + 30 = 730, held at
    // the top code 720.
    void typedGainMovesSliderAndSpreads()
    {
        // init() switched all link kinds off, and a gain spreads only with its kind on. Sharing a
        // group number alone is not enough here, unlike for the delay.
        g_linkKindEnabled[LinkKindGain] = 1;
        g_outputLinkGroup[2] = g_outputLinkGroup[7] = 100;
        rec(7).gain = 700;
        // Output 2 starts muted so that the un-muting by the gain edit can be seen at the end.
        rec(2).on = 0;
        m_page->reloadFromRecord(false);
        // Taken after the reload, so that the difference checked at the end counts the refreshes
        // of the edit alone. It must be one, although two outputs change.
        const int panelBefore = CH_OutRoute::subVolumeRefreshes();

        NumSpin *spin = part<NumSpin>(strip(2), "QSpin_CH_Gain");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("3"));
        part<QWidget>(strip(0), "QSpin_CH_Delay")->setFocus(); // leaving the field commits it

        QCOMPARE(int(rec(2).gain), 630);
        QCOMPARE(part<PixmapSlider>(strip(2), "QSlider_Gain")->value(), 630);
        QCOMPARE(strip(2)->gainDelta(), 30);
        QCOMPARE(int(rec(7).gain), 720);
        QCOMPARE(part<PixmapSlider>(strip(7), "QSlider_Gain")->value(), 720);
        QCOMPARE(int(rec(2).on), 1);                       // a gain edit un-mutes
        QVERIFY(!part<myPushButton>(strip(2), "QCH_B_Mute")->isSelected());
        QCOMPARE(CH_OutRoute::subVolumeRefreshes(), panelBefore + 1);
    }

    void sliderDragSetsTheSpin()
    {
        PixmapSlider *slider = part<PixmapSlider>(strip(1), "QSlider_Gain");
        // Higher gains lie further up the slider, so the thumb's place is worked out from the
        // distance to the top code, kGainCodeMax - 600. Moving 30 pixels up must then end above
        // 600.
        const QPoint thumb(slider->width() / 2, slider->positionFromValue(kGainCodeMax - 600));
        sendMouse(slider, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
        // A move event names no button of its own; the held button is passed in the last argument.
        // The same pattern is used for the other drags.
        sendMouse(slider, QEvent::MouseMove, thumb - QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
        sendMouse(slider, QEvent::MouseButtonRelease, thumb - QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
        QVERIFY(slider->value() > 600);
        QCOMPARE(int(rec(1).gain), slider->value());
        QCOMPARE(part<NumSpin>(strip(1), "QSpin_CH_Gain")->value(), slider->value());
    }

    // Bridge partner and linked output react differently to one click. Output 4 goes from 1 to 0
    // and its partner 5 takes that 0, while linked output 0 is flipped from its own state, 0 to 1.
    void muteClickReachesPartnerAndLinked()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04; // 4/5
        g_linkKindEnabled[LinkKindMute] = 1;
        g_outputLinkGroup[4] = g_outputLinkGroup[0] = 100;
        // Starts output 0 opposite to output 4. With both at 1, a copied mute and an inverted one
        // would give the same result and the test could not tell them apart.
        rec(0).on = 0;
        m_page->reloadFromRecord(false);

        QTest::mouseClick(part<myPushButton>(strip(4), "QCH_B_Mute"), Qt::LeftButton);
        QCOMPARE(int(rec(4).on), 0);
        QCOMPARE(int(rec(5).on), 0);
        QCOMPARE(int(rec(0).on), 1); // inverted, not copied
        QVERIFY(part<myPushButton>(strip(4), "QCH_B_Mute")->isSelected());
        QVERIFY(part<myPushButton>(strip(5), "QCH_B_Mute")->isSelected());
        QVERIFY(!part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
    }

    void phaseClickWithoutCurveRedraw()
    {
        QSignalSpy eqMap(strip(3), &CH_OutRoute::updateEQMap);
        QTest::mouseClick(part<myPushButton>(strip(3), "QCH_B_Pharse"), Qt::LeftButton);
        QCOMPARE(int(rec(3).phase), 1);
        QVERIFY(part<myPushButton>(strip(3), "QCH_B_Pharse")->isSelected());
        // Leaves time for a redraw that comes with a delay. Checking the spy right after the click
        // would miss it.
        QTest::qWait(600);
        QCOMPARE(eqMap.count(), 0); // kept as specified: no redraw after a phase edit
    }

    // Shows that a delay spreads within the link group although init() left each link kind off.
    // The partner gets the change: 1900 + 96 = 1996 steps, held at the top of 1920, which is 20
    // ms.
    void delayTypedSpreadsWithKindsOff()
    {
        g_outputLinkGroup[1] = g_outputLinkGroup[8] = 100;
        rec(8).delay = 1900;
        m_page->reloadFromRecord(false);
        NumSpin *spin = part<NumSpin>(strip(1), "QSpin_CH_Delay");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("1"));      // 1 ms = 96 steps
        part<QWidget>(strip(0), "QSpin_CH_Gain")->setFocus(); // leaving the field commits it
        QCOMPARE(int(rec(1).delay), 96);
        QCOMPARE(int(rec(8).delay), 1920);
        QCOMPARE(part<NumSpin>(strip(8), "QSpin_CH_Delay")->value(), 1920);
    }

    // A solo mutes the other outputs but spares the bridge partner, here 5 for output 4. The
    // second click on the same button ends it and gives each output back the state it had before.
    void soloClickMutesAndEndingRestores()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        // An output muted before the solo separates restoring from plain un-muting: it has to be
        // still muted after the solo has ended.
        rec(2).on = 0;
        m_page->reloadFromRecord(false);
        QTest::mouseClick(part<myPushButton>(strip(4), "QBtn_Solo"), Qt::LeftButton);
        QVERIFY(part<myPushButton>(strip(4), "QBtn_Solo")->isSelected());
        QVERIFY(part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
        QVERIFY(!part<myPushButton>(strip(5), "QCH_B_Mute")->isSelected());
        QCOMPARE(int(rec(5).on), 1);
        QTest::mouseClick(part<myPushButton>(strip(4), "QBtn_Solo"), Qt::LeftButton);
        QVERIFY(!part<myPushButton>(strip(4), "QBtn_Solo")->isSelected());
        QVERIFY(!part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
        QVERIFY(part<myPushButton>(strip(2), "QCH_B_Mute")->isSelected()); // its own mute came back
        QCOMPARE(int(rec(2).on), 0);
    }

    // Unlinking must end a running solo by the same restoring path as a second click. Output 0
    // gets its former state back, and output 3, muted beforehand, stays muted.
    void unlinkAllEndsTheSolo()
    {
        rec(3).on = 0;
        const int on0 = rec(0).on;
        QTest::mouseClick(part<myPushButton>(strip(1), "QBtn_Solo"), Qt::LeftButton);
        QCOMPARE(int(rec(0).on), 0);
        m_page->unlinkAllChannels(true);
        QCOMPARE(int(rec(0).on), on0);
        QCOMPARE(int(rec(3).on), 0);
        QVERIFY(!part<myPushButton>(strip(1), "QBtn_Solo")->isSelected());
        QVERIFY(!part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
    }

    // Goes through the presses and moves that must not drag the row: on the second output of a
    // bridged pair, with the right button, with both buttons held, and after the release. One
    // plain left drag in between proves that the signals do come when they should.
    void pressesThatStartNoDrag()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        QSignalSpy pressed5(strip(5), &CH_OutRoute::sig_Pressed);
        QSignalSpy moved5(strip(5), &CH_OutRoute::mouseMove);
        sendMouse(strip(5), QEvent::MouseButtonPress, QPoint(5, 380), Qt::LeftButton, Qt::LeftButton);
        sendMouse(strip(5), QEvent::MouseMove, QPoint(40, 380), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(pressed5.count(), 0);
        QCOMPARE(moved5.count(), 0);

        QSignalSpy pressed(strip(3), &CH_OutRoute::sig_Pressed);
        QSignalSpy moved(strip(3), &CH_OutRoute::mouseMove);
        sendMouse(strip(3), QEvent::MouseButtonPress, QPoint(5, 380), Qt::RightButton, Qt::RightButton);
        sendMouse(strip(3), QEvent::MouseMove, QPoint(40, 380), Qt::NoButton, Qt::RightButton);
        // Counts cannot be negative, so a sum of 0 means that neither signal came.
        QCOMPARE(pressed.count() + moved.count(), 0);

        sendMouse(strip(3), QEvent::MouseButtonPress, QPoint(5, 380), Qt::LeftButton, Qt::LeftButton);
        sendMouse(strip(3), QEvent::MouseMove, QPoint(45, 380), Qt::NoButton, Qt::LeftButton);
        // Two buttons held: this move must give no signal, though the press before it was a valid
        // one.
        sendMouse(strip(3), QEvent::MouseMove, QPoint(50, 380), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        sendMouse(strip(3), QEvent::MouseButtonRelease, QPoint(50, 380), Qt::LeftButton, Qt::NoButton);
        // The event still claims a held left button, but the release has ended the drag, so the
        // strip has to go by its own record of the press.
        sendMouse(strip(3), QEvent::MouseMove, QPoint(60, 380), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(moved.count(), 1);
        // The signal carries the distance from the press, 45 - 5 = 40, and not the position in the
        // strip.
        QCOMPARE(moved.at(0).at(0).toInt(), 40);
    }

    void dragScrollsTheRow()
    {
        // Narrows the page so that the strips no longer fit and the bar gets a range to scroll in.
        m_page->resize(800, 700);
        QScrollBar *bar = m_page->stripScrollArea()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        sendMouse(strip(2), QEvent::MouseButtonPress, QPoint(100, 380), Qt::LeftButton, Qt::LeftButton);
        sendMouse(strip(2), QEvent::MouseMove, QPoint(20, 380), Qt::NoButton, Qt::LeftButton);
        // Dragging left by 100 - 20 = 80 pixels moves the bar up by the same 80. The next move
        // goes far to the right of the press, which would lead below 0, so the bar stops at its
        // minimum.
        QCOMPARE(bar->value(), 80);
        sendMouse(strip(2), QEvent::MouseMove, QPoint(400, 380), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
    }

    void overlay()
    {
        // The pair starts apart: bridging it is what ends a solo.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        m_page->reloadFromRecord(false);
        // Output 3 is no pair's second: nothing happens, not even to its solo.
        g_outputSolo[3] = 1;
        // An output that can never be a pair's second has no overlay widget at all, so
        // bridgedOverlay() stays null and the call leaves the solo flag alone.
        strip(3)->setBridgedOverlay(true);
        QVERIFY(!strip(3)->bridgedOverlay());
        QCOMPARE(g_outputSolo[3], 1);
        g_outputSolo[3] = 0;

        // Output 5 is: the veil shows, and clearing its solo ends the solo.
        QVERIFY(strip(5)->bridgedOverlay());
        rec(2).on = 0;
        const int on0 = rec(0).on;
        // The solo is started by a click so that the mutes of the other outputs are really saved.
        // Setting g_outputSolo alone, as for output 3 above, would leave nothing to restore.
        QTest::mouseClick(part<myPushButton>(strip(5), "QBtn_Solo"), Qt::LeftButton);
        QCOMPARE(int(rec(0).on), 0);
        // Called directly while the bridge byte is still 0, which shows that the strip ends the
        // solo itself and does not need a page reload for it.
        strip(5)->setBridgedOverlay(true);
        QVERIFY(!strip(5)->bridgedOverlay()->isHidden());
        // The veil is as wide as two strips because it covers both halves of the pair.
        QCOMPARE(strip(5)->bridgedOverlay()->width(), 2 * strip(5)->width());
        QCOMPARE(g_outputSolo[5], 0);
        QCOMPARE(int(rec(0).on), on0);
        QCOMPARE(int(rec(2).on), 0);
        QVERIFY(!part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
        strip(5)->setBridgedOverlay(false);
        QVERIFY(strip(5)->bridgedOverlay()->isHidden());
    }

    // A pair's second output can be soloed while the pair is apart. Reloads
    // repeat the pair's state and leave the solo running; only bridging the
    // pair ends it (and gives every output its sound back).
    void soloOnAPairsSecondSurvivesReloads_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("unit"); // whose byte 35 bridges the pair
        QTest::addColumn<int>("bit");
        // Which outputs a bit joins depends on the unit and its model. Bit 0x04 joins 4/5 in the
        // first unit, but in the second unit 12/13 with model 1 and 16/17 with model 0. The output
        // column names the second of the pair.
        QTest::newRow("5") << 0 << false << 5 << 0 << 0x04;
        QTest::newRow("7") << 0 << false << 7 << 0 << 0x08;
        QTest::newRow("13, model 1") << 1 << true << 13 << 1 << 0x04;
        QTest::newRow("15, model 1") << 1 << true << 15 << 1 << 0x08;
        QTest::newRow("17, model 0") << 0 << true << 17 << 1 << 0x04;
        QTest::newRow("19, model 3") << 3 << true << 19 << 1 << 0x08;
    }
    void soloOnAPairsSecondSurvivesReloads()
    {
        QFETCH(int, model);
        QFETCH(bool, cascade);
        QFETCH(int, output);
        QFETCH(int, unit);
        QFETCH(int, bit);
        g_secondUnitModel = model;
        g_cascadePresent = cascade;
        // The pair starts depend on the model, so they are set together with it and before the
        // reload that makes use of them.
        setBridgePairStartsForModel(model);
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
        // Clears what an earlier row may have left of a solo. All outputs are then switched on, so
        // that any mute seen later comes from this row's solo.
        clearSolo();
        for (int o = 0; o < kOutputCount; ++o)
            rec(o).on = 1;
        // Brings up the second unit's strips, which the page built in init() without a second unit
        // keeps hidden.
        m_page->updateChannelButtons();
        m_page->reloadFromRecord(false);
        QVERIFY(strip(output)->bridgedOverlay());
        auto *solo = part<myPushButton>(strip(output), "QBtn_Solo");
        QTest::mouseClick(solo, Qt::LeftButton);
        QCOMPARE(g_outputSolo[output], 1);
        QCOMPARE(int(rec(0).on), 0);

        for (int i = 0; i < 3; ++i)
            m_page->reloadFromRecord(false);
        QCOMPARE(g_outputSolo[output], 1);
        QVERIFY(solo->isSelected());
        QCOMPARE(int(rec(output).on), 1);
        QCOMPARE(int(rec(0).on), 0);
        QVERIFY(part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());

        // The change from apart to bridged is what ends the solo. The reloads above repeated the
        // unchanged state and had to leave it running.
        g_systemBlocks[unit][SystemByte::BridgeBits] = quint8(bit);
        m_page->reloadFromRecord(false);
        QVERIFY(!strip(output)->bridgedOverlay()->isHidden());
        QCOMPARE(g_outputSolo[output], 0);
        QVERIFY(!solo->isSelected());
        QCOMPARE(int(rec(0).on), 1);
        QVERIFY(!part<myPushButton>(strip(0), "QCH_B_Mute")->isSelected());
    }

    // Levels 0 and -1 leave the lamp as it is, 1 is yellow and 2 is red. A level takes effect at
    // once even when it is lower than the one shown, so red gives way to yellow here.
    void clipLamp()
    {
        CH_OutRoute *s = strip(2);
        const QRgb idle = lampColour(s);
        s->showClipLevel(0);
        s->showClipLevel(-1);
        QCOMPARE(lampColour(s), idle);
        s->showClipLevel(3); // restarts the hold, no such icon
        QCOMPARE(lampColour(s), idle);
        s->showClipLevel(2);
        QCOMPARE(lampColour(s), QColor("#ff0000").rgb());
        s->showClipLevel(1);
        QCOMPARE(lampColour(s), QColor("#ffff00").rgb());
        // The lamp goes back to idle by itself after its hold time. Polling up to 5 seconds keeps
        // the test free of the exact length.
        QTRY_COMPARE_WITH_TIMEOUT(lampColour(s), idle, 5000);
    }

    void clipLampsFromTheStatus()
    {
        std::fill(std::begin(g_lampStatus), std::end(g_lampStatus), 0);
        // Each output has a bit in two places. 0x06 sets bits 1 and 2, so both outputs have their
        // first bit; 0x04 in byte 2 adds the second bit for output 2. The first bit alone lights
        // yellow, both light red, and output 3 with none stays green.
        g_lampStatus[0] = 0x06; // outputs 1 and 2: first bit
        g_lampStatus[2] = 0x04; // output 2: second bit as well
        m_page->updateClipLamps();
        QCOMPARE(lampColour(strip(1)), QColor("#ffff00").rgb());
        QCOMPARE(lampColour(strip(2)), QColor("#ff0000").rgb());
        QCOMPARE(lampColour(strip(3)), QColor("#00ff00").rgb());
    }

    // Choosing a strip also chooses the unit: output 14 belongs to the second one and turns
    // g_showMasterUnit to 0, and output 3 turns it back to 1. The selection mark must move along
    // and leave the old strip.
    void channelButtonSwitchesToTheSlaveUnit()
    {
        g_cascadePresent = true;
        g_secondUnitModel = 2;
        g_showMasterUnit = 1;
        m_page->updateChannelButtons();
        QVERIFY(!strip(14)->isHidden());
        QTest::mouseClick(part<myPushButton>(strip(14), "QButton_CH"), Qt::LeftButton);
        QCOMPARE(g_currentOutputChannel, 14);
        QCOMPARE(int(g_showMasterUnit), 0);
        QVERIFY(part<myPushButton>(strip(14), "QButton_CH")->isSelected());
        QVERIFY(!part<myPushButton>(strip(0), "QButton_CH")->isSelected());
        QTest::mouseClick(part<myPushButton>(strip(3), "QButton_CH"), Qt::LeftButton);
        QCOMPARE(int(g_showMasterUnit), 1);
    }

    void typeChoiceRefreshesPartnerAndPanel()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x08; // 6/7
        g_currentOutputChannel = 0;
        CH_Map_Button *picker = part<CH_Map_Button>(strip(6), "QB_CH_TypeName");
        // Static so that the hook's lambda can use it without a capture, and so that the second
        // choice below just points it at another action.
        static QAction *chosen;
        chosen = picker->typeAction(22);
        // Stands in for the menu's blocking exec(): it triggers the chosen action and returns it,
        // as if the user had picked that entry.
        CH_Map_Button::menuExecHook = [](QMenu *, const QPoint &) {
            chosen->trigger();
            return chosen;
        };
        const int panelBefore = CH_OutRoute::subVolumeRefreshes();
        // Makes the partner differ from output 6, as equal gains would hide whether the record was
        // copied.
        rec(7).gain = 100;
        QTest::mouseClick(picker, Qt::LeftButton);
        QCOMPARE(int(channelTypeOf(6)), 22);
        QCOMPARE(picker->text(), g_channelTypeNames[22]);
        QCOMPARE(int(rec(7).gain), int(rec(6).gain)); // partner took the record
        QCOMPARE(part<PixmapSlider>(strip(7), "QSlider_Gain")->value(), int(rec(6).gain));
        QCOMPARE(CH_OutRoute::subVolumeRefreshes(), panelBefore + 1);
        // a non-subwoofer type refreshes the panel as well (the old sub loses its level)
        chosen = picker->typeAction(1);
        QTest::mouseClick(picker, Qt::LeftButton);
        QCOMPARE(CH_OutRoute::subVolumeRefreshes(), panelBefore + 2);
        // The hook is static and outlives the test, so one that opens the menu for real is set
        // again.
        CH_Map_Button::menuExecHook = [](QMenu *m, const QPoint &p) { return m->exec(p); };
    }

    void outOfRangeCodesWarn()
    {
        // One image, one warning: its first bad value names it.
        rec(2).gain = 800;
        // Both values lie above their tops of 720 and 1920. The gain is reported and uses up the
        // image's one warning, so the delay goes unreported until the gain is valid and newImage()
        // allows another.
        rec(2).delay = 3000;
        strip(2)->updateFromImage();
        QCOMPARE(m_dataErrors.size(), 1);
        QVERIFY(m_dataErrors.first().contains(QLatin1String("800")));
        rec(2).gain = 600;
        DataErrorWarning::newImage();
        strip(2)->updateFromImage();
        QCOMPARE(m_dataErrors.size(), 2);
        QVERIFY(m_dataErrors.last().contains(QLatin1String("3000")));
    }

    void lightTheme()
    {
        g_themeIndex = 1;
        strip(5)->applyTheme();
        QVERIFY(strip(5)->bridgedOverlay()->styleSheet().contains(QStringLiteral("e0e0e0")));
        QImage img(strip(0)->size(), QImage::Format_RGB32);
        strip(0)->render(&img);
        g_themeIndex = 0;
        strip(5)->applyTheme();
        // Compared after the theme index is back at 0, so that a mismatch here does not pass the
        // gray theme on to later tests.
        QCOMPARE(QColor(img.pixel(strip(0)->width() / 2, 2)).name(), QStringLiteral("#ababab"));
    }

    // Between a strip's panel and its clip row the strip paints nothing: the
    // row shows the page there, never the default light palette.
    void gapAboveTheClipRowShowsThePage_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << 0;
        QTest::newRow("gray") << 1;
    }
    void gapAboveTheClipRowShowsThePage()
    {
        QFETCH(int, theme);
        g_themeIndex = theme;
        // Uses a window of its own with a known background, since the check needs to know what
        // lies behind the strips.
        QWidget window;
        window.setObjectName(QStringLiteral("page"));
        window.setAttribute(Qt::WA_StyledBackground);
        // The selector names the window's object, so the colour does not spread to the child
        // widgets and cover up what they paint themselves.
        window.setStyleSheet(theme == 0 ? "QWidget#page { background: #000000; }" : "QWidget#page { background: #8a8a8a; }");
        auto *page = new EQForm(&window);
        window.resize(2400, 700);
        page->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CH_OutRoute *s = page->m_outputStrips[1];
        const int top = part<QWidget>(s, "widget")->height();
        const int bottom = part<QWidget>(s, "widget_clip")->y();
        // Without a gap the loops below would not run once and the test would pass without looking
        // at anything.
        QVERIFY2(bottom > top, "no gap to look at");
        // Grabs the whole window and not the strip alone, because what shows through the gap is
        // painted by the widgets behind it.
        const QImage shot = window.grab().toImage();
        const QPoint at = s->mapTo(&window, QPoint(0, 0));
        const QColor page0(theme == 0 ? "#000000" : "#8a8a8a");
        const QColor strip0(theme == 0 ? "#141414" : "#e0e0e0");
        for (int y = top; y < bottom; ++y)
            for (int x = 1; x < s->width() - 1; x += 7) {
                const QColor c = shot.pixelColor(at + QPoint(x, y));
                QVERIFY2(c == page0 || c == strip0, qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
            }
        g_themeIndex = 0;
    }

    void amberUnderlineOnTheCurrentOutput()
    {
        QImage img(strip(0)->size(), QImage::Format_RGB32);
        strip(0)->render(&img);
        // The line is looked for 4 pixels above the lower edge of the strip's panel. init() made
        // output 0 the current one, so strip 1 must not show the colour at the same height.
        const int y = part<QWidget>(strip(0), "widget")->height() - 4;
        QCOMPARE(QColor(img.pixel(strip(0)->width() / 2, y)).name(), QStringLiteral("#ffbe00"));
        QImage other(strip(1)->size(), QImage::Format_RGB32);
        strip(1)->render(&other);
        QVERIFY(QColor(other.pixel(strip(1)->width() / 2, y)).name() != QStringLiteral("#ffbe00"));
    }

    void refreshAllPagesEndsTheSolo()
    {
        // The main window brings its own output page, which g_outputEqPage then refers to. The
        // pointer is cleared so that cleanup() does not delete the page a second time.
        delete m_page;
        m_page = nullptr;
        MsgBoxRecorder box;
        Zentor window;
        rec(3).on = 0;
        const int on0 = rec(0).on;
        QTest::mouseClick(part<myPushButton>(g_outputEqPage->m_outputStrips[1], "QBtn_Solo"), Qt::LeftButton);
        QCOMPARE(int(rec(0).on), 0);
        window.refreshAllPages(true);
        QCOMPARE(int(rec(0).on), on0);
        QCOMPARE(int(rec(3).on), 0);
        QCOMPARE(g_outputSolo[1], 0);
        QVERIFY(!part<myPushButton>(g_outputEqPage->m_outputStrips[1], "QBtn_Solo")->isSelected());
        QVERIFY(!part<myPushButton>(g_outputEqPage->m_outputStrips[0], "QCH_B_Mute")->isSelected());
    }

    // --- End to end -------------------------------------------------------------

    void endToEnd()
    {
        delete m_page;
        m_page = nullptr;
        auto amp = std::make_unique<SimulatedAmplifier>();
        // Ownership goes to the transport with the move below, so this plain pointer is good only
        // as long as the transport keeps the simulator.
        SimulatedAmplifier *sim = amp.get();
        HidTransport::install(std::move(amp));
        MsgBoxRecorder box;
        {
            Zentor window;
            window.show();
            window.SLOT_AutoConnectUSB();
            QVERIFY(QTest::qWaitFor([] { return g_linkActive && g_versionAccepted; }, kLinkWaitMs));
            auto *name = window.findChild<QLabel *>("QLabel_CurEffName");
            // Waits for the effect name to show before going on, so that the edits below do not
            // start before then.
            QVERIFY(QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs));
            QVERIFY(g_outputEqPage);
            auto simOn = [sim](int o) { return int(quint8(sim->outputRecord(1, 0, o).at(OutputOffset::On))); };
            // The gain is stored low byte first: 600 is 0x0258 and lies there as 0x58, 0x02. The
            // casts to quint8 keep bytes from 0x80 up from turning negative.
            auto simGain = [sim](int o) {
                const QByteArray r = sim->outputRecord(1, 0, o);
                return int(quint8(r.at(OutputOffset::Gain))) | int(quint8(r.at(OutputOffset::Gain + 1))) << 8;
            };

            {
                // The worker thread shares these blocks, so the write happens under the lock. The
                // block closes before the wait, since the worker needs the lock to send the
                // change.
                LinkDataGuard guard;
                g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
            }
            // The mute click comes after the device holds the bridge bit, so that the pair is
            // joined on both sides by then.
            QVERIFY(QTest::qWaitFor([sim] { return sim->systemBlock(1).at(SystemByte::BridgeBits) == 0x04; },
                                    kLinkWaitMs));
            CH_OutRoute *s4 = g_outputEqPage->m_outputStrips[4];
            QTest::mouseClick(part<myPushButton>(s4, "QCH_B_Mute"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return simOn(4) == 0 && simOn(5) == 0; }, kLinkWaitMs));

            PixmapSlider *slider = part<PixmapSlider>(s4, "QSlider_Gain");
            const QPoint thumb(slider->width() / 2, slider->positionFromValue(kGainCodeMax - slider->value()));
            sendMouse(slider, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
            sendMouse(slider, QEvent::MouseMove, thumb + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
            sendMouse(slider, QEvent::MouseButtonRelease, thumb + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
            const int dragged = slider->value();
            QVERIFY(dragged < 600);
            // The dragged gain has to arrive at the device for both halves of the bridged pair.
            // The next wait checks that it also lifted the mute sent before.
            QVERIFY(QTest::qWaitFor([&] { return simGain(4) == dragged && simGain(5) == dragged; }, kLinkWaitMs));
            QVERIFY(QTest::qWaitFor([&] { return simOn(4) == 1 && simOn(5) == 1; }, kLinkWaitMs)); // un-muted

            // A read-all refreshes the strips from what the device holds, and a
            // solo running meanwhile gives back no mute over the new data.
            CH_OutRoute *s1 = g_outputEqPage->m_outputStrips[1];
            QTest::mouseClick(part<myPushButton>(s1, "QBtn_Solo"), Qt::LeftButton);
            // The solo's mute must have reached the device before the read-all, because the checks
            // below expect output 0 to come back muted from there.
            QVERIFY(QTest::qWaitFor([&] { return simOn(0) == 0; }, kLinkWaitMs));
            // Changes the record inside the simulator, past the application, so that a gain of 100
            // on the strip can only have come from reading the device.
            QByteArray record = sim->outputRecord(1, 0, 2);
            record[OutputOffset::Gain] = char(100);
            record[OutputOffset::Gain + 1] = 0;
            record[OutputOffset::On] = 0;
            sim->setOutputRecord(1, 0, 2, record);
            window.worker()->readDeviceVersion(1); // a matching version reads everything
            CH_OutRoute *s2 = g_outputEqPage->m_outputStrips[2];
            QVERIFY(QTest::qWaitFor([s2] { return part<PixmapSlider>(s2, "QSlider_Gain")->value() == 100; }, kLinkWaitMs));
            QVERIFY(part<myPushButton>(s2, "QCH_B_Mute")->isSelected());
            QCOMPARE(g_outputSolo[1], 0);
            QVERIFY(!part<myPushButton>(s1, "QBtn_Solo")->isSelected());
            QCOMPARE(int(g_workImage.outputs[0].on), 0); // as the device holds it
            // No saved mutes may remain, or the end of a later solo would write them over the data
            // just read.
            QVERIFY(!soloMutesKept());
            // Stops the link while the window and the transport both still exist.
            window.shutdownLink();
        }
        HidTransport::install(nullptr);
    }

    // A refresh's data-error prompt runs a nested event loop; meanwhile the
    // worker must get the link data lock (nothing the strip holds keeps it).
    void promptDoesNotStarveTheWorker()
    {
        delete m_page;
        m_page = nullptr;
        auto amp = std::make_unique<SimulatedAmplifier>();
        SimulatedAmplifier *sim = amp.get();
        HidTransport::install(std::move(amp));
        MsgBoxRecorder box;
        {
            Zentor window;
            window.SLOT_AutoConnectUSB();
            QVERIFY(QTest::qWaitFor([] { return g_linkActive && g_versionAccepted; }, kLinkWaitMs));
            // Makes sure that polling is under way, since the prompt below measures the worker by
            // its status polls.
            QVERIFY(QTest::qWaitFor([sim] { return sim->statusPolls(1) > 0; }, kLinkWaitMs));
            bool workerRan = false;
            NumSpin::dataErrorPrompt = [&](const QString &, const QString &) {
                const int polls = sim->statusPolls(1);
                // Runs an event loop inside the prompt, as a modal box would, and watches from
                // there whether the worker gets on.
                QEventLoop loop;
                QTimer tick;
                QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                    // Asks for two more polls, because one may already have been under way when
                    // the count was taken and would prove nothing.
                    if (sim->statusPolls(1) > polls + 1) {
                        workerRan = true;
                        loop.quit();
                    }
                });
                tick.start(10);
                // Ends the loop in any case, so that a blocked worker shows up as a failed check
                // and not as a hanging test.
                QTimer::singleShot(kLinkWaitMs, &loop, &QEventLoop::quit);
                loop.exec();
                return NumSpin::IgnoreDataError;
            };
            {
                LinkDataGuard guard; // as the application holds around every event
                // 900 is above the top code 720 and so brings up the prompt. Both images get the
                // same value, which leaves no difference between them for this output.
                g_workImage.outputs[3].gain = 900;
                g_shadowImage.outputs[3].gain = 900;
                g_outputEqPage->m_outputStrips[3]->updateGain();
            }
            QVERIFY(workerRan);
            window.shutdownLink();
        }
        HidTransport::install(nullptr);
    }

private:
    // Valid only while m_page exists; tests that delete the page use g_outputEqPage instead.
    CH_OutRoute *strip(int k) const { return m_page->m_outputStrips[k]; }

    TestSettingsDir m_settings;
    EQForm *m_page = nullptr;
    QStringList m_dataErrors;
};

HARLO_APP_TEST_MAIN(TestCH_OutRoute)

#include "tst_CH_OutRoute.moc"
