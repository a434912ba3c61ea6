// The volume panel driven through its controls: main volume per source code,
// main on, the subwoofer volume over the outputs typed as subwoofers now,
// bridged partners, the unit selector and its guard, page kinds and theme.
#include "app/ThemeManager.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "pages/MainGain_Dlg.h"
#include "tests/TestSupport.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "ui_MainGain_Dlg.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Drives one volume panel per test and checks what its controls show and write. Two process-wide
// stores carry the data: system block 0 for source, volumes, main on and bridge bits, and the
// output records of the working image for gain and on. A test sets these directly, calls
// updateMainVolume() or updateSubVolume() so the controls catch up, then types, clicks or drags
// and reads the stores back. Where stray writes matter it compares whole buffers with an earlier
// copy instead of single fields.
OutputChannelRecord &rec(int o)
{
    return g_workImage.outputs[o];
}

SystemBlock &sys()
{
    return g_systemBlocks[0];
}

// QByteArray copies the bytes it is given here, so the result stays a fixed snapshot while later
// edits change the image.
QByteArray imageBytes()
{
    return QByteArray(reinterpret_cast<const char *>(g_workImage.bytes()), kImageSize);
}

QByteArray systemBytes()
{
    return QByteArray(reinterpret_cast<const char *>(sys().bytes), kSystemBlockSize);
}

