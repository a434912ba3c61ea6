#include "device/BufDataProce.h"

#include "device/FirmwareParts.h"
#include "device/ParameterImage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kItemSize = 8;
constexpr int kNameBytesSent = 15;   // the 16th name byte always goes out as 0
constexpr int kFirmwareBlock = 48;
constexpr int kDspDataPerBlock = 44;
constexpr quint8 kTargetA2b = 0x10;

// Copies up to n bytes from src[from, srcSize) without leaving the source.
void copyBounded(quint8 *dest, int n, const quint8 *src, int srcSize, int from)
{
    const int k = std::min(n, srcSize - from);
    if (k > 0)
        std::memcpy(dest, src + from, size_t(k));
}

int unitIndex(quint8 unit) { return unit == 2 ? 1 : 0; }

void fillRecordPayload(const quint8 *h, quint8 *payload, int length, bool output)
{
    const int channels = output ? kUnitOutputs : kUnitInputs;
    const int recordSize = output ? kOutputRecordSize : kInputRecordSize;
    const int c = h[DeviceFrame::Id];
    const int group = h[DeviceFrame::Group];
    const int u = unitIndex(h[DeviceFrame::Unit]);
    if (c >= channels || group > kPresetSlots)
        return;   // an impossible channel or group carries zeros
    if (group == 0) {
        const int r = u * channels + c;
        const quint8 *record = output ? g_shadowImage.outputBytes(r) : g_shadowImage.inputBytes(r);
        const int recordOffset = int(record - g_shadowImage.bytes());
        const int from = recordOffset + h[DeviceFrame::Entry] * kItemSize;
        copyBounded(payload, length, g_shadowImage.bytes(), kImageSize, from);
        return;
    }
    const ParameterImage &slot = g_presetStore[u][group - 1];
    const quint8 *record = output ? slot.outputBytes(c) : slot.inputBytes(c);
    std::memcpy(payload, record, size_t(std::min(length, recordSize)));
}

void fillSystemPayload(const quint8 *h, quint8 *payload, int length)
{
    const int id = h[DeviceFrame::Id];
    const int group = h[DeviceFrame::Group];
    const SystemBlock &shadow = g_shadowSystemBlocks[unitIndex(h[DeviceFrame::Unit])];
    const int n = std::min(length, kItemSize);
    if (id == 0) {
        // Group 0 sends the working image's name: the name is not part of
        // what the scanner compares, so the shadow may hold an old one.
        if (group == 0)
            std::memcpy(payload, g_workImage.bytes(), size_t(std::min(length, kNameBytesSent)));
        else if (group <= kPresetSlots)
            std::memcpy(payload, g_presetStore[0][group - 1].bytes(), size_t(std::min(length, kNameBytesSent)));
    } else if (id == 52) {
        std::memcpy(payload, g_shadowSystemBlocks[0].bytes + 40, size_t(n));
    } else if (id == 54) {
        if (length > 0)
            payload[0] = g_upgradeOptionByte;
    } else if (DeviceFrame::systemItemOffset(id) >= 0) {
        std::memcpy(payload, shadow.bytes + DeviceFrame::systemItemOffset(id), size_t(n));
    }
}

// The last data block of a part: 0xFF filler with count bytes in front.
void lastBlockFromQueue(ByteQueue &part, quint8 *payload, int length, int count)
{
    std::memset(payload, 0xFF, size_t(std::min(length, kFirmwareBlock)));
    const QByteArray taken = part.take(count);
    std::memcpy(payload, taken.constData(), size_t(std::min(length, int(taken.size()))));
}

void blockFromQueue(ByteQueue &part, quint8 *payload, int length, int n)
{
    const QByteArray taken = part.take(n);
    std::memcpy(payload, taken.constData(), size_t(std::min(length, int(taken.size()))));
}

// A data command: a block of n bytes, or the last block with count bytes.
void dataBlock(ByteQueue &part, quint8 *payload, int length, int n, bool lastBlock, int count)
{
    if (lastBlock)
        lastBlockFromQueue(part, payload, length, count);
    else
        blockFromQueue(part, payload, length, n);
}

} // namespace

BufDataProce::BufDataProce(QObject *parent) : QObject(parent) {}

