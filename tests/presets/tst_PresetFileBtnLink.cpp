// The file menu in the main window against the simulated amplifier, through
// the real link worker: a second file on one link goes out as the first did,
// a load the link cuts short is told, and what the link asked of one
// connection is never served by the next one.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "presets/PresetFileBtn.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SceneRecords.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLinkWaitMs = 15000;

// The menu's entries in display order.
enum Entry { LoadSingle, SaveSingle, LoadAll, SaveAll };

const QString kCutSceneLoadText = QStringLiteral("场景文件加载未完成，设备可能存有新旧混合的数据，主输出可能已关闭！"
                                                 "请重新连接后再次加载该文件，并检查主音量是否静音。");
const QString kCutCompleteLoadText = QStringLiteral("整机场景加载未完成，设备及其预置场景可能存有新旧混合的数据，"
                                                    "主输出可能已关闭！请重新连接后再次加载该文件，并检查主音量是否静音。");

} // namespace

class TestPresetFileBtnLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    void init()
    {
        m_box.calls.clear();
        m_sim = plugInFreshSimulator();
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        m_sim = nullptr;
        QVERIFY(closeWindowAndUnplug(m_window));
    }

    // Two scene files loaded one after the other on one link: the second
    // reaches the unit as the first did.
    void secondFileOnOneLink()
    {
        m_window = new Zentor;
        const QString files[2] = {m_dir.filePath(QStringLiteral("First.qxsh")),
                                  m_dir.filePath(QStringLiteral("Second.qxsh"))};
        // Written before the link: the read-all replaces the marks.
        for (int n = 0; n < 2; ++n) {
            {
                LinkDataGuard guard;
                for (int i = 0; i < kInputCount; ++i)
                    g_workImage.inputs[i].bands[0].gain = quint16(markedGain(3 + n, i));
                for (int o = 0; o < kOutputCount; ++o)
                    g_workImage.outputs[o].bands[0].gain = quint16(markedGain(3 + n, o));
            }
            QVERIFY(fileButton()->codec().saveFile(files[n], true));
        }
        QVERIFY(connectAndSettle(m_window, m_sim, kLinkWaitMs));
        auto *name = m_window->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));

        QStringList transfers[2];
        for (int n = 0; n < 2; ++n) {
            const QByteArray live = fileRecords(files[n], 1);
            QVERIFY(differingRecords(deviceRecords(m_sim, 1), live, 1) != QStringList());
            m_sim->clearRecords();
            FileDialogRecorder dialogs;
            dialogs.answer(files[n]);
            choose(LoadSingle);
            QCOMPARE(dialogs.requests.size(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(differingRecords(deviceRecords(m_sim, 1), live, 1), QStringList(), kLinkWaitMs);
            QVERIFY(idle());
            QCOMPARE(differingRecords(imageRecords(1), live, 1), QStringList());
            const QString base = QFileInfo(files[n]).completeBaseName();
            QCOMPARE(name->text(), base);
            QVERIFY(m_sim->presetName(1, 0).startsWith(base.toLatin1()));
            transfers[n] = framesWithoutPolls();
        }
        QCOMPARE(transfers[1], transfers[0]);
        QCOMPARE(int(g_linkActive), 1);
    }

    // A file's frames go out as main output off, the records, main output
    // on: a link lost among them leaves the unit part file, part old, with
    // its main output off, and the user is told so. A load that finished
    // tells nothing, not even at a later unplug.
    void loadCutByAnUnplug_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("group");   // the group the cut falls in
        QTest::newRow("scene file, cut among the live records") << false << true << 0;
        QTest::newRow("complete file, cut among a slot's records") << true << true << 2;
        QTest::newRow("scene file, finished, then unplugged") << false << false << 0;
    }

    void loadCutByAnUnplug()
    {
        QFETCH(bool, whole);
        QFETCH(bool, cut);
        QFETCH(int, group);
        constexpr int cutAtOutput = 5;
        const QString path = m_dir.filePath(whole ? QStringLiteral("Evening.qxah") : QStringLiteral("Evening.qxsh"));
        m_window = new Zentor;
        {
            // Written before the link: the read-all replaces the marks.
            LinkDataGuard guard;
            for (int i = 0; i < kInputCount; ++i)
                g_workImage.inputs[i].bands[0].gain = quint16(markedGain(3, i));
            for (int o = 0; o < kOutputCount; ++o)
                g_workImage.outputs[o].bands[0].gain = quint16(markedGain(3, o));
            for (ParameterImage &slot : g_presetStore[0]) {
                for (int i = 0; i < kUnitInputs; ++i)
                    slot.inputs[i].bands[0].gain = quint16(markedGain(4, i));
                for (int o = 0; o < kUnitOutputs; ++o)
                    slot.outputs[o].bands[0].gain = quint16(markedGain(4, o));
            }
        }
        QVERIFY(fileButton()->codec().saveFile(path, !whole));
        m_sim->setSystemByte(1, SystemByte::MainOn, 1);
        QVERIFY(connectAndSettle(m_window, m_sim, kLinkWaitMs));
        const QByteArray fromFile = fileRecords(path, 1, group);
        QCOMPARE(differingRecords(deviceRecords(m_sim, 1, group), fromFile, 1).size(), kUnitInputs + kUnitOutputs);

        FileDialogRecorder dialogs;
        dialogs.answer(path);
        choose(whole ? LoadAll : LoadSingle);
        if (cut) {
            // The worker takes the file's request; this thread builds its
            // frames only when it next runs its events. Build them holding
            // the lock, before any goes, and cut the device at one of them.
            QVERIFY(waitUntilTheWorkerTakes(g_requestBulkPending, kLinkWaitMs));
            LinkDataGuard guard;
            QCoreApplication::sendPostedEvents(m_window->worker(), QEvent::MetaCall);
            QStringList queued;
            for (const QByteArray &f : qAsConst(g_sendQueue))
                queued << frameText(f);
            const int at = queued.indexOf(write(DeviceFrame::BlockOutput, 1, group, cutAtOutput, 0, kOutputRecordSize));
            QVERIFY2(at > 0, qPrintable(queued.join(QStringLiteral(", "))));
            m_sim->unplugAfterFrames(at + 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(differingRecords(deviceRecords(m_sim, 1, group), fromFile, 1), QStringList(),
                                      kLinkWaitMs);
            QVERIFY(idle());
            m_sim->unplug();
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);

        const QStringList differ = differingRecords(deviceRecords(m_sim, 1, group), fromFile, 1);
        if (cut) {
            // Every record before the cut is the file's, the rest still the old ones.
            QStringList old;
            for (int o = cutAtOutput; o < kUnitOutputs; ++o)
                old << QStringLiteral("output %1").arg(o);
            QCOMPARE(differ, old);
        } else {
            QCOMPARE(differ, QStringList());
        }
        QCOMPARE(int(quint8(m_sim->systemBlock(1).at(SystemByte::MainOn))), cut ? 0 : 1);
        const QString notice = whole ? kCutCompleteLoadText : kCutSceneLoadText;
        QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
        QCOMPARE(m_box.count(notice), cut ? 1 : 0);
        QCOMPARE(m_box.count(whole ? kCutSceneLoadText : kCutCompleteLoadText), 0);
        if (cut) {
            QCOMPARE(m_box.last().text, notice);
            QCOMPARE(m_box.last().kind, MsgBoxKind::Warning);
            QCOMPARE(m_box.last().mode, MsgBoxButtonMode::Ok);
            QCOMPARE(m_box.last().ms, 0);
        }
    }

    // A file name with characters the unit's GBK lacks names no preset: the
    // file is written or loaded, the unit keeps the name it has (a load's:
    // the file's own), and the user is told which characters it cannot store.
    void fileNameTheUnitCannotStore_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");   // characters named, none: the name is stored
        QTest::newRow("save") << int(SaveSingle) << "Straße.qxsh" << "ß";
        QTest::newRow("save, cut to 13 bytes") << int(SaveSingle) << "Straßenbahnhof-Linie.qxsh" << "ß";
        QTest::newRow("load") << int(LoadSingle) << "Ærø.qxsh" << "Æ ø";
        QTest::newRow("save, a name it can store") << int(SaveSingle) << "Strasse.qxsh" << "";
    }

    void fileNameTheUnitCannotStore()
    {
        QFETCH(int, entry);
        QFETCH(QString, file);
        QFETCH(QString, named);
        const QString path = m_dir.filePath(file);
        m_window = new Zentor;
        if (entry == LoadSingle) {
            {
                LinkDataGuard guard;
                std::memset(g_workImage.head, 0, kPresetNameSize);
                std::memcpy(g_workImage.head, "Abend", 5);
            }
            QVERIFY(fileButton()->codec().saveFile(path, true));
        }
        m_sim->setPresetName(1, 0, "Morgen");
        QVERIFY(connectAndSettle(m_window, m_sim, kLinkWaitMs));
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));
        QCOMPARE(label->text(), QStringLiteral("Morgen"));

        FileDialogRecorder dialogs;
        dialogs.answer(path);
        choose(Entry(entry));
        QVERIFY(idle());
        QVERIFY(QFile::exists(path));
        const QString expected = !named.isEmpty() ? QString::fromLatin1(entry == LoadSingle ? "Abend" : "Morgen")
                                                  : QFileInfo(file).completeBaseName();
        QCOMPARE(QString::fromLatin1(m_sim->presetName(1, 0)).section(QChar(0), 0, 0), expected);
        QCOMPARE(label->text(), expected);
        const QString notice =
            QStringLiteral("设备无法存储文件名中的字符：%1，设备上的场景名称未改为文件名。").arg(named);
        QCOMPARE(m_box.count(notice), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty()) {
            auto call = std::find_if(m_box.calls.cbegin(), m_box.calls.cend(),
                                     [&notice](const MsgBoxRecorder::Call &c) { return c.text == notice; });
            QCOMPARE(call->kind, MsgBoxKind::Warning);
            QCOMPARE(call->mode, MsgBoxButtonMode::Ok);
        }
    }

    // The device goes while the save dialog is open; the file is chosen after.
    void unplugInsideTheSaveDialog()
    {
        QVERIFY(connectedWindow());
        const QStringList plainConnect = framesWithoutPolls();
        const QString path = m_dir.filePath(QStringLiteral("all.qxah"));
        FileDialogRecorder files;
        files.answer(path);
        files.whileOpen = [this] {
            m_sim->unplug();
            (void)QTest::qWaitFor([] { return g_linkActive == 0; }, kLinkWaitMs); // checked below
        };
        choose(SaveAll);
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(int(g_linkActive), 0);
        QCOMPARE(m_box.count(QStringLiteral("未连接设备")), 1);
        QVERIFY(fileButton()->pendingPath().isEmpty());
        QCOMPARE(int(g_requestReadAllGroups), 0);

        QVERIFY(reconnect(false));
        QCOMPARE(framesWithoutPolls(), plainConnect);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_box.count(QStringLiteral("保存整机场景成功")), 0);
    }

    // The device goes while the slots are being read back for the file.
    void unplugDuringTheReadBack()
    {
        QVERIFY(connectedWindow());
        const QStringList plainConnect = framesWithoutPolls();
        const QString path = m_dir.filePath(QStringLiteral("all.qxah"));
        FileDialogRecorder files;
        files.answer(path);
        m_sim->unplugAfterFrames(12);
        choose(SaveAll);
        QCOMPARE(fileButton()->pendingPath(), path);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
        QVERIFY(fileButton()->pendingPath().isEmpty());

        QVERIFY(reconnect(false));
        QCOMPARE(framesWithoutPolls(), plainConnect);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_box.count(QStringLiteral("保存整机场景成功")), 0);
    }

    // A single-scene save asks for the name write; the link stops before the
    // worker has taken it (the test holds the link lock).
    void requestLeftWhenTheLinkStops()
    {
        QVERIFY(connectedWindow());
        const QStringList plainConnect = framesWithoutPolls();
        FileDialogRecorder files;
        files.answer(m_dir.filePath(QStringLiteral("Scene.qxsh")));
        {
            LinkDataGuard guard;
            choose(SaveSingle);
            QCOMPARE(int(g_requestNameSend), 1);
            QTest::mouseClick(linkButton(), Qt::LeftButton);   // disconnect
            QCOMPARE(int(g_linkActive), 0);
        }
        QVERIFY(reconnect(true));
        QCOMPARE(framesWithoutPolls(), plainConnect);
        QVERIFY(!m_sim->presetName(1, 0).startsWith("Scene"));
    }

    // Every request the pages and dialogs can raise, left for the worker
    // when the link stops (the test holds the link lock, so the worker has
    // not taken it): the stop drops it, and the next connection only reads
    // the device.
    void everyRequestDroppedWhenTheLinkStops_data()
    {
        QTest::addColumn<QString>("request");
        for (const char *r : {"read all slots", "restart", "slot delete", "name write", "slot save", "slot recall",
                              "single-scene load", "whole-device load", "bulk wait"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }

    void everyRequestDroppedWhenTheLinkStops()
    {
        QFETCH(QString, request);
        QVERIFY(connectedWindow());
        const QStringList plainConnect = framesWithoutPolls();
        {
            LinkDataGuard guard;
            raise(request);
            QVERIFY(!raisedRequests().isEmpty());
            QTest::mouseClick(linkButton(), Qt::LeftButton);   // disconnect
            QCOMPARE(int(g_linkActive), 0);
            QCOMPARE(raisedRequests(), QStringList());
        }
        QVERIFY(reconnect(true));
        QCOMPARE(framesWithoutPolls(), plainConnect);
        QCOMPARE(m_sim->factoryResets(), 0);
    }

private:
    Zentor *connectedWindow()
    {
        m_window = new Zentor;
        if (!connectAndSettle(m_window, m_sim, kLinkWaitMs))
            return nullptr;
        return m_window;
    }

    // Plugs the device back in (or presses the connect button) and waits for
    // the read-all and a quiet link; the frames of the new connection only.
    bool reconnect(bool byButton)
    {
        if (!QTest::qWaitFor([this] { return !m_window->worker(); }, kLinkWaitMs))
            return false;
        m_sim->clearRecords();
        if (byButton)
            QTest::mouseClick(linkButton(), Qt::LeftButton);
        else
            m_sim->plugIn();
        auto *name = m_window->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));
        return QTest::qWaitFor([name] { return g_linkActive == 1 && !name->text().isEmpty(); }, kLinkWaitMs)
               && idle();
    }

    static void raise(const QString &request)
    {
        constexpr int slot = 2;
        if (request == "read all slots") {
            g_requestReadAllGroups = 1;
        } else if (request == "restart") {
            g_requestRestart = 1;
        } else if (request == "slot delete") {
            g_groupToDelete = slot;
        } else if (request == "name write") {
            g_requestNameSend = 1;
        } else if (request == "slot save") {
            g_requestBulkPending = g_requestStoreDownload = 1;
            g_storeRequestGroup = slot;
        } else if (request == "slot recall") {
            g_requestBulkPending = g_requestStoreUpload = 1;
            g_storeRequestGroup = slot;
        } else if (request == "single-scene load") {
            g_requestBulkPending = g_requestPresetFileSingle = 1;
        } else if (request == "whole-device load") {
            g_requestBulkPending = g_requestPresetFileComplete = 1;
        } else if (request == "bulk wait") {
            g_requestBulkPending = 1;
        }
    }

    // The request flags that are up, by name.
    static QStringList raisedRequests()
    {
        QStringList up;
        const std::pair<const char *, int> flags[] = {
            {"read all", g_requestReadAllGroups}, {"restart", g_requestRestart},
            {"delete", g_groupToDelete},          {"name", g_requestNameSend},
            {"bulk", g_requestBulkPending},       {"store down", g_requestStoreDownload},
            {"store up", g_requestStoreUpload},   {"store group", g_storeRequestGroup},
            {"file single", g_requestPresetFileSingle}, {"file complete", g_requestPresetFileComplete},
        };
        for (const auto &f : flags)
            if (f.second)
                up << QString::fromLatin1(f.first);
        return up;
    }

    void choose(Entry entry)
    {
        LinkDataGuard guard;   // as the menu's click holds it
        fileButton()->menu()->actions().at(entry)->trigger();
    }

    PresetFileBtn *fileButton() const { return m_window->findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu")); }
    myPushButton *linkButton() const { return m_window->findChild<myPushButton *>(QStringLiteral("QBtn_LinkUSB")); }

    bool idle() { return waitUntilLinkIdle(m_sim, kLinkWaitMs); }

    QStringList framesWithoutPolls() const { return ::framesWithoutPolls(*m_sim); }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    QTemporaryDir m_dir;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestPresetFileBtnLink)

#include "tst_PresetFileBtnLink.moc"
