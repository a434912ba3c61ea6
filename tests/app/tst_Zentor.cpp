/*
 * Drives a real main window with clicks, keys, wheel events, stored settings and device status,
 * and checks the window, its pages and the globals they share. The first test to ask for the
 * window has it built, and later tests work on that same one, so init() brings the globals and the
 * window back to the output page before each test and data row. Message boxes are recorded in
 * m_box and compared there. What init() does not reset, such as the lock marker, the language or
 * the current input, has to be put back by the test that changes it.
 */
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/USBTempForm.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_OutRoute.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/InputSourceDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "channels/CH_OutRoute.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "eq/ClipForm.h"
#include "pages/DelayForm.h"
#include "pages/MixerForm.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SettledLook.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

// Qt Test runs the slots in the order they are declared, with init() and cleanup() around each
// data row. linkSettings() and upgradeProgressWindow() replace the shared window, so no test may
// keep a pointer into it beyond its own run.
class tst_Zentor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void objectTree();
    void windowIcon();
    void tabPages_data();
    void tabPages();
    void tabSwitch();
    void tabSwitchShowsThePage_data();
    void tabSwitchShowsThePage();
    void mixerLatePassFollowsMovedLabels();
    void tabStepsCurrentOutput_data();
    void tabStepsCurrentOutput();
    void focusListKeys();
    void focusListWheel();
    void keysSwallowed_data();
    void keysSwallowed();
    void focusMakesNoDefaultButtonInTheWindow();
    void fileDialogKeysPass_data();
    void fileDialogKeysPass();
    void fileDialogCompleterKeysPass();
    void lockedDevice();
    void linkSettings_data();
    void linkSettings();
    void statusHold();
    void cascadeControls();
    void languageSwitchKeepsTheCurrentStrip_data();
    void languageSwitchKeepsTheCurrentStrip();
    void liveStatus_data();
    void liveStatus();
    void upgradeEnd_data();
    void upgradeEnd();
    void linkLostDuringUpgrade();
    void upgradeProgressWindow();

private:
    Zentor *shownWindow();
    Zentor *freshWindow();
    QList<NumSpin *> addSpins(QWidget *page, int count);

    // Checked in initTestCase() before the first window is built. A failure there makes Qt Test
    // skip all the tests.
    TestSettingsDir m_settings;
    // Lists each message box with its text, kind, mode and time. init() empties the list, so a
    // size of 1 in a test means one box since that row began.
    MsgBoxRecorder m_box;
    // Building a window is the slow part: one serves every test that does
    // not look at construction, and init() puts it back to its start state.
    Zentor *m_window = nullptr;
    // Spins that addSpins() put on a page. The page outlives the test, so cleanup() deletes them,
    // or they would turn up among the page's spins in later tests. A test that uses addSpins()
    // must not call freshWindow() afterwards: the old window would delete its children, and
    // cleanup() would delete them a second time.
    QList<NumSpin *> m_addedSpins;
};

void tst_Zentor::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    initParameterImage();
}

// Resets the globals first and the window after them, because the window calls below go by the
// globals. Before the first test there is no window yet, and the globals alone are set for its
// construction.
void tst_Zentor::init()
{
    g_uiScale = 1.0f;
    g_deviceLocked = 0;
    g_keyNavigationEnabled = 1;
    g_currentOutputChannel = 0;
    g_statusHold = 0;
    g_cascadePresent = false;
    g_showMasterUnit = 1;
    g_linkActive = 0;
    g_upgradeMode = 0;
    g_upgradeLinkOpen = 0;
    if (m_window) {
        // No reconnect left over from the upgrade end of an earlier test.
        qDeleteAll(m_window->findChildren<QTimer *>(QStringLiteral("reconnectAfterUpgrade")));
        // A lock test that stopped at a failed check may leave the overlay showing; with
        // g_deviceLocked now 0 this brings it in line.
        m_window->updateLockOverlay();
        // Needed just when a test left the unit switch on show. g_cascadePresent is already false
        // here, so the refresh hides the switch and goes back to the first unit.
        if (!m_window->findChild<QWidget *>("widget_MACLink")->isHidden())
            m_window->refreshCascadeDisplay();
        // A real click rather than a call, so the page, the selected tab button and the focus list
        // change together, as they do for a user.
        QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
    }
    // Comes last, so that no box raised by the steps above counts towards the test.
    m_box.calls.clear();
}

void tst_Zentor::cleanup()
{
    qDeleteAll(m_addedSpins);
    m_addedSpins.clear();
}

void tst_Zentor::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

// Builds the window on first use and shows it again if it is hidden. A window that is not exposed
// in time gives a warning and is still returned, so the caller carries on with it and never gets
// null.
Zentor *tst_Zentor::shownWindow()
{
    if (!m_window) {
        m_window = new Zentor;
        // On the application, not on the window, so that keys sent to other windows pass through
        // the window's filter as well. It need not be removed before the window is deleted: Qt
        // drops a destroyed filter object by itself.
        qApp->installEventFilter(m_window);
    }
    if (!m_window->isVisible()) {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            qWarning("main window not exposed");
    }
    return m_window;
}

// For what the window reads while it is built.
Zentor *tst_Zentor::freshWindow()
{
    // The globals and settings a test wants read must be set before this call, since the
    // constructor runs inside shownWindow().
    delete m_window;
    m_window = nullptr;
    return shownWindow();
}

// Puts count spins on the page, 40 pixels apart: the first at y 10, the second at y 50. The value
// 50 in a range of 0 to 100 leaves room for a step either way. Call it before switching to the
// page, because the switch is what rebuilds the focus list.
QList<NumSpin *> tst_Zentor::addSpins(QWidget *page, int count)
{
    QList<NumSpin *> spins;
    for (int i = 0; i < count; ++i) {
        auto *spin = new NumSpin(page);
        spin->setLimits(0, 100);
        spin->setValue(50);
        spin->move(10, 10 + 40 * i);
        spin->show();
        spins.append(spin);
    }
    m_addedSpins += spins;
    return spins;
}

