// A local firmware upgrade end to end: from the about box through the file
// dialog, the main window's checks and split, the progress window and the
// real worker against the simulated amplifier, and the ways it fails.
#include "app/HarloApplication.h"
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
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/FirmwareBuilder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int kLinkWaitMs = 15000;
constexpr int kUpgradeWaitMs = 30000;
}

class tst_ZentorFirmware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fromTheAboutBox();
    void unplugDuringDataBlocks();
    void deviceFaults_data();
    void deviceFaults();
    void corruptedFileLeavesTheLink();
    void twoDevices();
    void unplugDuringEnterStepIsIgnored();
    void noCloseWhileWriting();

private:
    bool linkedWindow();
    void openUpgradeDialog();
    QString writeFile(const QString &name, const QByteArray &bytes);

    TestSettingsDir m_settings;
    QTemporaryDir m_dir;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
    QPointer<UpgradeDlg> m_upgradeDlg;
    int m_upgradeDlgOpened = 0;
};

void tst_ZentorFirmware::initTestCase()
{
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    applyTheme(0);
    LinkTimings t;
    t.upgradeSecondMs = 50;
    t.restartPauseMs = 100;
    LinkTimings::setForTests(t);
}

void tst_ZentorFirmware::init()
{
    m_box.calls.clear();
    m_upgradeDlgOpened = 0;
    m_sim = plugInFreshSimulator();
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
    delete m_window;
    m_window = nullptr;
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

bool tst_ZentorFirmware::linkedWindow()
{
    m_window = new Zentor;
    m_window->show();
    // What the options menu does: the firmware dialog again after a failure,
    // shown here instead of run modally so nothing blocks.
    auto *menu = m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu");
    if (!menu)
        return false;
    disconnect(m_window, &Zentor::sig_Upgrade, menu, nullptr);
    connect(m_window, &Zentor::sig_Upgrade, this, &tst_ZentorFirmware::openUpgradeDialog, Qt::QueuedConnection);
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
    reconnect->start(0);
    QTRY_VERIFY_WITH_TIMEOUT(g_linkActive == 1, kLinkWaitMs);
}

void tst_ZentorFirmware::noCloseWhileWriting()
{
    m_window = new Zentor;
    m_window->show();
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

void tst_ZentorFirmware::unplugDuringDataBlocks()
{
    const QString path = writeFile(QStringLiteral("a.bin"), FirmwareBuilder().section("WMCU", firmwareData(500, 4)).bytes);
    QVERIFY(linkedWindow());
    m_sim->unplugAfterUpgradeFrames(4);   // 0x36, 0x37, two blocks
    m_window->startFirmwareUpgrade(path);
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
    QVERIFY(linkedWindow());
    m_sim->setUpgradeFault(command, SimulatedAmplifier::UpgradeFault(fault));
    m_window->startFirmwareUpgrade(path);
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
    QVERIFY(linkedWindow());
    m_sim->clearRecords();
    m_window->startFirmwareUpgrade(path);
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
    m_window = new Zentor;
    m_window->startFirmwareUpgrade(path);
    QCOMPARE(m_box.count(QStringLiteral("当前已接入多台设备，为防止固件误更新至非目标设备，请您先拔出多余设备。")), 1);
    QTest::qWait(700);
    QVERIFY(!m_window->upgradeProgressDialog());
}

void tst_ZentorFirmware::unplugDuringEnterStepIsIgnored()
{
    // While the unit switches into upgrade mode its removal changes nothing.
    QVERIFY(linkedWindow());
    {
        // The link's worker then runs upgrade cycles with nothing to send.
        LinkDataGuard guard;
        resetFirmwareParts();
        g_enterUpgradeRequest = 0;
        g_upgradeMode = 1;
        g_upgradeCommand = 0xFF;
    }
    emit m_window->deviceMonitor()->deviceRemoved(g_devicePath);
    QCOMPARE(int(g_linkActive), 1);
    QCOMPARE(m_box.count(QStringLiteral("固件更新失败")), 0);
    {
        LinkDataGuard guard;
        g_upgradeCommand = 0x36;
    }
    emit m_window->deviceMonitor()->deviceRemoved(g_devicePath);
    QCOMPARE(int(g_linkActive), 1);
    QCOMPARE(int(g_usbConnected), 0);   // the worker has it reopened later
    {
        LinkDataGuard guard;
        g_upgradeMode = 0;
        g_upgradeCommand = 0;
    }
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_ZentorFirmware t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_ZentorFirmware.moc"
