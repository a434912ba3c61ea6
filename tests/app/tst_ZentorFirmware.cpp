// A local firmware upgrade end to end: from the about box through the file
// dialog, the main window's checks and split, the progress window and the
// real worker against the simulated amplifier, and the ways it fails.
#include "app/HarloApplication.h"
#include "app/LauncherLink.h"
#include "app/QuitSignalNotifier.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidHotplugMonitor.h"
#include "device/LinkDataLock.h"
#include "device/LinkTimings.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "dialogs/UpgradeDlg.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/FirmwareBuilder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"

#include <QCloseEvent>
#include <QMutex>
#include <QScopeGuard>
#include <QWaitCondition>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>

namespace {
constexpr int kLinkWaitMs = 15000;
constexpr int kUpgradeWaitMs = 30000;

// Holds the link worker inside its next write while closed: a worker that
// is busy and does not end when asked.
class FrameGate : public SimulatedAmplifier::Observer
{
public:
    std::atomic<bool> holding{false};

    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
    }
    void open()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = false;
        m_opened.wakeAll();
    }
    void frameTaken(qint64, const QByteArray &) override
    {
        QMutexLocker lock(&m_mutex);
        while (m_closed) {
            holding = true;
            m_opened.wait(&m_mutex);
        }
        holding = false;
    }
    void replySent(qint64, const QByteArray &) override {}
    void memoryChanged() override {}
    void transportClosed() override {}

private:
    QMutex m_mutex;
    QWaitCondition m_opened;
    bool m_closed = false;
};

// The values a counter takes, each change once.
class ValueTrail : public QObject
{
public:
    explicit ValueTrail(const int &value) : m_value(value)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (values.isEmpty() || values.last() != m_value)
                values << m_value;
        });
        m_poll.start(2);
    }
    QList<int> values;

private:
    const int &m_value;
    QTimer m_poll;
};
}

class tst_ZentorFirmware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    // These share one window, linked again for each test that needs a link.
    void fromTheAboutBox();
    void unplugDuringDataBlocks();
    void deviceFaults_data();
    void deviceFaults();
    void corruptedFileLeavesTheLink();
    void twoDevices();
    void unplugDuringEnterStepIsIgnored();
    void noCloseWhileWriting();
    void startRetries_data();
    void startRetries();
    void quitSignalWaitsForTheWriting();   // the last: it leaves the window closing
    // A window of its own, one that never linked.
    void upgradeBeforeAnyLink();

private:
    bool linkedWindow();
    Zentor *buildWindow();
    void sharedWindow();
    void ownWindow();
    void openUpgradeDialog();
    QString writeFile(const QString &name, const QByteArray &bytes);

    TestSettingsDir m_settings;
    QTemporaryDir m_dir;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
    // Building a window is the slow part: one serves every test that can
    // start from an unlinked window, and cleanup() unlinks and replugs it.
    Zentor *m_shared = nullptr;
    QPointer<UpgradeDlg> m_upgradeDlg;
    int m_upgradeDlgOpened = 0;
};

void tst_ZentorFirmware::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    LinkTimings t;
    t.upgradeSecondMs = 50;
    t.restartPauseMs = 100;
    LinkTimings::setForTests(t);
}

void tst_ZentorFirmware::init()
{
    m_box.calls.clear();
    m_upgradeDlgOpened = 0;
    m_sim = plugInFreshSimulatorFor(m_shared);
    m_sim->setRestartAfterAnnounce(50);
    LinkDataGuard guard;
    g_upgradeMode = 0;
    g_upgradeLinkOpen = 0;
    g_upgradeCommand = 0;
    g_firmwareFilePath.clear();
    g_firmwareFolder = m_dir.path();
}

void tst_ZentorFirmware::cleanup()
{
    delete m_upgradeDlg;
    if (m_shared && m_shared->isClosing()) {
        m_window = nullptr;
        delete m_shared;   // a closing window is not used again
        m_shared = nullptr;
        HidTransport::install(nullptr);
        m_sim = nullptr;
        return;
    }
    if (m_shared && (!m_window || m_window == m_shared)) {
        m_window = nullptr;
        m_sim = nullptr;
        if (unplugSharedWindow(m_shared, kLinkWaitMs))
            return;
        delete m_shared;   // the next test builds a new one
        m_shared = nullptr;
        HidTransport::install(nullptr);
        QFAIL("the shared window did not unlink");
    }
    delete m_window;
    m_window = nullptr;
    HidTransport::install(nullptr);
    m_sim = nullptr;
}