// Window managers that do not match the menu entry by the window's class
// show the icon the window carries: the program's own, the very images
// installed beside the entry, in both sizes.
void tst_Zentor::windowIcon()
{
    Zentor *window = shownWindow();
    // completeBaseName() drops the folder and the last suffix, so the name the program gives the
    // desktop has to match the installed entry's file name. The next line pins that name itself,
    // in case both were renamed together.
    QCOMPARE(QGuiApplication::desktopFileName(), QFileInfo(QStringLiteral(HARLO_DESKTOP_ENTRY)).completeBaseName());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("harlo-control"));
    QVERIFY(window->windowHandle());
    const QIcon icon = window->windowHandle()->icon();
    QVERIFY(!icon.isNull());
    for (int size : {48, 256}) {
        // arg() fills both places marked %1, so 48 gives the folder 48x48.
        const QImage installed(QStringLiteral(HARLO_ICON_DIR "/%1x%1/apps/harlo-control.png").arg(size));
        QVERIFY2(!installed.isNull(), qPrintable(QStringLiteral("no %1 px icon built").arg(size)));
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // QImage's comparison fails for images of different formats even when the pixels agree, so
        // both sides are brought to the same one first.
        const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown, installed.convertToFormat(QImage::Format_ARGB32));
    }
    // Dialogs are windows of their own: they carry it as well.
    QDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.windowHandle()->icon().isNull());
}

void tst_Zentor::objectTree()
{
    // Each row holds an object name, the exact class and the parent's object name. The class is
    // compared by its meta-object name, so a subclass in its place fails as well, and a widget
    // moved to another container fails on the third entry.
    const char *rows[][3] = {
        {"widget_topnav", "QWidget", "Zentor"},
        {"QLOGO", "QLabel", "widget_topnav"},
        {"widget_tabs", "QWidget", "widget_topnav"},
        {"QB_File_Menu", "PresetFileBtn", "widget_tabs"},
        {"QB_Option_Menu", "OptionsMenuBtn", "widget_tabs"},
        {"QBtn_RL_Link", "myPushButton", "widget_tabs"},
        {"QB_Reset_map", "QPushButton", "widget_tabs"},
        {"QBtn_Encry", "myPushButton", "widget_tabs"},
        {"label_cureff", "QLabel", "widget_topnav"},
        {"widget_temperature", "USBTempForm", "widget_topnav"},
        {"QLabel_CurEffName", "QLabel", "widget_topnav"},
        {"widget_PG", "PGForm", "widget_topnav"},
        {"btnMenu_Min", "QPushButton", "widget_topnav"},
        {"btnMenu_Max", "myPushButton", "widget_topnav"},
        {"btnMenu_Close", "QPushButton", "widget_topnav"},
        {"widget_top", "QWidget", "Zentor"},
        {"widget_tab_btns", "QWidget", "widget_top"},
        {"QBtn_eq_gui", "myPushButton", "widget_tab_btns"},
        {"QBtn_mixer_gui", "myPushButton", "widget_tab_btns"},
        {"QBtn_inputeq", "myPushButton", "widget_tab_btns"},
        {"QBtn_delay_gui", "myPushButton", "widget_tab_btns"},
        {"QBtn_adv_gui", "myPushButton", "widget_tab_btns"},
        {"QBtn_setting", "myPushButton", "widget_tab_btns"},
        {"widget_MACLink", "QWidget", "widget_top"},
        {"label_ZoneSwitch", "QLabel", "widget_MACLink"},
        {"QBtn_MAC1", "myPushButton", "widget_MACLink"},
        {"label_bridge_ico", "AntialiasingMovieLabel", "widget_MACLink"},
        {"QBtn_MAC2", "myPushButton", "widget_MACLink"},
        {"widget_inputsource", "InputSourceDlg", "widget_top"},
        {"label_model_name", "QLabel", "widget_top"},
        {"QBtn_LinkUSB", "myPushButton", "widget_top"},
        {"mainTabWidget", "QTabWidget", "Zentor"},
        {"LabelEncryDlg", "QLabel", "Zentor"},
    };
    Zentor *window = shownWindow();
    QCOMPARE(window->objectName(), QStringLiteral("Zentor"));
    for (const auto &row : rows) {
        const QString name = QLatin1String(row[0]);
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(QString(widget->metaObject()->className()) == QLatin1String(row[1]),
                 qPrintable(name + " is a " + widget->metaObject()->className()));
        QVERIFY2(widget->parentWidget()->objectName() == QLatin1String(row[2]),
                 qPrintable(name + " lies in " + widget->parentWidget()->objectName()));
    }
}

// The page number is used twice in tabPages(): as the value the button carries and as the index in
// the tab widget. The advanced page is a plain QWidget, hence its class here.
void tst_Zentor::tabPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("text");
    QTest::newRow("output eq") << "QBtn_eq_gui" << 0 << "EQForm" << "主页";
    QTest::newRow("mixer") << "QBtn_mixer_gui" << 1 << "MixerForm" << "混音";
    QTest::newRow("input eq") << "QBtn_inputeq" << 2 << "InputEQForm" << "输入";
    QTest::newRow("delay") << "QBtn_delay_gui" << 3 << "DelayForm" << "延时";
    QTest::newRow("advanced") << "QBtn_adv_gui" << 4 << "QWidget" << "高级";
    QTest::newRow("whole unit") << "QBtn_setting" << 5 << "EQGlobalForm" << "全局";
}

