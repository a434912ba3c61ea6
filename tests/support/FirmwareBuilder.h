#pragma once
// Builds firmware files for tests: tagged sections with size fields and
// data. No real firmware exists here; these files only have its shape.
//
//   const QByteArray file = FirmwareBuilder().dsp().section("WMCU", firmwareData(100, 1)).bytes;

#include "device/FirmwareFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Data that never contains a tag (every byte has its top bit set).
inline QByteArray firmwareData(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(0x80 | ((i * 7 + seed * 13 + i / 128) & 0x7F));
    return b;
}

struct FirmwareBuilder {
    QByteArray bytes;

    // "WDSP" (or another tag) at the start and the DSP range after it, up
    // to the range's end.
    FirmwareBuilder &dsp(const QByteArray &tag = "WDSP", int seed = 5)
    {
        bytes.append(tag);
        bytes.append(firmwareData(FirmwareFile::dspRangeEnd - FirmwareFile::dspRangeStart, seed));
        return *this;
    }
    // A tag, a little-endian size field (the data size unless given) and the data.
    FirmwareBuilder &section(const QByteArray &tag, const QByteArray &data, qint64 size = -1)
    {
        bytes.append(tag);
        uchar field[4];
        qToLittleEndian<quint32>(quint32(size >= 0 ? size : data.size()), field);
        bytes.append(reinterpret_cast<const char *>(field), 4);
        bytes.append(data);
        return *this;
    }
    FirmwareBuilder &raw(const QByteArray &data)
    {
        bytes.append(data);
        return *this;
    }
    bool writeTo(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

// The data of a sized section as the device should end up holding it.
inline QByteArray partImage(const QByteArray &section) { return section.mid(FirmwareFile::sizeFieldLength); }
