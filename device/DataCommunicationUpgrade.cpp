// The firmware transfer of the worker (upgrade mode): the refill order, the
// part transfers, sending with the enter pattern, receiving with each
// command's limit, and the status handling.
//
// Locking: g_linkDataLock is held only while the queues are refilled, the
// head is copied and a reply is checked and popped; never while writing,
// waiting, pausing or emitting ReOpenUSB (the GUI thread reopens the device
// meanwhile).

#include "device/DataCommunication.h"

#include "device/Config.h"
#include "device/DeviceFrame.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/LinkTimings.h"
#include "device/ParameterImage.h"
#include "device/ReplyHeader.h"

#include <QMutexLocker>
#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

using namespace FirmwareCommand;

constexpr int kBlock = 48;           // data bytes of a 0x38 or 0x32 block
constexpr int kDspData = 44;         // data bytes of a 0x3B block, after the address
constexpr int kAnnounceLength = 16;
constexpr int kSizeLength = 4;
constexpr int kChecksumLength = 1;
constexpr int kEmptyQueuePauseMs = 50;
constexpr int kReadSliceMs = 50;
constexpr int kMismatchPauseMs = 10;
constexpr int kEmptyReportPauseMs = 10;
constexpr int kEchoByte = 1 + DeviceFrame::Id;   // report byte of the reply's command

bool reportIsEmpty(const quint8 *report)
{
    return std::all_of(report + 1, report + LinkConfig::reportSize, [](quint8 b) { return b == 0; });
}

} // namespace

void DataCommunication::upgradeCycle()
{
    QMutexLocker cycle(&m_cycleMutex);
    m_cycleStart.start();
    if (upgradeSend())
        upgradeReceive();
}

bool DataCommunication::pauseUnlessStopped(int ms)
{
    QElapsedTimer t;
    t.start();
    while (keepRunning()) {
        const qint64 left = ms - t.elapsed();
        if (left <= 0)
            return true;
        msleep(ulong(std::min<qint64>(left, kReadSliceMs)));
    }
    return false;
}

void DataCommunication::upgradeLinkLost()
{
    // Nothing more goes out: the window's unlink is queued, and a transfer
    // going on meanwhile could end in a 'Q' that reports success after the
    // failure.
    m_upgradeEnded = true;
    linkLost();
}

void DataCommunication::setUpgradeCommand(int command)
{
    m_upgradeCommand = command;
    g_upgradeCommandSinceMs = firmwareClockMs();
    g_upgradeCommand = command;
}

// --- Queueing -----------------------------------------------------------------------

void DataCommunication::queueUpgradeFrame(int command, int target, int length, bool lastBlock, int count)
{
    const quint8 header[] = {DeviceFrame::OpWrite, quint8(g_upgradeUnit), 0, DeviceFrame::BlockSystem,
                             quint8(command), quint8(target), 0, 0, quint8(length & 0xFF), quint8(length >> 8)};
    std::memcpy(g_requestTemplate + DeviceFrame::Op, header, sizeof header);
    g_sendQueue.append(m_scanner.buildFrame(lastBlock, count));
    g_progressTags.append(0);
    g_upgradeTags.append(command);
}

void DataCommunication::queueEnterUpgrade()
{
    // A placeholder: the enter pattern is no frame.
    g_sendQueue.append(QByteArray());
    g_progressTags.append(0);
    g_upgradeTags.append(Enter);
}

void DataCommunication::refillUpgradeQueue()
{
    if (g_enterUpgradeRequest) {
        queueEnterUpgrade();
        g_enterUpgradeRequest = 0;
    } else if (!g_firmwareTarget10.isEmpty()) {
        runA2bTransfer();
    } else if (!g_firmwareTarget04.isEmpty()) {
        runPanTransfer();
    } else if (!g_firmwareByAddress.isEmpty()) {
        runDspTransfer();
    } else if (!g_firmwareTarget00.isEmpty()) {
        // Only a part the file has: a DSP- or panel-only file would otherwise
        // be followed by stray MCU frames, a new 0x36 and a second end.
        runMcuTransfer();
    }
}