QByteArray BufDataProce::buildFrame(bool lastBlock, int count)
{
    const int length = DeviceFrame::payloadLength(g_requestTemplate);
    QByteArray frame(length + DeviceFrame::OverheadSize, '\0');
    quint8 *f = reinterpret_cast<quint8 *>(frame.data());
    std::memcpy(f, g_requestTemplate, DeviceFrame::HeaderSize);
    quint8 *payload = f + DeviceFrame::HeaderSize;

    if (g_upgradeMode)
        fillUpgradePayload(f, payload, length, lastBlock, count);
    else if (f[DeviceFrame::Op] == DeviceFrame::OpWrite)
        fillWritePayload(f, payload, length);

    DeviceFrame::seal(f, length);
    return frame;
}

void BufDataProce::fillWritePayload(const quint8 *h, quint8 *payload, int length)
{
    switch (h[DeviceFrame::Block]) {
    case DeviceFrame::BlockOutput: fillRecordPayload(h, payload, length, true); break;
    case DeviceFrame::BlockSystem: fillSystemPayload(h, payload, length); break;
    case DeviceFrame::BlockInput: fillRecordPayload(h, payload, length, false); break;
    default: break;
    }
}

void BufDataProce::fillUpgradePayload(const quint8 *h, quint8 *payload, int length,
                                      bool lastBlock, int count)
{
    const bool a2b = h[DeviceFrame::Entry] == kTargetA2b;
    ByteQueue &panelPart = a2b ? g_firmwareTarget10 : g_firmwareTarget04;
    if (length <= 0)
        return;
    switch (h[DeviceFrame::Id]) {
    case 0x31:
        blockFromQueue(panelPart, payload, length, 4);
        break;
    case 0x32:
        dataBlock(panelPart, payload, length, kFirmwareBlock, lastBlock, count);
        break;
    case 0x33:
        payload[0] = a2b ? g_a2bChecksum : g_panChecksum;
        break;
    case 0x36:
        payload[0] = g_upgradeOptionByte;
        break;
    case 0x37:
    case 0x38:
        dataBlock(g_firmwareTarget00, payload, length, length, lastBlock, count);
        break;
    case 0x39:
        payload[0] = g_mcuChecksum;
        break;
    case 0x3B: {
        quint8 address[4];
        qToLittleEndian(g_dspAddress, address);
        std::memcpy(payload, address, size_t(std::min(length, 4)));
        if (length <= 4)
            break;
        if (lastBlock) {
            blockFromQueue(g_firmwareByAddress, payload + 4, length - 4, count);
        } else {
            blockFromQueue(g_firmwareByAddress, payload + 4, length - 4, kDspDataPerBlock);
            g_dspAddress += kDspDataPerBlock;
        }
        break;
    }
    default:
        break;   // 0x34, 0x35, 0x3A and the rest carry zeros
    }
}

void BufDataProce::loadFrame(const QByteArray &frame, int length)
{
    m_length = std::max(0, std::min({length, int(frame.size()), DeviceFrame::MaxSize}));
    std::memcpy(m_frame, frame.constData(), size_t(m_length));
    m_position = 0;
}

bool BufDataProce::nextReport()
{
    if (m_position >= m_length)
        return false;
    std::memset(g_outputReport, 0, sizeof g_outputReport);
    const int n = std::min(LinkConfig::reportDataSize, m_length - m_position);
    std::memcpy(g_outputReport + 1, m_frame + m_position, size_t(n));
    m_position += n;
    return true;
}

// --- Change scanner -----------------------------------------------------------

