// The reserve options panel: entries, keys, its own file commands with the
// naming rule, the flags it raises only while linked, help, factory reset.
#include "app/ThemeManager.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/OptionMenuDlg.h"
#include "dialogs/ResetDialog.h"
#include "tests/TestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumLabel.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

class tst_OptionMenuDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entriesAndKeys();
    void wholeDeviceEntriesFollowTheLinkAtConstruction();
    void singleSceneSaveAndLoad_data();
    void singleSceneSaveAndLoad();
    void wholeDeviceFlagsOnlyWhileLinked_data();
    void wholeDeviceFlagsOnlyWhileLinked();
    void helpAndFactoryReset();
    void escAndResetChooser();
    void paintsThePanel();

private:
    // Looks the entry up by object name. An unknown name gives null, which the callers
    // dereference, so these names must match the panel's.
    NumLabel *entry(OptionMenuDlg &panel, const char *name) { return panel.findChild<NumLabel *>(name); }

    TestSettingsDir m_settings;
    QTemporaryDir m_files;
    MsgBoxRecorder m_box;
};

void tst_OptionMenuDlg::initTestCase()
{
    QVERIFY(m_files.isValid());
    startWidgetTests();
}

// The request flags and the parameter image are globals shared by every case, so each starts from
// a fresh image, no link and nothing requested. Old box calls are dropped so that last() speaks
// for the current case.
void tst_OptionMenuDlg::init()
{
    initParameterImage();
    g_linkActive = 0;
    g_requestBulkPending = g_requestPresetFileSingle = g_requestPresetFileComplete = 0;
    g_requestReadAllGroups = g_requestNameSend = g_requestRestart = 0;
    m_box.calls.clear();
}

void tst_OptionMenuDlg::cleanup()
{
    g_linkActive = 0;
}

void tst_OptionMenuDlg::entriesAndKeys()
{
    OptionMenuDlg panel;
    QStringList texts;
    for (NumLabel *e : panel.entries())
        texts << e->text();
    QCOMPARE(texts, (QStringList{"加载电脑上场景文件(O)", "另存为电脑上场景文件(S)", "加载整机场景", "保存整机场景", "语言", "高级",
                                 "重置设备参数", "固件更新", "帮助(F)", "关于(A)", "恢复出厂设置"}));
    for (NumLabel *e : panel.entries())
        QVERIFY(e->isClickable());
    QStringList keys;
    // findChildren follows the order in which children were added, so this list fixes the order of
    // the shortcuts as well as their keys.
    for (QShortcut *s : panel.findChildren<QShortcut *>())
        keys << s->key().toString();
    QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+F", "Ctrl+A", "Esc"}));
    // Checked before the save case has stored a folder under Preset_Path, as the slots run in the
    // order they are declared.
    QCOMPARE(panel.lastFolder(), QStringLiteral("/"));
}

void tst_OptionMenuDlg::wholeDeviceEntriesFollowTheLinkAtConstruction()
{
    {
        // Built while init's zero still stands. Raising the flag afterwards must leave this
        // panel's entries disabled; the second panel, built with the link up, has them enabled.
        OptionMenuDlg panel;
        g_linkActive = 1;
        QVERIFY(!entry(panel, "QBtn_READ_ALL_PG_PC")->isEnabled());
        QVERIFY(!entry(panel, "QBtn_SAVE_ALL_PG_PC")->isEnabled());
    }
    OptionMenuDlg panel;
    QVERIFY(entry(panel, "QBtn_READ_ALL_PG_PC")->isEnabled());
    QVERIFY(entry(panel, "QBtn_SAVE_ALL_PG_PC")->isEnabled());
}

void tst_OptionMenuDlg::singleSceneSaveAndLoad_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("no link") << false;
    QTest::newRow("linked") << true;
}

