// The channel-type picker and the speaker-position name tables.
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QWidgetAction>
#include <QtTest>

using IntList = QVector<int>;
Q_DECLARE_METATYPE(IntList)

namespace {

// The entry the next menu will answer with, or null to close it without a choice. It belongs to a
// picker's menu, so it has to be fetched after the picker is built and again after rebuildMenu().
QAction *s_choice = nullptr;
QStringList s_checkedWhenShown;

// Answers the menu with s_choice and notes which entries were checked.
QAction *answerMenu(QMenu *menu, const QPoint &)
{
    s_checkedWhenShown.clear();
    // Type entries sit in the menu itself or one submenu down, so one level of submenus is enough
    // to find every check mark.
    QList<QMenu *> menus{menu};
    for (QAction *a : menu->actions())
        if (a->menu())
            menus << a->menu();
    for (QMenu *m : menus)
        for (QAction *a : m->actions())
            if (a->isChecked())
                s_checkedWhenShown << QString::number(a->data().toInt());
    // trigger() runs the same signals as a user's choice, and the returned action then stands for
    // the result of the menu call.
    if (s_choice)
        s_choice->trigger();
    return s_choice;
}

} // namespace

// Pickers are built on the stack in each test, bound with setOutput() and opened by a click or
// popupmenu(). Each opened menu goes to answerMenu(), which records the check marks and triggers
// s_choice, so a whole choice runs without a user. The results are read from the global image, the
// picker's text and the eqChanged signal. One main window lives through all the tests, because it
// fills the name tables that pickers read.
class TestCH_Map_Button : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_languageCode = 2;
        // Installed before any picker opens a menu, since a real popup would block the run.
        CH_Map_Button::menuExecHook = &answerMenu;
        // The main window fills the name tables as it is built.
        MsgBoxRecorder box;
        initParameterImage(); // the pages load the image while the window is built
        m_window = new Zentor;
    }

    // Also reached when initTestCase() stops early; the pointer is still null then and deleting it
    // does nothing.
    void cleanupTestCase()
    {
        delete m_window;
    }

    void init()
    {
        // Held until init() returns, so it covers the reset of the image and of the bridge pairs.
        LinkDataGuard guard;
        initParameterImage();
        g_secondUnitModel = 0;
        setBridgePairStartsForModel(0);
        // The previous test's picker is gone together with its actions, so the old pointer must
        // not reach answerMenu().
        s_choice = nullptr;
        // fontSize() leaves its last scale behind, and it would change the fonts of later pickers.
        g_uiScale = 1.0f;
    }

    void nameTables()
    {
        QCOMPARE(g_channelTypeNames[0], QStringLiteral("空"));
        QCOMPARE(g_channelTypeNames[22], QStringLiteral("左超低频"));
        QCOMPARE(g_channelTypeNames[47], QStringLiteral("后右低频(2w)"));
        QVERIFY(g_channelTypeNames[36].isEmpty());
        QVERIFY(g_channelTypeNames[37].isEmpty());
        QCOMPARE(g_inputChannelNames[0], QStringLiteral("高电平1"));
        QCOMPARE(g_inputChannelNames[11], QStringLiteral("高电平12"));
        QCOMPARE(g_inputChannelNames[14], QStringLiteral("蓝牙/USBDAC左"));
        QCOMPARE(g_inputChannelNames[17], QStringLiteral("低电平右"));
        QVERIFY(g_inputChannelNames[18].isEmpty());
    }

    // Codes run from 0 to 47. The menu offers 40 of them, the empty entry plus 39 in six submenus,
    // and the remaining eight must not appear at all.
    void menuOffersFortyCodesInOrder()
    {
        CH_Map_Button picker;
        QMenu *menu = picker.typeMenu();
        const QList<QAction *> top = menu->actions();
        QCOMPARE(top.size(), 7);
        QCOMPARE(top.at(0)->data().toInt(), 0);
        QCOMPARE(top.at(0)->text(), QStringLiteral("空"));
        const QStringList titles{"前置", "后置", "中置", "顶置", "超低", "环绕"};
        // -1 marks a header, so the first list reads as a header with five codes, then a second
        // header with five more. The last four submenus have no headers.
        const QList<IntList> codes{
            {-1, 1, 2, 3, 44, 6, -1, 7, 8, 9, 45, 12}, {-1, 13, 25, 14, 46, 15, -1, 16, 26, 17, 47, 18},
            {19, 20, 42, 21, 29, 43}, {32, 33, 34, 35}, {24, 22, 23}, {27, 38, 40, 28, 39, 41}};
        // Starts with 0 because the empty entry is at the top level, where the submenu loop does
        // not look.
        QSet<int> offered{0};
        for (int i = 0; i < titles.size(); ++i) {
            QMenu *sub = top.at(i + 1)->menu();
            QVERIFY(sub);
            QCOMPARE(sub->title(), titles.at(i));
            IntList seen;
            for (QAction *a : sub->actions()) {
                // Headers are widget actions without a type code, so they are told apart by class
                // before data() is read.
                if (qobject_cast<QWidgetAction *>(a)) {
                    QVERIFY(!a->isEnabled()); // a header cannot be chosen
                    seen << -1;
                } else {
                    seen << a->data().toInt();
                    offered << a->data().toInt();
                }
            }
            QCOMPARE(seen, codes.at(i));
        }
        QCOMPARE(offered.size(), 40);
        for (int code : {4, 5, 10, 11, 30, 31, 36, 37})
            QVERIFY(!offered.contains(code));
        // Position 2 is code 2, as the header takes position 0. Below a header the entry has a
        // short label, while the submenu without headers shows the full name from the table.
        QCOMPARE(top.at(1)->menu()->actions().at(2)->text(), QStringLiteral("中频"));
        QCOMPARE(top.at(3)->menu()->actions().at(0)->text(), g_channelTypeNames[19]);
    }

    void hiddenCodesShowTheirNameAndCheckNothing_data()
    {
        QTest::addColumn<int>("code");
        // 36 and 37 are also missing from the menu, but their names are empty, so they have no
        // text to show here.
        for (int code : {4, 5, 10, 11, 30, 31})
            QTest::addRow("code %d", code) << code;
        QTest::newRow("empty") << 0;
    }
    void hiddenCodesShowTheirNameAndCheckNothing()
    {
        QFETCH(int, code);
        setChannelType(2, code);
        CH_Map_Button picker;
        picker.setOutput(2);
        picker.updateTypeText();
        QCOMPARE(picker.text(), g_channelTypeNames[code]);
        picker.popupmenu();
        QCOMPARE(s_checkedWhenShown, QStringList());
        // The same picker is opened again without a rebuild, so the check marks have to be worked
        // out at each opening.
        setChannelType(2, 23);
        picker.popupmenu();
        QCOMPARE(s_checkedWhenShown, QStringList{"23"});
    }

    // The name table ends at 47, so 60 has no entry. The menu is opened first, while
    // updateTypeText() has not yet replaced the code; after that call both the stored type and the
    // text are those of code 0.
    void codeOfFortyEightOrMoreBecomesEmpty()
    {
        setChannelType(3, 60);
        CH_Map_Button picker;
        picker.setOutput(3);
        picker.popupmenu();
        QCOMPARE(s_checkedWhenShown, QStringList());
        picker.updateTypeText();
        QCOMPARE(int(channelTypeOf(3)), 0);
        QCOMPARE(picker.text(), QStringLiteral("空"));
    }

    void choosingResetsEveryTimeAndReachesThePartner()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04; // 4/5
        CH_Map_Button picker;
        picker.setOutput(4);
        QSignalSpy changed(&picker, &CH_Map_Button::eqChanged);
        // The second round picks the type that is already set. The filters are spoiled before each
        // round, so the values 20 and 80 show that the reset ran again and was not skipped as
        // unchanged.
        for (int round = 0; round < 2; ++round) {
            g_workImage.outputs[4].crossover.highPassFrequency = 1000;
            g_workImage.outputs[4].mix[3] = 55;
            g_workImage.outputs[5].crossover.lowPassFrequency = 1234;
            s_choice = picker.typeAction(23);
            QTest::mouseClick(&picker, Qt::LeftButton);
            QCOMPARE(int(channelTypeOf(4)), 23);
            QCOMPARE(int(g_workImage.outputs[4].crossover.highPassFrequency), 20);
            QCOMPARE(int(g_workImage.outputs[4].crossover.lowPassFrequency), 80);
            QVERIFY(g_workImage.outputs[4].mix[3] != 55);
            // Output 5 is the bridge partner and gets the new filter without a picker of its own.
            QCOMPARE(int(g_workImage.outputs[5].crossover.lowPassFrequency), 80);
            // One choice gives one signal, although two outputs were written.
            QCOMPARE(changed.count(), round + 1);
        }
        QCOMPARE(picker.text(), QStringLiteral("右超低频"));
        // closing the menu without a choice changes nothing
        s_choice = nullptr;
        QTest::mouseClick(&picker, Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
    }

    // Without setOutput() the output stays -1, which is no valid index, so neither the click nor
    // the text refresh may write a setting or send a signal.
    void unboundPickerTouchesNothing()
    {
        const quint8 byte15 = g_systemBlocks[0][15];
        CH_Map_Button picker;
        QCOMPARE(picker.output(), -1);
        QSignalSpy changed(&picker, &CH_Map_Button::eqChanged);
        s_choice = picker.typeAction(22);
        QTest::mouseClick(&picker, Qt::LeftButton);
        picker.updateTypeText();
        QCOMPARE(g_systemBlocks[0][15], byte15);
        QCOMPARE(changed.count(), 0);
    }

    void fontSize_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("px");
        QTest::newRow("Chinese") << 2 << 1.0f << 17;
        QTest::newRow("English") << 1 << 1.0f << 15;
        QTest::newRow("Chinese x1.25") << 2 << 1.25f << 21;
        // Scaled sizes are rounded to the nearest pixel: 15 * 1.5 = 22.5 gives 23, while 17 * 1.25
        // = 21.25 gives 21.
        QTest::newRow("English x1.5") << 1 << 1.5f << 23;
    }
    void fontSize()
    {
        QFETCH(int, language);
        QFETCH(float, scale);
        QFETCH(int, px);
        g_languageCode = language;
        g_uiScale = scale;
        CH_Map_Button picker;
        picker.setOutput(0);
        picker.updateTypeText();
        // Restored before the comparisons, because a failed one leaves the function at once and
        // later tests would then run in English.
        g_languageCode = 2;
        const QString rule = QStringLiteral("font-size:%1px").arg(px);
        QCOMPARE(picker.styleSheet(), rule);
        QCOMPARE(picker.typeMenu()->styleSheet(), rule);
    }

    void lockedIgnoresClicks()
    {
        CH_Map_Button picker;
        picker.setOutput(1);
        picker.setLocked(true);
        QVERIFY(!picker.isEnabled());
        QCOMPARE(picker.cursor().shape(), Qt::ArrowCursor);
        s_choice = picker.typeAction(22);
        // A direct call does not pass through the disabled widget's click handling, so popupmenu()
        // has to honour the lock itself. The same choice goes through once the lock is off.
        picker.popupmenu();
        QVERIFY(channelTypeOf(1) != 22);
        picker.setLocked(false);
        QCOMPARE(picker.cursor().shape(), Qt::PointingHandCursor);
        picker.popupmenu();
        QCOMPARE(int(channelTypeOf(1)), 22);
    }

    // The order matters: the language is switched first, then the name tables are refilled, and
    // only then is the menu rebuilt from them. The picker's own text changes as well, with no call
    // to updateTypeText().
    void englishAfterALanguageSwitch()
    {
        CH_Map_Button picker;
        picker.setOutput(0);
        setChannelType(0, 0);
        SetLanguage::instance()->setLanguage(1);
        g_languageCode = 1;
        m_window->buildSpeakerPositionNames();
        picker.rebuildMenu();
        QCOMPARE(picker.text(), QStringLiteral("Null"));
        const QList<QAction *> top = picker.typeMenu()->actions();
        QCOMPARE(top.at(1)->menu()->title(), QStringLiteral("Front"));
        QCOMPARE(top.at(1)->menu()->actions().at(1)->text(), QStringLiteral("Tweeter"));
        QCOMPARE(top.at(5)->menu()->actions().at(0)->text(), QStringLiteral("Subwoofer"));
        QCOMPARE(g_inputChannelNames[3], QStringLiteral("Hi.Level4"));
        auto *header = qobject_cast<QWidgetAction *>(top.at(1)->menu()->actions().at(0));
        QVERIFY(header);
        // A header's words are in a label inside its widget, not in the action's text.
        QCOMPARE(header->defaultWidget()->findChild<QLabel *>("MyQMenuTitle")->text(), QStringLiteral("Left"));
        // the clicked() connection made at construction still opens the menu
        s_choice = picker.typeAction(24);
        QTest::mouseClick(&picker, Qt::LeftButton);
        QCOMPARE(picker.text(), QStringLiteral("Subwoofer"));
        // The tables and the language are shared by the whole run, so Chinese is put back in the
        // same order.
        SetLanguage::instance()->setLanguage(2);
        g_languageCode = 2;
        m_window->buildSpeakerPositionNames();
    }

private:
    TestSettingsDir m_settings;
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestCH_Map_Button)

#include "tst_CH_Map_Button.moc"