namespace {

constexpr int kStatusPollId = 3;
constexpr int kInputBandEntries = 6;
constexpr int kOutputBandEntries = 31;

SystemBlock &work1() { return g_systemBlocks[0]; }
SystemBlock &work2() { return g_systemBlocks[1]; }
SystemBlock &shadow1() { return g_shadowSystemBlocks[0]; }
SystemBlock &shadow2() { return g_shadowSystemBlocks[1]; }

// Copies every byte of [from, from + n) in which work differs from compared
// into each of the targets; true when any differed.
bool copyDifferingBytes(const quint8 *work, const quint8 *compared, int from, int n,
                        std::initializer_list<quint8 *> targets)
{
    bool any = false;
    for (int k = from; k < from + n; ++k) {
        if (work[k] == compared[k])
            continue;
        any = true;
        const quint8 value = work[k];
        for (quint8 *t : targets)
            t[k] = value;
    }
    return any;
}

bool entryDiffers(const quint8 *work, const quint8 *shadow, int entry)
{
    return std::memcmp(work + entry * kItemSize, shadow + entry * kItemSize, kItemSize) != 0;
}

void copyEntry(const quint8 *work, quint8 *shadow, int entry)
{
    std::memcpy(shadow + entry * kItemSize, work + entry * kItemSize, kItemSize);
}

// The first differing byte of an entry, copied alone.
bool copyFirstDifferingByte(const quint8 *work, quint8 *shadow, int offset, int n)
{
    for (int k = offset; k < offset + n; ++k) {
        if (work[k] != shadow[k]) {
            shadow[k] = work[k];
            return true;
        }
    }
    return false;
}

// The first band entry, channel by channel, in which the working image
// differs from the shadow; copied whole.
bool copyFirstDifferingBand(bool output, int channels, int entries, int *channel, int *entry)
{
    for (int c = 0; c < channels; ++c) {
        const quint8 *w = output ? g_workImage.outputBytes(c) : g_workImage.inputBytes(c);
        quint8 *s = output ? g_shadowImage.outputBytes(c) : g_shadowImage.inputBytes(c);
        for (int e = 0; e < entries; ++e) {
            if (entryDiffers(w, s, e)) {
                copyEntry(w, s, e);
                *channel = c;
                *entry = e;
                return true;
            }
        }
    }
    return false;
}

int channelsInUse(int perUnit) { return g_cascadePresent ? 2 * perUnit : perUnit; }

int differingBytes(const quint8 *work, const quint8 *shadow, int from, int n)
{
    int count = 0;
    for (int k = from; k < from + n; ++k)
        count += work[k] != shadow[k] ? 1 : 0;
    return count;
}

bool itemDiffers(const quint8 *work, const quint8 *shadow, int id)
{
    return differingBytes(work, shadow, DeviceFrame::systemItemOffset(id), kItemSize) > 0;
}

// Band entries of the channels in use that differ, one pass each.
int differingBands(bool output, int channels, int entries)
{
    int count = 0;
    for (int c = 0; c < channels; ++c) {
        const quint8 *w = output ? g_workImage.outputBytes(c) : g_workImage.inputBytes(c);
        const quint8 *s = output ? g_shadowImage.outputBytes(c) : g_shadowImage.inputBytes(c);
        for (int e = 0; e < entries; ++e)
            count += entryDiffers(w, s, e) ? 1 : 0;
    }
    return count;
}

} // namespace

bool BufDataProce::scanForChanges()
{
    if (!m_deviceRead) {
        statusPoll();
        return true;
    }
    if (g_requestBulkPending) {
        scanBulkRequests();
        return true;
    }
    if (scanRequestFlags() || scanSystemUnit1() || scanSystemUnit2() || scanSystemUnit1Rest()
        || scanInputs() || scanOutputs())
        return true;
    statusPoll();
    return true;
}

bool BufDataProce::scanBulkRequests()
{
    if (g_requestPresetFileSingle || g_requestPresetFileComplete) {
        g_requestBulkPending = 0;
        // The flags stay up until the GUI thread builds the file's frames; a
        // slot request raised meanwhile has its own bulk flag, served below
        // (its frames follow the file's), never taken for the file again.
        if (!m_presetFileAsked) {
            m_presetFileAsked = true;
            emit sendPresetFile();
            return true;
        }
    }
    if (g_requestStoreDownload) {
        g_requestStoreDownload = 0;
        g_requestBulkPending = 0;
        emit setDownMCUPreset();
    }
    if (g_requestStoreUpload) {
        g_requestStoreUpload = 0;
        g_requestBulkPending = 0;
        emit setUpMCUPreset();
    }
    statusPoll();
    return true;
}

bool BufDataProce::scanRequestFlags()
{
    if (g_requestReadAllGroups) {
        g_requestReadAllGroups = 0;
        emit getAllUserProgrom();
    } else if (g_requestRestart) {
        g_requestRestart = 0;
        emit sendSYSData(96, 0);
    } else if (g_groupToDelete != 0) {
        emit delPGGroup(g_groupToDelete);
        g_groupToDelete = 0;
    } else if (g_requestNameSend) {
        g_requestNameSend = 0;
        emit sendSYSData(0, 0);
    } else {
        return false;
    }
    return true;
}

