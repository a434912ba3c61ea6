// The main window's quit: every way out (the close button with its fade,
// the window manager's close, a quit signal, the launcher's commands, the
// restart after a display change) asks here, and the first ask's quit runs
// once: typed text committed, notices closed, one wait for the unit to take
// every edit within one time limit, then what is put away on the way out.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/LauncherLink.h"
#include "device/DiagnosticLog.h"
#include "device/GlobalConstants.h"
#include "device/LauncherArguments.h"
#include "device/LinkTimings.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/QMsgBox.h"
#include "widgets/NumSpin.h"
#include "widgets/SpinNavigation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
// The notice that the unit lacks some edits closes itself: a quit nobody
// watches (a logout) still ends.
constexpr int kQuitNoticeMs = 8000;
}

void Zentor::on_btnMenu_Close_clicked()
{
    if (upgradeWriting())
        return;
    askQuit({true, false, LauncherCommand::Close});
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
    askQuit({false, false, command});
}

void Zentor::restartForDisplay()
{
    askQuit({false, true, LauncherCommand::Close});
}

void Zentor::askQuit(QuitAsk ask)
{
    // Later asks join the quit under way: a second signal cuts no wait short.
    if (m_quitAsked || m_closing)
        return;
    m_quitAsked = true;
    m_quitAsk = ask;
    m_quitClock.start();
    // What the box shows is what the unit gets, as a focus change would take it.
    if (NumSpin *spin = focusedSpin())
        spin->commitTypedText();
    // A notice open now says nothing the quit has to wait for.
    QMsgBox::closeOpenBoxes();
    proceedQuit();
}

void Zentor::proceedQuit()
{
    if (m_closing)
        return;
    if (m_unsentWatch->isWaiting())
        return;
    // One time limit for the whole quit. A wait that the limit or a lost
    // link ended leaves no link to wait for.
    const int leftMs = LinkTimings::current().quitWaitLimitMs - int(m_quitClock.elapsed());
    if (m_unsentWatch->waitForAll(qMax(leftMs, 0))) {
        // A fade that has run shows the window again, under the veil; the
        // advanced dialog would hide the veil's progress.
        setWindowOpacity(1.0);
        m_advancedDialog->hide();
        return;   // onUnsentWaitEnded goes on
    }
    if (m_quitAsk.fade && !m_fade) {
        startCloseFade();
        return;
    }
    m_closing = true;
    if (m_quitAsk.restart) {
        // The arguments as started: Qt never saw a launcher's, so its own list lacks them.
        QStringList arguments = LauncherArguments::commandLine();
        if (arguments.isEmpty())
            arguments = QCoreApplication::arguments();
        m_quit.restart(QCoreApplication::applicationFilePath(), arguments.mid(1));
    } else {
        m_quit.quit(m_quitAsk.command);
    }
}

void Zentor::onUnsentWaitEnded(UnsentWritesWatch::End end)
{
    if (end == UnsentWritesWatch::End::TimedOut) {
        // Nothing more goes out: the notice must stay true while it shows,
        // and it shows only when the unit lacks something.
        m_unsentAtStop = 0;
        if (m_quit.stopWorker)
            m_quit.stopWorker();
        if (m_unsentAtStop > 0)
            showMsgBox(tr("设备未能及时接收全部修改，部分修改未写入设备，程序即将关闭"), MsgBoxKind::Warning,
                       MsgBoxButtonMode::Ok, kQuitNoticeMs);
    } else if (end == UnsentWritesWatch::End::LinkLost) {
        showMsgBox(tr("USB连接已断开，部分修改未写入设备，程序即将关闭"), MsgBoxKind::UsbDisconnected,
                   MsgBoxButtonMode::Ok, kQuitNoticeMs);
    }
    proceedQuit();
}

void Zentor::startCloseFade()
{
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(1000);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    // An edit made during the fade is waited for at its end.
    connect(m_fade, &QPropertyAnimation::finished, this, &Zentor::proceedQuit);
    m_fade->start();
}

bool Zentor::isWayOut(QObject *watched, QEvent *event) const
{
    // The close button, and the window's close, however they come.
    if (watched == this)
        return event->type() == QEvent::Close;
    if (watched != m_ui->btnMenu_Close)
        return false;
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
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