// A round trip through one file: save the scene, change the image in memory, then load the file
// back. The same steps run with and without a link to show which effects depend on it.
void tst_OptionMenuDlg::singleSceneSaveAndLoad()
{
    QFETCH(bool, linked);
    g_linkActive = linked ? 1 : 0;
    const QString path = m_files.filePath(QStringLiteral("Evening drive long.qxsh"));
    FileDialogRecorder files;
    // Queued ahead of the click, because the file dialog is asked for while the click is being
    // handled.
    files.answer(path);
    OptionMenuDlg panel;
    QSignalSpy names(&panel, &OptionMenuDlg::updateEffName);
    // A known name to start from, so the row without a link can show that saving leaves it alone.
    writeGbkField(reinterpret_cast<char *>(g_workImage.head), 14, QStringLiteral("Before"));
    QTest::mouseClick(entry(panel, "QBtn_SAVE_PG_PC"), Qt::LeftButton);
    QCOMPARE(m_box.last().text, QStringLiteral("保存场景成功！"));
    QCOMPARE(files.requests.last().caption, QStringLiteral("另存为电脑上的场景文件"));
    QCOMPARE(panel.lastFolder(), m_files.path());
    QCOMPARE(SettingsStore(g_keyPcFile).readText(QStringLiteral("Preset_Path")), m_files.path());
    // Linked: the file's name, cut to 13 bytes, becomes the preset name.
    const QString name = textFromField(reinterpret_cast<const char *>(g_workImage.head), 16);
    // "Evening drive long" has 18 characters; its first 13 bytes are "Evening drive", 7 for the
    // first word, 1 for the space and 5 for the second.
    QCOMPARE(name, linked ? QStringLiteral("Evening drive") : QStringLiteral("Before"));
    QCOMPARE(int(g_requestNameSend), linked ? 1 : 0);
    QCOMPARE(names.size(), linked ? 1 : 0);

    // Changed after the save, so the file still holds the earlier gain. A load that did nothing
    // would leave 123 here.
    g_workImage.outputs[2].gain = 123;
    files.answer(path);
    // Created after the save so that it counts the load's signals alone.
    QSignalSpy controls(&panel, &OptionMenuDlg::updateControls);
    QTest::mouseClick(entry(panel, "QBtn_READ_PG_PC"), Qt::LeftButton);
    // The load dialog must start in the folder the save has just remembered.
    QCOMPARE(files.requests.last().folder, m_files.path());
    QVERIFY(g_workImage.outputs[2].gain != 123);
    QCOMPARE(int(g_requestBulkPending), linked ? 1 : 0);
    QCOMPARE(int(g_requestPresetFileSingle), linked ? 1 : 0);
    // The controls are refreshed in both rows, since the image changes with or without a device;
    // the two request flags above need the link.
    QCOMPARE(controls.size(), 1);
}

void tst_OptionMenuDlg::wholeDeviceFlagsOnlyWhileLinked_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("no link") << false;
    QTest::newRow("linked") << true;
}

void tst_OptionMenuDlg::wholeDeviceFlagsOnlyWhileLinked()
{
    QFETCH(bool, linked);
    g_linkActive = linked ? 1 : 0;
    const QString path = m_files.filePath(QStringLiteral("Whole.qxah"));
    FileDialogRecorder files;
    OptionMenuDlg panel;
    files.answer(path);
    // The slots are called directly because a panel built without a link has these two entries
    // disabled, and a disabled widget ignores clicks.
    panel.SLOT_SaveAllPGPC_Clicked();
    QCOMPARE(int(g_requestReadAllGroups), linked ? 1 : 0);
    // The worker's end of the read-back writes the file.
    panel.SaveAllPresetFile();
    QCOMPARE(m_box.last().text, QStringLiteral("保存整机场景成功！"));
    QVERIFY(QFileInfo::exists(path));

    // Reads the file written just above, so the save has to come first.
    files.answer(path);
    panel.SLOT_ReadAllPGPC_Clicked();
    QCOMPARE(int(g_requestBulkPending), linked ? 1 : 0);
    QCOMPARE(int(g_requestPresetFileComplete), linked ? 1 : 0);

    // A file that does not read clears the bulk flag again.
    g_requestBulkPending = 0;
    // The successful load left the flag at 1 in the linked row, which is why it was lowered by
    // hand: a 1 found after this call would come from the failed read.
    files.answer(m_files.filePath(QStringLiteral("missing.qxah")));
    panel.SLOT_ReadAllPGPC_Clicked();
    QCOMPARE(int(g_requestBulkPending), 0);
}