bool BufDataProce::scanSystemUnit1()
{
    struct Item { int id; int unit; bool bothShadows; };
    static const Item items[] = {{2, 0, true}, {5, 0, true}, {6, 1, false}, {7, 1, false}, {10, 0, true}};
    for (const Item &item : items) {
        quint8 *s1 = shadow1().bytes;
        quint8 *s2 = item.bothShadows ? shadow2().bytes : s1;
        if (copyDifferingBytes(work1().bytes, s1, DeviceFrame::systemItemOffset(item.id), kItemSize, {s1, s2})) {
            if (item.id == 2 || item.id == 5) {
                // A status read before this write reaches the unit is stale.
                ++m_mainWritesUnqueued;
                g_statusBeforeWrite = 1;
            }
            emit sendSYSData(item.id, item.unit);
            return true;
        }
    }
    return false;
}

bool BufDataProce::scanSystemUnit2()
{
    if (!g_cascadePresent)
        return false;
    quint8 *w1 = work1().bytes;
    quint8 *w2 = work2().bytes;
    quint8 *s2 = shadow2().bytes;
    // Sources, volumes and main settings follow unit 1.
    for (int id : {2, 5}) {
        const int from = DeviceFrame::systemItemOffset(id);
        if (copyDifferingBytes(w1, s2, from, kItemSize, {w2, s2})) {
            emit sendSYSData(id, 2);
            return true;
        }
    }
    // Channel types are the unit's own.
    for (int id : {6, 7}) {
        if (copyDifferingBytes(w2, s2, DeviceFrame::systemItemOffset(id), kItemSize, {s2})) {
            emit sendSYSData(id, 2);
            return true;
        }
    }
    // Id 8 follows unit 1 except for the unit's own bridge bits (byte 35).
    const int bridge = SystemByte::BridgeBits;
    bool differs = w2[bridge] != s2[bridge];
    for (int k = 32; k < 40; ++k)
        differs = differs || (k != bridge && w1[k] != s2[k]);
    if (differs) {
        for (int k = 32; k < 40; ++k) {
            if (k == bridge) {
                s2[k] = w2[k];
            } else {
                s2[k] = w1[k];
                w2[k] = w1[k];
            }
        }
        emit sendSYSData(8, 2);
        return true;
    }
    if (copyDifferingBytes(w1, s2, DeviceFrame::systemItemOffset(10), kItemSize, {w2, s2})) {
        emit sendSYSData(10, 2);
        return true;
    }
    return false;
}

bool BufDataProce::scanSystemUnit1Rest()
{
    quint8 *w1 = work1().bytes;
    quint8 *s1 = shadow1().bytes;
    if (copyFirstDifferingByte(w1, s1, DeviceFrame::systemItemOffset(52), kItemSize)) {
        emit sendSYSData(52, 0);
        return true;
    }
    if (copyDifferingBytes(w1, s1, DeviceFrame::systemItemOffset(8), kItemSize, {s1})) {
        emit sendSYSData(8, 1);
        return true;
    }
    return false;
}

bool BufDataProce::scanInputs()
{
    int channel = 0;
    int entry = 0;
    if (copyFirstDifferingBand(false, channelsInUse(kUnitInputs), kInputBandEntries, &channel, &entry)) {
        g_parametersChanged = 1;
        emit sendMusicData(channel, entry);
        return true;
    }
    // Channel settings of every input, chained or not.
    for (int i = 0; i < kInputCount; ++i) {
        const quint8 *w = g_workImage.inputBytes(i);
        quint8 *s = g_shadowImage.inputBytes(i);
        for (int e : {10, 11, 12}) {
            if (entryDiffers(w, s, e)) {
                copyEntry(w, s, e);
                if (e != 10)
                    g_parametersChanged = 1;
                emit sendMusicData(i, e);
                return true;
            }
        }
        if (copyFirstDifferingByte(w, s, 13 * kItemSize, kItemSize)) {
            emit sendMusicData(i, 13);
            return true;
        }
    }
    return false;
}

