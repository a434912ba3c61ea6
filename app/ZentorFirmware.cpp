// The main window's part of a local firmware upgrade: the start with its
// retries, the file check and split, the progress window and the upgrade
// link, and its end.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/ShellGlobals.h"
#include "device/Config.h"
#include "device/DataCommunication.h"
#include "device/DiagnosticLog.h"
#include "device/FirmwareFile.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "dialogs/OptionsMenuBtn.h"
#include "dialogs/UpgradeProcessDlg.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

namespace {

// The device restarts after a firmware upgrade; connect again after that.
constexpr int kReconnectAfterUpgradeMs = 26000;
// Both waits below allow this many repeats after the first try. A busy worker is waited for up to
// 3 x 500 ms = 1.5 s, a missing device up to 3 x 400 ms = 1.2 s, before the user is told.
constexpr int kRetries = 3;
constexpr int kBusyRetryMs = 500;
constexpr int kDeviceRetryMs = 400;
constexpr int kCloseUpgradeDlgMs = 1000;
constexpr int kOpenProgressMs = 500;

} // namespace

// Both flags are set together once the device is open and cleared together when the transfer or
// its thread ends, so merely having the progress window up does not count as writing.
bool Zentor::upgradeWriting()
{
    return g_upgradeMode && g_upgradeLinkOpen;
}

void Zentor::resumeHeldQuit()
{
    // Command 0 is a valid quit, so only a negative value means that none is held.
    if (m_heldQuitCommand < 0 || upgradeWriting())
        return;
    const int command = m_heldQuitCommand;
    // Cleared before the call is queued, so a second end of writing cannot start the same quit
    // again.
    m_heldQuitCommand = -1;
    // After the slot that ended the writing has finished its own steps.
    QTimer::singleShot(0, this, [this, command] { SLOT_CloseWindows(command); });
}

