// The options menu on the real main window: entries and their order, the
// disabled entries per theme and language, the stored choices, the theme
// switch's timing, the factory-reset question and the reserve slots.
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/SwichGuiForm.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "dialogs/UpgradeDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

// All cases share one main window, so whatever a case changes in the globals, the language or the
// applied theme has to be put back by init and cleanup.
class tst_OptionsMenuBtn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void entriesInOrder();
    void englishTexts();
    void disabledEntries_data();
    void disabledEntries();
    void themeSwitch_data();
    void themeSwitch();
    void languageSwitchStoresTheCode_data();
    void languageSwitchStoresTheCode();
    void factoryResetQuestion_data();
    void factoryResetQuestion();
    void entriesOpenTheirDialogs_data();
    void entriesOpenTheirDialogs();
    void reserveSlots();
    void upgradeDialogOpensAndCloses();

private:
    // Matches the text shown in the current language, so callers must use the wording of the
    // language that is set. It returns null when nothing matches.
    QAction *entry(const QString &text) const;
    QList<QAction *> allActions() const;

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    Zentor *m_window = nullptr;
    OptionsMenuBtn *m_button = nullptr;
};

void tst_OptionsMenuBtn::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    {
        // The guard covers the reset of the image alone; its block ends before the main window is
        // built.
        LinkDataGuard guard;
        initParameterImage();
    }
    // One window for every test: building it is the slow part.
    m_window = new Zentor;
    m_button = m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu");
    QVERIFY(m_button);
}

void tst_OptionsMenuBtn::init()
{
    {
        LinkDataGuard guard;
        initParameterImage();
    }
    g_themeIndex = 0;
    g_languageCode = 2;
    // The language code and the SetLanguage object are set separately: the entries' enabled state
    // follows the first and their texts follow the second.
    SetLanguage::instance()->setLanguage(2);
    g_linkActive = 0;
    g_requestRestart = 0;
    g_deviceLocked = 0;
    m_box.calls.clear();
    // Setting the globals does not touch the entries by itself. These two calls bring the enabled
    // states in line, so they come after the assignments.
    m_button->updateThemeActions();
    m_button->updateLanguageActions();
}

void tst_OptionsMenuBtn::cleanup()
{
    g_linkActive = 0;
    g_requestRestart = 0;
    g_themeIndex = 0;
    // A switch to the gray theme is switched back on the shared window too
    // (a theme applied again would only re-polish every widget).
    if (!g_themeDir.endsWith(QLatin1String("Default/"))) {
        // The condition looks at the applied directory and not at the index, which was zeroed just
        // above and which some cases change without applying a theme. Both calls are needed: one
        // loads the theme, the other brings the window up to date.
        applyTheme(0);
        m_window->ThemeChangedUI();
    }
}

void tst_OptionsMenuBtn::cleanupTestCase()
{
    // Deleted here, while the test object's members, among them the settings directory and the box
    // recorder, still exist.
    delete m_window;
    m_window = nullptr;
}

// Lists each top-level entry followed by its submenu's entries, one level deep, so that entry()
// can find a theme or language choice as easily as a top-level one.
QList<QAction *> tst_OptionsMenuBtn::allActions() const
{
    QList<QAction *> out;
    for (QAction *a : m_button->menu()->actions()) {
        out << a;
        if (a->menu())
            out << a->menu()->actions();
    }
    return out;
}