void DataCommunication::runMcuTransfer()
{
    switch (g_mcuTransferState) {
    case 0:
        queueUpgradeFrame(Announce, FirmwareTarget::Main, kAnnounceLength);
        g_mcuTransferState = 1;
        Q_FALLTHROUGH();
    case 1:
        queueUpgradeFrame(McuSize, FirmwareTarget::Main, kSizeLength);
        g_mcuTransferState = 2;
        Q_FALLTHROUGH();
    case 2: {
        const int left = g_firmwareTarget00.size();
        if (left > kBlock) {
            queueUpgradeFrame(McuBlock, FirmwareTarget::Main, kBlock);
            return;
        }
        queueUpgradeFrame(McuBlock, FirmwareTarget::Main, kBlock, true, left);
        g_mcuTransferState = 3;
        Q_FALLTHROUGH();
    }
    case 3:
        queueUpgradeFrame(End, FirmwareTarget::Main, kChecksumLength);
        g_mcuTransferState = 4;
        return;
    default:
        return;
    }
}

void DataCommunication::runDspTransfer()
{
    switch (g_dspTransferState) {
    case 0:
        queueUpgradeFrame(Announce, FirmwareTarget::Main, kAnnounceLength);
        queueUpgradeFrame(Erase, FirmwareTarget::Main, kAnnounceLength);
        g_dspTransferState = 1;
        Q_FALLTHROUGH();
    case 1: {
        const int left = g_firmwareByAddress.size();
        if (left == 0)
            return;
        if (left > kDspData) {
            queueUpgradeFrame(DspBlock, FirmwareTarget::Main, kBlock);
            return;
        }
        queueUpgradeFrame(DspBlock, FirmwareTarget::Main, kBlock, true, left);
        if (!g_firmwareTarget00.isEmpty()) {
            g_dspTransferState = 3;   // the MCU part ends the upgrade
            return;
        }
        g_dspTransferState = 2;
        Q_FALLTHROUGH();
    }
    case 2:
        queueUpgradeFrame(End, FirmwareTarget::Main, kChecksumLength);
        g_dspTransferState = 4;
        return;
    default:
        return;
    }
}

void DataCommunication::runPanelTransfer(int &state, ByteQueue &part, int target, bool later)
{
    switch (state) {
    case 0:
        queueUpgradeFrame(Announce, target, kAnnounceLength);
        state = 1;
        Q_FALLTHROUGH();
    case 1:
        queueUpgradeFrame(Announce, target, kAnnounceLength);
        state = 2;
        Q_FALLTHROUGH();
    case 2:
        queueUpgradeFrame(PartSize, target, kSizeLength);
        state = 3;
        Q_FALLTHROUGH();
    case 3: {
        const int left = part.size();
        if (left > kBlock) {
            queueUpgradeFrame(PartBlock, target, kBlock);
            return;
        }
        queueUpgradeFrame(PartBlock, target, kBlock, true, left);
        state = 4;
        Q_FALLTHROUGH();
    }
    case 4:
        queueUpgradeFrame(PartEnd, target, kChecksumLength);
        if (later) {
            state = 6;
            return;
        }
        state = 5;
        Q_FALLTHROUGH();
    case 5:
        queueUpgradeFrame(End, target, kChecksumLength);
        state = 6;
        return;
    default:
        return;
    }
}

void DataCommunication::runA2bTransfer()
{
    const bool later = !g_firmwareTarget04.isEmpty() || !g_firmwareByAddress.isEmpty()
        || !g_firmwareTarget00.isEmpty();
    runPanelTransfer(g_a2bTransferState, g_firmwareTarget10, FirmwareTarget::A2b, later);
}

void DataCommunication::runPanTransfer()
{
    const bool later = !g_firmwareByAddress.isEmpty() || !g_firmwareTarget00.isEmpty();
    runPanelTransfer(g_panTransferState, g_firmwareTarget04, FirmwareTarget::Panel, later);
}

// --- Sending ------------------------------------------------------------------------

bool DataCommunication::upgradeSend()
{
    HidTransport *device = nullptr;
    int command = 0;
    QByteArray frame;
    bool queueEmpty = false;
    {
        QMutexLocker lock(&g_linkDataLock);
        if (m_upgradeEnded) {
            queueEmpty = true;
        } else {
            if (g_sendQueue.isEmpty())
                refillUpgradeQueue();
            queueEmpty = g_sendQueue.isEmpty();
        }
        if (!queueEmpty) {
            if (!g_writeHandle || !g_usbConnected) {
                lock.unlock();
                // Nothing can go out; do not spin while the window reacts.
                msleep(LinkConfig::cyclePauseMs);
                return false;
            }
            frame = g_sendQueue.first();
            command = g_upgradeTags.isEmpty() ? 0 : g_upgradeTags.first();
            device = g_writeHandle;
        }
    }
    if (queueEmpty) {
        msleep(kEmptyQueuePauseMs);
        return false;
    }
    setUpgradeCommand(command);
    if (command == Enter) {
        sendEnterPattern(device);
        return false;
    }

    m_sentFrame = frame;
    m_scanner.loadFrame(frame, frame.size());
    if (!m_scanner.nextReport())
        return false;
    const int timeout = LinkTimings::current().reportTimeoutMs;
    HidResult result = device->writeReport(g_outputReport, timeout);
    while (result == HidResult::Timeout && keepRunning())
        result = device->writeReport(g_outputReport, timeout);
    if (result != HidResult::Ok) {
        if (keepRunning())
            upgradeLinkLost();
        return false;
    }
    return deviceConnected();
}