void tst_Zentor::tabPages()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, pageClass);
    Zentor *window = shownWindow();
    auto *tab = window->findChild<myPushButton *>(button);
    QVERIFY(tab);
    QCOMPARE(tab->m_value.toInt(), page);
    auto *stack = window->findChild<QTabWidget *>("mainTabWidget");
    // One page more than there are rows: indexes 0 to 5 belong to the six tab buttons, and index
    // 6, named tab_2, has no button.
    QCOMPARE(stack->count(), 7);
    QCOMPARE(QString(stack->widget(page)->metaObject()->className()), pageClass);
    QVERIFY(stack->tabBar()->isHidden());
    QCOMPARE(stack->widget(4)->objectName(), QStringLiteral("tab"));
    QCOMPARE(stack->widget(6)->objectName(), QStringLiteral("tab_2"));
    // The buttons stand in another order than the pages they open: from left to right they lead to
    // pages 0, 2, 3, 1, 4 and 5. Code that takes a button's place in this list for its page index
    // would open the wrong page.
    QStringList order;
    for (myPushButton *b : window->tabButtons())
        order << b->objectName();
    QCOMPARE(order, (QStringList{"QBtn_eq_gui", "QBtn_inputeq", "QBtn_delay_gui", "QBtn_mixer_gui",
                                 "QBtn_adv_gui", "QBtn_setting"}));
    QCOMPARE(window->currentPage(), 0);
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(window->findChild<myPushButton *>("QBtn_eq_gui")->isSelected());
    QVERIFY(window->findChild<myPushButton *>("QBtn_adv_gui")->isHidden());
}

// Follows one switch through everything that hangs on it: the current page, the stack index, the
// selected button, the selected band and the focus list.
void tst_Zentor::tabSwitch()
{
    Zentor *window = shownWindow();
    auto *stack = window->findChild<QTabWidget *>("mainTabWidget");
    // Any band but 0 will do; it lets the check below see that the switch goes back to band 0.
    g_selectedEqBand = 4;
    auto *mixer = window->findChild<myPushButton *>("QBtn_mixer_gui");
    QTest::mouseClick(mixer, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(g_selectedEqBand, 0);
    QVERIFY(mixer->isSelected());
    QVERIFY(!window->findChild<myPushButton *>("QBtn_eq_gui")->isSelected());

    // The focus list is rebuilt from the page shown.
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_delay_gui"), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 3);
    // Delay and gain of the ten rows of unit 1.
    const QList<NumSpin *> delaySpins = window->findChild<DelayForm *>()->spinBoxes();
    // Two spins for each of ten rows make 20. The list is compared in order too, because the keys
    // walk it in that order.
    QCOMPARE(delaySpins.size(), 20);
    QCOMPARE(window->focusList(), delaySpins);
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_setting"), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 5);
    // The whole-unit page: its volume panel's spins and its thirty band spins.
    QVERIFY(g_eqGlobalForm);
    // Compared with the page's own collection first, then by count, so that a collection which
    // misses some spins cannot pass by agreeing with itself.
    QCOMPARE(window->focusList(), g_eqGlobalForm->collectEditableSpins());
    QCOMPARE(window->focusList().size(),
             g_eqGlobalForm->findChild<QWidget *>("widget_maingain")->findChildren<NumSpin *>().size() + 30);
}

// The page a tab shows is on the screen as it paints itself, every time it
// comes back; the pages out of sight paint nothing meanwhile.
void tst_Zentor::tabSwitchShowsThePage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("from");
    QTest::newRow("mixer") << "QBtn_mixer_gui" << "QBtn_eq_gui";
    QTest::newRow("input eq") << "QBtn_inputeq" << "QBtn_mixer_gui";
    QTest::newRow("delay") << "QBtn_delay_gui" << "QBtn_inputeq";
    QTest::newRow("output eq") << "QBtn_eq_gui" << "QBtn_delay_gui";
    QTest::newRow("whole unit") << "QBtn_setting" << "QBtn_eq_gui";
}

// Each round leaves for another page and comes back, so the second round checks a page that has
// been shown and hidden before. The look has to settle after each click, or a late layout pass
// could change the picture during the comparison.
void tst_Zentor::tabSwitchShowsThePage()
{
    QFETCH(QString, button);
    QFETCH(QString, from);
    Zentor *window = shownWindow();
    auto *stack = window->findChild<QTabWidget *>("mainTabWidget");
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(window->findChild<myPushButton *>(from), Qt::LeftButton);
        QVERIFY(lookSettled(window));
        QTest::mouseClick(window->findChild<myPushButton *>(button), Qt::LeftButton);
        QVERIFY(lookSettled(window));
        QWidget *page = stack->currentWidget();
        // The page's rectangle in window coordinates, used to cut the same part out of the screen
        // picture and out of the window's own painting.
        const QRect area(page->mapTo(window, QPoint(0, 0)), page->size());
        QImage shown;
        // grabWindow() reads what is on the screen, while grab() has the widgets paint afresh. The
        // screen may lag behind a finished paint, so the two are compared again and again for up
        // to 5 seconds.
        QVERIFY(QTest::qWaitFor([&] {
            shown = window->screen()->grabWindow(window->winId()).toImage().copy(area);
            return shown == window->grab(area).toImage();
        }, 5000));
        // Checked for every page in the stack: updates are on for the current one and off for the
        // rest. A page left with updates off after its return would stay blank or stale.
        for (int i = 0; i < stack->count(); ++i)
            QCOMPARE(stack->widget(i)->updatesEnabled(), stack->widget(i) == page);
    }
}

