// A file dialog opened before a bulk transfer and answered while the loading
// veil covers it, in the main window against the simulated amplifier through
// the real link worker: the transfer's replies store each record as they
// come, so the file is loaded or saved once the transfer has ended.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "presets/PGForm.h"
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
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kLinkWaitMs = 15000;
// Replies once the veil shows: the rest of the transfer outlasts the answer
// on a busy machine, well under the veil's 3 s without progress.
constexpr int kSlowReplyMs = 60;

// The menu's entries in display order.
enum Entry { LoadSingle, SaveSingle, LoadAll };

} // namespace

class TestPresetFileBtnVeil : public QObject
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
        m_sim = plugInFreshSimulatorFor(m_window);
        m_box.calls.clear();
        if (!m_window)
            m_window = new Zentor;
        m_window->show();
    }

    void cleanup()
    {
        m_sim = nullptr;
        QVERIFY(unplugSharedWindow(m_window, kLinkWaitMs));
    }

    void cleanupTestCase() { QVERIFY(closeWindowAndUnplug(m_window)); }

    void choiceWaitsForTheTransfer_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("transfer");
        const std::pair<Entry, const char *> entries[] = {
            {LoadSingle, "load single"}, {LoadAll, "load complete"}, {SaveSingle, "save single"}};
        for (const auto &e : entries)
            for (const char *transfer : {"read-all", "recall"})
                QTest::addRow("%s, %s", e.second, transfer) << int(e.first) << QString::fromLatin1(transfer);
        QTest::newRow("load single, no transfer") << int(LoadSingle) << "none";
    }

    // The device's live group, its slot 1 and the file all differ. After the
    // transfer and the file, the device holds the whole file (or the file
    // what the device held after the transfer), and the image the device.
    void choiceWaitsForTheTransfer()
    {
        QFETCH(int, entry);
        QFETCH(QString, transfer);
        const bool load = entry != SaveSingle;
        const bool whole = entry == LoadAll;
        const bool recall = transfer == QLatin1String("recall");
        const bool readAll = transfer == QLatin1String("read-all");
        const bool none = transfer == QLatin1String("none");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosen = dir.filePath(whole ? QStringLiteral("Chosen.qxah") : QStringLiteral("Chosen.qxsh"));

        markUnit(m_sim, 1, 0, 1);
        markUnit(m_sim, 1, 1, 2);
        if (load) {
            LinkDataGuard guard;
            for (int i = 0; i < kInputCount; ++i)
                g_workImage.inputs[i].bands[0].gain = quint16(markedGain(3, i));
            for (int o = 0; o < kOutputCount; ++o)
                g_workImage.outputs[o].bands[0].gain = quint16(markedGain(3, o));
            for (int s = 0; s < kPresetSlots; ++s) {
                ParameterImage &slot = g_presetStore[0][s];
                for (int i = 0; i < kUnitInputs; ++i)
                    slot.inputs[i].bands[0].gain = quint16(markedGain(4 + s, i));
                for (int o = 0; o < kUnitOutputs; ++o)
                    slot.outputs[o].bands[0].gain = quint16(markedGain(4 + s, o));
            }
            QVERIFY(fileButton()->codec().saveFile(chosen, !whole));
        }
        const QByteArray fileLive = load ? fileRecords(chosen, 1) : QByteArray();

        if (!readAll) {
            QVERIFY(connectAndWaitForReadAll(m_window, kLinkWaitMs));
            QVERIFY(transferDone());
            m_sim->clearRecords();
        }
        // Slower replies leave the transfer well under way when the file comes.
        const QString midway = recall ? read(3, 1, 1, 4) : read(3, 1, 0, 4, DeviceFrame::WholeRecord);
        if (!none)
            m_sim->setReplyDelay(10);

        FileDialogRecorder files;
        files.answer(chosen);
        files.whileOpen = [&] {
            if (readAll) {
                m_window->SLOT_AutoConnectUSB();   // the first silent connect
            } else if (recall) {
                m_box.answerChoice(2);   // "调用"
                QTest::mouseClick(m_window->findChild<PGForm *>(QStringLiteral("widget_PG"))->slotButtons().at(0),
                                  Qt::LeftButton);
            }
            if (!none)
                QVERIFY(slowOnceVeiled() && frameTaken(midway));   // checked again below
        };
        choose(Entry(entry));
        QCOMPARE(files.requests.size(), 1);
        if (none) {
            // Nothing to wait for: the file is in the image at once.
            QCOMPARE(differingRecords(imageRecords(1), fileLive, 1), QStringList());
        } else {
            QVERIFY(frameTaken(midway));
            QVERIFY(m_window->loadingVeil()->coversTransfer());
        }
        m_sim->setReplyDelay(0);
        QVERIFY(transferDone());

        if (load) {
            QTRY_COMPARE_WITH_TIMEOUT(differingRecords(deviceRecords(m_sim, 1), fileLive, 1), QStringList(),
                                      kLinkWaitMs);
            QVERIFY(transferDone());
            QCOMPARE(differingRecords(deviceRecords(m_sim, 1), fileLive, 1), QStringList());
            QCOMPARE(differingRecords(imageRecords(1), fileLive, 1), QStringList());
            for (int g = 1; whole && g <= kPresetSlots; ++g) {
                const QByteArray slot = fileRecords(chosen, 1, g);
                QCOMPARE(differingRecords(deviceRecords(m_sim, 1, g), slot, 1), QStringList());
                QCOMPARE(differingRecords(imageRecords(1, g), slot, 1), QStringList());
            }
            // The file went out once, after the last record the transfer read.
            const QStringList frames = framesWithoutPolls(*m_sim);
            const QString firstLiveWrite = write(3, 1, 0, 0, 0, kInputRecordSize);
            QCOMPARE(frames.count(firstLiveWrite), 1);
            QVERIFY(frames.indexOf(firstLiveWrite) > frames.lastIndexOf(QRegularExpression(QStringLiteral("^r[34] "))));
            QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"))->text(),
                     QStringLiteral("Chosen"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_box.count(QStringLiteral("保存场景成功")), 1, kLinkWaitMs);
            // A recall makes slot 1 live; a read-all leaves the device as it is.
            const QByteArray live = deviceRecords(m_sim, 1);
            QCOMPARE(live, deviceRecords(m_sim, 1, recall ? 1 : 0));
            QCOMPARE(differingRecords(fileRecords(chosen, 1), live, 1), QStringList());
            QCOMPARE(differingRecords(imageRecords(1), live, 1), QStringList());
        }
        QCOMPARE(files.requests.size(), 1);
    }

    // The device goes while the file waits for the read-all: the file is
    // loaded as without a device, and nothing goes to the next one.
    void linkLostWhileTheChoiceWaits()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosen = dir.filePath(QStringLiteral("Chosen.qxsh"));
        markUnit(m_sim, 1, 0, 1);
        {
            LinkDataGuard guard;
            for (int i = 0; i < kInputCount; ++i)
                g_workImage.inputs[i].bands[0].gain = quint16(markedGain(3, i));
            for (int o = 0; o < kOutputCount; ++o)
                g_workImage.outputs[o].bands[0].gain = quint16(markedGain(3, o));
            QVERIFY(fileButton()->codec().saveFile(chosen, true));
        }
        const QByteArray fileLive = fileRecords(chosen, 1);
        const QByteArray deviceLive = deviceRecords(m_sim, 1);
        m_sim->setReplyDelay(10);

        FileDialogRecorder files;
        files.answer(chosen);
        files.whileOpen = [this] {
            m_window->SLOT_AutoConnectUSB();
            QVERIFY(slowOnceVeiled() && frameTaken(read(3, 1, 0, 4, DeviceFrame::WholeRecord)));
        };
        choose(LoadSingle);
        // More records come in, then the device goes before the last.
        QVERIFY(frameTaken(read(4, 1, 0, 0, DeviceFrame::WholeRecord)));
        QVERIFY(m_window->loadingVeil()->coversTransfer());
        m_sim->unplug();
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(differingRecords(imageRecords(1), fileLive, 1), QStringList(), kLinkWaitMs);
        QCOMPARE(writesReceived(m_sim), QStringList());
        QCOMPARE(deviceRecords(m_sim, 1), deviceLive);
        QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
        {
            LinkDataGuard guard;
            QCOMPARE(int(g_requestBulkPending), 0);
            QCOMPARE(int(g_requestPresetFileSingle), 0);
            QCOMPARE(int(g_requestNameSend), 0);
        }
        QCOMPARE(files.requests.size(), 1);
    }

private:
    void choose(Entry entry)
    {
        LinkDataGuard guard;   // as the menu's click holds it
        fileButton()->menu()->actions().at(entry)->trigger();
    }

    PresetFileBtn *fileButton() const { return m_window->findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu")); }

    // Waits until the simulator has taken the frame: the transfer is under way.
    bool frameTaken(const QString &frame)
    {
        return QTest::qWaitFor([this, frame] { return framesWithoutPolls(*m_sim).contains(frame); }, kLinkWaitMs);
    }

    // The user answers the dialog over the veil: on a busy machine the worker
    // can be well into the transfer before the window has shown it. The
    // replies then slow down, so the answer comes before the transfer's end.
    bool slowOnceVeiled()
    {
        if (!QTest::qWaitFor([this] { return m_window->loadingVeil()->coversTransfer(); }, kLinkWaitMs))
            return false;
        m_sim->setReplyDelay(kSlowReplyMs);
        return true;
    }

    // The veil gone and nothing left to send.
    bool transferDone()
    {
        return QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs)
               && waitUntilLinkIdle(m_sim, kLinkWaitMs);
    }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    // One window for every test, disconnected between them.
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestPresetFileBtnVeil)

#include "tst_PresetFileBtnVeil.moc"