// The first match in menu order wins, so a text used twice would hide the later entry.
QAction *tst_OptionsMenuBtn::entry(const QString &text) const
{
    for (QAction *a : allActions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void tst_OptionsMenuBtn::entriesInOrder()
{
    QStringList top;
    for (QAction *a : m_button->menu()->actions())
        top << a->text();
    QCOMPARE(top, (QStringList{"联调设置", "音源联动音效", "高级", "恢复出厂设置", "主题", "语言", "关于"}));
    const QList<QAction *> actions = m_button->menu()->actions();
    QStringList themes, languages;
    // Positions 4 and 5 are theme and language by the order compared above; a mismatch there
    // returns before these indexes are used.
    for (QAction *a : actions.at(4)->menu()->actions())
        themes << a->text();
    for (QAction *a : actions.at(5)->menu()->actions())
        languages << a->text();
    QCOMPARE(themes, (QStringList{"深色主题", "灰白主题"}));
    QCOMPARE(languages, (QStringList{"中文", "English"}));
    QCOMPARE(m_button->cursor().shape(), Qt::PointingHandCursor);
}

void tst_OptionsMenuBtn::englishTexts()
{
    g_languageCode = 1;
    // No call on the button follows: the menu must take its new texts from the language change
    // itself.
    SetLanguage::instance()->setLanguage(1);
    QStringList top;
    for (QAction *a : m_button->menu()->actions())
        top << a->text();
    QCOMPARE(top, (QStringList{"Link Settings", "Audio source settings", "Advanced Features", "Restore factory settings",
                               "Theme", "Language", "About"}));
    // Each language is listed under its own name, so these two texts are the same in both
    // languages.
    QVERIFY(entry(QStringLiteral("中文")));
    QVERIFY(entry(QStringLiteral("English")));
    QVERIFY(entry(QStringLiteral("Off-white Theme")));
    SetLanguage::instance()->setLanguage(2);
}

// The four flags say whether an entry stays enabled. The choice in force is the disabled one:
// theme 0 disables the dark entry and leaves the gray one free.
void tst_OptionsMenuBtn::disabledEntries_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<bool>("english");
    QTest::newRow("dark, chinese") << 0 << 2 << false << true << false << true;
    QTest::newRow("gray, english") << 1 << 1 << true << false << true << false;
    // Code 3 matches neither language entry, so both stay available.
    QTest::newRow("third language") << 0 << 3 << false << true << true << true;
    // Code 0 disables the English entry, as code 1 does.
    QTest::newRow("follow the system") << 0 << 0 << false << true << true << false;
}

void tst_OptionsMenuBtn::disabledEntries()
{
    QFETCH(int, theme);
    QFETCH(int, language);
    QFETCH(bool, dark);
    QFETCH(bool, gray);
    QFETCH(bool, chinese);
    QFETCH(bool, english);
    g_themeIndex = theme;
    g_languageCode = language;
    // Both calls read the globals just set. No theme is applied, so the window keeps its look and
    // the case stays quick.
    m_button->updateThemeActions();
    m_button->updateLanguageActions();
    QCOMPARE(entry(QStringLiteral("深色主题"))->isEnabled(), dark);
    QCOMPARE(entry(QStringLiteral("灰白主题"))->isEnabled(), gray);
    QCOMPARE(entry(QStringLiteral("中文"))->isEnabled(), chinese);
    QCOMPARE(entry(QStringLiteral("English"))->isEnabled(), english);
}

void tst_OptionsMenuBtn::themeSwitch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QColor>("box");   // the notice over the theme it leaves
    QTest::newRow("gray") << "灰白主题" << 1 << QColor("#f3f2f2");
    QTest::newRow("dark") << "深色主题" << 0 << QColor("#000000");
}