// Each retry enters here again from the top, so the file is checked anew and the link dropped
// again. The two counters are globals because they must outlive the single run.
void Zentor::startFirmwareUpgrade(const QString &path)
{
    // A refused file leaves the link as it was, and no retries half used
    // for the next start.
    if (!firmwareFileUsable(path)) {
        g_upgradeBusyRetries = 0;
        g_upgradeDeviceRetries = 0;
        return;
    }
    SLOT_USB_UnLink(false);
    if (m_worker) {
        // Runs one to three each book another run 500 ms later; the fourth finds the counter at 3,
        // resets it and gives up with the message.
        if (g_upgradeBusyRetries < kRetries) {
            ++g_upgradeBusyRetries;
            qCDebug(lcHarlo) << "~~~~~~~~mTimer~~~~~~~~~" << g_upgradeBusyRetries;
            QTimer::singleShot(kBusyRetryMs, this, [this, path] { startFirmwareUpgrade(path); });
            return;
        }
        g_upgradeBusyRetries = 0;
        showMsgBox(tr("通信服务进程正被占用，稍候（几秒）待进程停止后再操作"), MsgBoxKind::Tip,
                   MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    // The worker is gone, so a later run that waits for the device starts with its full number of
    // busy retries.
    g_upgradeBusyRetries = 0;
    m_hidTool.findDevices();
    if (g_devicePaths.isEmpty()) {
        if (g_upgradeDeviceRetries < kRetries) {
            ++g_upgradeDeviceRetries;
            qCDebug(lcHarlo) << "~~~~~~~~~mServerTimer~~~~~~~~" << g_upgradeDeviceRetries;
            QTimer::singleShot(kDeviceRetryMs, this, [this, path] { startFirmwareUpgrade(path); });
            return;
        }
        g_upgradeDeviceRetries = 0;
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    g_upgradeDeviceRetries = 0;
    // The upgrade opens the first path in the list without asking, so it must be the only one.
    if (g_devicePaths.size() > 1) {
        showMsgBox(tr("当前已接入多台设备，为防止固件误更新至非目标设备，请您先拔出多余设备。"), MsgBoxKind::Tip,
                   MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    beginLocalUpgrade(path);
}

void Zentor::beginLocalUpgrade(const QString &path)
{
    m_upgradeStarted = 1;   // the unlink stays silent
    g_upgradeLinkOpen = 0;
    m_firmwareData.clear();
    m_firmwareFileSize = 0;
    // The file is read again rather than taken from the earlier check, and this time its parts are
    // installed. Either step shows its own message on failure, so only the started mark has to be
    // taken back.
    if (!readFirmwareFile(path) || !splitFirmwareFile()) {
        m_upgradeStarted = 0;
        return;
    }
    // The progress window opens first, at 500 ms. Its exec() runs an event loop of its own, which
    // still delivers this timer at 1000 ms.
    QTimer::singleShot(kCloseUpgradeDlgMs, this, [this] { m_ui->QB_Option_Menu->closeUpgradeDlg(); });
    QTimer::singleShot(kOpenProgressMs, this, [this] { openUpgradeProgress(); });
}

// A trial split only: nothing is installed, but m_firmwareData and m_firmwareFileSize are
// overwritten.
bool Zentor::firmwareFileUsable(const QString &path)
{
    if (!readFirmwareFile(path))
        return false;
    if (FirmwareFile::split(m_firmwareData).ok())
        return true;
    showMsgBox(tr("固件文件错误"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
    return false;
}

bool Zentor::readFirmwareFile(const QString &path)
{
    QFile file(path);
    // A file too large for this product's firmware is refused unread.
    if (!file.open(QIODevice::ReadOnly) || file.size() < FirmwareFile::minimumSize
        || file.size() > Config::firmwareFileMaxBytes) {
        showMsgBox(tr("固件文件错误"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        g_firmwareFilePath.clear();
        return false;
    }
    m_firmwareFileSize = file.size();
    m_firmwareData = file.readAll();
    return true;
}

bool Zentor::splitFirmwareFile()
{
    const FirmwareFile::Split split = FirmwareFile::split(m_firmwareData);
    if (!split.ok()) {
        showMsgBox(tr("固件文件错误"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return false;
    }
    // Reached only with a good split, so a refused file leaves the parts installed before it
    // untouched.
    FirmwareFile::install(split);
    return true;
}

QByteArray Zentor::extractSection(const QByteArray &bytes, const QByteArray &tag)
{
    return FirmwareFile::extractSection(bytes, tag);
}

// False leaves the removal to the caller as an ordinary loss of the link; that covers every time
// outside an upgrade and every command but the two tested here.
bool Zentor::upgradeRemovalHandled()
{
    if (!g_upgradeMode)
        return false;
    const int command = g_upgradeCommand;
    if (command == FirmwareCommand::Announce) {
        // The unit restarts; the worker has it reopened (perhaps under
        // another node) once its pause is over.
        g_usbConnected = 0;
        return true;
    }
    return command == FirmwareCommand::Enter;
}

void Zentor::openUpgradeProgress()
{
    if (m_upgradeProgressDialog)
        return;
    m_upgradeProgressDialog = new UpgradeProcessDlg;
    UpgradeProcessDlg *dialog = m_upgradeProgressDialog;
    connect(dialog, &UpgradeProcessDlg::closeUSB, this, &Zentor::SLOT_USB_UnLink, Qt::QueuedConnection);
    connect(dialog, &UpgradeProcessDlg::openUpgradeThread, this, &Zentor::OpenUpdateHex_Usb_Connect,
            Qt::QueuedConnection);
    // Blocks until the window closes. The pointer is set just for that time, and the other upgrade
    // slots test it to know whether there is a window to update.
    dialog->exec();
    dialog->deleteLater();
    m_upgradeProgressDialog = nullptr;
}

void Zentor::OpenUpdateHex_Usb_Connect()
{
    if (m_worker || !m_upgradeProgressDialog || g_devicePaths.isEmpty()) {
        // A transfer already running is left alone; only an ordinary link is stopped here.
        if (!g_upgradeMode) {
            stopCommunication();
            if (g_linkActive)
                SLOT_USB_UnLink(false);
        }
        qCDebug(lcHarlo) << "run hex thread again ~~~~~~~~~~~~" << g_upgradeMode << g_linkActive << g_devicePaths.size();
        return;
    }
    g_devicePath = g_devicePaths.first();
    if (!m_hidTool.openDevice()) {
        qCDebug(lcHarlo) << "HID open failed ~~~~~~~~~~~~~~~";
        return;
    }
    // Set only after the device has opened, and before the worker starts, so a quit asked for from
    // its first moment on is held back.
    g_upgradeMode = 1;
    g_upgradeLinkOpen = 1;
    g_linkActive = 1;
    // Emptied while no worker runs, so nothing queued for the ordinary link goes out during the
    // upgrade.
    g_sendQueue.clear();
    g_progressTags.clear();
    g_upgradeTags.clear();

    m_worker = new DataCommunication;
    DataCommunication *worker = m_worker;
    connect(worker, &QThread::finished, this, [this] {
        // The flags must fall before resumeHeldQuit, which does nothing while upgradeWriting() is
        // true.
        g_upgradeMode = 0;
        g_upgradeLinkOpen = 0;
        m_upgradeStarted = 0;
        onCommunicationFinished();
        resumeHeldQuit();
    });
    connect(worker, &DataCommunication::USB_Closed, this, [this] { SLOT_USB_UnLink(true); });
    connect(worker, &DataCommunication::submitPersent, this, &Zentor::SLOT_SetHexPersent);
    connect(worker, &DataCommunication::showHexProcess, this, &Zentor::SLOT_SetHexProcess);
    // The worker waits while the GUI thread reopens the device after its restart.
    connect(worker, &DataCommunication::ReOpenUSB, this, &Zentor::SLOT_UpData_ReOpenUSB,
            Qt::BlockingQueuedConnection);
    connect(worker, &DataCommunication::closeUpDateHex, this, &Zentor::SLOT_Close_UpdateHex_Func);
    worker->start(QThread::InheritPriority);
}

void Zentor::SLOT_UpData_ReOpenUSB()
{
    // The worker stays blocked until this slot returns, so it goes on only after the reopening has
    // succeeded or the link has been dropped.
    if (!m_hidTool.reconnectDevice())
        SLOT_USB_UnLink(true);
}

void Zentor::SLOT_Close_UpdateHex_Func(bool ok)
{
    // The upgrade state is cleared before the unlink, so a removal seen from then on is no longer
    // taken for one the transfer expects.
    g_upgradeCommand = 0;
    g_upgradeMode = 0;
    g_upgradeLinkOpen = 0;
    m_upgradeStarted = 0;
    SLOT_USB_UnLink(false);
    if (m_upgradeProgressDialog)
        m_upgradeProgressDialog->finish();
    if (ok)
        showMsgBox(tr("固件更新完成"), MsgBoxKind::UpgradeSucceeded, MsgBoxButtonMode::NoButtons, 2000);
    else
        showMsgBox(tr("固件更新异常，请重新尝试更新"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, 0);
    // A timer object per finished transfer (one a test can find and step).
    auto *reconnect = new QTimer(this);
    reconnect->setObjectName(QStringLiteral("reconnectAfterUpgrade"));
    reconnect->setSingleShot(true);
    connect(reconnect, &QTimer::timeout, this, [this, reconnect] {
        reconnect->deleteLater();
        // The user may have linked by hand during the wait; that link is kept.
        if (!g_linkActive)
            tryConnect(false);
    });
    // The message box above is modal, so the 26 s count from its closing, not from the end of the
    // transfer.
    reconnect->start(kReconnectAfterUpgradeMs);
}

void Zentor::SLOT_SetHexPersent(int step)
{
    // Progress may still arrive after the window has closed; it is then dropped.
    if (m_upgradeProgressDialog)
        m_upgradeProgressDialog->setProgress(step);
}

void Zentor::SLOT_SetHexProcess(const QString &text)
{
    if (m_upgradeProgressDialog)
        m_upgradeProgressDialog->setProgressText(text);
}
