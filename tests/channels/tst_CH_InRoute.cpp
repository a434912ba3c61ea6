// The input channel strips on the input EQ page, driven with clicks; the
// delay rules themselves are tables in tst_EditCore.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/InputEQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LampIcons.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetParts.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

InputChannelRecord &rec(int i) { return g_workImage.inputs[i]; }

} // namespace

// Each test gets a fresh page from init() and follows one path: put values into the global image,
// call a page or strip method so the widgets take them over, click or emit on a child found by
// object name, then read both the image and the neighbouring strips. Linked strips share a number
// in g_inputLinkGroup, and most tests give them different delays so that a copied value can be
// told from a shifted one.
class TestCH_InRoute : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_languageCode = 2;
        // The clip lamp test reads pixels back from these images, so they have to be in place
        // before init() builds the first page.
        g_clipIcons = lampIcons();
        // No main window is built in this test, so the name table is filled by hand with names
        // that carry their own index, which shows exactly which entry a strip has read.
        for (int i = 0; i < kUnitInputs; ++i)
            g_inputChannelNames[i] = QStringLiteral("IN%1").arg(i);
    }

    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        g_currentInputChannel = 0;
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        // Out-of-range values are collected here instead of opening the default error box, which
        // would wait for a user. The lambda holds this, so cleanup() has to put the default back
        // before the test object goes away.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &info) {
            m_dataErrors << info;
            return NumSpin::IgnoreDataError;
        };
        // One test object serves all the tests, so messages from the previous one would otherwise
        // still be counted.
        m_dataErrors.clear();
        m_page = new InputEQForm;
        // dragScrollsTheRow() later narrows this width to 900 to get a row that can scroll.
        m_page->resize(2400, 900);
        m_page->show();
        QApplication::setActiveWindow(m_page);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        m_page->reloadFromRecord();
    }

    void cleanup()
    {
        // The page goes first, while the collecting prompt is still installed; only then is the
        // default prompt restored.
        delete m_page;
        m_page = nullptr;
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    // The rows cover three ways to a name. Input 32 shares the name and small font of 14, since 32
    // - 18 = 14, and 29 reads entry 29 - 18 = 11. Inputs 18 and 28 skip the list and show a
    // numbered high level name instead, with 18 - 9 = 9 and 28 - 9 = 19.
    void namesAndFonts_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("font");
        QTest::newRow("14 bluetooth") << 14 << "IN14" << 15;
        QTest::newRow("32 second unit bluetooth") << 32 << "IN14" << 15;
        QTest::newRow("13") << 13 << "IN13" << 20;
        QTest::newRow("18 high level 9") << 18 << "高电平9" << 20;
        QTest::newRow("28 high level 19") << 28 << "高电平19" << 20;
        QTest::newRow("29 from the name list") << 29 << "IN11" << 20;
    }

    void namesAndFonts()
    {
        QFETCH(int, input);
        QFETCH(QString, name);
        QFETCH(int, font);
        myPushButton *button = part<myPushButton>(strip(input), "QButton_CH");
        QCOMPARE(strip(input)->channel(), input);
        QCOMPARE(button->captionText(), name);
        QCOMPARE(button->fontPixelSize(), font);
        QCOMPARE(part<NumSpin>(strip(input), "QSpin_CH_Delay")->Route, input);
        // isHidden() reports the label's own flag, so a strip scrolled out of view answers as
        // well. No row uses input 0, so each one expects a hidden label.
        QCOMPARE(part<QLabel>(strip(input), "label_clip")->isHidden(), input != 0);
    }

    // The two buttons act as one choice that can also be cleared: the group goes 1, then 2 with
    // the first button released, then 0 when the selected button is clicked again.
    void groupButtonsToggle()
    {
        myPushButton *a = part<myPushButton>(strip(2), "QBtn_Groud_1");
        myPushButton *b = part<myPushButton>(strip(2), "QBtn_Groud_2");
        QTest::mouseClick(a, Qt::LeftButton);
        QCOMPARE(g_inputLinkGroup[2], 1);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(g_inputLinkGroup[2], 2);
        QVERIFY(b->isSelected());
        QVERIFY(!a->isSelected());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(g_inputLinkGroup[2], 0);
        QVERIFY(!a->isSelected() && !b->isSelected());
        QCOMPARE(int(rec(2).delay), 0); // a group choice moves no delay
    }

    // Both linked strips end at the upper limit of 480. Strip 0 is asked for 490 and is cut to
    // 480; strip 3 starts at 475, so even the shortened shift of 10 would take it to 485, and it
    // is cut too. Strip 5 has no group and keeps its 100.
    void delaySpreadsWithClamps()
    {
        rec(0).delay = 470;
        rec(3).delay = 475;
        rec(5).delay = 100;
        g_inputLinkGroup[0] = g_inputLinkGroup[3] = 1;
        m_page->reloadFromRecord();
        NumSpin *spin = part<NumSpin>(strip(0), "QSpin_CH_Delay");
        emit spin->spinValue_Changed(490); // as the spin commits a typed value
        QCOMPARE(int(rec(0).delay), 480);
        QCOMPARE(int(rec(3).delay), 480);
        QCOMPARE(int(rec(5).delay), 100);
        QCOMPARE(part<PixmapSlider>(strip(3), "QSlider_Delay")->value(), 480);
        // Clamping an edit is silent; the data error prompt is for values already out of range in
        // the image.
        QVERIFY(m_dataErrors.isEmpty());
    }

    void stepButtonsMoveTheSlider()
    {
        rec(4).delay = 10;
        g_inputLinkGroup[4] = g_inputLinkGroup[6] = 3;
        rec(6).delay = 0;
        m_page->reloadFromRecord();
        // A click: its one step comes 100 ms after the press (a held press
        // would go on repeating however late the check looks).
        auto *add = strip(4)->findChild<QWidget *>("QBtn_Delay_Add");
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(int(rec(4).delay), 11);
        // The partner is checked without another wait, because it has to move in the same step as
        // strip 4. It goes from 0 to 1, a shift by one and not a copy of 11.
        QCOMPARE(int(rec(6).delay), 1);
        QCOMPARE(part<NumSpin>(strip(6), "QSpin_CH_Delay")->value(), 1);
        // Stepping down from the other strip shows that the link works both ways: 1 becomes 0 and
        // 11 becomes 10.
        auto *down = strip(6)->findChild<QWidget *>("QBtn_Delay_Redu");
        QTest::mouseClick(down, Qt::LeftButton);
        QTRY_COMPARE(int(rec(6).delay), 0);
        QCOMPARE(int(rec(4).delay), 10);
    }

    void resetRestoreKeepsALinkedSave()
    {
        rec(0).delay = 100;
        rec(1).delay = 0;
        // Strip 1 has a saved delay of 50 while its current delay is 0, the case in which a linked
        // reset could destroy a save.
        g_bypassImage.inputs[1].delay = 50;
        g_inputLinkGroup[0] = g_inputLinkGroup[1] = 2;
        m_page->reloadFromRecord();
        myPushButton *reset = part<myPushButton>(strip(0), "QBtn_bypass");
        QVERIFY(reset->isSelected()); // shows "恢复" while the delay is not 0
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(int(rec(0).delay), 0);
        QCOMPARE(int(g_bypassImage.inputs[0].delay), 100);
        // Saving strip 1's current 0 here would lose the 50 that the second click has to bring
        // back. Each strip returns to its own save, so the result is 100 and 50, not 100 for both.
        QCOMPARE(int(g_bypassImage.inputs[1].delay), 50);
        QVERIFY(!reset->isSelected());
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(int(rec(0).delay), 100);
        QCOMPARE(int(rec(1).delay), 50);
        QVERIFY(part<myPushButton>(strip(1), "QBtn_bypass")->isSelected());
        QCOMPARE(part<NumSpin>(strip(1), "QSpin_CH_Delay")->value(), 50);
    }

    void phaseFollowsNoGroup()
    {
        g_inputLinkGroup[0] = g_inputLinkGroup[1] = 1;
        QTest::mouseClick(part<myPushButton>(strip(0), "QCH_B_Pharse"), Qt::LeftButton);
        QCOMPARE(int(rec(0).phase), 1);
        QCOMPARE(int(rec(1).phase), 0);
        QVERIFY(part<myPushButton>(strip(0), "QCH_B_Pharse")->isSelected());
    }

    // A click selects the strip and also decides which unit is shown: 5 stays on the master unit,
    // 20 switches g_showMasterUnit to 0, and 3 switches it back to 1.
    void channelButtonMakesCurrentAndFlipsTheUnit()
    {
        g_cascadePresent = true;
        g_secondUnitModel = 2;
        // The cascade globals were changed after init() loaded the page, so the buttons are
        // refreshed before the first click.
        m_page->updateChannelButtons();
        QTest::mouseClick(part<myPushButton>(strip(5), "QButton_CH"), Qt::LeftButton);
        QCOMPARE(g_currentInputChannel, 5);
        QVERIFY(part<myPushButton>(strip(5), "QButton_CH")->isSelected());
        QVERIFY(!part<myPushButton>(strip(0), "QButton_CH")->isSelected());
        QCOMPARE(int(g_showMasterUnit), 1);
        QTest::mouseClick(part<myPushButton>(strip(20), "QButton_CH"), Qt::LeftButton);
        QCOMPARE(g_currentInputChannel, 20);
        QCOMPARE(int(g_showMasterUnit), 0);
        QTest::mouseClick(part<myPushButton>(strip(3), "QButton_CH"), Qt::LeftButton);
        QCOMPARE(int(g_showMasterUnit), 1);
    }

    void dragScrollsTheRow()
    {
        QScrollBar *bar = m_page->stripScrollArea()->horizontalScrollBar();
        m_page->resize(900, 900);
        // The scroll range follows the resize only once the layout has run, so the test polls for
        // it before setting a position.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(100);
        CH_InRoute *s = strip(5);
        sendMouse(s, QEvent::MouseButtonPress, QPoint(5, 400), Qt::LeftButton, Qt::LeftButton);
        sendMouse(s, QEvent::MouseMove, QPoint(45, 400), Qt::NoButton, Qt::LeftButton);
        // The content follows the pointer: 40 pixels to the right, from 5 to 45, lowers the bar
        // from 100 to 60. The next move goes far beyond the left end and has to stop at the
        // minimum.
        QCOMPARE(bar->value(), 60);
        sendMouse(s, QEvent::MouseMove, QPoint(500, 400), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->minimum());
        sendMouse(s, QEvent::MouseButtonRelease, QPoint(500, 400), Qt::LeftButton, Qt::NoButton);
        // The left button is still reported as held, so only the release seen before can stop the
        // drag. An active drag would move the bar off its minimum here, as the pointer goes 500
        // pixels left.
        sendMouse(s, QEvent::MouseMove, QPoint(0, 400), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->minimum()); // no drag after the release
    }

    void clipLampIgnoresNegativeLevels()
    {
        // The label is looked up and its image read on each call, so later calls see the current
        // lamp. The strip needs an image already, as the pointer is used unchecked.
        auto colour = [this] { return part<QLabel>(strip(2), "label_CLIP_ICO")->pixmap()->toImage().pixel(5, 5); };
        const QRgb idle = colour();
        strip(2)->showClipLevel(-1);
        QCOMPARE(colour(), idle);
        strip(2)->showClipLevel(7); // no such lamp: the hold restarts, the image stays
        QCOMPARE(colour(), idle);
        strip(2)->showClipLevel(2);
        QCOMPARE(colour(), QColor("#ff0000").rgb());
    }

    // The unit codes are 4 for ms, 5 for cm and 6 for inch. There is no reload after the record is
    // set, so updateDelayUnits() itself has to bring the 96 into the spin, where it reads as 1.000
    // ms.
    void unitFlipAndTexts()
    {
        rec(1).delay = 96;
        g_delayUnit = 5;
        m_page->updateDelayUnits();
        QCOMPARE(part<QLabel>(strip(1), "label_Db")->text(), QStringLiteral("cm"));
        QCOMPARE(part<NumSpin>(strip(1), "QSpin_CH_Delay")->mode(), 5);
        g_delayUnit = 6;
        m_page->updateDelayUnits();
        QCOMPARE(part<QLabel>(strip(1), "label_Db")->text(), QStringLiteral("inch"));
        g_delayUnit = 4;
        m_page->updateDelayUnits();
        QCOMPARE(part<QLabel>(strip(1), "label_Db")->text(), QStringLiteral("ms"));
        QCOMPARE(part<NumSpin>(strip(1), "QSpin_CH_Delay")->text(), QStringLiteral("1.000"));
    }

    // 900 is above the limit of 480. Loading it raises exactly one prompt, and the answer
    // IgnoreDataError leaves the record as it was instead of clamping it.
    void outOfRangeDelayWarnsAndIsNotWrittenBack()
    {
        rec(7).delay = 900;
        strip(7)->updateFromImage();
        QCOMPARE(m_dataErrors.size(), 1);
        QCOMPARE(int(rec(7).delay), 900);
    }

    void lightTheme()
    {
        applyTheme(1);
        strip(0)->applyTheme();
        QVERIFY(strip(0)->delayImageDir().endsWith(QLatin1String("GrayTheme/Delay_Uint/")));
        // init() does not choose a theme, so the default is put back here for whatever runs next.
        applyTheme(0);
    }

private:
    // Valid only between init() and cleanup(), as the page owns the strips; k is not checked.
    CH_InRoute *strip(int k) const { return m_page->m_inputStrips[k]; }

    TestSettingsDir m_settings;
    InputEQForm *m_page = nullptr;
    QStringList m_dataErrors;
};

HARLO_APP_TEST_MAIN(TestCH_InRoute)

#include "tst_CH_InRoute.moc"
