/*
 * Turns a firmware container into the parts an upgrade sends. split() walks the tag table, cuts
 * out each section, checks it and gathers data, checksums, kind bits and transfer states in a
 * Split, returning at the first problem. It writes no shared state; install() does that, and does
 * not look at the problem itself, so the caller must test ok() first.
 */
#include "device/FirmwareFile.h"

#include "device/Config.h"
#include "device/DiagnosticLog.h"
#include "device/FirmwareParts.h"

#include <QDebug>
#include <QtEndian>

// The order matters: split() derives mcuState and panState from the kinds already seen, so MCU
// tags must precede PAN tags, and PAN tags must precede A2B.
const QList<QByteArray> g_firmwareTags{"WDSP", "WMCU", "WPAN", "DDSP", "DMCU", "DPAN", "WA2B"};

namespace FirmwareFile {

namespace {

enum class Group { Dsp, Mcu, Pan, A2b };

Group groupOf(const QByteArray &tag)
{
    if (tag.endsWith("DSP"))
        return Group::Dsp;
    if (tag.endsWith("MCU"))
        return Group::Mcu;
    if (tag.endsWith("PAN"))
        return Group::Pan;
    return Group::A2b;
}

// Progress steps with S the file size (integer division).
int totalSteps(quint8 kinds, qint64 size)
{
    // A 4800-byte file with only an MCU part gives 100 + 6 = 106. A file of 0x40004 + 4800 bytes
    // with DSP and MCU gives 100 + 5957 + 6 = 6063.
    const qint64 base = (kinds & 0x02) ? (size - 0x40004) / 48 + 5957 : size / 48;
    return int(base + ((kinds & (0x04 | 0x10)) ? 9 : 6));
}

bool sizedSectionFits(const QByteArray &section)
{
    // Bytes beyond the declared size are accepted: a 104-byte section passes with a size field up
    // to 100. Comparing as qint64 keeps sizes of 0x80000000 and above positive, so they are
    // refused.
    return section.size() >= sizeFieldLength
        && qint64(sizeField(section)) <= qint64(section.size()) - sizeFieldLength;
}

} // namespace

QByteArray extractSection(const QByteArray &file, const QByteArray &tag)
{
    const int p = file.indexOf(tag);
    if (p < 0)
        return QByteArray();
    const int start = p + tag.size();
    // Starts at the file's end and moves down to the nearest tag. Two adjacent tags leave an empty
    // section, which split() treats like a missing tag.
    int end = file.size();
    for (const QByteArray &t : g_firmwareTags) {
        const int q = file.indexOf(t, start);
        if (q >= 0 && q < end)
            end = q;
    }
    return file.mid(start, end - start);
}

quint8 sectionChecksum(const QByteArray &section)
{
    quint8 x = checksumSeed;
    // Section bytes 04 00 00 00 01 02 03 04 give 0x12 ^ 0x04 = 0x16, because 1 ^ 2 ^ 3 cancels
    // out. Bytes past the declared size count too.
    for (int i = sizeFieldLength; i < section.size(); ++i)
        x ^= quint8(section.at(i));
    return x;
}

quint32 sizeField(const QByteArray &section)
{
    // Keeps the 4-byte read below inside the array.
    if (section.size() < sizeFieldLength)
        return 0;
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(section.constData()));
}

Split split(const QByteArray &file)
{
    Split s;
    if (file.size() < minimumSize) {
        s.problem = Problem::TooShort;
        return s;
    }
    if (file.size() > Config::firmwareFileMaxBytes) {
        s.problem = Problem::TooLarge;
        return s;
    }
    for (const QByteArray &tag : g_firmwareTags) {
        const QByteArray section = extractSection(file, tag);
        if (section.isEmpty())
            continue;
        const Group group = groupOf(tag);
        // Only one tag can sit at offset 0, so a file with both WDSP and DDSP sections is refused
        // and s.dsp is filled at most once.
        if (group == Group::Dsp) {
            // The DSP part is a fixed range of the file, not its section.
            if (file.indexOf(tag) != 0) {
                s.problem = Problem::DspMisplaced;
                return s;
            }
            if (file.size() < dspRangeEnd) {
                s.problem = Problem::DspTooShort;
                return s;
            }
        }
        qCDebug(lcHarlo).noquote() << tag << ":" << section.size();
        switch (group) {
        case Group::Dsp:
            s.dsp.append(file.mid(dspRangeStart, dspRangeEnd - dspRangeStart));
            s.mcuState = 1;
            s.kinds |= 0x02;
            break;
        case Group::Mcu:
            if (!sizedSectionFits(section)) {
                s.problem = Problem::SectionTooShort;
                return s;
            }
            // Assigned, not appended: a DMCU section replaces an earlier WMCU one, together with
            // its checksum.
            s.mcu = section;
            s.mcuChecksum = sectionChecksum(section);
            s.kinds |= 0x01;
            break;
        case Group::Pan:
            if (!sizedSectionFits(section)) {
                s.problem = Problem::SectionTooShort;
                return s;
            }
            s.pan = section;
            s.panChecksum = sectionChecksum(section);
            s.kinds |= 0x04;
            if (s.kinds & 0x01)
                s.mcuState = 1;
            break;
        case Group::A2b:
            if (!sizedSectionFits(section)) {
                s.problem = Problem::SectionTooShort;
                return s;
            }
            s.a2b = section;
            s.a2bChecksum = sectionChecksum(section);
            s.kinds |= 0x10;
            if (s.kinds & 0x01)
                s.mcuState = 1;
            // With MCU, PAN and A2B present, mcuState and panState end at 1 while a2bState stays
            // 0, so only the last part keeps its first 0x36.
            if (s.kinds & 0x04)
                s.panState = 1;
            break;
        }
    }
    if (!(s.kinds & (0x01 | 0x02 | 0x04 | 0x10))) {
        s.problem = Problem::NoSection;
        return s;
    }
    // Needs the complete kind bits, hence after the loop.
    s.totalSteps = totalSteps(s.kinds, file.size());
    return s;
}

void install(const Split &split)
{
    // Must come first: it empties the queues appended to below and zeroes the states, option byte
    // and step total.
    resetFirmwareParts();
    g_firmwareByAddress.append(split.dsp);
    g_firmwareTarget00.append(split.mcu);
    g_firmwareTarget04.append(split.pan);
    g_firmwareTarget10.append(split.a2b);
    if (split.kinds & 0x01)
        g_mcuChecksum = split.mcuChecksum;
    if (split.kinds & 0x04)
        g_panChecksum = split.panChecksum;
    if (split.kinds & 0x10)
        g_a2bChecksum = split.a2bChecksum;
    g_mcuTransferState = split.mcuState;
    g_panTransferState = split.panState;
    g_a2bTransferState = split.a2bState;
    g_upgradeOptionByte = split.kinds;
    g_upgradeTotalSteps = split.totalSteps;
}

} // namespace FirmwareFile
