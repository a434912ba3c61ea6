/*
 * Runs the link to the device as a thread that sends one queued frame per cycle and waits for its
 * reply. The request slots append frames and progress tags to shared queues under the link lock,
 * and the worker copies the head, sends it as reports, assembles the reply and stores its payload
 * in the working image, the shadow or the preset store. The head leaves the queue when its reply
 * has been handled, so a resend request makes the same frame go again. With an empty queue the
 * scanner looks for edits instead, and its signals lead back to the slots here. A link starts with
 * readDeviceVersion, whose answer decides in checkVersion whether the full read is queued.
 */
#include "device/DataCommunication.h"

#include "device/DeviceFrame.h"
#include "device/DeviceText.h"
#include "device/DiagnosticLog.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/LinkTimings.h"
#include "device/ParameterImage.h"
#include "device/ReplyHeader.h"
#include "device/SystemId.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

// Reply bytes before the length field is complete (0xEE and header bytes 4..13).
constexpr int kHeaderBytes = 12;
// From the 0xEE byte to the end byte: header 11, checksum, end.
constexpr int kReplyOverhead = 13;
// A wait for input is cut into slices so that a stop is seen at once.
constexpr int kReadSliceMs = 50;

// A name item is 16 bytes long, but a name reply fills bytes 0..12 and zeroes bytes 13 and 14, so
// the stored name is terminated whatever the device sent; byte 15 is left alone.
constexpr int kNameIdLength = 16;
constexpr int kNameCustomField = 14;
constexpr int kNameBytesStored = 13;
constexpr int kNameBytesCleared = 2;
constexpr int kVersionLength = 11;
// Two identifiers that agree in 8 characters count as the same model; agreeing in just the first 7
// makes them one family, which checkVersion reports differently from a foreign device.
constexpr int kVersionPrefix = 8;
constexpr int kVersionFamily = 7;
constexpr int kReadOnlyBytes = 48;
constexpr int kLampFirst = 23;
constexpr int kLampAreaEnd = 35;   // byte 35 has no settled place; it is not stored
// Indexes into the status words of unit 1. Both lie below kLampFirst, so storeStatusPoll files
// them with the status words and not with the lamps.
constexpr int kLinkWord1 = 17;
constexpr int kLinkWord2 = 18;
constexpr int kLastOutput = kUnitOutputs - 1;
// Slots count from 1 because group 0 addresses the live records, so the last slot number equals
// the number of slots.
constexpr int kLastSlot = kPresetSlots;

// The unit a global channel belongs to, and its channel number there.
int unitOf(int channel, int perUnit) { return channel < perUnit ? 1 : 2; }
// Channel kUnitOutputs + 3, for example, is channel 3 of unit 2, while channel 3 stays channel 3
// of unit 1.
int localChannel(int channel, int perUnit) { return channel < perUnit ? channel : channel - perUnit; }

// Units a sequence addresses: unit 1, and unit 2 while chained.
QList<int> unitsInUse() { return g_cascadePresent ? QList<int>{1, 2} : QList<int>{1}; }

// The first n characters of a firmware identifier: its model prefix or family.
QString identifierPrefix(const QString &id, int n) { return id.left(n); }

// A record just read is what the device holds. Only that record goes into the
// shadow (with the head, which nothing compares): copying the whole working
// image would count every edit not yet scanned, in any record, as sent.
void takeAsDeviceHeld(const quint8 *workRecord, quint8 *shadowRecord, int size)
{
    // The caller must have stored the reply in the working record first, since the whole record is
    // copied from there. Leaving the shadow behind would make the scanner send the values just
    // read back to the device.
    std::memcpy(shadowRecord, workRecord, size_t(size));
    std::memcpy(g_shadowImage.head, g_workImage.head, kHeadSize);
}

} // namespace

// The scanner raises these signals on the worker thread while this object lives in the thread that
// created it, so the slots run queued in that other thread; unsentWrites depends on this. The
// empty parameter list picks the DownMCUPreset overload without an argument.
DataCommunication::DataCommunication(QObject *parent) : QThread(parent)
{
    connect(&m_scanner, SIGNAL(sendSYSData(int,int)), this, SLOT(SendSYSID(int,int)));
    connect(&m_scanner, SIGNAL(sendOutputData(int,int)), this, SLOT(SendOutDataID(int,int)));
    connect(&m_scanner, SIGNAL(sendMusicData(int,int)), this, SLOT(SendMusicDataID(int,int)));
    connect(&m_scanner, SIGNAL(sendPresetFile()), this, SLOT(DownPresetFile()));
    connect(&m_scanner, SIGNAL(getAllUserProgrom()), this, SLOT(GetAllUserProgroms()));
    connect(&m_scanner, SIGNAL(setDownMCUPreset()), this, SLOT(DownMCUPreset()));
    connect(&m_scanner, SIGNAL(setUpMCUPreset()), this, SLOT(UpMCUPreset()));
    connect(&m_scanner, SIGNAL(delPGGroup(int)), this, SLOT(DelPGGroupID(int)));
}

DataCommunication::~DataCommunication()
{
    // The interruption request is what ends run(): its loop and the waits for input and output
    // test it through isInterruptionRequested or keepRunning.
    requestInterruption();
    quit();
    // The worker may be waiting for the lock; never wait for it holding one.
    LinkDataUnlocker unlocker;
    wait();
    // Pairs with the end of run(): the thread's last writes are handed over
    // through the link lock (race checkers do not see inside QThread::wait).
    QMutexLocker handOver(&g_linkDataLock);
}