// Labels that move between the switch and the late pass (the layouts still
// settling) take their lamps along.
void tst_Zentor::mixerLatePassFollowsMovedLabels()
{
    // The first visit lets the mixer settle, so the positions read later are its normal ones. The
    // second visit is the one tested: the label moves right after the click, with no settling in
    // between, and the lamp can then follow in the late pass alone.
    Zentor *window = shownWindow();
    auto *mixer = window->findChild<MixerForm *>();
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_mixer_gui"), Qt::LeftButton);
    QVERIFY(lookSettled(window));
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
    QVERIFY(lookSettled(window));
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_mixer_gui"), Qt::LeftButton);
    QLabel *label = mixer->inputLabels()[5];
    QWidget *lamp = mixer->inputClips()[5];
    const QPoint lampBefore = lamp->pos();
    const QPoint labelBefore = label->pos();
    label->move(label->pos() + QPoint(0, 24));
    QVERIFY(lookSettled(window));
    // A label 24 pixels lower must take its lamp exactly 24 pixels lower; a lamp placed from the
    // position at the time of the click would still stand at lampBefore.
    QCOMPARE(lamp->pos(), lampBefore + QPoint(0, 24));
    // The window serves later tests, so the label goes back and the controls are laid out again.
    // The last check shows that the lamp returned as well.
    label->move(labelBefore);
    mixer->layoutControls();
    QVERIFY(lookSettled(window));
    QCOMPARE(lamp->pos(), lampBefore);
}

// Outputs count from 0 to 23, so 4 steps to 5 and 23 goes round to 0.
void tst_Zentor::tabStepsCurrentOutput_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << 4 << 5;
    QTest::newRow("wraps after 23") << 23 << 0;
}

void tst_Zentor::tabStepsCurrentOutput()
{
    QFETCH(int, from);
    QFETCH(int, to);
    Zentor *window = shownWindow();
    // Tab steps the output here because init() left the output page current. On the mixer page the
    // same key walks the spins instead, as focusListKeys() checks.
    g_currentOutputChannel = from;
    // The filter is application-wide: a key in another window counts too.
    QLineEdit other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::keyClick(&other, Qt::Key_Tab);
    QCOMPARE(g_currentOutputChannel, to);
}

void tst_Zentor::focusListKeys()
{
    Zentor *window = shownWindow();
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_mixer_gui"), Qt::LeftButton);
    // The level boxes of the ten strips of unit 1, fourteen each.
    const QList<NumSpin *> all = window->findChild<MixerForm *>()->spinBoxes();
    QCOMPARE(all.size(), 140);
    QCOMPARE(window->focusList(), all);
    // The first two spins and the last: enough to see a plain step and the wrap at either end.
    const QList<NumSpin *> spins{all[0], all[1], all.last()};
    window->activateWindow();
    // A widget in an inactive window does not report the focus, so the hasFocus() checks below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));

    spins[0]->setFocus();
    QTRY_VERIFY(spins[0]->hasFocus());
    // On the mixer page Tab walks the spins and wraps.
    QTest::keyClick(spins[0], Qt::Key_Tab);
    QVERIFY(spins[1]->hasFocus());
    // Right steps on through the full list, not the short one above: from all[1] to all[2].
    QTest::keyClick(spins[1], Qt::Key_Right);
    QVERIFY(all[2]->hasFocus());
    spins[2]->setFocus();
    QTRY_VERIFY(spins[2]->hasFocus());
    // From index 139 Tab goes round to 0, and Left from 0 goes back to 139.
    QTest::keyClick(spins[2], Qt::Key_Tab);
    QVERIFY(spins[0]->hasFocus());
    QTest::keyClick(spins[0], Qt::Key_Left);
    QVERIFY(spins[2]->hasFocus());
    // None of the Tabs above may have stepped the current output as well.
    QCOMPARE(g_currentOutputChannel, 0);

    // One step up and then two down end below the start. With a single Down, a key that merely
    // undid the Up would look the same as one that works.
    const int before = spins[2]->value();
    QTest::keyClick(spins[2], Qt::Key_Up);
    QVERIFY(spins[2]->value() > before);
    QTest::keyClick(spins[2], Qt::Key_Down);
    QTest::keyClick(spins[2], Qt::Key_Down);
    QVERIFY(spins[2]->value() < before);
    // Return selects the whole text of the spin, so that the next typed digit replaces it.
    QTest::keyClick(spins[2], Qt::Key_Return);
    QCOMPARE(spins[2]->findChild<QLineEdit *>()->selectedText(), spins[2]->text());
}

void tst_Zentor::focusListWheel()
{
    Zentor *window = shownWindow();
    // Added before the tab click, so the spins are on the page when the switch rebuilds the focus
    // list.
    QList<NumSpin *> spins = addSpins(window->findChild<DelayForm *>(), 2);
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_delay_gui"), Qt::LeftButton);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    spins[1]->setFocus();
    QTRY_VERIFY(spins[1]->hasFocus());
    const int before = spins[1]->value();
    // An angle of 120 is one notch of an ordinary wheel, and positive means away from the user.
    // The event is built by hand and sent straight to the focused spin.
    QWheelEvent up(QPointF(5, 5), spins[1]->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spins[1], &up);
    QVERIFY(spins[1]->value() > before);
    // The neighbour keeps the 50 it got in addSpins(): the wheel moves one spin alone.
    QCOMPARE(spins[0]->value(), 50);
}

// The third row is the counter-check: with navigation off the same Escape does close the dialog,
// so the first row's open dialog is the filter's doing.
void tst_Zentor::keysSwallowed_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape swallowed") << int(Qt::Key_Escape) << true << false;
    QTest::newRow("return swallowed") << int(Qt::Key_Return) << true << false;
    QTest::newRow("escape passes without navigation") << int(Qt::Key_Escape) << false << true;
}

