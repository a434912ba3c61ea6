#include "device/BufDataProce.h"

#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"
#include "device/SystemId.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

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
    if (id == IdName) {
        // Group 0 sends the working image's name: the name is not part of
        // what the scanner compares, so the shadow may hold an old one.
        if (group == 0)
            std::memcpy(payload, g_workImage.bytes(), size_t(std::min(length, kNameBytesSent)));
        else if (group <= kPresetSlots)
            std::memcpy(payload, g_presetStore[0][group - 1].bytes(), size_t(std::min(length, kNameBytesSent)));
    } else if (id == IdCurrentPreset) {
        std::memcpy(payload, g_shadowSystemBlocks[0].bytes + SystemByte::CurrentPreset, size_t(n));
    } else if (id == IdUpgradeOption) {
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

// One request a pass raises.
struct ScanRequest {
    enum Kind { None, System, Input, Output, DeleteGroup, ReadAllGroups, PresetFile, StoreDownload, StoreUpload };
    Kind kind = None;
    int a = 0;   // system id, channel or group
    int b = 0;   // unit or entry
    bool custom = false;   // an edit that turns the live preset into the custom one
    explicit operator bool() const { return kind != None; }
    // The six-slot read only reads: the unit has nothing to take for it.
    bool writes() const { return kind != None && kind != ReadAllGroups; }
};

namespace {

constexpr int kInputBandEntries = 6;
constexpr int kOutputBandEntries = 31;
constexpr int kInputSettingPlaces = 4;    // entries 10, 11, 12, 13
constexpr int kOutputSettingPlaces = 5;   // entries 31, 32, the mixer's 33 and 34, 36, 35

// What a pass compares and copies: the link's own data for a real pass, a
// scratch copy for walking the passes to come. The working image is only
// read; unit 2's working block takes what it follows of unit 1.
struct ScanData {
    const ParameterImage &work;
    ParameterImage &shadow;
    const SystemBlock &work1;
    SystemBlock &work2;
    SystemBlock &shadow1;
    SystemBlock &shadow2;
    quint8 &bulkPending;
    quint8 &fileSingle;
    quint8 &fileComplete;
    quint8 &storeDownload;
    quint8 &storeUpload;
    quint8 &readAllGroups;
    quint8 &restart;
    quint8 &nameSend;
    int &groupToDelete;
    bool &presetFileAsked;
    bool cascade;
};

ScanData liveData(bool &presetFileAsked)
{
    return {g_workImage, g_shadowImage, g_systemBlocks[0], g_systemBlocks[1], g_shadowSystemBlocks[0],
            g_shadowSystemBlocks[1], g_requestBulkPending, g_requestPresetFileSingle, g_requestPresetFileComplete,
            g_requestStoreDownload, g_requestStoreUpload, g_requestReadAllGroups, g_requestRestart,
            g_requestNameSend, g_groupToDelete, presetFileAsked, g_cascadePresent};
}

// Everything a pass writes, copied, so the passes to come can be walked
// without touching the link's data.
struct ScanScratch {
    explicit ScanScratch(bool asked) : presetFileAsked(asked) {}
    ParameterImage shadow = g_shadowImage;
    SystemBlock work2 = g_systemBlocks[1];
    SystemBlock shadow1 = g_shadowSystemBlocks[0];
    SystemBlock shadow2 = g_shadowSystemBlocks[1];
    quint8 bulkPending = g_requestBulkPending;
    quint8 fileSingle = g_requestPresetFileSingle;
    quint8 fileComplete = g_requestPresetFileComplete;
    quint8 storeDownload = g_requestStoreDownload;
    quint8 storeUpload = g_requestStoreUpload;
    quint8 readAllGroups = g_requestReadAllGroups;
    quint8 restart = g_requestRestart;
    quint8 nameSend = g_requestNameSend;
    int groupToDelete = g_groupToDelete;
    bool presetFileAsked;

    ScanData data()
    {
        return {g_workImage, shadow, g_systemBlocks[0], work2, shadow1, shadow2, bulkPending, fileSingle,
                fileComplete, storeDownload, storeUpload, readAllGroups, restart, nameSend, groupToDelete,
                presetFileAsked, g_cascadePresent};
    }
};

ScanRequest systemRequest(int id, int unit) { return {ScanRequest::System, id, unit}; }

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

bool copyEntryIfDiffers(const quint8 *work, quint8 *shadow, int entry)
{
    if (!entryDiffers(work, shadow, entry))
        return false;
    std::memcpy(shadow + entry * kItemSize, work + entry * kItemSize, kItemSize);
    return true;
}

// The first differing byte of [offset, offset + n), copied alone.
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

int channelsInUse(const ScanData &d, int perUnit) { return d.cascade ? 2 * perUnit : perUnit; }

// The request flags, in the order they are served.
ScanRequest takeFlag(ScanData &d, int k)
{
    switch (k) {
    case 0:
        if (d.readAllGroups) {
            d.readAllGroups = 0;
            return {ScanRequest::ReadAllGroups};
        }
        break;
    case 1:
        if (d.restart) {
            d.restart = 0;
            return systemRequest(IdRestart, 0);
        }
        break;
    case 2:
        if (d.groupToDelete != 0) {
            const int group = d.groupToDelete;
            d.groupToDelete = 0;
            return {ScanRequest::DeleteGroup, group};
        }
        break;
    default:
        if (d.nameSend) {
            d.nameSend = 0;
            return systemRequest(IdName, 0);
        }
        break;
    }
    return {};
}

// Unit 1's sources, volumes, main settings, channel types and source presets.
ScanRequest takeUnit1Item(ScanData &d, int k)
{
    struct Item { int id; int unit; bool bothShadows; };
    static const Item items[] = {{IdSources, 0, true}, {IdMain, 0, true}, {IdTypesA, 1, false},
                                 {IdTypesB, 1, false}, {IdSourcePresets, 0, true}};
    const Item &item = items[k];
    quint8 *s1 = d.shadow1.bytes;
    quint8 *s2 = item.bothShadows ? d.shadow2.bytes : s1;
    if (copyDifferingBytes(d.work1.bytes, s1, DeviceFrame::systemItemOffset(item.id), kItemSize, {s1, s2}))
        return systemRequest(item.id, item.unit);
    return {};
}

// Unit 2 follows unit 1 in sources, volumes, main settings, the IdSettings
// item but its own bridge bits, and source presets; its channel types are
// its own.
ScanRequest takeUnit2Item(ScanData &d, int k)
{
    static const int ids[] = {IdSources, IdMain, IdTypesA, IdTypesB, IdSettings, IdSourcePresets};
    const int id = ids[k];
    const quint8 *w1 = d.work1.bytes;
    quint8 *w2 = d.work2.bytes;
    quint8 *s2 = d.shadow2.bytes;
    const int from = DeviceFrame::systemItemOffset(id);
    bool differs = false;
    if (id == IdTypesA || id == IdTypesB) {
        differs = copyDifferingBytes(w2, s2, from, kItemSize, {s2});
    } else if (id == IdSettings) {
        const int bridge = SystemByte::BridgeBits;
        differs = w2[bridge] != s2[bridge];
        for (int b = from; b < from + kItemSize; ++b)
            differs = differs || (b != bridge && w1[b] != s2[b]);
        if (differs) {
            for (int b = from; b < from + kItemSize; ++b) {
                if (b == bridge) {
                    s2[b] = w2[b];
                } else {
                    s2[b] = w1[b];
                    w2[b] = w1[b];
                }
            }
        }
    } else {
        differs = copyDifferingBytes(w1, s2, from, kItemSize, {w2, s2});
    }
    return differs ? systemRequest(id, 2) : ScanRequest{};
}

// Unit 1's current preset group a byte at a time, then its IdSettings item.
ScanRequest takeUnit1PresetAndSettings(ScanData &d, int k)
{
    const quint8 *w1 = d.work1.bytes;
    quint8 *s1 = d.shadow1.bytes;
    if (k == 0)
        return copyFirstDifferingByte(w1, s1, DeviceFrame::systemItemOffset(IdCurrentPreset), kItemSize)
                   ? systemRequest(IdCurrentPreset, 0)
                   : ScanRequest{};
    return copyDifferingBytes(w1, s1, DeviceFrame::systemItemOffset(IdSettings), kItemSize, {s1})
               ? systemRequest(IdSettings, 1)
               : ScanRequest{};
}

ScanRequest takeBand(ScanData &d, bool output, int channel, int entry)
{
    const int perUnit = output ? kUnitOutputs : kUnitInputs;
    if (channel >= channelsInUse(d, perUnit))
        return {};
    const quint8 *w = output ? d.work.outputBytes(channel) : d.work.inputBytes(channel);
    quint8 *s = output ? d.shadow.outputBytes(channel) : d.shadow.inputBytes(channel);
    if (!copyEntryIfDiffers(w, s, entry))
        return {};
    return {output ? ScanRequest::Output : ScanRequest::Input, channel, entry, true};
}

// Channel settings of every input, chained or not.
ScanRequest takeInputSetting(ScanData &d, int input, int k)
{
    const quint8 *w = d.work.inputBytes(input);
    quint8 *s = d.shadow.inputBytes(input);
    const int entry = 10 + k;
    const bool taken = entry == 13 ? copyFirstDifferingByte(w, s, entry * kItemSize, kItemSize)
                                   : copyEntryIfDiffers(w, s, entry);
    if (!taken)
        return {};
    return {ScanRequest::Input, input, entry, entry == 11 || entry == 12};
}

ScanRequest takeOutputSetting(ScanData &d, int output, int k)
{
    if (output >= channelsInUse(d, kUnitOutputs))
        return {};
    const quint8 *w = d.work.outputBytes(output);
    quint8 *s = d.shadow.outputBytes(output);
    switch (k) {
    case 0:
        if (copyDifferingBytes(w, s, 31 * kItemSize, kItemSize, {s}))
            return {ScanRequest::Output, output, 31};
        break;
    case 1:
        if (copyEntryIfDiffers(w, s, 32))
            return {ScanRequest::Output, output, 32, true};
        break;
    case 2:
        // Mixer levels: position j of entry 33, then of entry 34.
        for (int j = 0; j < kItemSize; ++j) {
            for (int e : {33, 34}) {
                const int b = e * kItemSize + j;
                if (w[b] != s[b]) {
                    s[b] = w[b];
                    return {ScanRequest::Output, output, e, true};
                }
            }
        }
        break;
    case 3:
        if (copyEntryIfDiffers(w, s, 36))
            return {ScanRequest::Output, output, 36};
        break;
    default:
        if (copyDifferingBytes(w, s, 35 * kItemSize, kItemSize, {s}))
            return {ScanRequest::Output, output, 35, true};
        break;
    }
    return {};
}

// The places a pass looks at, in its fixed order.
namespace Place {
constexpr int Flags = 0;
constexpr int Unit1 = Flags + 4;
constexpr int Unit2 = Unit1 + 5;
constexpr int Unit1PresetAndSettings = Unit2 + 6;
constexpr int InputBands = Unit1PresetAndSettings + 2;
constexpr int InputSettings = InputBands + kInputCount * kInputBandEntries;
constexpr int OutputBands = InputSettings + kInputCount * kInputSettingPlaces;
constexpr int OutputSettings = OutputBands + kOutputCount * kOutputBandEntries;
constexpr int End = OutputSettings + kOutputCount * kOutputSettingPlaces;
} // namespace Place

ScanRequest takeAt(ScanData &d, int place)
{
    if (place < Place::Unit1)
        return takeFlag(d, place - Place::Flags);
    if (place < Place::Unit2)
        return takeUnit1Item(d, place - Place::Unit1);
    if (place < Place::Unit1PresetAndSettings)
        return d.cascade ? takeUnit2Item(d, place - Place::Unit2) : ScanRequest{};
    if (place < Place::InputBands)
        return takeUnit1PresetAndSettings(d, place - Place::Unit1PresetAndSettings);
    if (place < Place::InputSettings) {
        const int k = place - Place::InputBands;
        return takeBand(d, false, k / kInputBandEntries, k % kInputBandEntries);
    }
    if (place < Place::OutputBands) {
        const int k = place - Place::InputSettings;
        return takeInputSetting(d, k / kInputSettingPlaces, k % kInputSettingPlaces);
    }
    if (place < Place::OutputSettings) {
        const int k = place - Place::OutputBands;
        return takeBand(d, true, k / kOutputBandEntries, k % kOutputBandEntries);
    }
    const int k = place - Place::OutputSettings;
    return takeOutputSetting(d, k / kOutputSettingPlaces, k % kOutputSettingPlaces);
}

// Where a walk goes on when `place` has nothing to take: from a channel's
// first band entry past all of them at once when they all match the shadow.
int placeAfter(const ScanData &d, int place)
{
    const auto bandsAfter = [&](int first, int entries, bool output) {
        const int channel = (place - first) / entries;
        if ((place - first) % entries != 0)
            return place + 1;
        const quint8 *w = output ? d.work.outputBytes(channel) : d.work.inputBytes(channel);
        const quint8 *s = output ? d.shadow.outputBytes(channel) : d.shadow.inputBytes(channel);
        const bool allMatch = std::memcmp(w, s, size_t(entries * kItemSize)) == 0;
        return allMatch ? first + (channel + 1) * entries : place + 1;
    };
    if (place >= Place::InputBands && place < Place::InputSettings)
        return bandsAfter(Place::InputBands, kInputBandEntries, false);
    if (place >= Place::OutputBands && place < Place::OutputSettings)
        return bandsAfter(Place::OutputBands, kOutputBandEntries, true);
    return place + 1;
}

// What the scanner sends next, written once: from `place` on, the first
// request in the fixed order, its difference copied into the shadow side.
// `place` stays where the request was found, so a walk goes on from there
// and meets what a pass from the start would: nothing a place copies makes
// an earlier place differ again.
ScanRequest takeNext(ScanData &d, int &place)
{
    while (place < Place::End) {
        if (const ScanRequest r = takeAt(d, place))
            return r;
        place = placeAfter(d, place);
    }
    return {};
}

// A pass while a bulk request is pending takes the file alone, or the slot
// write and then the recall; `step` goes on where the last one was taken.
ScanRequest takeBulk(ScanData &d, int &step)
{
    constexpr int kFile = 0, kStoreDownload = 1, kStoreUpload = 2, kEnd = 3;
    for (; step < kEnd; ++step) {
        if (step == kFile && (d.fileSingle || d.fileComplete)) {
            d.bulkPending = 0;
            // The flags stay up until the GUI thread builds the file's frames;
            // a slot request raised meanwhile has its own bulk flag, served
            // below (its frames follow the file's), never taken for the file
            // again.
            if (!d.presetFileAsked) {
                d.presetFileAsked = true;
                step = kEnd;   // the file ends the pass
                return {ScanRequest::PresetFile};
            }
        } else if (step == kStoreDownload && d.storeDownload) {
            d.storeDownload = 0;
            d.bulkPending = 0;
            ++step;
            return {ScanRequest::StoreDownload};
        } else if (step == kStoreUpload && d.storeUpload) {
            d.storeUpload = 0;
            d.bulkPending = 0;
            ++step;
            return {ScanRequest::StoreUpload};
        }
    }
    return {};
}

} // namespace

bool BufDataProce::scanForChanges()
{
    if (!m_deviceRead) {
        statusPoll();
        return true;
    }
    ScanData d = liveData(m_presetFileAsked);
    if (d.bulkPending) {
        bool file = false;
        for (int step = 0; const ScanRequest r = takeBulk(d, step);) {
            raiseRequest(r);
            file = r.kind == ScanRequest::PresetFile;
        }
        if (!file)
            statusPoll();
        return true;
    }
    int place = 0;
    if (const ScanRequest r = takeNext(d, place))
        raiseRequest(r);
    else
        statusPoll();
    return true;
}

int BufDataProce::unsentChanges() const
{
    if (!m_deviceRead)
        return 0;
    // The passes to come, walked over a copy.
    ScanScratch scratch(m_presetFileAsked);
    ScanData d = scratch.data();
    int count = 0;
    // A bulk flag raised ahead of its request holds the rest back only
    // until the request follows it: the rest still counts.
    if (d.bulkPending)
        for (int step = 0; const ScanRequest r = takeBulk(d, step);)
            count += r.writes() ? 1 : 0;
    for (int place = 0; const ScanRequest r = takeNext(d, place);)
        count += r.writes() ? 1 : 0;
    return count;
}

void BufDataProce::raiseRequest(const ScanRequest &r)
{
    if (r.custom)
        g_parametersChanged = 1;
    switch (r.kind) {
    case ScanRequest::System:
        if (isMainWrite(r.a, r.b)) {
            ++m_mainWritesUnbuilt;
            g_statusOlderThanMainWrite = 1;
        }
        emit sendSYSData(r.a, r.b);
        break;
    case ScanRequest::Input: emit sendMusicData(r.a, r.b); break;
    case ScanRequest::Output: emit sendOutputData(r.a, r.b); break;
    case ScanRequest::DeleteGroup: emit delPGGroup(r.a); break;
    case ScanRequest::ReadAllGroups: emit getAllUserProgrom(); break;
    case ScanRequest::PresetFile: emit sendPresetFile(); break;
    case ScanRequest::StoreDownload: emit setDownMCUPreset(); break;
    case ScanRequest::StoreUpload: emit setUpMCUPreset(); break;
    case ScanRequest::None: break;
    }
}

bool BufDataProce::isMainWrite(int id, int unit)
{
    return (id == IdSources || id == IdMain) && (unit == 0 || unit == 1);
}

void BufDataProce::systemWriteBuilt(int id, int unit)
{
    if (isMainWrite(id, unit))
        m_mainWritesUnbuilt = std::max(0, m_mainWritesUnbuilt - 1);
}

void BufDataProce::mainWriteQueued()
{
    g_statusOlderThanMainWrite = 1;
}

void BufDataProce::statusPollStored()
{
    g_statusOlderThanMainWrite = mainWriteOnItsWay() ? 1 : 0;
}

bool BufDataProce::mainWriteOnItsWay() const
{
    if (m_mainWritesUnbuilt > 0)
        return true;
    for (const QByteArray &f : qAsConst(g_sendQueue)) {
        if (f.size() > DeviceFrame::Id && quint8(f.at(DeviceFrame::Op)) == DeviceFrame::OpWrite
            && quint8(f.at(DeviceFrame::Block)) == DeviceFrame::BlockSystem
            && isMainWrite(quint8(f.at(DeviceFrame::Id)), quint8(f.at(DeviceFrame::Unit))))
            return true;
    }
    return false;
}

void BufDataProce::statusPoll()
{
    const int unit = g_cascadePresent && m_lastPollUnit == 1 ? 2 : 1;
    m_lastPollUnit = unit;
    emit sendSYSData(IdStatus, unit);
}