// --- Thread and cycle -----------------------------------------------------------

void DataCommunication::run()
{
    while (!isInterruptionRequested()) {
        int upgrade = 0;
        bool active = false;
        {
            // The lock covers just the copying of the two flags. The cycle takes it again for
            // short stretches, so the GUI thread can queue frames while a report is on its way.
            QMutexLocker lock(&g_linkDataLock);
            active = g_linkActive == 1;
            upgrade = g_upgradeMode;
        }
        if (!active || m_stopRequested || m_linkLost) {
            // Nothing to do; sleep instead of spinning.
            msleep(LinkConfig::cyclePauseMs);
            continue;
        }
        // Fixed for the whole cycle, so that handleReply treats a reply in the mode its frame was
        // sent in even if g_upgradeMode changes meanwhile.
        m_upgradeCycle = upgrade != 0;
        if (upgrade)
            upgradeCycle();
        else
            transferCycle();
    }
    QMutexLocker handOver(&g_linkDataLock);
}

void DataCommunication::transferCycle()
{
    // Held through the closing pause as well, so whoever takes this mutex gets it between two
    // complete cycles.
    QMutexLocker cycle(&m_cycleMutex);
    // Started before the frame goes out: the reply limit in receiveReply therefore includes the
    // time spent sending.
    m_cycleStart.start();
    if (sendHead())
        receiveReply();
    msleep(LinkConfig::cyclePauseMs);
}

bool DataCommunication::deviceConnected()
{
    QMutexLocker lock(&g_linkDataLock);
    return g_usbConnected != 0;
}

// False after a stop, a lost link or an interruption. The send and receive loops ask this before
// they report a failure, so that a deliberate end is not announced as a lost link.
bool DataCommunication::keepRunning() const
{
    return !m_stopRequested && !m_linkLost && !isInterruptionRequested();
}

// The exchange lets one call through, however many places notice the loss. Where m_linkLost was
// set directly, as after a refused version, a later call emits nothing, so the window gets one
// reason and not two.
void DataCommunication::linkLost()
{
    // The GUI thread unlinks some time later; until then the head stays
    // queued and goes out no more.
    if (m_linkLost.exchange(true))
        return;
    emit USB_Closed(true);
}

bool DataCommunication::sendHead()
{
    HidTransport *device = nullptr;
    {
        QMutexLocker lock(&g_linkDataLock);
        if (!g_writeHandle || !g_usbConnected)
            return false;
        // Nothing queued means a scan and no reply to wait for. Frames that come out of the scan
        // are built by the slots and go out in a later cycle.
        if (g_sendQueue.isEmpty()) {
            m_scanner.scanForChanges();
            return false;
        }
        // This copy, and not the queue, tells answersHead later what was sent, because the queue
        // may change while the lock is released. The head itself stays queued until its reply is
        // handled.
        m_sentFrame = g_sendQueue.first();
        m_scanner.loadFrame(m_sentFrame, m_sentFrame.size());
        device = g_writeHandle;
    }
    return writeFrame(device);
}

// Sends the loaded frame report by report and returns true when the last one has gone. Called
// without the link lock, since a report may take its full timeout, more than once.
bool DataCommunication::writeFrame(HidTransport *device)
{
    const int timeout = LinkTimings::current().reportTimeoutMs;
    while (m_scanner.nextReport()) {
        HidResult result = device->writeReport(g_outputReport, timeout);
        // A report that has not gone yet is waited for, as long as the link runs.
        while (result == HidResult::Timeout && keepRunning())
            result = device->writeReport(g_outputReport, timeout);
        if (result != HidResult::Ok) {
            // A timeout arrives here only when the link was told to end while waiting, and then it
            // is no loss. Another failure during a running link is one.
            if (keepRunning())
                linkLost();
            return false;
        }
        if (!deviceConnected()) {
            linkLost();
            return false;
        }
    }
    return true;
}

// Reads reports until a reply is handled, the link ends or the cycle's time is used up. Running
// out of time counts as a lost link, not as a reason to send the frame again.
void DataCommunication::receiveReply()
{
    std::memset(g_inputReport, 0, sizeof g_inputReport);
    HidTransport *device = nullptr;
    {
        QMutexLocker lock(&g_linkDataLock);
        device = g_readHandle;
    }
    if (!device)
        return;
    const int limit = LinkTimings::current().replyLimitMs;
    for (;;) {
        if (!deviceConnected())
            return;
        // The time left shrinks with each pass. With 120 ms left and no input, the waits are about
        // 50, 50 and 20 ms, and each gap is a chance to notice a stop or an unplugged device.
        const qint64 left = limit - m_cycleStart.elapsed();
        HidResult result = HidResult::Timeout;
        if (left > 0) {
            result = device->readReport(g_inputReport, int(std::min<qint64>(left, kReadSliceMs)));
            if (result == HidResult::Timeout && keepRunning() && m_cycleStart.elapsed() < limit)
                continue;
        }
        if (!keepRunning())
            return;
        if (result == HidResult::Timeout) {
            // Reached when the whole limit has passed without input, not after a single slice; the
            // slices before it went back to the top of the loop.
            device->purge();
            if (deviceConnected())
                linkLost();
            return;
        }
        if (result != HidResult::Ok) {
            linkLost();
            return;
        }
        bool handled = false;
        {
            // Storing a reply changes the images and the queues that the slots use, so assembling
            // and storing run under the lock; the wait for the report above does not.
            QMutexLocker lock(&g_linkDataLock);
            handled = takeReport();
        }
        if (handled || !keepRunning())
            return;
        // Reports that complete no usable reply must not keep the cycle alive for ever, so the
        // limit is tested after them too.
        if (m_cycleStart.elapsed() > limit) {
            linkLost();
            return;
        }
    }
}

