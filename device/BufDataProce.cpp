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
