// The slot row in the main window against the simulated amplifier, through
// the real link worker: its selection follows the current group whatever
// changes it, and a save or recall the link cuts short is told.
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/EQForm.h"
#include "eq/OutEQControls.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SceneRecords.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace presettest;

namespace {

constexpr int kLinkWaitMs = 15000;
constexpr int kChoiceSave = 1;
constexpr int kChoiceRecall = 2;
constexpr int kChoiceDelete = 3;
constexpr int kSlot = 3;
// The file menu's entry "Save as PC Preset".
constexpr int kSaveSingleEntry = 1;
constexpr int kLoadAllEntry = 2;

const QString kCutSaveText = QStringLiteral("第%1组预置场景保存未完成，该组可能存有新旧混合的数据！");
const QString kCutRecallText = QStringLiteral("第%1组预置场景调用未完成，设备可能存有新旧混合的数据，主输出可能已关闭！"
                                              "请重新连接后再次调用该组，并检查主音量是否静音。");

int currentGroupOnTheDevice(SimulatedAmplifier *sim)
{
    return quint8(sim->systemBlock(1).at(SystemByte::CurrentPreset));
}

} // namespace

class TestPGFormLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QVERIFY(m_dir.isValid());
        startWidgetTests();
    }

    void init()
    {
        m_box.calls.clear();
        m_sim = plugInFreshSimulator();
        m_sim->setPresetName(1, kSlot, "Club");
        m_sim->setSystemByte(1, SystemByte::CurrentPreset, 0);
    }

    void cleanup()
    {
        m_sim = nullptr;
        QVERIFY(closeWindowAndUnplug(m_window));
    }

    // After a recall the program itself makes the live preset another one:
    // the recalled slot is no longer lit, on this page or another.
    void selectionFollowsTheCurrentGroup_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("an edit makes it custom") << "edit";
        QTest::newRow("a saved file names it") << "file save";
    }

    void selectionFollowsTheCurrentGroup()
    {
        QFETCH(QString, change);
        QVERIFY(connectedWindow());
        clickSlot(kChoiceRecall);
        QVERIFY(idle());
        QCOMPARE(selectedIndex(*row()), kSlot - 1);

        if (change == "edit") {
            // A band gain changes the sound (an output's level does not).
            NumSpin *gain = g_outputEqPage->bandStrip(0)->findChild<NumSpin *>(QStringLiteral("QSpin_EQDB"));
            typeInto(gain, QStringLiteral("3"));
            QTRY_VERIFY_WITH_TIMEOUT(m_sim->presetName(1, 0).startsWith("Custom"), kLinkWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(currentGroupOnTheDevice(m_sim), 0, kLinkWaitMs);
        } else {
            FileDialogRecorder files;
            files.answer(m_dir.filePath(QStringLiteral("Evening.qxsh")));
            {
                LinkDataGuard guard;   // as the menu's click holds it
                fileButton()->menu()->actions().at(kSaveSingleEntry)->trigger();
            }
            QTRY_VERIFY_WITH_TIMEOUT(m_sim->presetName(1, 0).startsWith("Evening"), kLinkWaitMs);
        }
        QVERIFY(idle());
        QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 0);
        QCOMPARE(selectedIndex(*row()), -1);
        // Across a page switch too.
        QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("QBtn_mixer_gui")), Qt::LeftButton);
        QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("QBtn_eq_gui")), Qt::LeftButton);
        QCOMPARE(selectedIndex(*row()), -1);
    }

    // A save sends the slot's name first, then its records: a link lost in
    // between leaves the new name over old records, and the user is told.
    // A save that finished tells nothing, not even at a later unplug.
    void saveCutByAnUnplug_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("unplugged among the records") << true;
        QTest::newRow("finished, then unplugged") << false;
    }

    void saveCutByAnUnplug()
    {
        QFETCH(bool, cut);
        const QByteArray oldRecord = pattern(kOutputRecordSize, 41);
        m_sim->setOutputRecord(1, kSlot, 11, oldRecord);
        QVERIFY(connectedWindow());
        // Slower replies: the test sees the name arrive well before the last record.
        if (cut)
            m_sim->setReplyDelay(40);
        answerNamingDialog(QStringLiteral("Night"));
        clickSlot(kChoiceSave);
        QVERIFY(QTest::qWaitFor([this] { return m_sim->presetName(1, kSlot).startsWith("Night"); }, kLinkWaitMs));
        if (cut) {
            m_sim->unplugAfterFrames(5);
            QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
            QCOMPARE(m_sim->outputRecord(1, kSlot, 11), oldRecord);
        } else {
            QVERIFY(idle());
            QVERIFY(m_sim->outputRecord(1, kSlot, 11) != oldRecord);
            m_sim->unplug();
            QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
        }
        QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
        QCOMPARE(m_box.count(kCutSaveText.arg(kSlot)), cut ? 1 : 0);
        if (cut) {
            QCOMPARE(m_box.last().text, kCutSaveText.arg(kSlot));
            QCOMPARE(m_box.last().kind, MsgBoxKind::Warning);
            QCOMPARE(m_box.last().mode, MsgBoxButtonMode::Ok);
        }
    }

    // A recall switches main output off, makes the slot's records live one
    // read at a time and switches it on again: a link lost among the reads
    // leaves the unit part slot, part old, with its main output off, and the
    // user is told so.
    void recallCutByAnUnplug_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("unplugged among the reads") << true;
        QTest::newRow("finished, then unplugged") << false;
    }

    void recallCutByAnUnplug()
    {
        QFETCH(bool, cut);
        constexpr int cutAtOutput = 5;
        markUnit(m_sim, 1, kSlot, 5);
        markUnit(m_sim, 1, 0, 6);
        m_sim->setSystemByte(1, SystemByte::MainOn, 1);
        QVERIFY(connectedWindow());
        const QByteArray slot = deviceRecords(m_sim, 1, kSlot);
        QCOMPARE(differingRecords(deviceRecords(m_sim, 1), slot, 1).size(), kUnitInputs + kUnitOutputs);

        clickSlot(kChoiceRecall);
        if (cut) {
            // Built holding the lock, the cut falls on a chosen frame.
            QVERIFY(waitUntilTheWorkerTakes(g_requestStoreUpload, kLinkWaitMs));
            LinkDataGuard guard;
            QCoreApplication::sendPostedEvents(m_window->worker(), QEvent::MetaCall);
            QStringList queued;
            for (const QByteArray &f : qAsConst(g_sendQueue))
                queued << frameText(f);
            const int at = queued.indexOf(read(DeviceFrame::BlockOutput, 1, kSlot, cutAtOutput));
            QVERIFY2(at > 0, qPrintable(queued.join(QStringLiteral(", "))));
            m_sim->unplugAfterFrames(at + 1);
        } else {
            QVERIFY(idle());
            m_sim->unplug();
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);

        QStringList old;
        for (int o = cutAtOutput; cut && o < kUnitOutputs; ++o)
            old << QStringLiteral("output %1").arg(o);
        QCOMPARE(differingRecords(deviceRecords(m_sim, 1), slot, 1), old);
        QCOMPARE(int(quint8(m_sim->systemBlock(1).at(SystemByte::MainOn))), cut ? 0 : 1);
        QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
        QCOMPARE(m_box.count(kCutRecallText.arg(kSlot)), cut ? 1 : 0);
        if (cut) {
            QCOMPARE(m_box.last().text, kCutRecallText.arg(kSlot));
            QCOMPARE(m_box.last().kind, MsgBoxKind::Warning);
            QCOMPARE(m_box.last().mode, MsgBoxButtonMode::Ok);
        }
    }

    // The second save on one link, cut at the edge of its frames: the
    // device gone as the last record arrives leaves the slot mixed and is
    // told; gone as the first frame after the save arrives, it is not.
    void secondSaveCutAtItsEnd_data()
    {
        QTest::addColumn<bool>("atTheLastRecord");
        QTest::newRow("cut at its last record") << true;
        QTest::newRow("cut at the frame after it") << false;
    }

    void secondSaveCutAtItsEnd()
    {
        QFETCH(bool, atTheLastRecord);
        constexpr int second = 5;
        const QByteArray oldRecord = pattern(kOutputRecordSize, 43);
        m_sim->setOutputRecord(1, second, 11, oldRecord);
        QVERIFY(connectedWindow());
        answerNamingDialog(QStringLiteral("Night"));
        clickSlot(kChoiceSave);
        QVERIFY(QTest::qWaitFor([this] { return m_sim->presetName(1, kSlot).startsWith("Night"); }, kLinkWaitMs));
        QVERIFY(idle());

        answerNamingDialog(QStringLiteral("Dawn"));
        clickSlot(kChoiceSave, second);
        // This thread builds the save's frames only when it next runs its
        // events: wait here until the worker has taken the request, then
        // build them and cut the device at the chosen frame before any goes.
        QVERIFY(waitUntilTheWorkerTakes(g_requestStoreDownload, kLinkWaitMs));
        {
            LinkDataGuard guard;
            QCoreApplication::sendPostedEvents(m_window->worker(), QEvent::MetaCall);
            QStringList queued;
            for (const QByteArray &f : qAsConst(g_sendQueue))
                queued << frameText(f);
            const int lastRecord = queued.indexOf(write(4, 1, second, 11, 0, kOutputRecordSize));
            QVERIFY2(lastRecord > 0 && lastRecord + 1 < queued.size(), qPrintable(queued.join(QStringLiteral(", "))));
            m_sim->unplugAfterFrames(lastRecord + (atTheLastRecord ? 1 : 2));
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
        QVERIFY(m_sim->presetName(1, second).startsWith("Dawn"));
        QCOMPARE(m_sim->outputRecord(1, second, 11) == oldRecord, atTheLastRecord);
        QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
        QCOMPARE(m_box.count(kCutSaveText.arg(kSlot)), 0);
        QCOMPARE(m_box.count(kCutSaveText.arg(second)), atTheLastRecord ? 1 : 0);
    }

    // Every slot button carries its whole name as its tool tip, whether the
    // caption is cut or not, after whatever changes the names or captions.
    void tipsNameEverySlot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        const QString p = QStringLiteral("预置");
        const QStringList read = {"Daily", "Golf 3way Act", "Club", p + "4", p + "5", p + "6"};
        QTest::newRow("read-all") << "read-all" << read;
        QTest::newRow("save") << "save" << QStringList{read[0], read[1], read[2], "Night", read[4], read[5]};
        QTest::newRow("delete") << "delete" << QStringList{read[0], p + "2", read[2], read[3], read[4], read[5]};
        QTest::newRow("recall") << "recall" << read;
        QTest::newRow("complete file") << "complete file"
                                       << QStringList{"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6"};
        QTest::newRow("second unit") << "second unit" << read;
        QTest::newRow("language") << "language"
                                  << QStringList{read[0], read[1], read[2], "Preset4", "Preset5", "Preset6"};
    }

    void tipsNameEverySlot()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        m_sim->setPresetName(1, 1, "Daily");
        m_sim->setPresetName(1, 2, "Golf 3way Act");
        const QString file = m_dir.filePath(QStringLiteral("All.qxah"));
        if (path == "complete file") {
            {
                LinkDataGuard guard;
                for (int slot = 0; slot < kPresetSlots; ++slot)
                    setName(g_presetStore[0][slot].head, "Slot" + QByteArray::number(slot + 1));
            }
            QVERIFY(PresetFileCodec().saveFile(file, false));
        }
        if (path == "second unit") {
            m_sim->setSecondUnit('C');
            m_sim->setSecondUnitLinkAfterPolls(3);
        }
        QVERIFY(connectedWindow());
        if (path == "save") {
            answerNamingDialog(QStringLiteral("Night"));
            clickSlot(kChoiceSave, 4);
        } else if (path == "delete") {
            m_box.answerChoice(kChoiceDelete);
            m_box.answer(true);
            myPushButton *button = row()->slotButtons().at(1);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        } else if (path == "recall") {
            clickSlot(kChoiceRecall, 1);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        } else if (path == "complete file") {
            FileDialogRecorder files;
            files.answer(file);
            {
                LinkDataGuard guard;
                fileButton()->menu()->actions().at(kLoadAllEntry)->trigger();
            }
        } else if (path == "second unit") {
            QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        } else if (path == "language") {
            g_languageCode = 1;
            {
                LinkDataGuard guard;
                SetLanguage::instance()->setLanguage(1);
            }
        }
        QVERIFY(idle());
        QStringList captions, tips;
        for (myPushButton *b : row()->slotButtons()) {
            captions << b->captionText();
            tips << b->toolTip();
        }
        if (path == "language") {
            g_languageCode = 2;
            {
                LinkDataGuard guard;
                SetLanguage::instance()->setLanguage(2);
            }
        }
        QCOMPARE(captions, names);
        QCOMPARE(tips, names);
    }

    // A recall replaces the live records of both units: a solo ends with the
    // first unit's read, not only once the second unit's has ended too.
    void recallEndsASolo()
    {
        m_sim->setSecondUnit('C');
        QVERIFY(connectedWindow());
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        QVERIFY(idle());
        myPushButton *solo = nullptr;
        for (CH_OutRoute *strip : g_outputEqPage->findChildren<CH_OutRoute *>())
            if (strip->channel() == 2)
                solo = strip->findChild<myPushButton *>(QStringLiteral("QBtn_Solo"));
        QVERIFY(solo);
        QTest::mouseClick(solo, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_sim->outputRecord(2, 0, 0).at(OutputOffset::On)), 0, kLinkWaitMs);
        QVERIFY(idle());
        int litAfterUnit1 = -1;
        connect(m_window->worker(), &DataCommunication::reDataOver, this, [&](int unit) {
            if (unit == 1 && litAfterUnit1 < 0)
                litAfterUnit1 = solo->isSelected() ? 1 : 0;
        });
        clickSlot(kChoiceRecall);
        QTRY_VERIFY_WITH_TIMEOUT(litAfterUnit1 >= 0, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        QVERIFY(idle());
        QCOMPARE(litAfterUnit1, 0);
        QVERIFY(!solo->isSelected());
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputSolo[o], 0);
    }

private:
    bool connectedWindow()
    {
        m_window = new Zentor;
        m_sim->watchHotplug(m_window->deviceMonitor());
        return connectAndSettle(m_window, m_sim, kLinkWaitMs);
    }

    void clickSlot(int choice, int slot = kSlot)
    {
        m_box.answerChoice(choice);
        myPushButton *button = row()->slotButtons().at(slot - 1);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    PGForm *row() const { return m_window->findChild<PGForm *>(QStringLiteral("widget_PG")); }
    PresetFileBtn *fileButton() const { return m_window->findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu")); }
    bool idle() { return waitUntilLinkIdle(m_sim, kLinkWaitMs); }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    QTemporaryDir m_dir;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestPGFormLink)

#include "tst_PGFormLink.moc"
