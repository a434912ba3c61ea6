// The slot row as a user clicks it: captions and selection from the shared
// data, the three-way choice, the naming dialog, the flags in their order,
// the link lost while a box is open; and end to end against the simulator.

#include <QtTest>

#include <memory>

#include "app/ThemeManager.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/UndoHistory.h"
#include "presets/CPFMenuItem.h"
#include "presets/MCUPresetDlg.h"
#include "presets/MCUPreset_Load_Save_Dlg.h"
#include "presets/PGForm.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace presettest;

namespace {

// These are the results of the choice box, which the row also reports through operation(). 0 is
// left for a box closed without a choice.
constexpr int kChoiceSave = 1;
constexpr int kChoiceRecall = 2;
constexpr int kChoiceDelete = 3;

// Groups count from 1 and the store from 0, so group 4 is entry 3. Only the first unit's copy of
// the name is read.
QByteArray slotName(int group)
{
    return bytesOf(g_presetStore[0][group - 1].head, kPresetNameSize);
}

// Gives the name as it is stored, padded with zero bytes to the full field. The text must not be
// longer than the field, because replace() would then grow the array and no comparison could
// match.
QByteArray nameField(const QByteArray &text)
{
    QByteArray f(kPresetNameSize, '\0');
    f.replace(0, text.size(), text);
    return f;
}

void click(myPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

} // namespace

// Clicks the preset slots and checks what each choice leaves in the shared globals: slot names,
// current preset byte, request flags and selection. Most tests set the link flag by hand with no
// worker running, so the requests stay visible as the row raised them; the end-to-end tests attach
// a simulator and wait for a worker to carry them out. Message boxes and the naming dialog are
// answered by helpers that must be armed before the click. The last tests cover the reserve
// dialog, its panel and the menu item.
class TestPGForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }
    void init()
    {
        // Starts each test with the link down; a test that needs a link raises the flag itself or
        // connects the harness.
        LinkHarness::resetGlobals();
        g_linkActive = 0;
    }
    void cleanup() { g_linkActive = 0; }

    void formAndSkins()
    {
        PGForm row;
        QCOMPARE(row.slotButtons().size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(row.slotButtons().at(i)->objectName(), QStringLiteral("QB_UserID%1").arg(i + 1));
        // The skins were found: the buttons take their images' size.
        for (myPushButton *b : row.slotButtons())
            QVERIFY2(b->minimumSize() == b->maximumSize() && b->width() > 0, qPrintable(b->objectName()));
    }

    // The current value is a group counted from 1 and the selected one an index counted from 0, so
    // group 3 selects 2. A value of 0 (custom) or above 6 selects nothing, and neither does any
    // value while the link is down.
    void captions_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("selected");
        QTest::newRow("link down: numbered") << false << 3 << -1;
        QTest::newRow("link up, group 3") << true << 3 << 2;
        QTest::newRow("link up, custom") << true << 0 << -1;
        QTest::newRow("link up, group 6") << true << 6 << 5;
        QTest::newRow("link up, group 7") << true << 7 << -1;
        QTest::newRow("link up, group 255") << true << 255 << -1;
    }

    void captions()
    {
        QFETCH(bool, linked);
        QFETCH(int, current);
        QFETCH(int, selected);
        setName(g_presetStore[0][0].head, "Rock");
        std::memset(g_presetStore[0][1].head, ' ', kPresetNameSize);   // blanks
        std::memset(g_presetStore[0][2].head, 0, kPresetNameSize);
        std::memcpy(g_presetStore[0][3].head, "ABCDEFGHIJKLMNOX", kPresetNameSize);   // 15 bytes shown, byte 15 never
        setName(g_presetStore[0][4].head, toGbk(QStringLiteral("低音炮")));
        // The current byte and the link flag are set before the row is built, because the test
        // reads captions and selection without asking for a refresh.
        g_systemBlocks[0][SystemByte::CurrentPreset] = quint8(current);
        g_linkActive = linked ? 1 : 0;
        PGForm row;
        QStringList shown;
        for (myPushButton *b : row.slotButtons())
            shown << b->captionText();
        // A name of blanks and a name of zero bytes both count as empty and fall back to the
        // numbered caption, as does slot 6, which was given no name. With the link down even a
        // stored name such as "Rock" is not shown.
        const QStringList expected = linked ? QStringList{"Rock", "预置2", "预置3", "ABCDEFGHIJKLMNO", "低音炮", "预置6"}
                                            : QStringList{"预置1", "预置2", "预置3", "预置4", "预置5", "预置6"};
        QCOMPARE(shown, expected);
        QCOMPARE(selectedIndex(row), selected);
    }

    void unlinkedClickOnlyTells()
    {
        PGForm row;
        MsgBoxRecorder box;
        // The notice must be the only box: a click without a link does not get as far as offering
        // a choice, and raises no request.
        click(row.slotButtons().at(2));
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("未连接设备！"));
        QCOMPARE(box.last().mode, MsgBoxButtonMode::Ok);
        QCOMPARE(box.last().ms, kMsgBoxNoticeMs);
        QCOMPARE(int(g_requestBulkPending), 0);
    }

    // The choice box's results, linked but without a worker, so the flags
    // can be read as the row leaves them.
    void choice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("closed") << 0;
        QTest::newRow("save") << kChoiceSave;
        QTest::newRow("recall") << kChoiceRecall;
        QTest::newRow("delete") << kChoiceDelete;
    }

    void choice()
    {
        QFETCH(int, choice);
        g_linkActive = 1;
        g_systemBlocks[0][SystemByte::CurrentPreset] = 2;
        // Working and shadow byte start equal at 2, so the checks below can tell which of them a
        // choice has written.
        g_shadowSystemBlocks[0][SystemByte::CurrentPreset] = 2;
        setName(g_presetStore[0][3].head, "Slot four");
        // Every record gets its own seed, so a save that copied the wrong output or input would
        // show as different bytes.
        for (int o = 0; o < kOutputCount; ++o)
            fill(g_shadowImage.outputBytes(o), kOutputRecordSize, 60 + o);   // the device's state
        for (int i = 0; i < kInputCount; ++i)
            fill(g_shadowImage.inputBytes(i), kInputRecordSize, 20 + i);
        // This edit exists only in the work image and the history. A save has to take its records
        // from the shadow image, which lacks it, and a recall has to drop the history entry.
        g_workImage.outputs[0].gain = 123;   // an edit not yet sent
        pushOutputHistory(0);
        PGForm row;
        MsgBoxRecorder box;
        // All answers are lined up before the click, because the boxes open and close within it.
        // Delete asks a second time and needs the extra confirmation; save opens the naming dialog
        // instead.
        box.answerChoice(choice);
        if (choice == kChoiceDelete)
            box.answer(true);
        if (choice == kChoiceSave)
            answerNamingDialog(QStringLiteral("Night"), true);
        click(row.slotButtons().at(3));

        QVERIFY(!box.calls.isEmpty());
        QCOMPARE(box.calls.first().text, QStringLiteral("请选择操作方式"));
        QCOMPARE(box.calls.first().kind, MsgBoxKind::Tip);
        QCOMPARE(box.calls.first().mode, MsgBoxButtonMode::RecallSaveDelete);
        QCOMPARE(box.calls.first().ms, 0);
        QCOMPARE(row.operation(), choice);
        switch (choice) {
        // Closing the box leaves everything alone: group 2 is still current, which is index 1.
        case 0:
            QCOMPARE(selectedIndex(row), 1);
            QCOMPARE(int(g_requestBulkPending), 0);
            QCOMPARE(slotName(4), nameField("Slot four"));
            break;
        // A recall sets the working and the shadow byte to 4 together, so no difference remains
        // between them. It also takes over the slot's name and clears the history, whose snapshots
        // belong to the state being replaced.
        case kChoiceRecall:
            QCOMPARE(int(g_requestBulkPending), 1);
            QCOMPARE(int(g_requestStoreUpload), 1);
            QCOMPARE(g_storeRequestGroup, 4);
            QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 4);
            QCOMPARE(int(g_shadowSystemBlocks[0][SystemByte::CurrentPreset]), 4);
            QCOMPARE(bytesOf(g_workImage.head, kPresetNameSize), nameField("Slot four"));
            QCOMPARE(g_outputHistory[0].snapshots.size(), 0);
            QCOMPARE(selectedIndex(row), 3);
            break;
        // Delete clears the name at once and leaves the group number in g_groupToDelete; it raises
        // no bulk request. Group 2 stays current, since group 4 was not the active one.
        case kChoiceDelete:
            QCOMPARE(box.calls.size(), 2);
            QCOMPARE(box.last().text, QStringLiteral("是否删除第4组预置场景？"));
            QCOMPARE(box.last().kind, MsgBoxKind::Warning);
            QCOMPARE(box.last().mode, MsgBoxButtonMode::OkCancel);
            QCOMPARE(slotName(4), QByteArray(kPresetNameSize, '\0'));
            QCOMPARE(g_groupToDelete, 4);
            QCOMPARE(row.slotButtons().at(3)->captionText(), QStringLiteral("预置4"));
            QVERIFY(!row.slotButtons().at(3)->isSelected());
            QCOMPARE(int(g_requestBulkPending), 0);
            break;
        // Unlike a recall, a save changes only the working byte and leaves the shadow at 2. That
        // difference is what gets the new number sent.
        case kChoiceSave:
            QCOMPARE(int(g_requestBulkPending), 1);
            QCOMPARE(int(g_requestStoreDownload), 1);
            QCOMPARE(g_storeRequestGroup, 4);
            QCOMPARE(slotName(4), nameField("Night"));
            QCOMPARE(bytesOf(g_workImage.head, kPresetNameSize), nameField("Night"));
            QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 4);
            QCOMPARE(int(g_shadowSystemBlocks[0][SystemByte::CurrentPreset]), 2);   // the scan sends it
            // The records come from what the device holds, split by unit.
            QCOMPARE(bytesOf(g_presetStore[0][3].outputBytes(0), kOutputRecordSize),
                     bytesOf(g_shadowImage.outputBytes(0), kOutputRecordSize));
            // Each unit has 12 outputs, so the second unit's output 11 is number 12 + 11 = 23 in
            // the shared image.
            QCOMPARE(bytesOf(g_presetStore[1][3].outputBytes(11), kOutputRecordSize),
                     bytesOf(g_shadowImage.outputBytes(23), kOutputRecordSize));
            // Inputs split at 18: number 17 is the last of the first unit and number 18 becomes
            // input 0 of the second. The two checks lie on either side of that boundary.
            QCOMPARE(bytesOf(g_presetStore[1][3].inputBytes(0), kInputRecordSize),
                     bytesOf(g_shadowImage.inputBytes(18), kInputRecordSize));
            QCOMPARE(bytesOf(g_presetStore[0][3].inputBytes(17), kInputRecordSize),
                     bytesOf(g_shadowImage.inputBytes(17), kInputRecordSize));
            QCOMPARE(row.slotButtons().at(3)->captionText(), QStringLiteral("Night"));
            QCOMPARE(selectedIndex(row), 3);
            break;
        }
    }

    void cancelledNamingChangesNothing()
    {
        g_linkActive = 1;
        g_systemBlocks[0][SystemByte::CurrentPreset] = 1;
        setName(g_presetStore[0][2].head, "Keep");
        // Taken after the test's own setup, so the later byte comparison shows only what the click
        // changed. The request flags are checked separately.
        const auto before = Contents::capture();
        PGForm row;
        MsgBoxRecorder box;
        box.answerChoice(kChoiceSave);
        answerNamingDialog(QStringLiteral("Other"), false);
        click(row.slotButtons().at(2));
        const auto after = Contents::capture();
        QVERIFY(std::memcmp(after.get(), before.get(), sizeof(Contents)) == 0);
        QCOMPARE(int(g_requestBulkPending), 0);
        QCOMPARE(int(g_requestStoreDownload), 0);
        QCOMPARE(selectedIndex(row), 0);
    }

    // The link lost while the naming dialog is open: the name still goes
    // into the image and the slot, the current byte is set, but no record is
    // copied and no flag raised.
    void linkLostWhileNaming()
    {
        g_linkActive = 1;
        // Makes the device's record differ from the slot's; without that, a copy made by mistake
        // could go unnoticed.
        fill(g_shadowImage.outputBytes(3), kOutputRecordSize, 5);
        const QByteArray slotRecord = bytesOf(g_presetStore[0][1].outputBytes(3), kOutputRecordSize);
        PGForm row;
        MsgBoxRecorder box;
        box.answerChoice(kChoiceSave);
        // The last argument drops the link while the dialog is open, and the name is still
        // accepted.
        answerNamingDialog(QStringLiteral("Late"), true, true);
        click(row.slotButtons().at(1));
        QCOMPARE(slotName(2), nameField("Late"));
        QCOMPARE(bytesOf(g_workImage.head, kPresetNameSize), nameField("Late"));
        QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 2);
        QCOMPARE(bytesOf(g_presetStore[0][1].outputBytes(3), kOutputRecordSize), slotRecord);
        QCOMPARE(int(g_requestBulkPending), 0);
        QCOMPARE(int(g_requestStoreDownload), 0);
    }

    void linkLostWhileConfirmingDelete()
    {
        g_linkActive = 1;
        setName(g_presetStore[0][4].head, "Stay");
        PGForm row;
        QStringList texts;
        int calls = 0;
        // Answers by order of the boxes: first the choice of delete, then an accepted confirmation
        // during which the link goes down, then the notice that no device was found. The row must
        // therefore look at the link again after the confirmation, before it clears the name.
        setMsgBoxHook([&](const QString &text, int, int mode, int ms) {
            texts << text;
            ++calls;
            if (calls == 1)
                return MsgBoxOutcome{false, kChoiceDelete};
            if (calls == 2) {
                g_linkActive = 0;   // lost while the confirmation is open
                return MsgBoxOutcome{true, 0};
            }
            Q_UNUSED(mode);
            Q_UNUSED(ms);
            return MsgBoxOutcome{};
        });
        click(row.slotButtons().at(4));
        // The hook refers to local variables of this test, so it is removed before they go out of
        // scope.
        setMsgBoxHook(nullptr);
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.last(), QStringLiteral("未找到设备！"));
        QCOMPARE(slotName(5), nameField("Stay"));
        QCOMPARE(g_groupToDelete, 0);
    }

    // --- End to end --------------------------------------------------------

    void saveRecallAndDeleteOnTheDevice()
    {
        LinkHarness link;
        // The simulator counts units from 1, so its unit 1 is index 0 in the globals. Starting
        // from preset 0 makes the later change to 2 visible.
        link.sim->setSystemByte(1, SystemByte::CurrentPreset, 0);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        // Built and refreshed from the image while the worker runs, as a
        // click's event would, under the link data lock.
        const std::unique_ptr<PGForm> owned = [] {
            // The worker writes the same globals from its own side, so building and refreshing
            // happen under the lock. The guard lives in the lambda, which releases it before the
            // test starts to wait.
            LinkDataGuard guard;
            auto built = std::make_unique<PGForm>();
            built->refreshSlotButtons();
            return built;
        }();
        PGForm &row = *owned;
        MsgBoxRecorder box;

        // Save the device's state into group 2 under a name.
        QByteArray deviceOutput;
        {
            // The bytes are copied out within this scope, so the lock is free again when the click
            // and the waiting begin.
            LinkDataGuard guard;
            deviceOutput = bytesOf(g_shadowImage.outputBytes(7), kOutputRecordSize);
        }
        box.answerChoice(kChoiceSave);
        answerNamingDialog(QStringLiteral("Club"), true);
        click(row.slotButtons().at(1));
        // The click only raises requests; the worker sends them later. The name arriving in the
        // simulator shows that the save is under way, and the empty queue and idle link that
        // follow show that its records are complete.
        QVERIFY(link.waitFor([&] { return link.sim->presetName(1, 2).startsWith("Club"); }, 15000));
        QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2));
        QCOMPARE(link.sim->outputRecord(1, 2, 7), deviceOutput);
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), 2);

        // Change the live state on the device, then recall group 2.
        link.sim->setOutputRecord(1, 2, 5, pattern(kOutputRecordSize, 77));
        // Clears events of the earlier reading, so that the one awaited below belongs to this
        // recall.
        link.log.clear();
        box.answerChoice(kChoiceRecall);
        click(row.slotButtons().at(1));
        QVERIFY(link.waitForEvent("reDataOver 1", 15000));
        QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2));
        {
            LinkDataGuard guard;
            // Pattern 77 was written only to the simulator's stored group 2, after the save.
            // Finding it in the work image proves that the recall read the device and did not
            // reuse the local slot.
            QCOMPARE(bytesOf(g_workImage.outputBytes(5), kOutputRecordSize), pattern(kOutputRecordSize, 77));
        }
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), 2);
        QCOMPARE(selectedIndex(row), 1);

        // Delete the current group: the preset turns custom.
        box.answerChoice(kChoiceDelete);
        box.answer(true);
        click(row.slotButtons().at(1));
        // Deleting the group in use has a second effect: besides the emptied slot, the device's
        // preset 0 takes a name starting with "Custom" and the current byte goes from 2 to 0.
        QVERIFY(link.waitFor([&] { return link.sim->presetName(1, 0).startsWith("Custom"); }, 15000));
        QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2));
        QCOMPARE(link.sim->presetName(1, 2), QByteArray(kPresetNameSize, '\0'));
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), 0);
        // Declared last, so it is destroyed first and the lock is released before the row and the
        // harness are torn down.
        LinkDataGuard guard;
        QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 0);
    }

    void readAllShowsTheDeviceSlots()
    {
        LinkHarness link;
        link.sim->setPresetName(1, 1, "Jazz");
        link.sim->setPresetName(1, 5, toGbk(QStringLiteral("人声")));
        link.sim->setSystemByte(1, SystemByte::CurrentPreset, 5);
        // Built before the connection, so its captions come from the empty state; the device's
        // names appear only through the explicit refresh below.
        PGForm row;
        QVERIFY(link.connectAndRead());
        {
            LinkDataGuard guard;
            row.refreshSlotButtons();   // what the main window's refresh does after a read-all
        }
        QCOMPARE(row.slotButtons().at(0)->captionText(), QStringLiteral("Jazz"));
        QCOMPARE(row.slotButtons().at(4)->captionText(), QStringLiteral("人声"));
        QCOMPARE(selectedIndex(row), 4);
    }

    // --- Reserve components -------------------------------------------------

    void reserveDialogShowsNamesWithoutALink()
    {
        setName(g_presetStore[0][0].head, "Kept");
        g_systemBlocks[0][SystemByte::CurrentPreset] = 1;
        // Unlike the main row, this dialog shows stored names and the selection with the link
        // down. Slot 2 has no name and still gets its numbered caption.
        MCUPreset_Load_Save_Dlg dialog;
        QVERIFY(!dialog.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(dialog.slotButtons().at(0)->captionText(), QStringLiteral("Kept"));
        QCOMPARE(dialog.slotButtons().at(1)->captionText(), QStringLiteral("预置2"));
        QCOMPARE(selectedIndex(dialog), 0);
        // The operation number is the index into the titles. 0 comes last to check that the title
        // becomes empty again after another operation was set.
        for (int op : {1, 2, 3, 0}) {
            dialog.setOperation(op);
            dialog.retranslate();
            const QStringList titles{"", "加载机器预置场景", "另存为机器预置场景", "删除机器预置场景"};
            QCOMPARE(dialog.windowTitle(), titles.at(op));
        }
    }

    void reserveDialogRightPressDeletesTheFocusedSlot()
    {
        g_linkActive = 1;
        setName(g_presetStore[0][2].head, "Gone");
        MCUPreset_Load_Save_Dlg dialog;
        dialog.show();
        // Keyboard focus depends on a window that is really on screen, and the slot to delete is
        // found by focus.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MsgBoxRecorder box;
        // No slot button focused: nothing.
        dialog.setFocus();
        QTest::mousePress(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(box.calls.size(), 0);
        dialog.slotButtons().at(2)->setFocus();
        box.answer(true);
        // The press now lands on the focused slot, index 2, so the question and the stored request
        // both name group 3.
        QTest::mousePress(dialog.slotButtons().at(2), Qt::RightButton);
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("是否删除第3组预置场景？"));
        QCOMPARE(slotName(3), QByteArray(kPresetNameSize, '\0'));
        QCOMPARE(g_groupToDelete, 3);
    }

    void presetPanelKeepsOneSlotDialog()
    {
        MCUPresetDlg panel;
        QCOMPARE(panel.objectName(), QStringLiteral("MCUPresetDlg"));
        auto *call = panel.findChild<QPushButton *>("QB_Read_MCUPreset");
        QTest::mouseClick(call, Qt::LeftButton);
        // The guarded pointer turns null when the dialog is destroyed. After the second click this
        // shows that the old dialog was deleted, not just hidden, before a new one took its place.
        QPointer<MCUPreset_Load_Save_Dlg> first = panel.slotDialog();
        QVERIFY(first);
        QTest::mouseClick(call, Qt::LeftButton);
        QVERIFY(!first);
        QVERIFY(panel.slotDialog());
        QVERIFY(panel.slotDialog()->isVisible());
        QVERIFY(!panel.slotDialog()->isModal());
        panel.SLOT_DeleteDlg();
        QVERIFY(!panel.slotDialog());
        // Called with no dialog open: both must cope with the missing slot dialog.
        panel.retranslate();
        panel.refreshSlotDialog();
        QTest::mouseClick(panel.findChild<QPushButton *>("QB_Write_MCUPreset"), Qt::LeftButton);
        QCOMPARE(panel.slotDialog()->operation(), 0);
    }

    void menuItemClicksAndHover()
    {
        QWidget host;
        // The host owns the item and deletes it at the end of the test, so it needs no delete of
        // its own.
        auto *item = new CPFMenuItem(&host, QStringLiteral("a.qxsh"));
        host.resize(200, 40);
        item->resize(200, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicked(item, &CPFMenuItem::clicked);
        QSignalSpy deleted(item, &CPFMenuItem::delItem);
        // Only the left button selects an entry, and the signal then carries the file name given
        // to the constructor.
        QTest::mouseClick(item, Qt::RightButton, Qt::NoModifier, QPoint(100, 15));
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("a.qxsh"));
        QTest::mouseClick(item->findChild<QPushButton *>("CFP_MenuDelBtn"), Qt::LeftButton);
        QCOMPARE(deleted.count(), 1);
        // Hover is driven by sending the events directly, so the result does not depend on where
        // the real mouse pointer is.
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(item, &enter);
        QVERIFY(item->isHovered());
        QApplication::sendEvent(item, &leave);
        QVERIFY(!item->isHovered());
    }
};

HARLO_APP_TEST_MAIN(TestPGForm)
#include "tst_PGForm.moc"