void tst_Zentor::keysSwallowed()
{
    QFETCH(int, key);
    QFETCH(bool, navigation);
    QFETCH(bool, closes);
    Zentor *window = shownWindow();
    g_keyNavigationEnabled = navigation ? 1 : 0;
    // A dialog of the application: Escape or Return would end it.
    QDialog dialog;
    // Without a default button Return would leave the dialog open anyway, and the row for Return
    // would prove nothing.
    auto *ok = new QPushButton(QStringLiteral("ok"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(dialog.isVisible(), !closes);
    Q_UNUSED(window)
}

// Return never reaches a button of the main window, so its buttons take the
// focus without becoming its default one: QDialog would search all of the
// window's widgets for that on every focus change, twice a click. A dialog's
// own button still becomes its default with the focus.
void tst_Zentor::focusMakesNoDefaultButtonInTheWindow()
{
    Zentor *window = shownWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto defaults = [window] {
        QList<QPushButton *> found;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->isDefault())
                found << b;
        return found;
    };
    const QList<QPushButton *> before = defaults();
    // Starts at 1 because init() made output 0 current: each click then changes the output, and
    // the last one leaves 0 current again.
    for (int output : {1, 2, 0}) {
        auto *button = g_outputEqPage->m_outputStrips[output]->findChild<myPushButton *>(QStringLiteral("QButton_CH"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->hasFocus());
        QCOMPARE(g_currentOutputChannel, output);
        QCOMPARE(defaults(), before);
    }

    QDialog dialog;
    auto *first = new QPushButton(QStringLiteral("first"), &dialog);
    auto *second = new QPushButton(QStringLiteral("second"), &dialog);
    second->move(0, 40);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->hasFocus());
    QVERIFY(second->isDefault());
    QVERIFY(!first->isDefault());
}

// Shows Qt's own dialog, active, with the focus in its file name field;
// null when that does not come about.
static QLineEdit *typingInto(QFileDialog &dialog)
{
    // Must be set before the dialog shows. A native dialog has no Qt widgets inside, so the search
    // for the name field below would find nothing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return nullptr;
    // fileNameEdit is the name Qt itself gives the field. Should it not be there, the caller gets
    // null and fails its own check.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name)
        return nullptr;
    name->setFocus();
    return QTest::qWaitFor([name] { return name->hasFocus(); }) ? name : nullptr;
}

// Qt's file dialog is no window of the program: Return opens or saves the
// typed path, Escape cancels and Tab moves on in it.
void tst_Zentor::fileDialogKeysPass_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("return opens") << false << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad enter opens") << false << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("return saves") << true << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("escape cancels") << false << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("tab stays in the dialog") << false << int(Qt::Key_Tab) << -1;
}

void tst_Zentor::fileDialogKeysPass()
{
    QFETCH(bool, save);
    QFETCH(int, key);
    QFETCH(int, result);
    shownWindow();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scene.qxsh"));
    // Opening in ExistingFile mode accepts only a path that is there, so the file is made first.
    // For saving it must be missing: an existing one would make Qt ask about overwriting, and the
    // dialog would not close on Return.
    if (!save) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("files"), dir.path(), QStringLiteral("Config Files (*.qxsh)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QLineEdit *name = typingInto(dialog);
    QVERIFY(name);
    name->setText(path);
    // A real keypad Enter arrives with the keypad modifier, so it is sent that way here.
    QTest::keyClick(name, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // For Tab the focus must have left the name field while the dialog stays, and the current
    // output must still be 0: the key was not taken for stepping the outputs.
    if (result < 0) {
        QVERIFY(dialog.isVisible());
        QVERIFY(!name->hasFocus());
        QCOMPARE(g_currentOutputChannel, 0);
        return;
    }
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    if (result == QDialog::Accepted)
        QCOMPARE(dialog.selectedFiles(), QStringList{path});
}

// Its name completer is a window of its own: Escape there closes the list.
void tst_Zentor::fileDialogCompleterKeysPass()
{
    shownWindow();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both names start with the letters typed below, so the completer has two matches to list.
    for (const char *n : {"alpha.qxsh", "alpine.qxsh"}) {
        QFile file(dir.filePath(QLatin1String(n)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("files"), dir.path(), QStringLiteral("Config Files (*.qxsh)"));
    QLineEdit *name = typingInto(dialog);
    QVERIFY(name && name->completer());
    QAbstractItemView *list = name->completer()->popup();
    // The folder is listed by a thread of Qt's.
    auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(model);
    // Typing before the folder is listed would give the completer nothing to offer, and the popup
    // would never show. Hence the long limit of 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->index(dir.path())), 2, 10000);
    QTest::keyClicks(name, QStringLiteral("al"));
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), list);
    // Sent to the list, since an open popup is what receives the keys. One Escape closes the list
    // alone; the dialog behind it stays.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QVERIFY(dialog.isVisible());
}

// Goes through the lock in both directions. The marker by itself changes nothing in the window:
// refreshAllPages() reads it and sets g_deviceLocked, the overlay and the lock button.
void tst_Zentor::lockedDevice()
{
    Zentor *window = shownWindow();
    addSpins(window->findChild<DelayForm *>(), 2);
    setLockMarker(true);
    window->refreshAllPages(false);
    QVERIFY(g_deviceLocked);
    auto *lockLabel = window->findChild<QLabel *>("LabelEncryDlg");
    QVERIFY(lockLabel->isVisible());
    QCOMPARE(lockLabel->text(), QStringLiteral("数据已加密"));
    // The overlay has to cover the pages exactly, or controls at an edge would remain in reach.
    QCOMPARE(lockLabel->geometry(), window->findChild<QTabWidget *>("mainTabWidget")->geometry());
    QVERIFY(window->findChild<myPushButton *>("QBtn_Encry")->isSelected());
    // The page has spins, its own and the two added, so an empty focus list can come only from the
    // lock.
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_delay_gui"), Qt::LeftButton);
    QVERIFY(window->focusList().isEmpty());
    // Tab no longer steps the output while locked.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(g_currentOutputChannel, 0);
    // Instead of a reset, the click brings one notice that the data is locked.
    QTest::mouseClick(window->findChild<QPushButton *>("QB_Reset_map"), Qt::LeftButton);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, QStringLiteral("数据已加密"));
    QCOMPARE(m_box.last().mode, 7);
    QCOMPARE(m_box.last().ms, 2200);
    // keepLock leaves the lock state as it was.
    setLockMarker(false);
    // With true the flag survives although the marker is gone; the second call, with false, reads
    // the marker and unlocks. This also leaves the window unlocked for the next test, which
    // matters because init() does not touch the marker.
    window->refreshAllPages(true);
    QVERIFY(g_deviceLocked);
    window->refreshAllPages(false);
    QVERIFY(!g_deviceLocked);
    QVERIFY(lockLabel->isHidden());
}

// Each character of the stored text names an index to switch on: 124 sets bytes 1, 2 and 4. A
// letter counts as 0, so 13x sets bytes 0, 1 and 3, and in 59 the 9 lies past the last index and
// leaves byte 5 alone. The length 6 is given because the text form of QByteArray would end at the
// first zero byte.
void tst_Zentor::linkSettings_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("kinds");
    QTest::newRow("default 124") << QString() << QByteArray("\x00\x01\x01\x00\x01\x00", 6);
    QTest::newRow("1, 3 and x") << "13x" << QByteArray("\x01\x01\x00\x01\x00\x00", 6);
    QTest::newRow("digits above 5 ignored") << "59" << QByteArray("\x00\x00\x00\x00\x00\x01", 6);
}

