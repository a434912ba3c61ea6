#pragma once
// The records of a parameter group as the simulated device, the window's
// image and a scene file hold them, in one order (per unit its inputs, then
// its outputs), so that the three compare byte for byte. Band 0's gain marks
// every record with a value per record and seed.

#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "sim/SimulatedAmplifier.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

inline int markedGain(int seed, int record) { return 600 + 10 * seed + record; }

// Marks every record of a unit's group on the device.
inline void markUnit(SimulatedAmplifier *sim, int unit, int group, int seed)
{
    auto mark = [seed](QByteArray &r, int record) {
        const int gain = markedGain(seed, record);
        r[2] = char(gain & 0xFF);
        r[3] = char(gain >> 8);
    };
    for (int c = 0; c < kUnitInputs; ++c) {
        QByteArray r = sim->inputRecord(unit, group, c);
        mark(r, (unit == 2 ? kUnitInputs : 0) + c);
        sim->setInputRecord(unit, group, c, r);
    }
    for (int c = 0; c < kUnitOutputs; ++c) {
        QByteArray r = sim->outputRecord(unit, group, c);
        mark(r, (unit == 2 ? kUnitOutputs : 0) + c);
        sim->setOutputRecord(unit, group, c, r);
    }
}

// Every record of a group of the units in use, as the device holds it.
inline QByteArray deviceRecords(const SimulatedAmplifier *sim, int units, int group = 0)
{
    QByteArray b;
    for (int unit = 1; unit <= units; ++unit) {
        for (int c = 0; c < kUnitInputs; ++c)
            b += sim->inputRecord(unit, group, c);
        for (int c = 0; c < kUnitOutputs; ++c)
            b += sim->outputRecord(unit, group, c);
    }
    return b;
}

// The same records in the window's image (group 0) or its preset store.
inline QByteArray imageRecords(int units, int group = 0)
{
    LinkDataGuard guard;
    auto bytes = [](const quint8 *p, int n) { return QByteArray(reinterpret_cast<const char *>(p), n); };
    QByteArray b;
    for (int unit = 1; unit <= units; ++unit) {
        ParameterImage &image = group == 0 ? g_workImage : g_presetStore[unit - 1][group - 1];
        const int inputs = group == 0 ? (unit - 1) * kUnitInputs : 0;
        const int outputs = group == 0 ? (unit - 1) * kUnitOutputs : 0;
        for (int c = 0; c < kUnitInputs; ++c)
            b += bytes(image.inputBytes(inputs + c), kInputRecordSize);
        for (int c = 0; c < kUnitOutputs; ++c)
            b += bytes(image.outputBytes(outputs + c), kOutputRecordSize);
    }
    return b;
}

// The same records of a scene file (a complete file: of its group), read as
// a script would: the scramble undone (byte j of every 64-byte block XORed
// with j), the JSON parsed.
inline QByteArray fileRecords(const QString &path, int units, int group = 0)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = f.readAll();
    for (int i = 0; i < text.size(); ++i)
        text[i] = char(text.at(i) ^ (i % 64));
    const QJsonValue data = QJsonDocument::fromJson(text).object().value(QStringLiteral("data"));
    const QJsonObject groupData = data.isArray() ? data.toArray().at(group).toObject() : data.toObject();
    auto record = [&groupData](const QString &key, int r) {
        QByteArray b;
        for (const QJsonValue &v : groupData.value(key).toObject().value(key).toArray().at(r).toArray())
            b += char(v.toInt());
        return b;
    };
    QByteArray b;
    for (int unit = 1; unit <= units; ++unit) {
        for (int c = 0; c < kUnitInputs; ++c)
            b += record(QStringLiteral("music"), (unit - 1) * kUnitInputs + c);
        for (int c = 0; c < kUnitOutputs; ++c)
            b += record(QStringLiteral("output"), (unit - 1) * kUnitOutputs + c);
    }
    return b;
}

// The records in which two such runs of the same units differ, named as
// "input 4" or "output 13" across both units; empty when they are equal.
inline QStringList differingRecords(const QByteArray &a, const QByteArray &b, int units)
{
    if (a.size() != b.size())
        return {QStringLiteral("%1 bytes against %2").arg(a.size()).arg(b.size())};
    QStringList differ;
    int at = 0;
    for (int unit = 1; unit <= units; ++unit) {
        for (int c = 0; c < kUnitInputs; ++c, at += kInputRecordSize)
            if (a.mid(at, kInputRecordSize) != b.mid(at, kInputRecordSize))
                differ << QStringLiteral("input %1").arg((unit - 1) * kUnitInputs + c);
        for (int c = 0; c < kUnitOutputs; ++c, at += kOutputRecordSize)
            if (a.mid(at, kOutputRecordSize) != b.mid(at, kOutputRecordSize))
                differ << QStringLiteral("output %1").arg((unit - 1) * kUnitOutputs + c);
    }
    return differ;
}
