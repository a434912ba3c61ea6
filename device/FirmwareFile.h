#pragma once
// The firmware file container as pure functions over byte arrays: sections
// introduced by four-letter tags, and the split into the four parts with
// their checksums, kind bits, skipped announcements and progress total.
// A file is checked whole before anything of it is used, so a refused file
// leaves the link and the parts as they were.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// In table order: "WDSP", "WMCU", "WPAN", "DDSP", "DMCU", "DPAN", "WA2B".
extern const QList<QByteArray> g_firmwareTags;

namespace FirmwareFile {

constexpr int minimumSize = 10;
constexpr int dspRangeStart = 4;
constexpr int dspRangeEnd = 0x3FFFF;   // exclusive
constexpr int sizeFieldLength = 4;
constexpr quint8 checksumSeed = 0x12;

enum class Problem {
    None,
    TooShort,         // under 10 bytes
    TooLarge,         // above Config::firmwareFileMaxBytes
    NoSection,        // none of this product's tags: the wrong model
    DspMisplaced,     // a DSP tag elsewhere than at the file's start
    DspTooShort,      // the file ends inside the DSP range
    SectionTooShort,  // a sized section shorter than its size field and data
};

struct Split {
    QByteArray dsp, mcu, pan, a2b;   // mcu, pan and a2b start with their size field
    quint8 kinds = 0;                // MCU 0x01, DSP 0x02, PAN 0x04, A2B 0x10
    quint8 mcuChecksum = checksumSeed;
    quint8 panChecksum = checksumSeed;
    quint8 a2bChecksum = checksumSeed;
    int mcuState = 0, panState = 0, a2bState = 0;   // 1: the part's first 0x36 is skipped
    int totalSteps = 0;
    Problem problem = Problem::None;
    bool ok() const { return problem == Problem::None; }
};

// The bytes after the first occurrence of tag up to the nearest following
// occurrence of any tag, or to the end; empty when the tag does not occur.
QByteArray extractSection(const QByteArray &file, const QByteArray &tag);
// 0x12 XOR every byte after the 4-byte size field.
quint8 sectionChecksum(const QByteArray &section);
// The size field of a sized section, little-endian as the device reads it.
quint32 sizeField(const QByteArray &section);
// Checks and splits a whole file; on a problem only `problem` is meaningful.
Split split(const QByteArray &file);
// Puts a good split into the part queues and transfer state of the worker,
// resetting everything first. GUI thread, before the upgrade worker starts.
void install(const Split &split);

} // namespace FirmwareFile