void tst_Zentor::linkSettings()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, kinds);
    {
        // The block ends the life of this QSettings before the window is built, so the value is
        // written out by the time the constructor reads it. With an empty text the key is removed,
        // and the default set below applies.
        QSettings settings(g_settingsOrganisation, QStringLiteral("SetLink"));
        if (stored.isEmpty())
            settings.remove(QStringLiteral("SetOutputLink"));
        else
            settings.setValue(QStringLiteral("SetOutputLink"), stored);
    }
    g_defaultOutputLinkText = QStringLiteral("124");
    // Cleared first, so that each 1 found afterwards was set by the construction and not left from
    // an earlier row.
    std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
    freshWindow();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_linkKindEnabled), 6), kinds);
}

void tst_Zentor::statusHold()
{
    Zentor *window = shownWindow();
    // The hold begins at once and ends by itself: it is 1 right after the call and falls to 0 when
    // the 200 ms are over. The cast to int gives QCOMPARE the same type on both sides.
    window->holdStatusUpdates(200);
    QCOMPARE(int(g_statusHold), 1);
    QTRY_COMPARE(int(g_statusHold), 0);
    window->startFileOperationHold();
    QVERIFY(window->fileOperationHold());
}

// Brings the second unit in, switches to it and takes it away again. The flag alone does nothing
// on the screen; each change needs refreshCascadeDisplay() after it.
void tst_Zentor::cascadeControls()
{
    Zentor *window = shownWindow();
    auto *link = window->findChild<QWidget *>("widget_MACLink");
    QVERIFY(link->isHidden());
    g_cascadePresent = true;
    window->refreshCascadeDisplay();
    QVERIFY(link->isVisible());
    QCOMPARE(window->findChild<QLabel *>("label_bridge_ico")->size(), QSize(24, 24));
    QTest::mouseClick(window->findChild<myPushButton *>("QBtn_MAC2"), Qt::LeftButton);
    QCOMPARE(int(g_showMasterUnit), 0);
    QVERIFY(window->findChild<myPushButton *>("QBtn_MAC2")->isSelected());
    QVERIFY(!window->findChild<myPushButton *>("QBtn_MAC1")->isSelected());
    // The second unit goes away while output 10 is current.
    g_currentOutputChannel = 10;
    g_cascadePresent = false;
    window->refreshCascadeDisplay();
    QVERIFY(link->isHidden());
    QCOMPARE(g_currentOutputChannel, 0);
    QCOMPARE(int(g_showMasterUnit), 1);
    QVERIFY(window->findChild<myPushButton *>("QBtn_MAC1")->isSelected());
}

// Channels count from 0, so 12 is CH13. The output rows pair a channel with the other unit's view,
// CH13 with the master and CH3 with the slave, so a row that simply scrolled to the shown unit
// would lose the strip.
void tst_Zentor::languageSwitchKeepsTheCurrentStrip_data()
{
    QTest::addColumn<int>("page");       // 0 the output page, 2 the input page
    QTest::addColumn<int>("channel");    // the current output or input
    QTest::addColumn<bool>("master");    // the unit the cascade switch shows
    QTest::addColumn<bool>("onPage");    // the page shown while the language changes
    QTest::newRow("CH13, master shown") << 0 << 12 << true << true;
    QTest::newRow("CH3, slave shown") << 0 << 2 << false << true;
    QTest::newRow("CH13, from the input page") << 0 << 12 << true << false;
    QTest::newRow("input 14, master shown") << 2 << 13 << true << true;
    QTest::newRow("input 14, from the output page") << 2 << 13 << true << false;
}