void DataCommunication::sendEnterPattern(HidTransport *device)
{
    std::memset(g_outputReport, 0, sizeof g_outputReport);
    for (int i = 0; i < LinkConfig::reportDataSize; ++i)
        g_outputReport[1 + i] = Config::upgradeEnterPattern[i % 2];
    const int timeout = LinkTimings::current().reportTimeoutMs;
    while (keepRunning()) {
        if (m_cycleStart.elapsed() > LinkConfig::upgradeEnterMs) {
            QMutexLocker lock(&g_linkDataLock);
            popHead();
            return;
        }
        // The unit may drop off the bus while it switches: a failed write
        // is no failure of the upgrade here.
        device->writeReport(g_outputReport, timeout);
        msleep(LinkConfig::upgradeEnterRepeatMs);
        emit showHexProcess(tr("连接Usb"));
        if (!deviceConnected())
            return;
    }
}

// --- Receiving ----------------------------------------------------------------------

void DataCommunication::upgradeReceive()
{
    std::memset(g_inputReport, 0, sizeof g_inputReport);
    HidTransport *device = nullptr;
    {
        QMutexLocker lock(&g_linkDataLock);
        device = g_readHandle;
    }
    if (!device)
        return;
    const int command = m_upgradeCommand;
    const LinkTimings timings = LinkTimings::current();
    const qint64 limitMs = qint64(firmwareReplyLimitSeconds(command)) * timings.upgradeSecondMs;
    if (command == Erase)
        emit showHexProcess(tr("擦除中..."));

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!keepRunning())
            return;
        const qint64 left = limitMs - waited.elapsed();
        const HidResult result = device->readReport(g_inputReport, int(std::clamp<qint64>(left, 0, kReadSliceMs)));
        if (!keepRunning())
            return;
        // An empty report is no answer either: it waits within the same limit.
        const bool empty = result == HidResult::Ok && reportIsEmpty(g_inputReport);
        if (result == HidResult::Timeout || empty) {
            if (waited.elapsed() < limitMs) {
                if (empty)
                    msleep(kEmptyReportPauseMs);
                continue;
            }
            // No answer within the limit: the link is lost. Not even after a
            // 0x36 is the device reopened then: it never confirmed a restart.
            {
                QMutexLocker lock(&g_linkDataLock);
                g_usbConnected = 0;
            }
            upgradeLinkLost();
            return;
        }
        if (result != HidResult::Ok) {
            upgradeLinkLost();
            return;
        }
        if (g_inputReport[kEchoByte] != quint8(command)) {
            upgradeLinkLost();   // the device answers another command
            return;
        }
        bool handled = false;
        {
            QMutexLocker lock(&g_linkDataLock);
            handled = takeReport();
        }
        if (handled) {
            if (command == Announce && pauseUnlessStopped(timings.restartPauseMs)) {
                // The device restarts; the window reopens it while we wait.
                setUpgradeCommand(Announce);
                emit ReOpenUSB();
            }
            return;
        }
        if (m_cycleStart.elapsed() > limitMs) {
            msleep(kMismatchPauseMs);
            if (deviceConnected())
                upgradeLinkLost();
            return;
        }
    }
}

// --- Reply status (under g_linkDataLock) ----------------------------------------------

bool DataCommunication::handleUpgradeReply()
{
    const quint8 status = m_replyBuffer[1];
    ++m_progressCounter;
    emit submitPersent(m_progressCounter);
    if (status == DeviceFrame::StatusDone) {
        if (!g_upgradeTags.isEmpty() && g_upgradeTags.first() == End) {
            emit submitPersent(g_upgradeTotalSteps);
            emit closeUpDateHex(true);
            m_upgradeEnded = true;
        }
    } else {
        // A refused step ends the transfer: more data after it would only
        // let a later 'Q' report a success after the failure.
        emit closeUpDateHex(false);
        m_upgradeEnded = true;
    }
    // 'R' drops the frame without a resend; an 'S' to a firmware command
    // carries nothing the image keeps.
    resetAssembly();
    m_repeatCount = 0;
    popAnsweredHead();
    return true;
}