bool BufDataProce::scanOutputs()
{
    const int outputs = channelsInUse(kUnitOutputs);
    int channel = 0;
    int entry = 0;
    if (copyFirstDifferingBand(true, outputs, kOutputBandEntries, &channel, &entry)) {
        g_parametersChanged = 1;
        emit sendOutputData(channel, entry);
        return true;
    }
    for (int o = 0; o < outputs; ++o) {
        const quint8 *w = g_workImage.outputBytes(o);
        quint8 *s = g_shadowImage.outputBytes(o);
        if (copyDifferingBytes(w, s, 31 * kItemSize, kItemSize, {s})) {
            emit sendOutputData(o, 31);
            return true;
        }
        if (entryDiffers(w, s, 32)) {
            copyEntry(w, s, 32);
            g_parametersChanged = 1;
            emit sendOutputData(o, 32);
            return true;
        }
        // Mixer levels: position j of entry 33, then of entry 34.
        for (int j = 0; j < kItemSize; ++j) {
            for (int e : {33, 34}) {
                const int k = e * kItemSize + j;
                if (w[k] != s[k]) {
                    s[k] = w[k];
                    g_parametersChanged = 1;
                    emit sendOutputData(o, e);
                    return true;
                }
            }
        }
        if (entryDiffers(w, s, 36)) {
            copyEntry(w, s, 36);
            emit sendOutputData(o, 36);
            return true;
        }
        if (copyDifferingBytes(w, s, 35 * kItemSize, kItemSize, {s})) {
            g_parametersChanged = 1;
            emit sendOutputData(o, 35);
            return true;
        }
    }
    return false;
}

int BufDataProce::unsentChanges() const
{
    if (!m_deviceRead)
        return 0;
    int count = 0;
    if (g_requestBulkPending) {
        const bool file = g_requestPresetFileSingle || g_requestPresetFileComplete;
        count += file && !m_presetFileAsked ? 1 : 0;
        count += g_requestStoreDownload ? 1 : 0;
        count += g_requestStoreUpload ? 1 : 0;
    }
    count += g_requestRestart ? 1 : 0;
    count += g_groupToDelete != 0 ? 1 : 0;
    count += g_requestNameSend ? 1 : 0;

    const quint8 *w1 = work1().bytes;
    const quint8 *w2 = work2().bytes;
    const quint8 *s1 = shadow1().bytes;
    const quint8 *s2 = shadow2().bytes;
    for (int id : {2, 5, 6, 7, 10})
        count += itemDiffers(w1, s1, id) ? 1 : 0;
    if (g_cascadePresent) {
        // Ids 2, 5 and 10 of unit 1 go into unit 2's shadow as well: what
        // unit 2 still lacks is what that copy leaves behind.
        for (int id : {2, 5, 10}) {
            const int from = DeviceFrame::systemItemOffset(id);
            bool left = false;
            for (int k = from; k < from + kItemSize; ++k)
                left = left || (w1[k] == s1[k] && w1[k] != s2[k]);
            count += left ? 1 : 0;
        }
        for (int id : {6, 7})
            count += itemDiffers(w2, s2, id) ? 1 : 0;
        const int bridge = SystemByte::BridgeBits;
        bool settings = w2[bridge] != s2[bridge];
        for (int k = 32; k < 40; ++k)
            settings = settings || (k != bridge && w1[k] != s2[k]);
        count += settings ? 1 : 0;
    }
    count += differingBytes(w1, s1, DeviceFrame::systemItemOffset(52), kItemSize);
    count += itemDiffers(w1, s1, 8) ? 1 : 0;

    count += differingBands(false, channelsInUse(kUnitInputs), kInputBandEntries);
    for (int i = 0; i < kInputCount; ++i) {
        const quint8 *w = g_workImage.inputBytes(i);
        const quint8 *s = g_shadowImage.inputBytes(i);
        for (int e : {10, 11, 12})
            count += entryDiffers(w, s, e) ? 1 : 0;
        count += differingBytes(w, s, 13 * kItemSize, kItemSize);
    }

    const int outputs = channelsInUse(kUnitOutputs);
    count += differingBands(true, outputs, kOutputBandEntries);
    for (int o = 0; o < outputs; ++o) {
        const quint8 *w = g_workImage.outputBytes(o);
        const quint8 *s = g_shadowImage.outputBytes(o);
        for (int e : {31, 32, 35, 36})
            count += entryDiffers(w, s, e) ? 1 : 0;
        count += differingBytes(w, s, 33 * kItemSize, 2 * kItemSize);
    }
    return count;
}

void BufDataProce::statusPoll()
{
    const int unit = g_cascadePresent && m_lastPollUnit == 1 ? 2 : 1;
    m_lastPollUnit = unit;
    emit sendSYSData(kStatusPollId, unit);
}