void tst_ZentorFirmware::cleanupTestCase()
{
    delete m_shared;
    m_shared = nullptr;
    HidTransport::install(nullptr);
    m_sim = nullptr;
}


QString tst_ZentorFirmware::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    FirmwareBuilder b;
    b.bytes = bytes;
    return b.writeTo(path) ? path : QString();
}

Zentor *tst_ZentorFirmware::buildWindow()
{
    auto *window = new Zentor;
    window->show();
    // What the options menu does: the firmware dialog again after a failure,
    // shown here instead of run modally so nothing blocks.
    auto *menu = window->findChild<OptionsMenuBtn *>("QB_Option_Menu");
    disconnect(window, &Zentor::sig_Upgrade, menu, nullptr);
    connect(window, &Zentor::sig_Upgrade, this, &tst_ZentorFirmware::openUpgradeDialog, Qt::QueuedConnection);
    return window;
}

void tst_ZentorFirmware::sharedWindow()
{
    if (!m_shared)
        m_shared = buildWindow();
    m_window = m_shared;
}

void tst_ZentorFirmware::ownWindow()
{
    // One main window at a time, as in the program.
    delete m_shared;
    m_shared = nullptr;
    m_window = buildWindow();
}

bool tst_ZentorFirmware::linkedWindow()
{
    m_window->SLOT_AutoConnectUSB();
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    return QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs);
}

void tst_ZentorFirmware::openUpgradeDialog()
{
    delete m_upgradeDlg;
    m_upgradeDlg = new UpgradeDlg;
    m_upgradeDlg->show();   // the menu runs it modally; shown here so nothing blocks
    ++m_upgradeDlgOpened;
}

void tst_ZentorFirmware::fromTheAboutBox()
{
    const QByteArray mcu = firmwareData(200, 3);
    const QString path = writeFile(QStringLiteral("固件 ü.bin"), FirmwareBuilder().section("WMCU", mcu).bytes);
    sharedWindow();
    QVERIFY(linkedWindow());

    AboutDlg about;
    connect(&about, &AboutDlg::sig_Upgrade, this, &tst_ZentorFirmware::openUpgradeDialog, Qt::QueuedConnection);
    about.show();
    auto *local = about.findChild<QPushButton *>("QBtn_Fireware_Local");
    QVERIFY(local->isVisible());
    QVERIFY(!about.findChild<QPushButton *>("QBtn_Software")->isVisible());
    QTest::mouseClick(local, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_upgradeDlg, kLinkWaitMs);

    FileDialogRecorder files;
    files.answer(path);
    QTest::mouseClick(m_upgradeDlg->findChild<QPushButton *>("m_bBrowse"), Qt::LeftButton);
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(files.requests.first().filter, QStringLiteral("files(*.bin);;All files (*.*)"));
    QCOMPARE(m_upgradeDlg->path(), path);
    QCOMPARE(SettingsStore(g_keyPcFile).readText(g_keyHexName), path);

    QList<int> progress;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (UpgradeProcessDlg *d = m_window->upgradeProgressDialog())
            progress << d->bar()->value();
    });
    watch.start(5);
    auto *confirm = m_upgradeDlg->findChild<QPushButton *>("QButton_Upgrade");
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(!confirm->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_box.count(QStringLiteral("固件更新完成")) == 1, kUpgradeWaitMs);
    QCOMPARE(m_box.count(QStringLiteral("固件更新失败")), 0);
    QCOMPARE(m_sim->firmwareImage(0x01), mcu);
    QVERIFY(m_sim->upgradeFinished());
    QVERIFY(m_sim->restarts() >= 1);   // the removal at the restart did not end it
    QVERIFY(!progress.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->upgradeProgressDialog(), kLinkWaitMs);
    QCOMPARE(int(g_upgradeMode), 0);

    // The restarted unit is connected again 26 s after the end, not before:
    // the wait is checked, then stepped.
    auto *reconnect = m_window->findChild<QTimer *>(QStringLiteral("reconnectAfterUpgrade"));
    QVERIFY(reconnect && reconnect->isActive() && reconnect->isSingleShot());
    QCOMPARE(reconnect->interval(), 26000);
    QCOMPARE(int(g_linkActive), 0);
    // The 26 s leave the ended worker time to go; a stepped wait waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), kLinkWaitMs);
    reconnect->start(0);
    QTRY_VERIFY_WITH_TIMEOUT(g_linkActive == 1, kLinkWaitMs);
}