// The tags go together with their frames. The records in m_transfers stay, so unfinishedTransfers
// can still name what this stop cut short.
void DataCommunication::stop()
{
    LinkDataGuard guard;
    g_sendQueue.clear();
    g_progressTags.clear();
    g_upgradeTags.clear();
    m_stopRequested = true;
    requestInterruption();
}

// The three lists run in parallel, entry k of each belonging to frame k. Each is tested on its own
// because queueFrame adds no upgrade tag, which leaves that list shorter in normal transfers.
void DataCommunication::popHead()
{
    if (!g_sendQueue.isEmpty())
        g_sendQueue.removeFirst();
    if (!g_progressTags.isEmpty())
        g_progressTags.removeFirst();
    if (!g_upgradeTags.isEmpty())
        g_upgradeTags.removeFirst();
}

// --- Receiver -------------------------------------------------------------------

bool DataCommunication::takeReport()
{
    // Byte 0 of the report is skipped; the ChunkSize bytes after it belong to the reply stream.
    // The report buffer is then cleared so that no byte of it can be taken twice.
    std::memcpy(m_chunk, g_inputReport + 1, ChunkSize);
    std::memset(g_inputReport, 0, sizeof g_inputReport);
    return assembleReply(ChunkSize);
}

// Adds one report to the reply being built and returns true when the cycle is over. A reply may
// span several reports, so the sync state and the fill level live in members.
bool DataCommunication::assembleReply(int count)
{
    count = std::clamp(count, 0, ChunkSize);
    int start = 0;
    if (!m_synced) {
        for (; start < count; ++start) {
            const quint8 b = m_chunk[start];
            // A reply begins with exactly three sync bytes and the start byte. The count carries
            // over from one report to the next, so the marker may be split between them; any other
            // byte starts the count anew.
            if (b == DeviceFrame::Sync) {
                ++m_syncCount;
            } else if (b == DeviceFrame::Start && m_syncCount == 3) {
                m_synced = true;
                m_syncCount = 0;
                m_assembled = 0;
                // Leaves the index on the start byte itself, which thus becomes byte 0 of the
                // reply buffer. All later offsets count from there.
                break;
            } else {
                m_syncCount = 0;
            }
        }
        if (!m_synced)
            return false;
    }

    // Never write past the buffer, whatever the reply announces.
    const int n = std::min(count - start, ReplyBufferSize - m_assembled);
    std::memcpy(m_replyBuffer + m_assembled, m_chunk + start, size_t(n));
    m_assembled += n;

    if (m_assembled <= kHeaderBytes)
        return false;
    // The length comes low byte first and covers the payload alone. A payload of 16 bytes needs
    // 29: bytes 0..10 are the header, 11..26 the payload, 27 the checksum and 28 the end byte.
    // What follows in the last report is ignored.
    const int length = m_replyBuffer[9] | (m_replyBuffer[10] << 8);
    m_needed = length + kReplyOverhead;
    if (m_needed > ReplyBufferSize) {
        // More than the buffer holds: drop it and hunt for the next reply.
        resetAssembly();
        return false;
    }
    if (m_assembled < m_needed)
        return false;
    return handleReply();
}

// The checksum is the XOR of everything between the start byte and itself. For a reply of 29 bytes
// that is bytes 1..26, compared with byte 27. m_needed must be set before the call.
bool DataCommunication::replyIsValid() const
{
    const int n = m_needed;
    if (m_replyBuffer[n - 1] != DeviceFrame::End)
        return false;
    quint8 x = 0;
    for (int i = 1; i <= n - 3; ++i)
        x ^= m_replyBuffer[i];
    return x == m_replyBuffer[n - 2];
}

// Returns true when the cycle is over and false when receiveReply should go on reading. A damaged
// reply is dropped with false, so if nothing valid follows within the limit, the link counts as
// lost.
bool DataCommunication::handleReply()
{
    if (!replyIsValid()) {
        resetAssembly();
        return false;
    }
    if (m_upgradeCycle)
        return handleUpgradeReply();
    g_replyHeader.status = m_replyBuffer[1];
    g_replyHeader.unit = m_replyBuffer[2];
    g_replyHeader.group = m_replyBuffer[3];
    g_replyHeader.block = m_replyBuffer[4];
    g_replyHeader.id = m_replyBuffer[5];
    g_replyHeader.entry = m_replyBuffer[6];
    g_replyHeader.length = quint16(m_replyBuffer[9] | (m_replyBuffer[10] << 8));

    // Must come before the switch, because popping the head removes its tag as well. Tag 0 marks a
    // frame that reports no progress.
    if (answersHead() && !g_progressTags.isEmpty() && g_progressTags.first() != 0)
        emit submitPersent(g_progressTags.first());
    if (g_replyHeader.status != DeviceFrame::StatusData && g_replyHeader.status != DeviceFrame::StatusResend
        && answersHead() && sentUnit1VersionRead()) {
        // No identifier, no device: nothing more goes to it on this link.
        m_linkLost = true;
        emit versionUnanswered();
    }

    switch (g_replyHeader.status) {
    case DeviceFrame::StatusResend:
        resetAssembly();
        // The first and second request in a row end the cycle and the same head goes again. The
        // third returns false: nothing is resent, reading goes on, and silence until the limit
        // ends the link.
        if (++m_repeatCount < 3)
            return true;   // the head stays and goes again next cycle
        m_repeatCount = 0;
        return false;
    case DeviceFrame::StatusData:
        // storeReply pops the head itself, which is why this case, unlike the next two, has no pop
        // of its own.
        storeReply();
        resetAssembly();
        m_repeatCount = 0;
        return true;
    case DeviceFrame::StatusDone:
        resetAssembly();
        m_repeatCount = 0;
        popAnsweredHead();
        // Popped first, then lost: the restart frame has done its work and must not be left at the
        // head.
        if (g_replyHeader.id == IdRestart && g_replyHeader.unit == 1) {
            linkLost();   // the device restarts
            return false;
        }
        return true;
    default:
        // Any other status also pops the head, so a frame the device turns down does not block the
        // queue.
        resetAssembly();
        popAnsweredHead();
        return true;
    }
}

