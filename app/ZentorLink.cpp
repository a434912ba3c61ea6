// The main window's side of the device link: connecting and unlinking, the
// worker's news, hot plug, the live status and the cascade version.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/ShellGlobals.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DataCommunication.h"
#include "device/DeviceText.h"
#include "device/DiagnosticLog.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/MessageHelper.h"
#include "device/UndoHistory.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixerForm.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedTextHold.h"

#include <QSignalBlocker>
#include <QTimer>

#include <optional>

namespace {

constexpr int kAutoConnectDelayMs = 1500;

// A number box typed into while no unit was attached shows what it showed
// before the unit came or its records were read; leaving it later would take
// that text over what the unit holds. It gives up the focus here without
// taking the text; the page refresh that follows shows the image.
void dropFocusedBox(QWidget *window)
{
    auto *spin = qobject_cast<NumSpin *>(window->focusWidget());
    if (!spin)
        return;
    const QSignalBlocker quiet(spin);
    spin->clearFocus();
}

// What a transfer the link cut short may have left on the unit. The next
// link reads a main output left off as the user's own setting and keeps it
// through a second load or recall: the user is asked to look at the mute.
QString cutTransferNotice(const DataCommunication::Transfer &transfer)
{
    using Kind = DataCommunication::Transfer::Kind;
    switch (transfer.kind) {
    case Kind::SlotSave:
        // The names went first: the slot may now hold the new name over old records.
        return Zentor::tr("第%1组预置场景保存未完成，该组可能存有新旧混合的数据！").arg(transfer.group);
    case Kind::SlotRecall:
        return Zentor::tr("第%1组预置场景调用未完成，设备可能存有新旧混合的数据，主输出可能已关闭！"
                          "请重新连接后再次调用该组，并检查主音量是否静音。")
            .arg(transfer.group);
    case Kind::SceneFile:
        return Zentor::tr("场景文件加载未完成，设备可能存有新旧混合的数据，主输出可能已关闭！"
                          "请重新连接后再次加载该文件，并检查主音量是否静音。");
    case Kind::DeviceFile:
        return Zentor::tr("整机场景加载未完成，设备及其预置场景可能存有新旧混合的数据，主输出可能已关闭！"
                          "请重新连接后再次加载该文件，并检查主音量是否静音。");
    }
    return QString();
}

} // namespace

void Zentor::scheduleAutoConnect()
{
    QTimer::singleShot(kAutoConnectDelayMs, this, &Zentor::SLOT_AutoConnectUSB);
}

void Zentor::SLOT_AutoConnectUSB()
{
    tryConnect(true);
}

void Zentor::Slot_RelinkUSB_Func()
{
    SLOT_AutoConnectUSB();
}

void Zentor::SLOT_LinkUSB_Func(bool connect)
{
    if (connect)
        tryConnect(false);
    else
        SLOT_USB_UnLink(true);
}

void Zentor::on_QBtn_LinkUSB_clicked()
{
    SLOT_LinkUSB_Func(!m_ui->QBtn_LinkUSB->isSelected());
}

void Zentor::tryConnect(bool automatic)
{
    // A quit under way starts no link.
    if (g_linkActive || m_quitAsked)
        return;
    if (m_worker) {
        if (!automatic)
            showMsgBox(tr("通信服务进程正被占用，稍候（几秒）待进程停止后再操作"), MsgBoxKind::Tip,
                       MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    if (m_hidTool.connectDevice()) {
        if (m_relinkTimer->isActive())
            m_relinkTimer->stop();
        startCommunication();
    } else if (!automatic) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 2000);
    }
}