// With a second unit, the strip rows show both units' strips; a new language
// leaves the current channel's strip in view wherever the row stood.
void tst_Zentor::languageSwitchKeepsTheCurrentStrip()
{
    QFETCH(int, page);
    QFETCH(int, channel);
    QFETCH(bool, master);
    QFETCH(bool, onPage);
    Zentor *window = shownWindow();
    EQForm *outputs = window->findChild<EQForm *>();
    InputEQForm *inputs = window->findChild<InputEQForm *>();
    QVERIFY(outputs && inputs);
    // From Chinese, whatever a failed row left.
    g_languageCode = 2;
    SetLanguage::instance()->setLanguage(2);
    const char *tab = page == 0 ? "QBtn_eq_gui" : "QBtn_inputeq";
    const char *otherTab = page == 0 ? "QBtn_inputeq" : "QBtn_eq_gui";
    // Order counts here: the strips of the second unit exist in the row only after the refresh,
    // and the unit button is clicked before the channel is chosen, so that the choice of channel
    // has the last word on the scroll position.
    g_cascadePresent = true;
    window->refreshCascadeDisplay();
    QTest::mouseClick(window->findChild<myPushButton *>(tab), Qt::LeftButton);
    QTest::mouseClick(window->findChild<myPushButton *>(master ? "QBtn_MAC1" : "QBtn_MAC2"), Qt::LeftButton);
    QScrollArea *row = page == 0 ? outputs->stripScrollArea() : inputs->stripScrollArea();
    QWidget *strip = page == 0 ? static_cast<QWidget *>(outputs->m_outputStrips[channel])
                               : static_cast<QWidget *>(inputs->m_inputStrips[channel]);
    // The row has settled: what the pages do a moment later has run, the
    // layouts have placed the strips, no scroll is on its way.
    const auto settled = [&] {
        return lookSettled(window, [&] {
            return !row->findChild<QObject *>(QStringLiteral("centreWhenShown"))
                   && !(page == 0 ? outputs->scrollAnimationRunning() : inputs->scrollAnimationRunning());
        });
    };
    // The whole strip must lie inside the visible part of the row; one cut off at an edge does not
    // count.
    const auto inView = [&] {
        return row->viewport()->rect().contains(QRect(strip->mapTo(row->viewport(), QPoint()), strip->size()));
    };
    QVERIFY(settled());
    if (page == 0) {
        outputs->setCurrentChannel(channel);
    } else {
        // init() puts the output back to 0 but not the input. Going by way of 0 makes the wanted
        // input a real change whatever was current before.
        inputs->setCurrentChannel(0);
        inputs->setCurrentChannel(channel);
    }
    QVERIFY(settled());
    // The strip has to be in view before the language changes; otherwise the check at the end
    // could fail for another reason.
    QVERIFY(inView());

    if (!onPage)
        QTest::mouseClick(window->findChild<myPushButton *>(otherTab), Qt::LeftButton);
    g_languageCode = 1;
    SetLanguage::instance()->setLanguage(1);
    // Back to the page under test: its row can be judged only when it is shown and laid out again,
    // with the new language's widths.
    if (!onPage)
        QTest::mouseClick(window->findChild<myPushButton *>(tab), Qt::LeftButton);
    QVERIFY(settled());
    // The row's widget moves left as it scrolls, so the negated x is the first visible position:
    // with x at -300 and a viewport 800 wide, the row shows 300..1100.
    QVERIFY2(inView(), qPrintable(QStringLiteral("the strip stands at %1 of a row showing %2..%3")
                                          .arg(strip->x())
                                          .arg(-row->widget()->x())
                                          .arg(-row->widget()->x() + row->viewport()->width())));

    // The language and the current input are not reset by init(), so they go back here for the
    // tests that follow.
    g_languageCode = 2;
    SetLanguage::instance()->setLanguage(2);
    g_cascadePresent = false;
    window->refreshCascadeDisplay();
    inputs->setCurrentChannel(0);
}

// The last two columns are separate because they can differ: held, edited or outdated status still
// updates the temperature while the settings stay. Status from the unit that is not on show
// changes neither.
void tst_Zentor::liveStatus_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("pending"); // source and volume edited, not yet sent
    QTest::addColumn<bool>("beforeWrite"); // the words predate a write not yet on the unit
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("temperatureShown");
    QTest::newRow("unit 1") << false << 1 << false << false << true << true;
    QTest::newRow("held: lamps and temperature only") << true << 1 << false << false << false << true;
    QTest::newRow("unit 2 while the master is shown") << false << 2 << false << false << false << false;
    QTest::newRow("edits waiting to be sent are kept") << false << 1 << true << false << false << true;
    QTest::newRow("status older than a write: lamps and temperature only")
        << false << 1 << false << true << false << true;
}