// Frames are compared by content, so an identical frame that has taken the head's place counts as
// answered too.
bool DataCommunication::answersHead() const
{
    // The queue may have been replaced while the frame was on its way
    // (readDeviceVersion empties it); the reply then answers nothing queued.
    return m_sentFrame.isEmpty() || (!g_sendQueue.isEmpty() && g_sendQueue.first() == m_sentFrame);
}

bool DataCommunication::sentUnit1VersionRead() const
{
    const QByteArray &f = m_sentFrame;
    // queueFrame lays operation, unit, group, block, id and entry out one after another, so a
    // frame longer than the entry offset holds each byte tested here.
    return f.size() > DeviceFrame::Entry && quint8(f.at(DeviceFrame::Op)) == DeviceFrame::OpRead
        && quint8(f.at(DeviceFrame::Unit)) == 1 && quint8(f.at(DeviceFrame::Block)) == DeviceFrame::BlockSystem
        && quint8(f.at(DeviceFrame::Id)) == IdVersion;
}

// Each transfer was counted from the head of the queue at the time, so one pop brings all of them
// one frame closer to their end.
void DataCommunication::popAnsweredHead()
{
    if (!answersHead())
        return;
    popHead();
    for (TransferInFlight &t : m_transfers)
        --t.framesLeft;
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                     [](const TransferInFlight &t) { return t.framesLeft <= 0; }),
                      m_transfers.end());
}

// Call it after the last frame of the transfer is queued, under the same lock. With 2 older frames
// and 3 of its own the count is 5, and the transfer ends with the fifth pop, its own last frame.
void DataCommunication::trackTransfer(Transfer::Kind kind, int group)
{
    m_transfers.append({{kind, group}, int(g_sendQueue.size())});
}

QVector<DataCommunication::Transfer> DataCommunication::unfinishedTransfers() const
{
    LinkDataGuard guard;
    QVector<Transfer> cut;
    for (const TransferInFlight &t : m_transfers)
        cut.append(t.transfer);
    return cut;
}

// Must be called in the thread this object lives in, since Qt delivers an object's posted events
// only there.
DataCommunication::UnsentWrites DataCommunication::unsentWrites()
{
    LinkDataGuard guard;
    // The scanner copies a difference into the shadow before its request
    // reaches the slot that builds the frame. Holding the lock, no pass can
    // raise another while the raised ones are built here.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    UnsentWrites unsent;
    unsent.changes = m_scanner.unsentChanges();
    // A head that was sent but not answered is still queued and counts as unsent. Writes with a
    // progress tag belong to a bulk transfer; those with tag 0 are single edits.
    for (int k = 0; k < g_sendQueue.size(); ++k) {
        const QByteArray &f = g_sendQueue.at(k);
        if (f.size() <= DeviceFrame::Op || quint8(f.at(DeviceFrame::Op)) != DeviceFrame::OpWrite)
            continue;
        const bool tagged = k < g_progressTags.size() && g_progressTags.at(k) != 0;
        ++(tagged ? unsent.bulk : unsent.changes);
    }
    return unsent;
}

// Ends the current reply and starts the hunt for the next marker. m_repeatCount is left alone, as
// it counts over several replies.
void DataCommunication::resetAssembly()
{
    m_synced = false;
    m_syncCount = 0;
    m_assembled = 0;
    m_needed = 0;
}

// --- Requests ---------------------------------------------------------------------

void DataCommunication::queueFrame(int op, int block, int id, int entry, int group, int length,
                                   int tag, int unit)
{
    // The ten bytes have the same order as the reply header that handleReply takes apart, with the
    // operation in the place of the status. The length goes low byte first: 300 becomes 0x2C,
    // 0x01.
    const quint8 header[] = {quint8(op), quint8(unit), quint8(group), quint8(block), quint8(id),
                             quint8(entry), 0, 0, quint8(length & 0xFF), quint8(length >> 8)};
    std::memcpy(g_requestTemplate + DeviceFrame::Op, header, sizeof header);
    // Frame and tag are appended together so that the same index finds both; popHead and
    // unsentWrites rely on it. Callers hold the link lock.
    g_sendQueue.append(m_scanner.buildFrame());
    g_progressTags.append(tag);
}