void tst_ZentorFirmware::noCloseWhileWriting()
{
    sharedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    g_upgradeMode = 1;
    g_upgradeLinkOpen = 1;
    QCloseEvent close;
    QCoreApplication::sendEvent(m_window, &close);
    QVERIFY(!close.isAccepted());
    QTest::mouseClick(m_window->findChild<QPushButton *>("btnMenu_Close"), Qt::LeftButton);
    QTest::qWait(400);
    QCOMPARE(m_window->windowOpacity(), 1.0);
    QVERIFY(m_window->isVisible());
    g_upgradeMode = 0;
    g_upgradeLinkOpen = 0;
}

void tst_ZentorFirmware::quitSignalWaitsForTheWriting()
{
    // A kill or logout during the transfer: the quit order runs once the
    // firmware is written, not across it.
    const QByteArray mcu = firmwareData(1200, 8);
    const QString path = writeFile(QStringLiteral("q.bin"), FirmwareBuilder().section("WMCU", mcu).bytes);
    sharedWindow();
    QVERIFY(linkedWindow());
    QStringList steps;
    m_window->quitSequence().tellLauncher = [&](int command) {
        steps << QStringLiteral("launcher %1: finished %2, upgrade mode %3, worker %4")
                     .arg(command).arg(m_sim->upgradeFinished()).arg(int(g_upgradeMode)).arg(m_window->worker() != nullptr);
    };
    m_window->quitSequence().exitEventLoop = [&](int code) { steps << QStringLiteral("exit %1").arg(code); };
    QuitSignalNotifier quitSignals;
    QVERIFY(quitSignals.isInstalled());
    QStringList seen;
    connect(&quitSignals, &QuitSignalNotifier::quitRequested, m_window, [&] {
        m_window->SLOT_CloseWindows(LauncherCommand::Close);   // as main wires it
        seen << QStringLiteral("writing %1, steps %2").arg(Zentor::upgradeWriting()).arg(steps.size());
    });

    // The progress window runs modally: the signal is raised from inside it,
    // a few blocks into the transfer.
    m_sim->setReplyDelay(40);   // the blocks take a while
    bool raised = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!raised && Zentor::upgradeWriting() && m_sim->upgradeFrames().size() >= 4) {
            raised = true;
            std::raise(SIGTERM);
        }
    });
    watch.start(5);
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 2, kUpgradeWaitMs);
    QCOMPARE(seen, QStringList{QStringLiteral("writing 1, steps 0")});
    QCOMPARE(steps, QStringList({QStringLiteral("launcher 0: finished 1, upgrade mode 0, worker 0"),
                                 QStringLiteral("exit 0")}));
    QCOMPARE(m_box.count(QStringLiteral("固件更新完成")), 1);
    QCOMPARE(m_sim->firmwareImage(0x01), mcu);
    QVERIFY(m_window->isClosing());
}

void tst_ZentorFirmware::upgradeBeforeAnyLink()
{
    // The first thing after start-up: the queue and tag lists hold their
    // start values, which the upgrade link must not take for frames.
    {
        LinkDataGuard guard;
        g_sendQueue.clear();
        g_progressTags = QList<int>{0};
        g_upgradeTags = QList<int>{0};
    }
    const QByteArray mcu = firmwareData(150, 9);
    const QString path = writeFile(QStringLiteral("e.bin"), FirmwareBuilder().section("WMCU", mcu).bytes);
    ownWindow();
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_box.count(QStringLiteral("固件更新完成")) == 1, kUpgradeWaitMs);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_sim->firmwareImage(0x01), mcu);
    QVERIFY(m_sim->upgradeFinished());
    const QList<QByteArray> frames = m_sim->upgradeFrames();
    QVERIFY(!frames.isEmpty());
    QCOMPARE(int(quint8(frames.first().at(DeviceFrame::Id))), 0x36);
}