void Zentor::startCommunication()
{
    // What was typed while no unit was attached is not for this one.
    dropFocusedBox(this);
    m_firstReadPending = true;
    // The unit's records are a new image: a bad value in them warns once.
    DataErrorWarning::newImage();
    g_linkActive = 1;
    m_ui->QB_File_Menu->setDevicePresetActionsEnabled(true);
    m_ui->QBtn_LinkUSB->setSelected(true);

    m_worker = new DataCommunication;
    DataCommunication *worker = m_worker;
    connect(worker, &QThread::finished, this, &Zentor::onCommunicationFinished);
    connect(worker, &DataCommunication::USB_Closed, this, &Zentor::SLOT_USB_UnLink);
    // A read-all end, a name change or a second unit the worker reported just
    // before the link ended arrives after it: a disconnected window shows no
    // name or unit 2, and reads no unit 2 on the next link.
    const auto current = [this, worker] { return g_linkActive && m_worker == worker; };
    connect(worker, &DataCommunication::reDataOver, this, [this, current](int unit) {
        if (current())
            SLOT_ReDataOver(unit);
    });
    connect(worker, &DataCommunication::readSysDataOver, this, &Zentor::SLOT_ReSystemOver);
    connect(worker, &DataCommunication::reLampDataOver, this, &Zentor::SLOT_ReLampDataOver, Qt::QueuedConnection);
    connect(worker, &DataCommunication::readOutAllData, m_ui->QB_File_Menu, &PresetFileBtn::SaveAllPresetFile);
    connect(worker, &DataCommunication::updateEffName, this, [this, current] {
        if (current())
            SLOT_Show_CurEffName();
    });
    // The veil covers this link's transfers only: one whose link ended before
    // its news came is over.
    connect(worker, &DataCommunication::showProcessBar, this, [this, current] {
        if (current())
            SLOT_showProcessBar();
    }, Qt::QueuedConnection);
    connect(worker, &DataCommunication::submitPersent, m_loadingVeil, [this, current](int tag) {
        if (current())
            m_loadingVeil->setPersent(tag);
    }, Qt::QueuedConnection);
    connect(worker, &DataCommunication::sig_CheckUSBLink, this, &Zentor::Slot_Show_Nobridge_Tie,
            Qt::QueuedConnection);
    connect(worker, &DataCommunication::sendDownPresetFile, this, [this, current](bool whole) {
        if (current())
            SLOT_PresetFile_Func(whole);
    }, Qt::QueuedConnection);
    connect(worker, &DataCommunication::sig_linkCasMac, this, [this, current] {
        if (current())
            m_cascadeVersionTimer->start(800);
    });
    connect(worker, &DataCommunication::sig_updateCasMac, this, [this] {
        // Unit 2 left: the worker sends it nothing until it is read again.
        holdSoloForUnit2Return();
        refreshCascadeDisplay();
    });
    connect(worker, &DataCommunication::versionMismatch, this, [this] {
        SLOT_USB_UnLink(false);
        showMsgBox(tr("版本号与固件版本不匹配"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
    });
    // A unit that a cut upgrade left behind answers nothing but 'E': it is not
    // connected, and only a new firmware upgrade brings it back.
    connect(worker, &DataCommunication::versionUnanswered, this, [this] {
        SLOT_USB_UnLink(false);
        showMsgBox(tr("固件更新异常，请重新尝试更新"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, 0);
    });

    worker->start(QThread::InheritPriority);
    if (worker->readDeviceVersion(1))
        m_loadingVeil->setMaxRange(worker->queuedFrameCount());
}

void Zentor::stopCommunication()
{
    if (m_worker && m_worker->isRunning())
        m_worker->stop();
}

void Zentor::onCommunicationFinished()
{
    if (m_worker) {
        m_worker->deleteLater();
        m_worker = nullptr;
        qCDebug(lcHarlo) << "[free usb server]";
    }
    m_hidTool.closeDevice();
}

void Zentor::waitForWorkerThread(QThread *thread, QObject *receiver)
{
    // The worker needs the link lock to finish its cycle, and it may sit in a
    // blocking-queued call to the GUI thread: give up the lock and deliver
    // such calls while waiting.
    LinkDataUnlocker unlocker;
    while (!thread->wait(20))
        QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}

int Zentor::shutdownLink()
{
    if (!m_worker)
        return 0;
    DataCommunication *worker = m_worker;
    m_worker = nullptr;
    disconnect(worker, nullptr, this, nullptr);
    worker->stop();
    waitForWorkerThread(worker, this);
    // Counted once nothing more can go out.
    const int unsent = worker->unsentWrites().total();
    delete worker;
    m_hidTool.closeDevice();
    return unsent;
}

void Zentor::SLOT_USB_UnLink(bool showDialog)
{
    if (g_linkActive) {
        // Asked before the worker's queue is emptied.
        const QVector<DataCommunication::Transfer> cut =
            m_worker ? m_worker->unfinishedTransfers() : QVector<DataCommunication::Transfer>();
        DataErrorWarning::linkEnded();
        m_ui->QBtn_LinkUSB->setSelected(false);
        m_ui->QB_File_Menu->setDevicePresetActionsEnabled(false);
        stopCommunication();
        g_linkActive = 0;
        dropLinkRequests();
        holdSoloForRelink();
        m_ui->QB_File_Menu->dropPendingSave();
        // The second unit this link saw is not the next link's: that one's
        // own status poll finds it.
        m_cascadeVersionTimer->stop();
        g_cascadeLinked2 = 0;
        if (showDialog)
            g_cascadeLinked = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        refreshCascadeDisplay();
        m_ui->QLabel_CurEffName->clear();
        m_ui->widget_temperature->setTemperature(0, true);
        m_loadingVeil->hide();
        // A quit waiting for the unit tells of the loss itself.
        if (showDialog && !g_upgradeMode && !m_upgradeStarted && !m_unsentWatch->isWaiting())
            showMsgBox(tr("USB连接已断开"), MsgBoxKind::UsbDisconnected, MsgBoxButtonMode::NoButtons,
                       kMsgBoxNoticeMs);
        for (const DataCommunication::Transfer &transfer : cut)
            showMsgBox(cutTransferNotice(transfer), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
    }
    if (g_upgradeMode) {
        m_upgradeStarted = 0;
        g_upgradeMode = 0;
        g_upgradeLinkOpen = 0;
        if (m_upgradeProgressDialog)
            m_upgradeProgressDialog->finish();
        showMsgBox(tr("固件更新失败"), MsgBoxKind::UpgradeFailed, MsgBoxButtonMode::Ok, 0);
        emit sig_Upgrade();
    }
    resumeHeldQuit();
}

void Zentor::onDeviceArrived(const QString &path)
{
    if (g_linkActive || g_upgradeLinkOpen)
        return;
    // Only a device that is the amplifier is ever opened on a plug-in.
    m_hidTool.findDevices();
    if (!g_devicePaths.contains(path)) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 2000);
        return;
    }
    g_devicePath = path;
    tryConnect(false);
}

void Zentor::onDeviceRemoved(const QString &path)
{
    if (path != g_devicePath || !g_usbConnected || !g_linkActive)
        return;
    if (upgradeRemovalHandled())
        return;
    SLOT_USB_UnLink(true);
    g_upgradeMode = 0;
    g_devicePath.clear();
}

void Zentor::cascadeVersionStep()
{
    if (!m_loadingVeil->isHidden())
        return;
    m_cascadeVersionTimer->stop();
    if (m_worker)
        m_worker->readDeviceVersion(2);
}

void Zentor::SLOT_ReDataOver(int unit)
{
    qCDebug(lcHarlo) << "read-all finished, unit" << unit;
    // Only the link's first read ends what was typed before it; a later one
    // (the second unit, a recall) keeps what the user is typing, and the
    // user's commit then wins over the read.
    std::optional<TypedTextHold> keepTyping;
    if (m_firstReadPending)
        dropFocusedBox(this);
    else
        keepTyping.emplace();
    m_firstReadPending = false;
    const bool soloKept = keepSoloThroughRead(unit);
    if (unit == 2)
        g_cascadePresent = true;
    refreshCascadeDisplay();
    clearEditHistoriesForNewImage();
    m_outputEqPage->unlinkAllChannels(true);
    m_outputEqPage->setLinkMode(false);
    refreshAllPages(false);
    if (soloKept)
        releaseSoloAfterRead();
    SLOT_Show_CurEffName();
}

void Zentor::SLOT_ReSystemOver()
{
    g_systemBlocks[0][27] = 0;
    g_systemBlocks[1][27] = 0;
}

void Zentor::SLOT_ReLampDataOver(int unit)
{
    if (g_linkActive && g_statusHold != 1 && unit == 1)
        takeLiveStatus();
    switch (m_currentPage) {
    case PageOutputEq:
        m_outputEqPage->updateClipLamps();
        break;
    case PageMixer:
        m_mixerPage->updateClipLamps();
        break;
    case PageInputEq:
        m_inputEqPage->updateClipLamps();
        break;
    case PageWholeUnitEq:
        m_wholeUnitEqPage->updateClipLamps();
        break;
    default:
        break;
    }
    const int temperature = g_statusWords[22];
    const int shownUnit = g_showMasterUnit ? 1 : 2;
    if (m_ui->widget_temperature->temperature() != temperature && unit == shownUnit)
        m_ui->widget_temperature->setTemperature(temperature, false);
}

void Zentor::takeLiveStatus()
{
    bool sourceChanged = false;
    bool volumeChanged = false;
    {
        // Words read before a write of these bytes reached the unit are
        // not what it holds; the next poll brings what it does.
        if (g_statusOlderThanMainWrite)
            return;
        SystemBlock &block = g_systemBlocks[0];
        const SystemBlock &shadow = g_shadowSystemBlocks[0];
        // A byte that differs from its shadow is an edit the worker has not
        // sent yet: the device's report predates it and must not undo it.
        auto pending = [&](int byte) { return block[byte] != shadow[byte]; };
        const int source = g_statusWords[0];
        if (block[SystemByte::MainSource] != source && !pending(SystemByte::MainSource)) {
            block[SystemByte::MainSource] = quint8(source);
            g_shadowSystemBlocks[0][SystemByte::MainSource] = quint8(source);
            sourceChanged = true;
        }
        // What the unit reports is what it holds: into the shadow as well, or
        // the scanner would write it back and undo the unit's next move
        // (status word i is byte i).
        auto take = [&](int byte) {
            if (block[byte] != g_statusWords[byte] && !pending(byte)) {
                block[byte] = quint8(g_statusWords[byte]);
                g_shadowSystemBlocks[0][byte] = quint8(g_statusWords[byte]);
                volumeChanged = true;
            }
        };
        for (int byte = SystemByte::MainVolume; byte <= SystemByte::MainVolumeSource6; ++byte)
            take(byte);
        take(SystemByte::MainOn);
    }
    // The user's typing is not the unit's: a number typed but not yet
    // taken stays under the caret, and its commit wins.
    const TypedTextHold keepTyping;
    if (sourceChanged)
        m_ui->widget_inputsource->refreshFromData();
    if (sourceChanged || volumeChanged)
        m_outputEqPage->volumePanel()->updateMainVolume();
}

void Zentor::SLOT_Show_CurEffName()
{
    const int group = g_systemBlocks[0][SystemByte::CurrentPreset];
    QString name;
    if (group == 0)
        name = textFromField(reinterpret_cast<const char *>(g_workImage.head), 16);
    else if (group >= 1 && group <= kPresetSlots)
        name = textFromField(reinterpret_cast<const char *>(g_presetStore[0][group - 1].head), 16);
    if (name.isEmpty() || name == g_customPresetName)
        name = tr("自定义");
    m_ui->QLabel_CurEffName->setText(name);
    // Every change of the current group ends here (an edit making the
    // preset custom, a file naming it): the row follows the label.
    m_ui->widget_PG->selectCurrentGroup();
}

void Zentor::SLOT_showProcessBar()
{
    const int maximum = m_worker ? m_worker->queuedFrameCount() : m_loadingVeil->maximum();
    if (!m_loadingVeil->isHidden()) {
        // Over a backlog's progress the transfer takes the veil, which holds
        // the pages' input again; the quit's wait counts the transfer itself.
        if (m_unsentWatch->showsOnVeil() && !m_unsentWatch->isWaiting()) {
            m_unsentWatch->yieldVeil();
            m_loadingVeil->setMaxRange(maximum);
        }
        return;
    }
    showLoadingVeil(maximum);
}

void Zentor::placeLoadingVeil()
{
    m_loadingVeil->setOverlayGeometry(rect());
    // The way out stays at hand under every veil: a click on the close
    // button waits for the unit under the veil's progress, then quits.
    const QRect close(m_ui->btnMenu_Close->mapTo(this, QPoint(0, 0)), m_ui->btnMenu_Close->size());
    m_loadingVeil->setMask(QRegion(m_loadingVeil->rect()).subtracted(QRegion(close)));
}

void Zentor::showLoadingVeil(int maximum)
{
    m_loadingVeil->setMaxRange(maximum);
    placeLoadingVeil();
    auto *fadeIn = new QPropertyAnimation(m_loadingVeil, "windowOpacity", m_loadingVeil);
    fadeIn->setDuration(300);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    m_loadingVeil->show();
}

void Zentor::setupUnsentWritesWatch()
{
    auto source = [this]() -> std::optional<DataCommunication::UnsentWrites> {
        if (!g_linkActive || !m_worker || g_upgradeMode)
            return std::nullopt;
        return m_worker->unsentWrites();
    };
    // The Advanced dialog a Q unify comes from would stand over the progress.
    auto showBacklog = [this](int maximum) {
        m_advancedDialog->hide();
        showLoadingVeil(maximum);
    };
    m_unsentWatch = new UnsentWritesWatch(m_loadingVeil, source, showBacklog, this);
    connect(m_unsentWatch, &UnsentWritesWatch::waitEnded, this, &Zentor::onUnsentWaitEnded);
}

void Zentor::SLOT_PresetFile_Func(bool whole)
{
    SLOT_showProcessBar();
    if (whole)
        refreshAllPages(false);
}

void Zentor::Slot_Show_Nobridge_Tie()
{
    if (g_cascadeLinked)
        m_relinkTimer->start(500);
}

void Zentor::Slot_Version_Mismatch(int command)
{
    if (g_launcherWindowTitle.isEmpty())
        return;
    showMsgBox(tr("设备更换，软件即将重新检测"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    QTimer::singleShot(1000, this, [this, command] { SLOT_CloseWindows(command); });
}