// The length follows from the target: a whole channel record, the 16-byte name, or one item. The
// flag for whole records has no effect on system items.
void DataCommunication::queueWrite(int block, int id, int entry, int group, bool whole, int tag, int unit)
{
    int length = kItemSize;
    if (block == DeviceFrame::BlockOutput && whole)
        length = kOutputRecordSize;
    else if (block == DeviceFrame::BlockInput && whole)
        length = kInputRecordSize;
    else if (block == DeviceFrame::BlockSystem && id == IdName)
        length = kNameIdLength;
    queueFrame(DeviceFrame::OpWrite, block, id, entry, group, length, tag, unit);
}

// A read announces one item's length even for a whole record; how much comes back is taken from
// the reply's own length field.
void DataCommunication::queueRead(int block, int id, int entry, int group, int tag, int unit)
{
    queueFrame(DeviceFrame::OpRead, block, id, entry, group, kItemSize, tag, unit);
}

void DataCommunication::queueRecordWrites(int block, int group)
{
    const int channels = block == DeviceFrame::BlockInput ? kUnitInputs : kUnitOutputs;
    for (int c = 0; c < channels; ++c)
        for (int unit : unitsInUse())
            queueWrite(block, c, 0, group, true, nextTag(), unit);
}

// Units alternate within each channel: channel 0 of unit 1, channel 0 of unit 2, channel 1 of unit
// 1 and so on. The last frame is thus the last channel of the last unit, by which storeOutputReply
// knows the end of a read of all slots.
void DataCommunication::queueRecordReads(int block, int entry, int group)
{
    const int channels = block == DeviceFrame::BlockInput ? kUnitInputs : kUnitOutputs;
    for (int c = 0; c < channels; ++c)
        for (int unit : unitsInUse())
            queueRead(block, c, entry, group, nextTag(), unit);
}

void DataCommunication::queueNameWrites(int group, bool tagged)
{
    for (int unit : unitsInUse())
        queueWrite(DeviceFrame::BlockSystem, IdName, 0, group, false, tagged ? nextTag() : 0, unit);
}

void DataCommunication::SendSYSID(int mID, int mDriveID)
{
    LinkDataGuard guard;
    // The status id is a poll and therefore a read; it must not reach systemWriteBuilt, which is
    // for writes.
    if (mID == IdStatus) {
        queueRead(DeviceFrame::BlockSystem, IdStatus, 0, 0, 0, mDriveID);
        return;
    }
    m_scanner.systemWriteBuilt(mID, mDriveID);
    // A unit number addresses that unit alone. Unit 0 stands for the whole system, where a chained
    // unit 2 gets its frame before unit 1.
    if (mDriveID != 0) {
        queueWrite(DeviceFrame::BlockSystem, mID, 0, 0, false, 0, mDriveID);
        return;
    }
    if (g_cascadePresent)
        queueWrite(DeviceFrame::BlockSystem, mID, 0, 0, false, 0, 2);
    queueWrite(DeviceFrame::BlockSystem, mID, 0, 0, false, 0, 1);
}

void DataCommunication::SendOutDataID(int nChannelID, int nDataID)
{
    LinkDataGuard guard;
    queueWrite(DeviceFrame::BlockOutput, localChannel(nChannelID, kUnitOutputs), nDataID, 0, false, 0,
               unitOf(nChannelID, kUnitOutputs));
    // Has an effect only while g_parametersChanged is set, so a channel write without a marked
    // edit leaves the preset name as it is.
    markPresetCustom(false);
}

void DataCommunication::SendMusicDataID(int nChannelID, int nDataID)
{
    LinkDataGuard guard;
    queueWrite(DeviceFrame::BlockInput, localChannel(nChannelID, kUnitInputs), nDataID, 0, false, 0,
               unitOf(nChannelID, kUnitInputs));
    markPresetCustom(false);
}

// Queues the writes for a loaded file between a main output off and a main output on, so the
// records change while the output is off. The queue order is what guarantees this, so new frames
// belong between the two calls.
void DataCommunication::DownPresetFile()
{
    LinkDataGuard guard;
    m_scanner.presetFileTaken();
    m_progressCounter = 0;
    setMainOutput(false);
    // Read before the branch below clears the request, because trackTransfer needs it at the end.
    const bool complete = g_requestPresetFileComplete != 0;
    if (g_requestPresetFileSingle) {
        g_requestPresetFileSingle = 0;
        queueRecordWrites(DeviceFrame::BlockInput, 0);
        queueRecordWrites(DeviceFrame::BlockOutput, 0);
    }
    if (g_requestPresetFileComplete) {
        g_requestPresetFileComplete = 0;
        static const int items[] = {IdSources, IdMain, IdTypesA, IdTypesB, IdCurrentPreset, IdSettings,
                                    IdSourcePresets};
        for (int unit : unitsInUse())
            for (int id : items)
                queueWrite(DeviceFrame::BlockSystem, id, 0, 0, false, nextTag(), unit);
        queueRecordWrites(DeviceFrame::BlockInput, 0);
        queueRecordWrites(DeviceFrame::BlockOutput, 0);
        // Group 0, the live records, went out above; the slots follow from 1, each with its name
        // first.
        for (int g = 1; g <= kPresetSlots; ++g) {
            queueNameWrites(g, true);
            queueRecordWrites(DeviceFrame::BlockInput, g);
            queueRecordWrites(DeviceFrame::BlockOutput, g);
        }
    }
    setMainOutput(true);
    trackTransfer(complete ? Transfer::Kind::DeviceFile : Transfer::Kind::SceneFile);
    emit sendDownPresetFile(true);
}

