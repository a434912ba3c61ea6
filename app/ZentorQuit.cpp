// The main window's quit: the wait for the unit to take every edit, the
// close button's fade, the window manager's close, the launcher's quit
// command and what is put away on the way out.

#include "app/Zentor.h"

#include "app/LauncherLink.h"
#include "device/DiagnosticLog.h"
#include "device/GlobalConstants.h"
#include "device/LinkTimings.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"

#include <QCloseEvent>
#include <QDebug>
#include <QPropertyAnimation>

namespace {
// The notice that the unit lacks some edits closes itself: a quit nobody
// watches (a logout) still ends.
constexpr int kQuitNoticeMs = 8000;
}

void Zentor::whenUnitHoldsAll(std::function<void()> then)
{
    m_afterUnsentWrites = std::move(then);
    if (m_unsentWatch->isWaiting())
        return;
    if (m_unsentWatch->waitForAll(LinkTimings::current().quitWaitLimitMs)) {
        // A fade that has run shows the window again, under the veil; the
        // advanced dialog would hide the veil's progress.
        setWindowOpacity(1.0);
        m_advancedDialog->hide();
        return;
    }
    const auto next = std::move(m_afterUnsentWrites);
    m_afterUnsentWrites = nullptr;
    next();
}

void Zentor::onUnsentWaitEnded(UnsentWritesWatch::End end)
{
    const auto next = std::move(m_afterUnsentWrites);
    m_afterUnsentWrites = nullptr;
    if (end == UnsentWritesWatch::End::TimedOut)
        showMsgBox(tr("设备未能及时接收全部修改，部分修改未写入设备，程序即将关闭"), MsgBoxKind::Warning,
                   MsgBoxButtonMode::Ok, kQuitNoticeMs);
    else if (end == UnsentWritesWatch::End::LinkLost)
        showMsgBox(tr("USB连接已断开，部分修改未写入设备，程序即将关闭"), MsgBoxKind::UsbDisconnected,
                   MsgBoxButtonMode::Ok, kQuitNoticeMs);
    if (next)
        next();
}

void Zentor::on_btnMenu_Close_clicked()
{
    if (m_fade || m_closing || upgradeWriting() || m_unsentWatch->isWaiting())
        return;
    whenUnitHoldsAll([this] { startCloseFade(); });
}

void Zentor::startCloseFade()
{
    if (m_fade || m_closing)
        return;
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(1000);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] { SLOT_CloseWindows(); });
    m_fade->start();
}

void Zentor::SLOT_CloseWindows(int command)
{
    if (m_closing)
        return;
    if (upgradeWriting()) {
        // A quit signal must not cut the transfer: a cut one can leave the unit unusable.
        m_heldQuitCommand = command;
        return;
    }
    whenUnitHoldsAll([this, command] {
        if (m_closing)
            return;
        m_closing = true;
        m_quit.quit(command);
    });
}

void Zentor::Parent_Window_Communication(int command)
{
    LauncherLink::sendCommand(command);
}

void Zentor::closeEvent(QCloseEvent *event)
{
    if (upgradeWriting()) {
        event->ignore();   // a cut transfer can leave the unit unusable
        return;
    }
    // The window manager's close leaves the same way as the close button.
    SLOT_CloseWindows(LauncherCommand::Close);
    if (!m_closing) {
        event->ignore();   // the unit is still taking edits; the quit follows
        return;
    }
    shutdownLink();
    QDialog::closeEvent(event);
}

void Zentor::done(int result)
{
    // A dialog can also end without a close event.
    shutdownLink();
    QDialog::done(result);
}

void Zentor::saveWindowState()
{
    SettingsStore store(g_keySetting);
    store.settings().setValue(g_keyGeometry, saveGeometry());
    store.settings().setValue(g_keyLastScreen, m_screenIndex);
    store.settings().sync();
    qCDebug(lcHarlo) << "[reg screen]" << m_screenIndex;
}

void Zentor::dropDeviceClaim()
{
    // Only our own claim: a copy that never held the device leaves the
    // running copy's claim alone.
    const QString claimed = SettingsStore(g_keyUsb).readText(g_keyPath);
    if (!claimed.isEmpty() && claimed == g_devicePath)
        m_hidTool.forgetDevicePath();
}