void tst_ZentorFirmware::startRetries_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<QString>("message");
    QTest::newRow("busy worker") << true << 500
                                 << QStringLiteral("通信服务进程正被占用，稍候（几秒）待进程停止后再操作");
    QTest::newRow("no device") << false << 400 << QStringLiteral("未连接设备");
}

void tst_ZentorFirmware::startRetries()
{
    QFETCH(bool, busy);
    QFETCH(int, intervalMs);
    QFETCH(QString, message);
    const QByteArray good = FirmwareBuilder().section("WMCU", firmwareData(100, 10)).bytes;
    const QString path = writeFile(QStringLiteral("r.bin"), good);
    const int &retries = busy ? g_upgradeBusyRetries : g_upgradeDeviceRetries;

    auto *gate = new FrameGate;
    m_sim->setObserver(std::unique_ptr<SimulatedAmplifier::Observer>(gate));
    // Whatever happens below, the worker is let go before the window goes.
    auto letGo = qScopeGuard([gate] { gate->open(); });
    sharedWindow();
    if (busy) {
        QVERIFY(linkedWindow());
        gate->close();
        QTRY_VERIFY(gate->holding);   // from here on the test leaves the simulator alone
    } else {
        m_sim->unplug();
    }

    // Three retries, then the message; a later start gets its three again.
    for (int start = 1; start <= 2; ++start) {
        ValueTrail trail(retries);
        QElapsedTimer t;
        t.start();
        {
            LinkDataGuard guard;
            m_window->startFirmwareUpgrade(path);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_box.count(message) == start, 10000);
        QVERIFY2(t.elapsed() >= 3 * intervalMs - 20, qPrintable(QString::number(t.elapsed())));
        QTRY_COMPARE(trail.values, QList<int>({1, 2, 3, 0}));
        QCOMPARE(m_box.last().kind, 2);
        QCOMPARE(m_box.last().mode, 0);
        QCOMPARE(m_box.last().ms, 2200);
    }

    // A retry that finds the file spoilt ends the start and leaves no retry used.
    {
        ValueTrail trail(retries);
        {
            LinkDataGuard guard;
            m_window->startFirmwareUpgrade(path);
        }
        QCOMPARE(retries, 1);
        QVERIFY(!writeFile(QStringLiteral("r.bin"), firmwareData(4000, 11)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_box.count(QStringLiteral("固件文件错误")) == 1, 5000);
        QCOMPARE(retries, 0);
        QTRY_COMPARE(trail.values, QList<int>({1, 0}));
    }
    QVERIFY(!writeFile(QStringLiteral("r.bin"), good).isEmpty());
    ValueTrail trail(retries);
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_box.count(message) == 3, 10000);
    QTRY_COMPARE(trail.values, QList<int>({1, 2, 3, 0}));
    QVERIFY(!m_window->upgradeProgressDialog());
    QCOMPARE(int(g_upgradeMode), 0);
}

