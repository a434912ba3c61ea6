// The output band strip, driven as a user would: typed values, slider
// drags, bypass and allpass clicks, focus changes.

#include "ui_OutEQControls.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/OutEQControls.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/TextChecks.h"
#include "tests/support/ThinStrokes.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives direct access to the live record with no range check, so callers pass valid output and
// band numbers.
EqBandEntry &band(int output, int b) { return g_workImage.outputs[output].bands[b]; }

// OR sets this pair's bit and keeps the others. Which outputs the bit joins depends on the pair
// starts that init sets for model 0.
void bridgeFirstPair() { g_systemBlocks[0][SystemByte::BridgeBits] |= 1 << 2; } // outputs 4 and 5

void linkOutputs(std::initializer_list<int> outputs)
{
    // Any nonzero value will do, as long as the linked outputs share it.
    const int group = 100; // 0 means no group
    for (int o : outputs)
        g_outputLinkGroup[o] = group;
}

} // namespace

// Each test drives one strip that edits band 2 of output 0, unless the test sets another band.
// Values go in through the spins, slider and buttons, and the checks read the records, including
// those of linked and bridged outputs, the bypass saves and the undo history. Gains are tenths of
// a dB around 600, so 630 is +3 dB.
class TestOutEQControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    // Runs before every test and data row. The image is reset before the strip exists, and the
    // strip is filled from the record only once its window is active, because typing and focus
    // checks need an active window.
    void init()
    {
        initParameterImage();
        setBridgePairStartsForModel(0);
        // With every link kind off, an edit stays on its own output until a test turns the EQ kind
        // on.
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        g_deviceLocked = 0;
        // Answers a data error at once, so a rejected value cannot leave a test waiting in a
        // message box.
        NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
        m_strip = new OutEQControls;
        m_strip->setChannel(0);
        // The first argument is the band in the record, the second the place on screen, which the
        // number label shows counted from 1.
        m_strip->setBand(2, 2);
        m_strip->show();
        QApplication::setActiveWindow(m_strip);
        QVERIFY(QTest::qWaitForWindowActive(m_strip));
        m_strip->refreshFromRecord();
    }

    void cleanup()
    {
        delete m_strip;
        m_strip = nullptr;
        // The history is global and would otherwise carry snapshots into the next test, upsetting
        // the counts in undoSnapshots.
        clearOutputHistory();
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    void rangesAndNumber()
    {
        Ui::OutEQControls *ui = m_strip->form();
        // 480 to 720 is -12 to +12 dB.
        QCOMPARE(ui->QSpin_EQDB->minimum(), 480);
        QCOMPARE(ui->QSpin_EQDB->maximum(), 720);
        QCOMPARE(ui->QSpin_Freq->minimum(), 20);
        QCOMPARE(ui->QSpin_Freq->maximum(), 20000);
        QCOMPARE(ui->QSpin_EQBW->maximum(), 295);
        QCOMPARE(ui->QSlider_DB->minimum(), 480);
        QCOMPARE(ui->QLabel_EQ_Number->text(), QStringLiteral("3"));
        QCOMPARE(ui->QSpin_EQDB->height(), 30);
        m_strip->setNumberHighlight(true);
        QCOMPARE(ui->QLabel_EQ_Number->textColor(), QStringLiteral("#ffbe00"));
        // The label could report a colour it does not paint, so the painted pixels are compared as
        // well.
        QCOMPARE(TextChecks::paintedTextColour(ui->QLabel_EQ_Number), QColor(QStringLiteral("#ffbe00")));
        m_strip->setNumberHighlight(false);
        QCOMPARE(TextChecks::paintedTextColour(ui->QLabel_EQ_Number), QColor(ui->QLabel_EQ_Number->textColor()));
        // The plain number reads on the dark theme's black page and, after a
        // switch, on the gray theme's white band panel; a lit one stays lit.
        QVERIFY(contrastRatio(QColor(ui->QLabel_EQ_Number->textColor()).rgb(), qRgb(0, 0, 0)) >= 4.5);
        g_themeIndex = 1;
        m_strip->applyTheme();
        QVERIFY(contrastRatio(QColor(ui->QLabel_EQ_Number->textColor()).rgb(), qRgb(255, 255, 255)) >= 4.5);
        // Applying a theme must keep the highlight and only swap its colour.
        m_strip->setNumberHighlight(true);
        m_strip->applyTheme();
        // Lit: the gray theme's amber, dark enough to read on white in the
        // thin strokes of its size.
        const QColor lit(ui->QLabel_EQ_Number->textColor());
        // Only the hue is compared, so the lightness is free to differ as long as the contrast
        // check below holds.
        QCOMPARE(lit.hslHue(), QColor("#c08f02").hslHue());
        QCOMPARE(TextChecks::paintedTextColour(ui->QLabel_EQ_Number), lit);
        QVERIFY(luminanceContrast(x11Stroke(lit, Qt::white, ui->QLabel_EQ_Number->font()), Qt::white) >= 4.5);
        m_strip->setNumberHighlight(false);
        // init does not reset the theme, so the dark one is put back here.
        g_themeIndex = 0;
        m_strip->applyTheme();
    }

    // A gain typed on output 0 with outputs 0, 1 and 4 (bridged to 5) linked.
    void gainSpreads_data()
    {
        QTest::addColumn<bool>("eqKind");
        QTest::addColumn<int>("linkedStart");
        QTest::addColumn<int>("linkedType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ownGain");
        QTest::addColumn<int>("linkedGain");
        QTest::addColumn<int>("linkedTypeAfter");
        // Typing 3 moves output 0 from 600 to 630. The partners get the same +30, and 700 + 30 =
        // 730 stops at 720.
        QTest::newRow("+3 dB, partner at 700 clamps at 720") << true << 700 << 1 << "3" << 630 << 720 << 0;
        // A step of -120 would take 500 to 380, which stops at 480.
        QTest::newRow("-12 dB, partner at 500 clamps at 480") << true << 500 << 2 << "-12" << 480 << 480 << 0;
        // The partners move from 610 to 620 and also lose their shelf type, since the strip's own
        // band is peaking.
        QTest::newRow("linked shelf turns peaking") << true << 610 << 1 << "1" << 610 << 620 << 0;
        QTest::newRow("kind off: own output only") << false << 700 << 1 << "3" << 630 << 700 << 1;
    }
    void gainSpreads()
    {
        QFETCH(bool, eqKind);
        QFETCH(int, linkedStart);
        QFETCH(int, linkedType);
        QFETCH(QString, typed);
        QFETCH(int, ownGain);
        QFETCH(int, linkedGain);
        QFETCH(int, linkedTypeAfter);
        g_linkKindEnabled[0] = eqKind;
        bridgeFirstPair();
        linkOutputs({0, 1, 4});
        for (int o : {1, 4}) {
            band(o, 2).gain = quint16(linkedStart);
            band(o, 2).type = quint8(linkedType);
        }
        // Output 5 is not in the link group. It is made equal to output 4 first, so that it starts
        // out as a true bridge partner.
        copyToBridgePartner(4);
        const ParameterImage before = g_workImage;
        // Created after the setup, so that it counts only the signals caused by the typed value.
        QSignalSpy map(m_strip, &OutEQControls::updateEQMap);

        typeInto(m_strip->form()->QSpin_EQDB, typed);

        QCOMPARE(int(band(0, 2).gain), ownGain);
        QCOMPARE(m_strip->form()->QSlider_DB->value(), ownGain);
        // Output 5 has to follow through the bridge with output 4, as it has no link of its own.
        for (int o : {1, 4, 5}) {
            QCOMPARE(int(band(o, 2).gain), linkedGain);
            QCOMPARE(int(band(o, 2).type), linkedTypeAfter);
        }
        // One edit asks for one redraw, however many outputs it reached.
        QCOMPARE(map.count(), 1);
        QCOMPARE(map.first().first().toInt(), 2);
        // nothing but gains and types of band 2 moved
        for (int o : {2, 3, 6})
            QVERIFY(memcmp(g_workImage.outputBytes(o), before.outputBytes(o), kOutputRecordSize) == 0);
    }

    void sliderDragSetsSpin()
    {
        PixmapSlider *slider = m_strip->form()->QSlider_DB;
        slider->setValue(650, true);
        QCOMPARE(int(band(0, 2).gain), 650);
        QCOMPARE(m_strip->form()->QSpin_EQDB->value(), 650);
        // The bypass button is lit while the gain is away from 600, so a drag has to update it
        // too.
        QVERIFY(m_strip->form()->QB_ByPass->isSelected());
    }

    void frequencyAndQSpread()
    {
        // Kind 0 is the EQ link; without it the shared group would have no effect here.
        g_linkKindEnabled[0] = 1;
        linkOutputs({0, 3});
        QSignalSpy freq(m_strip, &OutEQControls::freqChanged);
        typeInto(m_strip->form()->QSpin_Freq, QStringLiteral("1234"));
        QCOMPARE(int(band(0, 2).frequency), 1234);
        QCOMPARE(int(band(3, 2).frequency), 1234);
        QCOMPARE(freq.count(), 1);
        typeInto(m_strip->form()->QSpin_EQBW, QStringLiteral("2.5"));
        QVERIFY(band(0, 2).bandwidth == band(3, 2).bandwidth);
        // Equal bandwidths alone would also hold if neither output had changed, so the value must
        // differ from the default too.
        QVERIFY(band(0, 2).bandwidth != g_defaultImage.outputs[0].bands[2].bandwidth);
        // leaving a spin unchanged commits the same value: nothing is written
        const ParameterImage before = g_workImage;
        typeInto(m_strip->form()->QSpin_Freq, QStringLiteral("1234"));
        // The count stays at 1, so committing an unchanged value sends no signal either.
        QCOMPARE(freq.count(), 1);
        QVERIFY(memcmp(&before, &g_workImage, sizeof before) == 0);
    }

    // Bypass works on the strip's band in all linked outputs. A band away from 600 is saved and
    // flattened; one already at 600 keeps its older saves. The second click brings back only bands
    // that are still flat.
    void bypassThenRestoreIsExact()
    {
        g_linkKindEnabled[0] = 1;
        linkOutputs({0, 1, 2});
        band(0, 2).gain = 655;
        band(1, 2).gain = 580; // sounding: saved and hidden
        band(2, 2).gain = 600; // already silent: its saves stay
        // The two saves get different values, 711 and 712, so that mixing up the images would be
        // noticed.
        g_bypassImage.outputs[2].bands[2].gain = 711;
        g_bypassAllImage.outputs[2].bands[2].gain = 712;
        m_strip->refreshFromRecord();
        myPushButton *bypass = m_strip->form()->QB_ByPass;
        QVERIFY(bypass->isSelected());

        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(int(band(0, 2).gain), 600);
        QCOMPARE(int(band(1, 2).gain), 600);
        QCOMPARE(int(g_bypassImage.outputs[1].bands[2].gain), 580);
        // Bypassing this band leaves its bypass-all save at 600, so only g_bypassImage holds the
        // 580 to bring back.
        QCOMPARE(int(g_bypassAllImage.outputs[1].bands[2].gain), 600);
        QCOMPARE(int(g_bypassImage.outputs[2].bands[2].gain), 711);
        QCOMPARE(int(g_bypassAllImage.outputs[2].bands[2].gain), 712);
        QVERIFY(!bypass->isSelected());
        QCOMPARE(m_strip->form()->QSpin_EQDB->value(), 600);

        // output 2 is made to sound meanwhile: the restore leaves it alone
        band(2, 2).gain = 630;
        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(int(band(0, 2).gain), 655);
        QCOMPARE(int(band(1, 2).gain), 580);
        // Its save of 711 is not used, because the band is no longer at 600 when the restore runs.
        QCOMPARE(int(band(2, 2).gain), 630);
        QVERIFY(bypass->isSelected());
    }

    // A band at 0 dB with a saved gain counts as bypassed even if this strip did not bypass it, so
    // the first click restores.
    void bypassAtZeroRestoresSave()
    {
        g_bypassImage.outputs[0].bands[2].gain = 640;
        myPushButton *bypass = m_strip->form()->QB_ByPass;
        QVERIFY(!bypass->isSelected());
        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(int(band(0, 2).gain), 640);
    }

    void allpass_data()
    {
        QTest::addColumn<int>("bandIndex");
        QTest::newRow("band 2") << 2;
        QTest::newRow("band 9 too") << 9;
    }
    void allpass()
    {
        QFETCH(int, bandIndex);
        g_linkKindEnabled[0] = 1;
        linkOutputs({0, 7});
        // The band and its place change together, and refreshFromRecord below then loads the new
        // band into the widgets.
        m_strip->setBand(bandIndex, bandIndex);
        band(0, bandIndex).gain = 690;
        band(7, bandIndex).gain = 500;
        m_strip->refreshFromRecord();
        Ui::OutEQControls *ui = m_strip->form();
        QVERIFY(ui->QB_allpass->isEnabled());

        QTest::mouseClick(ui->QB_allpass, Qt::LeftButton);
        // The expected gain is read from the default image, so the test does not depend on its
        // value.
        const int defaultGain = g_defaultImage.outputs[0].bands[bandIndex].gain;
        QCOMPARE(int(band(0, bandIndex).type), 3);
        QCOMPARE(int(band(0, bandIndex).gain), defaultGain);
        QCOMPARE(int(band(7, bandIndex).type), 3);
        // The linked output does not keep its 500: both type and gain spread.
        QCOMPARE(int(band(7, bandIndex).gain), defaultGain);
        QVERIFY(!ui->QSpin_EQDB->isEnabled());
        QVERIFY(!ui->QSlider_DB->isEnabled());
        QVERIFY(!ui->QB_ByPass->isEnabled());
        QVERIFY(ui->QB_allpass->isSelected());
        m_strip->setGeqMode(false); // the page re-applies the mode: still disabled
        // Leaving graphic EQ mode must not enable the gain of a band that is still all-pass.
        QVERIFY(!ui->QSpin_EQDB->isEnabled());

        // Written straight to the record, because the gain controls are disabled in this state. A
        // value other than the default shows whether switching off touches it.
        band(0, bandIndex).gain = 610; // off keeps the gain
        QTest::mouseClick(ui->QB_allpass, Qt::LeftButton);
        QCOMPARE(int(band(0, bandIndex).type), 0);
        QCOMPARE(int(band(0, bandIndex).gain), 610);
        QVERIFY(ui->QSpin_EQDB->isEnabled());
        QVERIFY(ui->QB_ByPass->isEnabled());
    }

    void shelfAndGeqStates()
    {
        Ui::OutEQControls *ui = m_strip->form();
        // A shelf keeps its frequency control but cannot be switched to all-pass.
        band(0, 2).type = 1;
        m_strip->refreshFromRecord();
        QVERIFY(!ui->QB_allpass->isEnabled());
        QVERIFY(ui->QSpin_Freq->isEnabled());

        band(0, 2).type = 0;
        // Graphic EQ mode fixes frequency and bandwidth and rules out all-pass, leaving only the
        // gain to edit.
        g_workImage.outputs[0].eqMode = 1;
        m_strip->refreshFromRecord();
        QVERIFY(!ui->QSpin_Freq->isEnabled());
        QVERIFY(!ui->QSpin_EQBW->isEnabled());
        QVERIFY(!ui->QB_allpass->isEnabled());
        QVERIFY(!ui->QB_allpass->isSelected());
        QVERIFY(ui->QSpin_EQDB->isEnabled());
        QVERIFY(ui->QSlider_DB->isEnabled());
    }

    // While the device is locked the strip shows default values in place of the real ones. This is
    // display only, so the record must come through the refresh byte for byte the same.
    void lockedShowsDefaults()
    {
        band(0, 2).gain = 700;
        band(0, 2).frequency = 5000;
        band(0, 2).type = 3;
        g_deviceLocked = 1;
        const ParameterImage before = g_workImage;
        m_strip->refreshFromRecord();
        Ui::OutEQControls *ui = m_strip->form();
        const EqBandEntry &d = g_defaultImage.outputs[0].bands[2];
        QCOMPARE(ui->QSpin_EQDB->value(), int(d.gain));
        QCOMPARE(ui->QSpin_Freq->value(), int(d.frequency));
        QCOMPARE(ui->QSpin_EQBW->value(), int(d.bandwidth));
        QCOMPARE(ui->QSlider_DB->value(), int(d.gain));
        QVERIFY(!ui->QB_ByPass->isSelected());
        QVERIFY(!ui->QB_allpass->isSelected());
        QVERIFY(memcmp(&before, &g_workImage, sizeof before) == 0);
        // Unlocked again, so that the flag does not outlast the test; init clears it as well.
        g_deviceLocked = 0;
    }

    void undoSnapshots()
    {
        // the first edit of an untouched output can be undone
        typeInto(m_strip->form()->QSpin_EQDB, QStringLiteral("4"));
        // Two snapshots from one edit: the state before it, without which there would be nothing
        // to go back to, and the state after it.
        QCOMPARE(g_outputHistory[0].snapshots.size(), 2);
        QVERIFY(stepOutputHistory(0, false));
        QCOMPARE(int(band(0, 2).gain), 600);
        // true steps forward again, back to the typed 4 dB, which is 640.
        QVERIFY(stepOutputHistory(0, true));
        QCOMPARE(int(band(0, 2).gain), 640);
        // a focus-out with nothing changed stores nothing
        m_strip->form()->QSpin_Freq->setFocus(Qt::MouseFocusReason);
        // Losing focus is what ends an edit, so this is where a needless snapshot would be stored.
        m_strip->form()->QSpin_Freq->clearFocus();
        QCOMPARE(g_outputHistory[0].snapshots.size(), 2);
    }

    void badBandIsIgnored()
    {
        // Band 37 lies outside the record's band array. Every path that uses the band number, from
        // refresh and gain to both buttons, has to stop before indexing with it.
        m_strip->setBand(37, 0); // a band order entry from a damaged image
        const ParameterImage before = g_workImage;
        m_strip->refreshFromRecord();
        m_strip->applyGain(650);
        QTest::mouseClick(m_strip->form()->QB_ByPass, Qt::LeftButton);
        QTest::mouseClick(m_strip->form()->QB_allpass, Qt::LeftButton);
        // The whole image is compared, since a write through a bad index could land in another
        // output's record.
        QVERIFY(memcmp(&before, &g_workImage, sizeof before) == 0);
    }

private:
    TestSettingsDir m_settings;
    OutEQControls *m_strip = nullptr;
};

QTEST_MAIN(TestOutEQControls)
#include "tst_OutEQControls.moc"