void tst_OptionsMenuBtn::themeSwitch()
{
    QFETCH(QString, text);
    QFETCH(int, theme);
    QFETCH(QColor, box);
    // Start from the other theme, switched fully only when not already there
    // (every switch re-polishes the whole window).
    g_themeIndex = 1 - theme;
    // For the gray row the start is theme 0, which cleanup has normally left applied, so nothing
    // is switched. For the dark row the start is theme 1, and the gray theme must first be applied
    // in full.
    if (!g_themeDir.endsWith(g_themeIndex ? QLatin1String("GrayTheme/") : QLatin1String("Default/"))) {
        applyTheme(g_themeIndex);
        m_window->ThemeChangedUI();
    }
    // The target entry has to be enabled again, because trigger() does nothing on a disabled
    // action.
    m_button->updateThemeActions();
    // A widget inside a hidden window does not count as visible, so the window is shown before the
    // overlay is checked.
    m_window->show();
    auto *overlay = m_window->findChild<SwichGuiForm *>();
    QVERIFY(overlay && overlay->isHidden());
    QSignalSpy changed(m_button, &OptionsMenuBtn::themeChanged);
    QElapsedTimer clock;
    // Started before the trigger, so the measured time cannot come out shorter than the real
    // delay.
    clock.start();
    // Returns before the theme has changed. The timed part needs the event loop, so the checks up
    // to the QTRY below see the state in between.
    entry(text)->trigger();
    // The overlay at once, the index at once, the theme itself 300 ms later.
    QVERIFY(overlay->isVisible());
    QCOMPARE(g_themeIndex, theme);
    // It shows over the old theme in that theme's colours, its text too.
    const QImage notice = overlay->grab().toImage();
    QCOMPARE(notice.pixelColor(10, 10), box);
    auto *label = overlay->findChild<QLabel *>(QStringLiteral("label_themeswitchtxt"));
    QVERIFY(label);
    const double reads = textContrast(notice, label->geometry());
    QVERIFY2(reads >= 4.5, qPrintable(QStringLiteral("the notice reads %1:1").arg(reads, 0, 'f', 2)));
    // The choice must not be stored yet. With no key present, themeIndex() may still return a
    // number, so a missing key is accepted before the value is compared.
    QVERIFY(!SettingsStore(g_keySetting).settings().contains(g_keyTheme)
            || SettingsStore::themeIndex() != theme);
    // Runs the event loop until the delayed part has finished; the store, the theme directory and
    // the overlay are checked after it.
    QTRY_COMPARE(changed.size(), 1);
    // The bound sits 10 ms under the 300 ms delay to allow for timer rounding.
    QVERIFY(clock.elapsed() >= 290);
    QCOMPARE(SettingsStore::themeIndex(), theme);
    QVERIFY(g_themeDir.endsWith(theme ? QLatin1String("GrayTheme/") : QLatin1String("Default/")));
    QVERIFY(overlay->isHidden());
    QVERIFY(!entry(text)->isEnabled());
}

void tst_OptionsMenuBtn::languageSwitchStoresTheCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("english") << "English" << 1;
    QTest::newRow("chinese") << "中文" << 2;
}

void tst_OptionsMenuBtn::languageSwitchStoresTheCode()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    // Starting from code 3 leaves both entries enabled, so either row's trigger takes effect.
    g_languageCode = 3;
    SetLanguage::instance()->setLanguage(3);
    m_button->updateLanguageActions();
    entry(text)->trigger();
    // Checked without waiting: unlike the theme, the language is switched and stored before
    // trigger() returns.
    QCOMPARE(g_languageCode, code);
    QCOMPARE(SetLanguage::instance()->language(), code);
    QCOMPARE(SettingsStore::languageCode(), code);
    QVERIFY(!entry(text)->isEnabled());
    SetLanguage::instance()->setLanguage(2);
}

// A restart needs both the confirmation and the link. An empty notice marks the rows in which the
// question is the only box.
void tst_OptionsMenuBtn::factoryResetQuestion_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QString>("notice");
    QTest::newRow("cancelled") << false << true << false << "";
    QTest::newRow("confirmed, linked") << true << true << true << "";
    QTest::newRow("confirmed, no link") << true << false << false << "未连接设备";
}

void tst_OptionsMenuBtn::factoryResetQuestion()
{
    QFETCH(bool, confirm);
    QFETCH(bool, linked);
    QFETCH(bool, restart);
    QFETCH(QString, notice);
    g_linkActive = linked ? 1 : 0;
    // Queued first, because the question is asked and answered within trigger().
    m_box.answer(confirm);
    entry(QStringLiteral("恢复出厂设置"))->trigger();
    // The link matters during the trigger alone. It is dropped before the checks, as a failing one
    // would return at once.
    g_linkActive = 0;
    // The question is read with first(), since in the row without a link a notice follows it and
    // becomes last().
    QCOMPARE(m_box.calls.first().text, QStringLiteral("确定恢复出厂设置？"));
    QCOMPARE(m_box.calls.first().kind, 1);
    QCOMPARE(m_box.calls.first().mode, 1);
    QCOMPARE(m_box.calls.first().ms, 0);
    QCOMPARE(g_requestRestart != 0, restart);
    if (notice.isEmpty()) {
        QCOMPARE(m_box.calls.size(), 1);
    } else {
        QCOMPARE(m_box.calls.size(), 2);
        QCOMPARE(m_box.last().text, notice);
        QCOMPARE(m_box.last().kind, 2);
        QCOMPARE(m_box.last().mode, 7);
        QCOMPARE(m_box.last().ms, 2200);
    }
    g_requestRestart = 0;
}