void tst_ZentorFirmware::unplugDuringDataBlocks()
{
    const QString path = writeFile(QStringLiteral("a.bin"), FirmwareBuilder().section("WMCU", firmwareData(500, 4)).bytes);
    sharedWindow();
    QVERIFY(linkedWindow());
    m_sim->unplugAfterUpgradeFrames(4);   // 0x36, 0x37, two blocks
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_box.count(QStringLiteral("固件更新失败")) == 1, kUpgradeWaitMs);
    QCOMPARE(m_box.count(QStringLiteral("固件更新完成")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_upgradeDlg, kLinkWaitMs); // back in the dialog, the path filled in
    g_firmwareFilePath = path;
    openUpgradeDialog();
    QCOMPARE(m_upgradeDlg->findChild<QLineEdit *>("m_EHexFile")->text(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->upgradeProgressDialog(), kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
}

void tst_ZentorFirmware::deviceFaults_data()
{
    using F = SimulatedAmplifier::UpgradeFault;
    QTest::addColumn<bool>("dsp");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("status not Q") << false << 0x38 << int(F::RejectStatus) << QStringLiteral("固件更新异常，请重新尝试更新");
    QTest::newRow("wrong echo") << false << 0x37 << int(F::WrongEcho) << QStringLiteral("固件更新失败");
    QTest::newRow("no answer to the erase") << true << 0x3A << int(F::NoReply) << QStringLiteral("固件更新失败");
}

void tst_ZentorFirmware::deviceFaults()
{
    QFETCH(bool, dsp);
    QFETCH(int, command);
    QFETCH(int, fault);
    QFETCH(QString, message);
    FirmwareBuilder file;
    if (dsp)
        file.dsp();
    file.section("WMCU", firmwareData(300, 5));
    const QString path = writeFile(QStringLiteral("b.bin"), file.bytes);
    sharedWindow();
    QVERIFY(linkedWindow());
    m_sim->setUpgradeFault(command, SimulatedAmplifier::UpgradeFault(fault));
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_box.count(message) == 1, kUpgradeWaitMs);
    QCOMPARE(m_box.count(QStringLiteral("固件更新完成")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->upgradeProgressDialog(), kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kLinkWaitMs);
    QTest::qWait(300);
    // One failure message only, and no reopen after the silent command.
    QCOMPARE(m_box.count(QStringLiteral("固件更新失败")) + m_box.count(QStringLiteral("固件更新异常，请重新尝试更新")), 1);
    QCOMPARE(m_sim->restarts(), 1);
    QVERIFY(!m_sim->upgradeFinished());
}

void tst_ZentorFirmware::corruptedFileLeavesTheLink()
{
    const QString path = writeFile(QStringLiteral("c.bin"), firmwareData(4000, 6));
    sharedWindow();
    QVERIFY(linkedWindow());
    m_sim->clearRecords();
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QCOMPARE(m_box.count(QStringLiteral("固件文件错误")), 1);
    QCOMPARE(m_box.calls.last().kind, 3);
    QCOMPARE(int(g_linkActive), 1);
    QTest::qWait(700);
    QVERIFY(!m_window->upgradeProgressDialog());
    QVERIFY(m_sim->upgradeFrames().isEmpty());
    QVERIFY(!m_sim->inUpgradeMode());
    QCOMPARE(int(g_linkActive), 1);
    QVERIFY(m_window->worker());
}

void tst_ZentorFirmware::twoDevices()
{
    const QString path = writeFile(QStringLiteral("d.bin"), FirmwareBuilder().section("WMCU", firmwareData(100, 7)).bytes);
    m_sim->setExtraDevicePaths({QStringLiteral("sim:other")});
    sharedWindow();
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QCOMPARE(m_box.count(QStringLiteral("当前已接入多台设备，为防止固件误更新至非目标设备，请您先拔出多余设备。")), 1);
    QTest::qWait(700);
    QVERIFY(!m_window->upgradeProgressDialog());
}

void tst_ZentorFirmware::unplugDuringEnterStepIsIgnored()
{
    // While the unit switches into upgrade mode its removal changes nothing.
    sharedWindow();
    QVERIFY(linkedWindow());
    {
        // The link's worker then runs upgrade cycles with nothing to send.
        LinkDataGuard guard;
        resetFirmwareParts();
        g_enterUpgradeRequest = 0;
        g_upgradeMode = 1;
        g_upgradeCommand = 0xFF;
    }
    {
        LinkDataGuard guard;
        emit m_window->deviceMonitor()->deviceRemoved(g_devicePath);
    }
    QCOMPARE(int(g_linkActive), 1);
    QCOMPARE(m_box.count(QStringLiteral("固件更新失败")), 0);
    {
        LinkDataGuard guard;
        g_upgradeCommand = 0x36;
    }
    {
        LinkDataGuard guard;
        emit m_window->deviceMonitor()->deviceRemoved(g_devicePath);
    }
    QCOMPARE(int(g_linkActive), 1);
    QCOMPARE(int(g_usbConnected), 0);   // the worker has it reopened later
    {
        LinkDataGuard guard;
        g_upgradeMode = 0;
        g_upgradeCommand = 0;
    }
}

HARLO_APP_TEST_MAIN(tst_ZentorFirmware)
#include "tst_ZentorFirmware.moc"
