#pragma once
// Byte fixtures written as hex: "6F 6F 6F EE", with "HH*N" for N copies of
// a byte. Spaces are optional between plain bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline QByteArray hexBytes(const QString &text)
{
    QByteArray out;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int star = token.indexOf(QLatin1Char('*'));
        if (star > 0) {
            const QByteArray b = QByteArray::fromHex(token.left(star).toLatin1());
            out.append(QByteArray(token.mid(star + 1).toInt(), b.at(0)));
        } else {
            out.append(QByteArray::fromHex(token.toLatin1()));
        }
    }
    return out;
}

inline QString toHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A complete frame: sync, start, the ten header bytes 4..13 given as
// op/status, unit, group, block, id, entry, with length taken from the
// payload; checksum and end byte computed unless overridden.
inline QByteArray frameBytes(quint8 op, quint8 unit, quint8 group, quint8 block, quint8 id,
                             quint8 entry, const QByteArray &payload, int checksumXor = 0,
                             quint8 end = 0xAA)
{
    QByteArray f = QByteArray::fromHex("6F6F6FEE");
    const int n = payload.size();
    f.append(char(op)).append(char(unit)).append(char(group)).append(char(block));
    f.append(char(id)).append(char(entry)).append('\0').append('\0');
    f.append(char(n & 0xFF)).append(char(n >> 8));
    f.append(payload);
    quint8 x = 0;
    for (int i = 4; i < f.size(); ++i)
        x ^= quint8(f.at(i));
    f.append(char(x ^ checksumXor)).append(char(end));
    return f;
}