// Presses a vertical slider on its thumb and drags it `pixels` upwards.
void dragUp(PixmapSlider *slider, int pixels)
{
    // A vertical slider's value grows upwards while y grows downwards, so the value is mirrored
    // before it is turned into a pixel. On a range of 0 to 72 with value 20 this asks for the
    // position of 52.
    const int y = slider->positionFromValue(slider->maximum() + slider->minimum() - slider->value());
    const QPoint from(slider->width() / 2, y);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    // A move event names no button as its cause but lists the left one as held, which marks it as
    // a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(from.x(), y - pixels), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(from.x(), y - pixels));
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for data-driven tests, around
// each row, so no row inherits the panel or the edits of the one before.
class TestMainGain_Dlg : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. A failure here makes Qt Test skip all of them, so none runs
    // without a valid settings directory.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        // Answers the out-of-limits question without opening a box: the message goes into
        // m_prompts, where tests count and read it, and the reply is to ignore the error.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &info) {
            m_prompts << info;
            return NumSpin::IgnoreDataError;
        };
    }

    // The globals are reset before the panel is built, so the constructor already meets the known
    // state. A test that changes another global needs its reset added here.
    void init()
    {
        initParameterImage();
        g_cascadePresent = false;
        g_secondUnitModel = 0;
        setBridgePairStartsForModel(0);
        // 4 is the unit the selector shows as ms at index 0; cm is 5 and inch is 6.
        g_delayUnit = 4;
        g_themeIndex = 0;
        applyTheme(0);
        // No subwoofer unless a test types one.
        for (int o = 0; o < kOutputCount; ++o)
            setChannelType(o, 1);
        // Emptied before the panel exists, so a prompt raised while it is being built would count
        // as well.
        m_prompts.clear();
        // Values outside the limits are asked about once per image. Without this a prompt in one
        // test would silence the next test's.
        DataErrorWarning::newImage();
        m_panel.reset(new MainGain_Dlg);
        // A fixed size keeps the pixel, click and geometry checks repeatable.
        m_panel->resize(256, 489);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    // Also runs after a failed check has left the test function early, so the panel is gone before
    // init() resets the globals under it.
    void cleanup()
    {
        m_panel.reset();
    }

    // --- Main volume ------------------------------------------------------------------

    void mainVolumePerSourceCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("byte"); // -1: no volume byte
        QTest::newRow("optical") << 0 << 2;
        QTest::newRow("high level") << 1 << 3;
        QTest::newRow("Bluetooth") << 2 << 4;
        QTest::newRow("low level") << 3 << 5;
        QTest::newRow("coaxial") << 4 << 6;
        QTest::newRow("code 5") << 5 << -1;
        // Bytes follow the codes as code + 2 up to code 4. Code 5 has no byte, so code 6 takes
        // byte 7, not 8.
        QTest::newRow("USB-DAC") << 6 << 7;
        QTest::newRow("code 7") << 7 << -1;
        QTest::newRow("code 255") << 255 << -1;
    }

    void mainVolumePerSourceCode()
    {
        QFETCH(int, code);
        QFETCH(int, byte);
        QCOMPARE(MainGain_Dlg::mainVolumeByte(code), byte);
        sys()[SystemByte::MainSource] = quint8(code);
        // Gives bytes 2 to 7 the distinct values 10 to 60, so a read from the wrong byte shows a
        // wrong number.
        for (int b = 2; b <= 7; ++b)
            sys()[b] = quint8(10 * (b - 1));
        // A volume move while main is off also switches it on, which would change a second byte
        // and upset the comparisons below.
        sys()[SystemByte::MainOn] = 1;
        m_panel->updateMainVolume();
        Ui::MainGain_Dlg *ui = m_panel->form();
        // Inverts the fill above: code 6 uses byte 7, so 10 * (7 - 1) = 60 is expected. A code
        // without a byte shows 0.
        const int shown = byte < 0 ? 0 : 10 * (byte - 1);
        QCOMPARE(ui->QSP_Gain->value(), shown);
        QCOMPARE(ui->QSlider_Gain->value(), shown);
        // The text is the value less 60, so 44 reads -16 and 60 reads 0. Value 0 reads as the word
        // for off instead of -60.
        QCOMPARE(ui->QSP_Gain->text(), byte < 0 ? QStringLiteral("关闭") : QString::number(shown - 60));

        // For a code without a volume byte this copy is never changed, so the edits below must
        // leave the system block alone although box and slider still follow them.
        QByteArray want = systemBytes();
        typeInto(ui->QSP_Gain, 33);
        if (byte >= 0)
            want[byte] = char(33);
        QCOMPARE(systemBytes(), want);
        QCOMPARE(ui->QSlider_Gain->value(), 33);

        // A press above the thumb steps the slider up by one.
        QTest::mouseClick(ui->QSlider_Gain, Qt::LeftButton, Qt::NoModifier, QPoint(ui->QSlider_Gain->width() / 2, 2));
        QCOMPARE(ui->QSlider_Gain->value(), 34);
        if (byte >= 0)
            want[byte] = char(34);
        QCOMPARE(systemBytes(), want);
        QCOMPARE(ui->QSP_Gain->value(), 34);
    }

    void mainOnAfterAMove_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stored");  // the volume byte when the move arrives
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("switchedOn");
        // The typed 30 differs from the 20 on screen but equals the stored byte, so main stays
        // off: the stored volume decides, not the shown one.
        QTest::newRow("unchanged volume") << 1 << 30 << 30 << false;
        QTest::newRow("new volume") << 1 << 30 << 31 << true;
        // Going to volume 0 is a change like any other and still switches main on.
        QTest::newRow("new volume 0") << 3 << 30 << 0 << true;
        // Without a volume byte the comparison is with 0: 0 leaves main off, and 12 in the next
        // rows switches it on.
        QTest::newRow("code 5 to 0") << 5 << 0 << 0 << false;
        QTest::newRow("code 5 non-zero") << 5 << 0 << 12 << true;
        QTest::newRow("code 9 non-zero") << 9 << 0 << 12 << true;
    }

    // Main off; the panel shows 20, the status brought `stored` meanwhile.
    void mainOnAfterAMove()
    {
        QFETCH(int, code);
        QFETCH(int, stored);
        QFETCH(int, moved);
        QFETCH(bool, switchedOn);
        sys()[SystemByte::MainSource] = quint8(code);
        sys()[SystemByte::MainOn] = 0;
        const int byte = MainGain_Dlg::mainVolumeByte(code);
        // Starting from 20 makes each typed value of these rows, 30, 31 or 0, a real change of the
        // box.
        if (byte >= 0)
            sys()[byte] = 20;
        m_panel->updateMainVolume();
        // Written without a refresh, so the panel keeps showing 20 while the store holds `stored`.
        // This separates a comparison with the store from one with the screen.
        if (byte >= 0)
            sys()[byte] = quint8(stored);
        QByteArray want = systemBytes();
        typeInto(m_panel->form()->QSP_Gain, moved);
        if (byte >= 0)
            want[byte] = char(moved);
        if (switchedOn)
            want[SystemByte::MainOn] = 1;
        QCOMPARE(systemBytes(), want);
        QCOMPARE(m_panel->form()->QButton_GainMute->isSelected(), switchedOn);
    }

    // Selected means main is on, so the button lights up for sound and not for mute.
    void mainOnButtonToggles()
    {
        sys()[SystemByte::MainOn] = 1;
        m_panel->updateMainVolume();
        myPushButton *button = m_panel->form()->QButton_GainMute;
        QVERIFY(button->isSelected());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(int(sys()[SystemByte::MainOn]), 0);
        QVERIFY(!button->isSelected());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(int(sys()[SystemByte::MainOn]), 1);
        QVERIFY(button->isSelected());
    }

    // --- Subwoofer volume ------------------------------------------------------------

    void subsShowTheLoudestAndAMoveSetsEvery()
    {
        // The tests use types 22, 23 and 24 as subwoofers, and 0 and 1 as types that are not.
        setChannelType(2, 22);
        setChannelType(7, 24);
        // The quieter subwoofer is off and the louder one on. The box must show the larger gain,
        // 620, and the button is selected because one of the two is on.
        rec(2).gain = 500;
        rec(2).on = 0;
        rec(7).gain = 620;
        rec(7).on = 1;
        m_panel->updateSubVolume();
        Ui::MainGain_Dlg *ui = m_panel->form();
        QCOMPARE(m_panel->subOutputs(), QList<int>({2, 7}));
        QCOMPARE(ui->QSP_SubGain->value(), 620);
        QCOMPARE(ui->QSlider_SubGain->value(), 620);
        QVERIFY(ui->QButton_SubMute->isSelected());
        QVERIFY(!m_panel->noSubVeil()->isVisible());

        QByteArray want = imageBytes();
        // Both outputs take the typed value itself: 500 rises and 620 falls to 610. The difference
        // between them is not kept.
        typeInto(ui->QSP_SubGain, 610);
        for (int o : {2, 7}) {
            QCOMPARE(int(rec(o).gain), 610);
            QCOMPARE(int(rec(o).on), 1);
        }
        QCOMPARE(ui->QSlider_SubGain->value(), 610);
        // Nothing but the two subwoofers' gain and on bytes moved.
        for (int o : {2, 7})
            std::memcpy(want.data() + (g_workImage.outputBytes(o) - g_workImage.bytes()), g_workImage.outputBytes(o),
                        kOutputRecordSize);
        // The current records of outputs 2 and 7 were copied into the expected image, so this
        // compares the bytes outside those two records. Their gain and on values were checked in
        // the loop above.
        QCOMPARE(imageBytes(), want);
    }

    // A muted subwoofer sounds after any move, also one whose gain already is the new value.
    void aMoveSwitchesEveryMutedSubOn_data()
    {
        QTest::addColumn<int>("gain2");
        QTest::addColumn<int>("on2");
        QTest::addColumn<int>("gain7");
        QTest::addColumn<int>("on7");
        QTest::addColumn<int>("moveTo");
        // Output 2 needs no new gain but still has to be switched on. Skipping outputs whose gain
        // already matches would leave it muted.
        QTest::newRow("muted one already at the new gain") << 610 << 0 << 620 << 1 << 610;
        QTest::newRow("both muted, one at the new gain") << 610 << 0 << 620 << 0 << 610;
        QTest::newRow("muted loudest moved down") << 620 << 0 << 500 << 1 << 610;
    }

    // The larger gain is 620 in each row, so the box starts there and typing 610 is a change even
    // when one output already holds 610.
    void aMoveSwitchesEveryMutedSubOn()
    {
        QFETCH(int, gain2);
        QFETCH(int, on2);
        QFETCH(int, gain7);
        QFETCH(int, on7);
        QFETCH(int, moveTo);
        setChannelType(2, 22);
        setChannelType(7, 23);
        rec(2).gain = quint16(gain2);
        rec(2).on = quint8(on2);
        rec(7).gain = quint16(gain7);
        rec(7).on = quint8(on7);
        m_panel->updateSubVolume();
        Ui::MainGain_Dlg *ui = m_panel->form();
        typeInto(ui->QSP_SubGain, moveTo);
        for (int o : {2, 7}) {
            QCOMPARE(int(rec(o).gain), moveTo);
            QCOMPARE(int(rec(o).on), 1);
        }
        QVERIFY(ui->QButton_SubMute->isSelected());
        QCOMPARE(ui->QSlider_SubGain->value(), moveTo);
    }

    void subsAllOffShowAnUnselectedButton()
    {
        setChannelType(3, 23);
        setChannelType(4, 22);
        rec(3).on = rec(4).on = 0;
        m_panel->updateSubVolume();
        QVERIFY(!m_panel->form()->QButton_SubMute->isSelected());
        // The slider switches them on again.
        dragUp(m_panel->form()->QSlider_SubGain, 30);
        // The value reached depends on the slider's height in pixels, so it is read back, and the
        // records and the box are held to it.
        const int v = m_panel->form()->QSlider_SubGain->value();
        QVERIFY(v > 600);
        for (int o : {3, 4}) {
            QCOMPARE(int(rec(o).gain), v);
            QCOMPARE(int(rec(o).on), 1);
        }
        QCOMPARE(m_panel->form()->QSP_SubGain->value(), v);
        QVERIFY(m_panel->form()->QButton_SubMute->isSelected());
    }

    // From a mixed state the button counts as on, so the first click switches all subwoofers off.
    // The second switches all on, including output 9, which began muted: the earlier mix is not
    // restored.
    void subButtonMutesAndUnmutesEvery()
    {
        setChannelType(0, 22);
        setChannelType(9, 22);
        rec(0).on = 1;
        rec(9).on = 0;
        // Output 1 has type 1, so neither click may touch its on byte.
        const int otherOn = rec(1).on;
        m_panel->updateSubVolume();
        myPushButton *button = m_panel->form()->QButton_SubMute;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(int(rec(0).on), 0);
        QCOMPARE(int(rec(9).on), 0);
        QVERIFY(!button->isSelected());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(int(rec(0).on), 1);
        QCOMPARE(int(rec(9).on), 1);
        QVERIFY(button->isSelected());
        QCOMPARE(int(rec(1).on), otherOn);
    }

    void noSubsVeilTheColumnAndWriteNothing()
    {
        m_panel->updateSubVolume();
        Ui::MainGain_Dlg *ui = m_panel->form();
        QLabel *veil = m_panel->noSubVeil();
        QVERIFY(veil->isVisible());
        QCOMPARE(veil->parentWidget(), ui->widget_subGain);
        // The veil is a child of the column, so its geometry is in the column's own coordinates
        // and must equal rect(), not geometry().
        QCOMPARE(veil->geometry(), ui->widget_subGain->rect());
        // Style sheet colours with eight digits start with the alpha: 0x80 is 128 of 255, about
        // half.
        QVERIFY(ui->SubText->styleSheet().contains(QLatin1String("#80ffffff")));
        const QByteArray before = imageBytes();
        // Typing and clicking go straight to the controls, past the veil on top of them. The
        // panel's own handling therefore has to refuse the write.
        typeInto(ui->QSP_SubGain, 650);
        QTest::mouseClick(ui->QButton_SubMute, Qt::LeftButton);
        QCOMPARE(imageBytes(), before);
        // It keeps covering the column when the layout resizes it.
        m_panel->resize(300, 560);
        // The resize reaches the column and the veil through events, so the check retries until
        // they agree.
        QTRY_COMPARE(veil->geometry(), ui->widget_subGain->rect());
        // Keeps the comparison above from passing on two collapsed rectangles.
        QVERIFY(ui->widget_subGain->height() > 400);
        // A subwoofer typed later lifts the veil and the dimming.
        setChannelType(5, 24);
        m_panel->updateSubVolume();
        QVERIFY(!veil->isVisible());
        QVERIFY(!ui->SubText->styleSheet().contains(QLatin1String("#80")));
    }

    // Each edit takes the subwoofers from the types as they are now.
    void aRetypedOutputIsLeftAlone()
    {
        setChannelType(2, 22);
        setChannelType(7, 22);
        rec(2).gain = rec(7).gain = 620;
        rec(2).on = rec(7).on = 1;
        m_panel->updateSubVolume();
        setChannelType(7, 1); // retyped behind the panel's back
        // Output 7 was a subwoofer at the last refresh but is not one now, so only output 2 may
        // move to 550 while 7 stays at 620.
        typeInto(m_panel->form()->QSP_SubGain, 550);
        QCOMPARE(int(rec(2).gain), 550);
        QCOMPARE(int(rec(7).gain), 620);
        QTest::mouseClick(m_panel->form()->QButton_SubMute, Qt::LeftButton);
        QCOMPARE(int(rec(2).on), 0);
        QCOMPARE(int(rec(7).on), 1);
        // Nothing called updateSubVolume() since the retyping: the edits themselves brought the
        // panel's list up to date.
        QCOMPARE(m_panel->subOutputs(), QList<int>({2}));

        // The last one retyped too: nothing is written and the column veils.
        setChannelType(2, 0);
        const QByteArray before = imageBytes();
        typeInto(m_panel->form()->QSP_SubGain, 400);
        QCOMPARE(imageBytes(), before);
        QVERIFY(m_panel->noSubVeil()->isVisible());
    }

    // Units have 12 outputs, so output 14 is the third of the second unit. It counts as a
    // subwoofer only while g_cascadePresent is set.
    void secondUnitSubsOnlyWhileChained()
    {
        setChannelType(14, 23);
        setChannelType(1, 22);
        QCOMPARE(MainGain_Dlg::currentSubOutputs(), QList<int>({1}));
        g_cascadePresent = true;
        QCOMPARE(MainGain_Dlg::currentSubOutputs(), QList<int>({1, 14}));
        // The panel has not been refreshed since it was built without subwoofers, yet the edit
        // looks up the outputs afresh and reaches output 14.
        typeInto(m_panel->form()->QSP_SubGain, 480);
        QCOMPARE(int(rec(14).gain), 480);
    }

    void bridgedPairs_data()
    {
        QTest::addColumn<int>("firstType");
        QTest::addColumn<int>("secondType");
        QTest::addColumn<int>("firstGain");  // after the move to 450
        QTest::addColumn<int>("secondGain");
        QTest::newRow("subwoofer first, other second") << 22 << 1 << 450 << 450;
        QTest::newRow("both subwoofers") << 22 << 22 << 450 << 450;
        // The pair follows its first output. With a subwoofer only in second place neither output
        // takes the move, and both stay at 600.
        QTest::newRow("subwoofer second only") << 1 << 24 << 600 << 600;
    }

    // Pair 4/5 bridged, both at 600; output 5 muted.
    void bridgedPairs()
    {
        QFETCH(int, firstType);
        QFETCH(int, secondType);
        QFETCH(int, firstGain);
        QFETCH(int, secondGain);
        // Each pair has one bit. 0x04 is bit 2, the third pair, so outputs 4 and 5.
        sys()[SystemByte::BridgeBits] = 0x04;
        setChannelType(4, firstType);
        setChannelType(5, secondType);
        rec(4).gain = rec(5).gain = 600;
        rec(4).on = 1;
        rec(5).on = 0;
        m_panel->updateSubVolume();
        typeInto(m_panel->form()->QSP_SubGain, 450);
        QCOMPARE(int(rec(4).gain), firstGain);
        QCOMPARE(int(rec(5).gain), secondGain);
        // A gain of 450 marks the rows in which the pair moved. There the muted partner is
        // switched on too; in the remaining row it stays muted.
        QCOMPARE(int(rec(5).on), firstGain == 450 ? 1 : 0);
        if (firstGain != 450)
            return;
        QTest::mouseClick(m_panel->form()->QButton_SubMute, Qt::LeftButton);
        QCOMPARE(int(rec(4).on), 0);
        QCOMPARE(int(rec(5).on), 0);
    }

    // Through the output page: its strips show what the panel wrote, and a
    // strip's type change refreshes the panel at once.
    void stripsAndPanelFollowEachOther()
    {
        // The page brings its own volume panel, so the one from init() goes first and only one
        // panel takes part.
        m_panel.reset();
        EQForm page;
        MainGain_Dlg *panel = page.volumePanel();
        setChannelType(2, 22);
        setChannelType(7, 22);
        panel->updateSubVolume();
        typeInto(panel->form()->QSP_SubGain, 530);
        // No refresh is called between the edit and this check, so the panel's edit alone must
        // have brought the strips up to date.
        QCOMPARE(page.m_outputStrips[2]->findChild<NumSpin *>("QSpin_CH_Gain")->value(), 530);
        QCOMPARE(page.m_outputStrips[7]->findChild<NumSpin *>("QSpin_CH_Gain")->value(), 530);

        chooseChannelType(2, 1);
        // The type was changed in the data only. Calling the strip's handler stands for the user's
        // choice and has to pass the news on to the panel.
        page.m_outputStrips[2]->On_CHType_Changed();
        QCOMPARE(panel->subOutputs(), QList<int>({7}));
        chooseChannelType(7, 1);
        page.m_outputStrips[7]->On_CHType_Changed();
        QVERIFY(panel->subOutputs().isEmpty());
        // The page is never shown, so isVisible() would be false for the veil in either case.
        // isHidden() tells whether the veil itself is hidden.
        QVERIFY(!panel->noSubVeil()->isHidden());
    }

    // --- Values outside the limits ---------------------------------------------------

    void outOfLimitsAsk()
    {
        sys()[SystemByte::MainSource] = 1;
        // Source 1 keeps its volume in byte 3. 90 is above the slider's top, so it is asked about
        // once and the slider stops at 72.
        sys()[3] = 90;
        m_panel->updateMainVolume();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts.first().contains(QLatin1String("90")));
        QCOMPARE(m_panel->form()->QSlider_Gain->value(), 72);

        setChannelType(6, 22);
        rec(6).gain = 800;
        m_panel->updateSubVolume();
        // The count is shared by the panel's controls: the bad main volume has used up this
        // image's prompt, so the bad subwoofer gain stays silent until newImage().
        QCOMPARE(m_prompts.size(), 1); // the same image: no second box
        DataErrorWarning::newImage();
        m_panel->updateSubVolume();
        QCOMPARE(m_prompts.size(), 2);
        QVERIFY(m_prompts.last().contains(QLatin1String("800")));
    }

    // --- Unit selector -------------------------------------------------------------------

    void unitSelector_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("unit");
        QTest::newRow("cm") << 1 << 5;
        QTest::newRow("inch") << 2 << 6;
        QTest::newRow("ms") << 0 << 4;
        // An index without a unit, -1 or 3, must leave the unit where it was, at cm (5).
        QTest::newRow("cleared") << -1 << 5;
        QTest::newRow("stray item") << 3 << 5;
    }

    // From cm, the selector moves to `index`.
    void unitSelector()
    {
        QFETCH(int, index);
        QFETCH(int, unit);
        ComBoxBtn *box = m_panel->form()->QCombox_DelayUint;
        // The box starts at ms, so moving to cm first makes the later step to index 0 a real
        // change.
        box->setCurrentIndex(1);
        QCOMPARE(g_delayUnit, 5);
        // The box has three items. A fourth is needed before index 3 can be selected at all.
        if (index == 3)
            box->addItem(QStringLiteral("x"));
        box->setCurrentIndex(index);
        QCOMPARE(g_delayUnit, unit);
        g_delayUnit = 4;
        // The opposite direction: the global changes first, and the refresh brings the box to it
        // from whichever index the row left.
        m_panel->updateUnitCombo();
        QCOMPARE(box->currentIndex(), 0);
    }

    void retranslateGuardsTheUnit()
    {
        ComBoxBtn *box = m_panel->form()->QCombox_DelayUint;
        // The box shows ms while the unit is inch: the retranslate shows
        // inch, and no unit comes of it.
        g_delayUnit = 6;
        QList<bool> guardAtChange;
        // Records the guard at the very moment of the index change, since its state after
        // retranslate() would not show whether the change was covered.
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [&] { guardAtChange << m_panel->unitGuard(); });
        m_panel->retranslate();
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(g_delayUnit, 6);
        // One entry that is true means the index changed exactly once, from ms to inch, and under
        // the guard.
        QCOMPARE(guardAtChange, QList<bool>({true}));
        // The unit texts are replaced, not added to the old ones.
        QCOMPARE(box->count(), 3);
        // The guard outlasts the retranslate() call. It drops only once the event loop has run, so
        // a choice made before that changes the box but not the unit.
        box->setCurrentIndex(0);
        QCOMPARE(g_delayUnit, 6);
        QTRY_VERIFY(!m_panel->unitGuard());
        box->setCurrentIndex(1);
        QCOMPARE(g_delayUnit, 5);
    }

    void englishTexts()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
        QCoreApplication::installTranslator(&english);
        m_panel->retranslate();
        Ui::MainGain_Dlg *ui = m_panel->form();
        QCOMPARE(ui->Qlabel_Func_Text->text(), QStringLiteral("Master Vol"));
        QCOMPARE(ui->SubText->text(), QStringLiteral("Sub Vol"));
        QCOMPARE(ui->QLabel_DelayUint->text(), QStringLiteral("Unit"));
        QCOMPARE(ui->QCombox_DelayUint->itemText(2), QStringLiteral("inch"));
        // The word for off appears only at value 0, so both boxes are set there before their texts
        // are compared.
        ui->QSP_Gain->setValueChecked(0);
        ui->QSP_SubGain->setValueChecked(0);
        QCOMPARE(ui->QSP_Gain->text(), QStringLiteral("OFF"));
        QCOMPARE(ui->QSP_SubGain->text(), QStringLiteral("OFF"));
        // Without this the English texts would reach later tests. The retranslate that follows
        // also shows that the off text of a box already at 0 changes back.
        QCoreApplication::removeTranslator(&english);
        m_panel->retranslate();
        QCOMPARE(ui->QSP_Gain->text(), QStringLiteral("关闭"));
    }

    // --- Page kinds, theme, focus ---------------------------------------------------------

    void pageKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("unitRow");
        QTest::newRow("output page, dark") << 0 << 0 << "#141414" << true;
        QTest::newRow("input page, dark") << 1 << 0 << "#2e2e2e" << false;
        QTest::newRow("output page, gray") << 0 << 1 << "#e0e0e0" << true;
        QTest::newRow("input page, gray") << 1 << 1 << "#eaeaea" << false;
    }

    void pageKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, theme);
        QFETCH(QString, face);
        QFETCH(bool, unitRow);
        g_themeIndex = theme;
        applyTheme(theme);
        // A fresh panel is already of kind 0, so the output page only needs the theme applied. The
        // check below confirms the kind.
        if (kind != 0)
            m_panel->setPageKind(kind);
        else
            m_panel->applyTheme();
        QCOMPARE(m_panel->pageKind(), kind);
        QCOMPARE(m_panel->form()->widget->isVisible(), unitRow);
        // Reads the colours off the rendered panel, so a style that is set but not painted would
        // fail.
        const QImage shot = m_panel->grab().toImage();
        // The face starts 8 px in; the top margin shows it above the captions.
        QCOMPARE(shot.pixelColor(9, 2).name(), face);
        QCOMPARE(shot.pixelColor(shot.width() - 2, 2).name(), face);
        QCOMPARE(m_panel->form()->QSlider_Gain->width(), kind == 0 ? 44 : 50);
        m_panel->updateSubVolume();
        const QString veil = m_panel->noSubVeil()->styleSheet();
        // The veil is the page's face colour with alpha 0x99, 153 of 255 or 60 percent. The search
        // is case-sensitive, so the input page's hex digits must be in capitals here, while
        // QColor::name() above returns small letters.
        const char *want = kind == 0 ? (theme ? "#99e0e0e0" : "#99141414") : (theme ? "#99EAEAEA" : "#992E2E2E");
        QVERIFY2(veil.contains(QLatin1String(want)), qPrintable(veil));
    }

    void aPressOnASliderFocusesItsOwnBox()
    {
        // Keyboard focus is given only in an active window, so the focus checks would time out
        // without this wait.
        m_panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        // One subwoofer is typed so that the second column is in use and not veiled.
        setChannelType(1, 22);
        m_panel->updateSubVolume();
        Ui::MainGain_Dlg *ui = m_panel->form();
        // A press at y = 5 lands near the slider's top. The focus must go to the box of the same
        // column, not to the slider or the other box.
        QTest::mouseClick(ui->QSlider_Gain, Qt::LeftButton, Qt::NoModifier, QPoint(ui->QSlider_Gain->width() / 2, 5));
        QTRY_VERIFY(ui->QSP_Gain->hasFocus());
        QTest::mouseClick(ui->QSlider_SubGain, Qt::LeftButton, Qt::NoModifier,
                          QPoint(ui->QSlider_SubGain->width() / 2, 5));
        QTRY_VERIFY(ui->QSP_SubGain->hasFocus());
    }

    // Destroying the panel takes the focus from a box, which commits its
    // text: that goes nowhere instead of into the half-destroyed panel.
    void aClosingPanelTakesNoCommit()
    {
        m_panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        setChannelType(2, 22);
        m_panel->updateSubVolume();
        NumSpin *box = m_panel->form()->QSP_SubGain;
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Setting the line edit's text directly leaves 480 uncommitted, so only the loss of focus
        // during destruction could write it.
        box->findChild<QLineEdit *>()->setText(box->textFromValue(480));
        // Taken after the text is set, so the comparison covers the destruction alone. `box`
        // points into the panel and must not be used after the reset.
        const QByteArray before = imageBytes();
        m_panel.reset();
        QCOMPARE(imageBytes(), before);
    }

private:
    // Members are destroyed in reverse order, so the settings directory declared first outlasts
    // the panel.
    TestSettingsDir m_settings;
    // Null between tests and after a test has released it. The reset in cleanup() is harmless
    // then.
    std::unique_ptr<MainGain_Dlg> m_panel;
    QStringList m_prompts;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included at
// the end for the program to link.
QTEST_MAIN(TestMainGain_Dlg)
#include "tst_MainGain_Dlg.moc"