void tst_OptionMenuDlg::helpAndFactoryReset()
{
    OptionMenuDlg panel;
    QTest::mouseClick(entry(panel, "QBtn_Help"), Qt::LeftButton);
    QCOMPARE(m_box.last().text, QStringLiteral("没有发现帮助文件!"));
    QCOMPARE(m_box.last().ms, 2000);

    m_box.calls.clear();
    // Declining must end the matter at the question: one box call and no notice after it.
    m_box.answer(false);
    QTest::mouseClick(entry(panel, "QBtn_ResetFactory"), Qt::LeftButton);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, QStringLiteral("是否恢复出厂设置？"));
    QCOMPARE(m_box.last().mode, 4);
    m_box.answer(true);
    QTest::mouseClick(entry(panel, "QBtn_ResetFactory"), Qt::LeftButton);
    // Accepted without a link, the question is followed by a notice, so last() now holds the
    // notice and no restart is requested.
    QCOMPARE(m_box.last().text, QStringLiteral("未找到设备！"));
    QCOMPARE(int(g_requestRestart), 0);
    // The panel was built without a link, yet the reset goes through: this entry looks at the link
    // when clicked, unlike the whole-device entries.
    g_linkActive = 1;
    m_box.answer(true);
    QTest::mouseClick(entry(panel, "QBtn_ResetFactory"), Qt::LeftButton);
    QCOMPARE(int(g_requestRestart), 1);
    g_requestRestart = 0;
}

void tst_OptionMenuDlg::escAndResetChooser()
{
    OptionMenuDlg panel;
    panel.show();
    // Shortcuts answer in the active window, so the key press has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QSignalSpy closing(&panel, &OptionMenuDlg::closeDlg);
    QSignalSpy advanced(&panel, &OptionMenuDlg::sig_advDlg);
    QTest::keyClick(&panel, Qt::Key_Escape);
    // The panel is expected to report the wish to close and stay alive, since the clicks below use
    // the same object.
    QCOMPARE(closing.size(), 1);
    QTest::mouseClick(entry(panel, "QBtn_Setting"), Qt::LeftButton);
    QCOMPARE(advanced.size(), 1);
    QVERIFY(panel.resetDialog()->isHidden());
    QTest::mouseClick(entry(panel, "QBtn_ResetMac"), Qt::LeftButton);
    // The click has returned with the chooser still visible, so it does not run a loop of its own.
    // It is therefore closed by hand.
    QVERIFY(panel.resetDialog()->isVisible());
    panel.resetDialog()->close();
}

void tst_OptionMenuDlg::paintsThePanel()
{
    OptionMenuDlg panel;
    panel.resize(266, 450);
    const QImage image = panel.grab().toImage();
    // The rounded body from y 7 and the pointer above it at x 16..27.
    QCOMPARE(image.pixelColor(100, 200), QColor("#242424"));
    // Inside the pointer's columns and above the body's top edge, so something must be painted
    // here. The next point is as high but outside those columns, and must not show the body
    // colour.
    QVERIFY(image.pixelColor(22, 5).alpha() > 0);
    QVERIFY(image.pixelColor(100, 2) != QColor("#242424"));
}

QTEST_MAIN(tst_OptionMenuDlg)
#include "tst_OptionMenuDlg.moc"