// Work bytes hold what the user sees and edits, shadow bytes what the unit was last sent; where
// the two differ, an edit is waiting. The test gives work, shadow and status different values, so
// each result tells which of them won.
void tst_Zentor::liveStatus()
{
    QFETCH(bool, hold);
    QFETCH(int, unit);
    QFETCH(bool, pending);
    QFETCH(bool, beforeWrite);
    QFETCH(bool, copied);
    QFETCH(bool, temperatureShown);
    Zentor *window = shownWindow();
    // The read-out holds a shown temperature for 3 s: each row starts at 0
    // with the hold run out.
    auto *temperature = window->findChild<USBTempForm *>("widget_temperature");
    auto *temperatureHold = temperature->findChild<QTimer *>(QStringLiteral("temperatureHold"));
    QVERIFY(temperatureHold);
    // Stopping the hold lets the 57 below show at once. Without it the 0 set here would stay up
    // and rows that expect a new temperature would fail.
    temperature->setTemperature(0, true);
    temperatureHold->stop();
    g_linkActive = 1;
    g_statusHold = hold ? 1 : 0;
    SystemBlock &work = g_systemBlocks[0];
    SystemBlock &shadow = g_shadowSystemBlocks[0];
    // What the device was last sent; the pending rows edit it afterwards.
    work[SystemByte::MainSource] = shadow[SystemByte::MainSource] = 1;
    for (int i = 2; i <= 7; ++i)
        work[i] = shadow[i] = 10;
    work[SystemByte::MainOn] = shadow[SystemByte::MainOn] = 1;
    // Three bytes are edited, one each of source, volume and on state. The other volume bytes stay
    // equal to their shadow, so the same row also shows that unedited bytes are taken over.
    if (pending) {
        work[SystemByte::MainSource] = 2;
        work[SystemByte::MainVolume + 3] = 9;
        work[SystemByte::MainOn] = 0;
    }
    // Word 0 carries the source and words 2 to 7 the volumes, each 20 plus its index: the first
    // volume byte becomes 22 and the one three further on 25.
    g_statusWords[0] = 3;
    for (int i = 2; i <= 7; ++i)
        g_statusWords[i] = 20 + i;
    // In the pending row the unit says 1 while the edit says 0, so an edit overwritten by the
    // status would show. In the other rows the start value is 1 and the word 0, so a copy shows
    // instead.
    g_statusWords[14] = pending ? 1 : 0;
    g_statusWords[22] = 57;
    g_statusOlderThanMainWrite = beforeWrite ? 1 : 0;
    window->SLOT_ReLampDataOver(unit);
    // Put back before the checks, because a failed QCOMPARE leaves the function at once. init()
    // does not reset g_statusOlderThanMainWrite, so it would otherwise spoil later rows.
    g_linkActive = 0;
    g_statusOlderThanMainWrite = 0;
    // A copied source is 3 from the status, a pending one stays at the edited 2, and in the
    // remaining rows it is the 1 from the start.
    const int source = copied ? 3 : pending ? 2 : 1;
    QCOMPARE(int(work[SystemByte::MainSource]), source);
    QCOMPARE(int(shadow[SystemByte::MainSource]), copied ? 3 : 1);
    QCOMPARE(int(work[SystemByte::MainVolume + 3]), copied ? 25 : pending ? 9 : 10);
    QCOMPARE(int(work[SystemByte::MainOn]), copied ? 0 : pending ? 0 : 1);
    // What is taken is what the unit holds: the shadow has it too, so nothing
    // is written back. Bytes without an edit still follow the device.
    QCOMPARE(int(shadow[SystemByte::MainVolume]), copied || pending ? 22 : 10);
    QCOMPARE(int(work[SystemByte::MainVolume]), copied || pending ? 22 : 10);
    QCOMPARE(int(shadow[SystemByte::MainVolume + 3]), copied ? 25 : 10);
    QCOMPARE(int(shadow[SystemByte::MainOn]), copied ? 0 : 1);
    QCOMPARE(temperature->temperature(), temperatureShown ? 57 : 0);
    g_statusHold = 0;
}

void tst_Zentor::upgradeEnd_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ms");
    QTest::newRow("done") << true << "固件更新完成" << 5 << 7 << 2000;
    QTest::newRow("failed") << false << "固件更新异常，请重新尝试更新" << 2 << 0 << 0;
}

// Both outcomes must clear the upgrade mode and the open flag and bring exactly one box; text,
// kind, mode and time depend on the outcome.
void tst_Zentor::upgradeEnd()
{
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, ms);
    Zentor *window = shownWindow();
    g_upgradeMode = 1;
    g_upgradeLinkOpen = 1;
    QSignalSpy reopen(window, &Zentor::sig_Upgrade);
    window->SLOT_Close_UpdateHex_Func(ok);
    QCOMPARE(g_upgradeMode, 0);
    QCOMPARE(g_upgradeLinkOpen, 0);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, text);
    QCOMPARE(m_box.last().kind, kind);
    QCOMPARE(m_box.last().mode, mode);
    QCOMPARE(m_box.last().ms, ms);
    // No request to reopen goes out during the call itself. The reconnect waits on a timer, which
    // init() deletes before the next row so that it cannot fire there.
    QCOMPARE(reopen.count(), 0);
}

void tst_Zentor::linkLostDuringUpgrade()
{
    Zentor *window = shownWindow();
    QSignalSpy reopen(window, &Zentor::sig_Upgrade);
    g_linkActive = 1;
    g_upgradeMode = 1;
    g_upgradeLinkOpen = 1;
    // With an upgrade running, the unlink ends the upgrade as well as the link: both flags fall to
    // 0 in this one call.
    window->SLOT_USB_UnLink(true);
    QCOMPARE(int(g_linkActive), 0);
    QCOMPARE(g_upgradeMode, 0);
    // Only the upgrade failure, not the link-lost notice.
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, QStringLiteral("固件更新失败"));
    QCOMPARE(m_box.last().kind, 4);
    QCOMPARE(m_box.last().mode, 0);
    // Unlike after a normal upgrade end, the signal is sent within the call, once.
    QCOMPARE(reopen.count(), 1);
}

void tst_Zentor::upgradeProgressWindow()
{
    // As a fresh window that was never shown: the progress window runs modally.
    delete m_window;
    // Not through freshWindow(), which would show the window. The filter is installed by hand for
    // the same reason; cleanupTestCase() deletes this window.
    m_window = new Zentor;
    qApp->installEventFilter(m_window);
    Zentor *window = m_window;
    bool seen = false;
    // Queued before the dialog opens, because openUpgradeProgress() does not return until the
    // dialog closes: the timer then fires inside the dialog's own event loop. Capturing by
    // reference is sound for that reason, as this function is still running. The close call at the
    // end is what lets openUpgradeProgress() return.
    QTimer::singleShot(0, [&] {
        seen = window->upgradeProgressDialog() != nullptr;
        // A second request while it is open changes nothing.
        window->openUpgradeProgress();
        window->SLOT_Close_UpdateHex_Func(false);
    });
    window->openUpgradeProgress();
    // True only if the timer ran while the dialog was open. Afterwards the window must have let go
    // of it, or the next request would be taken for a second one.
    QVERIFY(seen);
    QVERIFY(!window->upgradeProgressDialog());
}

HARLO_APP_TEST_MAIN(tst_Zentor)

#include "tst_Zentor.moc"