void DataCommunication::GetAllUserProgroms()
{
    LinkDataGuard guard;
    m_progressCounter = 0;
    for (int g = 1; g <= kPresetSlots; ++g) {
        // WholeRecord together with a slot number makes storeRecordReply file the answer in the
        // preset store, so this read leaves the working image alone.
        queueRecordReads(DeviceFrame::BlockInput, DeviceFrame::WholeRecord, g);
        queueRecordReads(DeviceFrame::BlockOutput, DeviceFrame::WholeRecord, g);
    }
    emit sendDownPresetFile(false);
}

void DataCommunication::DownMCUPreset(bool nFlag)
{
    LinkDataGuard guard;
    const int group = g_storeRequestGroup;
    m_progressCounter = 0;
    // With the flag set, the name goes to the slot and to the live head and the output stays on.
    // Without it, only the slot gets the name and the output is off during the writes.
    if (nFlag) {
        queueNameWrites(group, true);
        queueNameWrites(0, true);
    } else {
        setMainOutput(false);
        queueNameWrites(group, true);
    }
    queueRecordWrites(DeviceFrame::BlockInput, group);
    queueRecordWrites(DeviceFrame::BlockOutput, group);
    if (!nFlag)
        setMainOutput(true);
    trackTransfer(Transfer::Kind::SlotSave, group);
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::DownMCUPreset()
{
    DownMCUPreset(true);
}

void DataCommunication::UpMCUPreset()
{
    LinkDataGuard guard;
    const int group = g_storeRequestGroup;
    m_progressCounter = 0;
    if (group != 0)
        setMainOutput(false);
    // Entry 0 in place of WholeRecord sends the answers into the working image even when the group
    // names a slot. That is the difference from GetAllUserProgroms.
    queueRecordReads(DeviceFrame::BlockInput, 0, group);
    queueRecordReads(DeviceFrame::BlockOutput, 0, group);
    if (group != 0) {
        queueNameWrites(0, true);
        setMainOutput(true);
        // Each read makes that record of the slot live on the unit.
        trackTransfer(Transfer::Kind::SlotRecall, group);
    }
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::DelPGGroupID(int mPGID)
{
    LinkDataGuard guard;
    for (int unit : unitsInUse()) {
        queueWrite(DeviceFrame::BlockSystem, IdName, 0, mPGID, false, 0, unit);
        queueWrite(DeviceFrame::BlockSystem, IdName, 0, 0, false, 0, unit);
        queueWrite(DeviceFrame::BlockSystem, IdCurrentPreset, 0, 0, false, 0, unit);
    }
    // Deleting the current slot leaves the live parameters without a preset. Setting the flag
    // first makes markPresetCustom act although nothing was edited.
    if (g_systemBlocks[0][SystemByte::CurrentPreset] == mPGID) {
        g_parametersChanged = 1;
        markPresetCustom(false);
    }
}

void DataCommunication::markPresetCustom(bool force)
{
    LinkDataGuard guard;
    if (!g_parametersChanged && !force)
        return;
    // Clearing the flag makes the change to the custom name happen once per marked edit, although
    // the write slots call this for each item they send.
    g_parametersChanged = 0;
    g_systemBlocks[0][SystemByte::CurrentPreset] = 0;
    writeGbkField(reinterpret_cast<char *>(g_workImage.head), kNameCustomField, g_customPresetName);
    g_requestNameSend = 1;
    emit updateEffName();
}

void DataCommunication::setMainOutput(bool on)
{
    LinkDataGuard guard;
    // The shadow of both units is set and the working blocks are not, so the user's own main
    // setting is not overwritten by a transfer that switches the output off for a while.
    for (SystemBlock &shadow : g_shadowSystemBlocks)
        shadow[SystemByte::MainOn] = on ? 1 : 0;
    m_scanner.mainWriteQueued();
    // One tag for all units: a chained system reports the same progress value for both frames.
    const int tag = nextTag();
    for (int unit : unitsInUse())
        queueWrite(DeviceFrame::BlockSystem, IdMain, 0, 0, false, tag, unit);
}

bool DataCommunication::readDeviceVersion(int unit)
{
    LinkDataGuard guard;
    // Reading unit 1 starts the link afresh, so older frames and transfers are dropped. Unit 2
    // joins a running link, and its read waits behind what is queued.
    if (unit == 1) {
        g_sendQueue.clear();
        g_progressTags.clear();
        g_upgradeTags.clear();
        m_transfers.clear();
    }
    qCDebug(lcHarlo) << "Read_MCU_Version----------" << unit;
    queueRead(DeviceFrame::BlockSystem, IdVersion, 0, 0, 0, unit);
    return true;
}

// Called from checkVersion while the version read is still the head. The frames line up behind it,
// and the pop that follows removes the version read alone.
bool DataCommunication::readAllUnit1()
{
    m_progressCounter = 0;
    queueRead(DeviceFrame::BlockSystem, IdSources, 0, 0, 0, 1);
    for (int id : {IdMain, IdTypesA, IdTypesB, IdCurrentPreset, IdSettings, IdSourcePresets, IdReadOnly})
        queueRead(DeviceFrame::BlockSystem, id, 0, 0, nextTag(), 1);
    for (int g = 0; g <= kPresetSlots; ++g)
        queueRead(DeviceFrame::BlockSystem, IdName, 0, g, nextTag(), 1);
    for (int c = 0; c < kUnitInputs; ++c)
        queueRead(DeviceFrame::BlockInput, c, DeviceFrame::WholeRecord, 0, nextTag(), 1);
    // Outputs must stay last: storeOutputReply takes the last live output of a unit as the end of
    // its read.
    for (int c = 0; c < kUnitOutputs; ++c)
        queueRead(DeviceFrame::BlockOutput, c, DeviceFrame::WholeRecord, 0, nextTag(), 1);
    return true;
}

bool DataCommunication::readAllUnit2()
{
    m_progressCounter = 0;
    queueRead(DeviceFrame::BlockSystem, IdSources, 0, 0, 0, 2);
    // The current preset, the read-only area and the names are left out on purpose:
    // storeSystemReply puts those answers into unit 1's places whichever unit sent them, so
    // reading them here would overwrite unit 1's data.
    for (int id : {IdMain, IdTypesA, IdTypesB, IdSettings, IdSourcePresets})
        queueRead(DeviceFrame::BlockSystem, id, 0, 0, nextTag(), 2);
    for (int c = 0; c < kUnitInputs; ++c)
        queueRead(DeviceFrame::BlockInput, c, DeviceFrame::WholeRecord, 0, nextTag(), 2);
    for (int c = 0; c < kUnitOutputs; ++c)
        queueRead(DeviceFrame::BlockOutput, c, DeviceFrame::WholeRecord, 0, nextTag(), 2);
    return true;
}

// --- Replies ----------------------------------------------------------------------

quint8 DataCommunication::payloadByte(int k) const
{
    // Bytes the reply did not carry read as zero, not as a previous reply's.
    return k < g_replyHeader.length ? replyPayload()[k] : 0;
}

// Writes all n bytes in any case. A reply of 5 bytes copied with n = 8 leaves the last three at
// zero.
void DataCommunication::copyPayload(quint8 *dest, int n) const
{
    for (int k = 0; k < n; ++k)
        dest[k] = payloadByte(k);
}

bool DataCommunication::storeReply()
{
    const int block = g_replyHeader.block;
    if (block != DeviceFrame::BlockInput && block != DeviceFrame::BlockOutput && block != DeviceFrame::BlockSystem)
        return true;
    // A reply whose address lies outside the image is answered but not stored.
    if (replyHeaderInBounds(g_replyHeader)) {
        if (block == DeviceFrame::BlockInput)
            storeInputReply();
        else if (block == DeviceFrame::BlockOutput)
            storeOutputReply();
        else
            storeSystemReply();
    }
    popAnsweredHead();
    return true;
}

// Files a channel record by its address and tells the caller where it went. It copies the
// announced length unchecked, so replyHeaderInBounds must have passed, as storeReply makes sure.
DataCommunication::StoredRecord DataCommunication::storeRecordReply(bool output)
{
    const ReplyHeader &h = g_replyHeader;
    const int u = unitIndex(h.unit);
    auto record = [output](ParameterImage &image, int r) { return output ? image.outputBytes(r) : image.inputBytes(r); };
    if (h.entry == DeviceFrame::WholeRecord && h.group != 0) {
        std::memcpy(record(g_presetStore[u][h.group - 1], h.id), replyPayload(), h.length);
        return StoredRecord::InSlot;
    }
    // The working image numbers the channels of both units in one row: id 3 of unit 2's outputs is
    // record kUnitOutputs + 3.
    const int r = u * (output ? kUnitOutputs : kUnitInputs) + h.id;
    std::memcpy(record(g_workImage, r), replyPayload(), h.length);
    takeAsDeviceHeld(record(g_workImage, r), record(g_shadowImage, r), output ? kOutputRecordSize : kInputRecordSize);
    return StoredRecord::Live;
}

void DataCommunication::storeInputReply()
{
    storeRecordReply(false);
}

void DataCommunication::storeOutputReply()
{
    const ReplyHeader &h = g_replyHeader;
    if (storeRecordReply(true) == StoredRecord::InSlot) {
        // The last reply of a read of all slots comes from unit 2 when chained, else from unit 1;
        // waiting for the right one keeps readOutAllData from being emitted too early.
        if (h.id == kLastOutput && h.group == kLastSlot && (!g_cascadePresent || h.unit == 2))
            emit readOutAllData();
        return;
    }
    // This point is reached by the first read and by a slot recall alike, as both end with the
    // last live output. The scanner is told that the device is read by unit 1 alone, and only
    // after its version was accepted.
    if (h.id == kLastOutput) {
        if (h.unit == 1 && g_versionAccepted)
            m_scanner.setDeviceRead(true);
        emit reDataOver(h.unit);
    }
}

void DataCommunication::storeSystemReply()
{
    const ReplyHeader &h = g_replyHeader;
    const int u = unitIndex(h.unit);
    SystemBlock &work = g_systemBlocks[u];
    // Unit 1's block is copied for either unit, unit 2's only for a reply of its own.
    auto updateShadows = [&] {
        std::memcpy(g_shadowSystemBlocks[0].bytes, g_systemBlocks[0].bytes, kSystemBlockCopied);
        if (h.unit == 2)
            std::memcpy(g_shadowSystemBlocks[1].bytes, g_systemBlocks[1].bytes, kSystemBlockCopied);
    };
    switch (h.id) {
    case IdName: {
        if (h.group > kPresetSlots)
            return;
        // Names are kept once for the whole system, in the live head for group 0 and in unit 1's
        // store for slots; slot 1 has index 0.
        quint8 *name = h.group == 0 ? g_workImage.head : g_presetStore[0][h.group - 1].head;
        copyPayload(name, kNameBytesStored);
        std::memset(name + kNameBytesStored, 0, kNameBytesCleared);
        return;
    }
    case IdSources:
    case IdMain:
    case IdTypesA:
        // The shadow is not touched here. In both full reads the IdTypesB item follows these
        // three, and its reply copies the block with their values, so keep that order.
        copyPayload(work.bytes + DeviceFrame::systemItemOffset(h.id), kItemSize);
        return;
    case IdTypesB:
    case IdSettings:
    case IdSourcePresets:
        copyPayload(work.bytes + DeviceFrame::systemItemOffset(h.id), kItemSize);
        updateShadows();
        return;
    case IdReadOnly:
        copyPayload(g_systemBlocks[0].bytes + SystemByte::ReadOnlyArea, kReadOnlyBytes);
        std::memcpy(g_shadowSystemBlocks[0].bytes, g_systemBlocks[0].bytes, kSystemBlockCopied);
        emit readSysDataOver();
        return;
    case IdCurrentPreset:
        copyPayload(g_systemBlocks[0].bytes + SystemByte::CurrentPreset, kItemSize);
        return;
    case IdStatus:
        // The poll must be stored before cascadeTest, which reads the link words from
        // g_statusWords.
        storeStatusPoll();
        if (h.unit == 1)
            cascadeTest();
        emit reLampDataOver(h.unit);
        return;
    case IdVersion:
        checkVersion();
        return;
    default:
        break;
    }
}

void DataCommunication::storeStatusPoll()
{
    const ReplyHeader &h = g_replyHeader;
    if (h.unit == 1)
        m_scanner.statusPollStored();
    quint8 *lamps = g_lampStatus + unitIndex(h.unit) * kLampBytesPerUnit;
    // Byte 17 of unit 1's poll lands in g_statusWords[17] and byte 23 in the unit's first lamp
    // byte.
    for (int k = 0; k < h.length; ++k) {
        if (k >= kLampFirst && k < kLampFirst + kLampBytesPerUnit)
            lamps[k - kLampFirst] = replyPayload()[k];
        // The status words are unit 1's; unit 2's words have no place and are dropped.
        else if (h.unit == 1 && (k < kLampFirst || k > kLampAreaEnd))
            g_statusWords[k] = replyPayload()[k];
    }
}

void DataCommunication::cascadeTest()
{
    const int word1 = g_statusWords[kLinkWord1];
    const int word2 = g_statusWords[kLinkWord2];
    // Stops the usual poll where nothing changed. The flags hold 0 or 1, so a word above 1 gets
    // past this test and is stopped by the comparison with g_cascadePresent below.
    if (g_cascadeLinked == word1 && g_cascadeLinked2 == word2)
        return;
    g_cascadeLinked = word1 != 0;
    g_cascadeLinked2 = word2 != 0;
    // Both directions must report the link: words 1 and 1 mean chained, 1 and 0 do not.
    const bool linked = g_cascadeLinked && g_cascadeLinked2;
    qCDebug(lcHarlo) << "jilain####" << g_cascadePresent << bool(g_cascadeLinked) << bool(g_cascadeLinked2) << linked;
    if (linked == g_cascadePresent)
        return;
    if (linked) {
        emit sig_linkCasMac();
    } else {
        // Cleared before the signal, so unitsInUse stops addressing unit 2 at once. For a new link
        // the flag is left to the receiver of sig_linkCasMac, and unit 2 gets no frames from
        // unitsInUse until it is set.
        g_cascadePresent = false;
        emit sig_updateCasMac();
    }
}

// Decides by the identifier whether a unit is used, records the second unit's model and queues the
// full read. It runs inside the handling of the version reply, under the link lock.
void DataCommunication::checkVersion()
{
    const ReplyHeader &h = g_replyHeader;
    QByteArray raw;
    // The identifier ends at the first zero byte or after 11 characters; payloadByte gives zero
    // past the end of the reply, so a short one ends there too.
    for (int k = 0; k < kVersionLength && payloadByte(k) != 0; ++k)
        raw.append(char(payloadByte(k)));
    const QString id = QString::fromLatin1(raw);
    g_deviceVersion = id;
    qCDebug(lcHarlo) << "[RevMCU_VERSION]" << id << h.unit;

    const QString prefix = identifierPrefix(id, kVersionPrefix);
    if (prefix == identifierPrefix(g_firmwareIdC, kVersionPrefix)) {
        g_versionAccepted = 1;
        if (h.unit == 2) {
            g_secondUnitModel = 2;
            readAllUnit2();
        } else {
            readAllUnit1();
        }
        emit showProcessBar();
    } else if (h.unit == 2 && (prefix == identifierPrefix(g_firmwareIdA, kVersionPrefix)
                               || prefix == identifierPrefix(g_firmwareIdD, kVersionPrefix))) {
        // Models A and D are accepted as second unit only and become model 1 and 3; model C,
        // handled above, is accepted as either unit and becomes model 2 when second.
        g_secondUnitModel = prefix == identifierPrefix(g_firmwareIdA, kVersionPrefix) ? 1 : 3;
        readAllUnit2();
        emit showProcessBar();
    } else {
        // A refused device gets nothing more on this link, however late the
        // window's unlink comes.
        if (identifierPrefix(id, kVersionFamily) == identifierPrefix(g_firmwareIdC, kVersionFamily)) {
            m_linkLost = true;
            emit versionMismatch();
        } else {
            linkLost();
        }
        g_deviceVersion.clear();
    }
    g_deviceVersion = g_deviceVersion.left(kVersionLength);
}