void tst_OptionsMenuBtn::entriesOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("link settings") << "联调设置" << "SetLinkDlg";
    QTest::newRow("source-linked presets") << "音源联动音效" << "SourcePresetDialog";
    QTest::newRow("about") << "关于" << "AboutDlg";
}

void tst_OptionsMenuBtn::entriesOpenTheirDialogs()
{
    QFETCH(QString, text);
    QFETCH(QString, dialog);
    // Each runs modally; the check closes it from inside its loop.
    QString opened;
    // Fires inside the dialog's loop, as trigger() blocks until the dialog closes; the reference
    // to opened is still valid then. If no modal dialog is up, opened stays empty and the
    // comparison fails.
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    entry(text)->trigger();
    QCOMPARE(opened, dialog);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_OptionsMenuBtn::reserveSlots()
{
    QSignalSpy limit(m_button, &OptionsMenuBtn::openLimT);
    g_deviceLocked = 1;
    m_button->On_Open_LMD_Dlg();
    // While the device is locked the slot shows the notice and sends no signal; once unlocked, the
    // same call emits openLimT once.
    QCOMPARE(m_box.last().text, QStringLiteral("数据已加密!"));
    QCOMPARE(limit.size(), 0);
    g_deviceLocked = 0;
    m_button->On_Open_LMD_Dlg();
    QCOMPARE(limit.size(), 1);

    // The reset selection goes to the main window's parameter reset.
    g_workImage.outputs[4].delay = 300;
    g_workImage.outputs[4].gain = 10;
    // With just the last of the four bytes set, the delay of 300 goes to 0 and the gain of 10
    // stays, so the selection reaches the reset as given and does not clear everything.
    m_button->Slot_Reset_MacData(QByteArray::fromHex("00000001"));
    QCOMPARE(int(g_workImage.outputs[4].delay), 0);
    QCOMPARE(int(g_workImage.outputs[4].gain), 10);

    // Emptied so that the box found below must come from this slot and not from the locked notice.
    m_box.calls.clear();
    m_button->On_Open_HighProtect_Dlg();
    QCOMPARE(m_box.last().text, QStringLiteral("DSP高音保护设置\n保护选择"));
    QCOMPARE(m_box.last().mode, 8);

}

void tst_OptionsMenuBtn::upgradeDialogOpensAndCloses()
{
    // The advanced entry shows the main window's one dialog, not modally.
    entry(QStringLiteral("高级"))->trigger();
    QVERIFY(m_window->advancedDialog()->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    // The dialog belongs to the shared window and outlives this step, so it is hidden again by
    // hand.
    m_window->advancedDialog()->hide();

    m_button->closeUpgradeDlg(); // nothing open: nothing happens
    QVERIFY(!m_button->upgradeDialog());
    bool seen = false;
    // The upgrade dialog keeps On_Open_Upgrade_Dlg from returning, so the timer looks at it and
    // closes it from within. The visibility is noted first, since upgradeDialog() is expected to
    // be null after the close.
    QTimer::singleShot(50, this, [&] {
        seen = m_button->upgradeDialog() && m_button->upgradeDialog()->isVisible();
        m_button->closeUpgradeDlg();
    });
    // Returns once the timer has closed the dialog, which is why seen can be checked straight
    // after it without waiting.
    m_button->On_Open_Upgrade_Dlg();
    QVERIFY(seen);
    QVERIFY(!m_button->upgradeDialog());
}

QTEST_MAIN(tst_OptionsMenuBtn)
#include "tst_OptionsMenuBtn.moc"
