// The firmware file split as pure functions: sections, parts, checksums,
// kind bits, skipped announcements and totals, and every refused file.

#include "device/Config.h"
#include "device/FirmwareFile.h"
#include "device/FirmwareParts.h"
#include "tests/support/FirmwareBuilder.h"

#include <QtTest>

// Puts the enum into Qt's meta-type system, which addColumn and QFETCH go through to store a
// column's values and read them back. The macro has to stand at file scope, ahead of the first use
// in refused_data().
Q_DECLARE_METATYPE(FirmwareFile::Problem)

class tst_FirmwareFile : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void everyPartCombination_data();
    void everyPartCombination();
    void refused_data();
    void refused();
    void extractSection_data();
    void extractSection();
    void installResetsEverything();
};

// Each row pairs a built file with what split() has to report. The expected sections start after
// the four tag bytes but still carry their four-byte size field, which is why builder calls with
// an empty tag produce the expected values.
void tst_FirmwareFile::split_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QByteArray>("mcu");
    QTest::addColumn<QByteArray>("pan");
    QTest::addColumn<QByteArray>("a2b");
    QTest::addColumn<int>("dspSize");
    QTest::addColumn<QList<int>>("states");   // MCU, PAN, A2B
    QTest::addColumn<int>("total");

    const QByteArray d96 = firmwareData(96, 1);
    const QByteArray mcu104 = FirmwareBuilder().section("WMCU", d96).bytes;
    QTest::newRow("104-byte WMCU") << mcu104 << 0x01 << mcu104.mid(4) << QByteArray() << QByteArray() << 0
                                   << QList<int>{0, 0, 0} << 104 / 48 + 6;

    const QByteArray pan = firmwareData(50, 2), a2b = firmwareData(30, 3);
    // 58 + 38 = 96 bytes give 2 + 9 = 11 steps. The PAN state is 1 because an A2B part is there as
    // well.
    const QByteArray panA2b = FirmwareBuilder().section("WPAN", pan).section("WA2B", a2b).bytes;
    QTest::newRow("WPAN+WA2B") << panA2b << 0x14 << QByteArray()
                               << FirmwareBuilder().section("", pan).bytes << FirmwareBuilder().section("", a2b).bytes
                               << 0 << QList<int>{0, 1, 0} << panA2b.size() / 48 + 9;

    // "DPAN" inside the MCU data ends the MCU section; the rest is a PAN part.
    const QByteArray head = firmwareData(20, 4), tail = firmwareData(40, 5);
    // The first size field counts just the 20 bytes of head, so the section still agrees with it
    // after the inner tag ends it, and the file is accepted. In refused_data() the field counts
    // past such a tag and the file is refused.
    QByteArray cut = "WMCU";
    cut += FirmwareBuilder().section("", head).bytes;
    cut += FirmwareBuilder().section("DPAN", tail).bytes;
    QTest::newRow("DPAN inside WMCU") << cut << 0x05 << FirmwareBuilder().section("", head).bytes
                                      << FirmwareBuilder().section("", tail).bytes << QByteArray() << 0
                                      << QList<int>{1, 0, 0} << cut.size() / 48 + 9;

    // A later DMCU replaces WMCU.
    const QByteArray w = firmwareData(30, 6), dm = firmwareData(60, 7);
    // The replaced section still counts towards progress: 38 + 68 = 106 bytes, 106 / 48 = 2, plus
    // 6 makes 8. The DMCU section alone would give 7.
    const QByteArray twoMcu = FirmwareBuilder().section("WMCU", w).section("DMCU", dm).bytes;
    QTest::newRow("DMCU replaces WMCU") << twoMcu << 0x01 << FirmwareBuilder().section("", dm).bytes << QByteArray()
                                        << QByteArray() << 0 << QList<int>{0, 0, 0} << twoMcu.size() / 48 + 6;

    const QByteArray m = firmwareData(65536, 8);
    // With a DSP part, 0x40004 bytes come off the size before the division by 48, and 5957 steps
    // are added for them. The part itself is 0x3FFFF - 4 = 0x3FFFB bytes long, the four being its
    // tag.
    const QByteArray typical = FirmwareBuilder().dsp().section("WMCU", m).bytes;
    QTest::newRow("DSP+MCU") << typical << 0x03 << FirmwareBuilder().section("", m).bytes << QByteArray()
                             << QByteArray() << 0x3FFFB << QList<int>{1, 0, 0}
                             << (typical.size() - 0x40004) / 48 + 5957 + 6;
    // A DSP part alone already sets the MCU state to 1, although the file has no MCU part.
    const QByteArray dspOnly = FirmwareBuilder().dsp("DDSP").bytes;
    QTest::newRow("DDSP only") << dspOnly << 0x02 << QByteArray() << QByteArray() << QByteArray() << 0x3FFFB
                               << QList<int>{1, 0, 0} << (dspOnly.size() - 0x40004) / 48 + 5957 + 6;
    // A size field of zero and no data is a part too.
    const QByteArray bare = FirmwareBuilder().section("WMCU", QByteArray()).raw("xx").bytes;
    // The two extra bytes bring the file to 10, one more than the length refused as TooShort. They
    // stay in the section although its size field says zero.
    QTest::newRow("size only") << bare << 0x01 << bare.mid(4) << QByteArray() << QByteArray() << 0
                               << QList<int>{0, 0, 0} << bare.size() / 48 + 6;
}

void tst_FirmwareFile::split()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kinds);
    QFETCH(QByteArray, mcu);
    QFETCH(QByteArray, pan);
    QFETCH(QByteArray, a2b);
    QFETCH(int, dspSize);
    QFETCH(QList<int>, states);
    QFETCH(int, total);

    const FirmwareFile::Split s = FirmwareFile::split(file);
    QVERIFY(s.ok());
    QCOMPARE(int(s.kinds), kinds);
    QCOMPARE(s.mcu, mcu);
    QCOMPARE(s.pan, pan);
    QCOMPARE(s.a2b, a2b);
    QCOMPARE(s.dsp.size(), dspSize);
    // With a DSP part, its content must be the file's bytes from offset 4 up to, but not
    // including, 0x3FFFF.
    if (dspSize)
        QCOMPARE(s.dsp, file.mid(4, 0x3FFFF - 4));
    QCOMPARE((QList<int>{s.mcuState, s.panState, s.a2bState}), states);
    QCOMPARE(s.totalSteps, total);
    // Works out the checksum independently of split(): XOR over the data, starting from 0x12, with
    // the four size bytes left out. In the "size only" row the two equal bytes cancel each other,
    // so the result is 0x12 again.
    auto sum = [](const QByteArray &section) {
        quint8 x = 0x12;
        for (int i = 4; i < section.size(); ++i)
            x ^= quint8(section.at(i));
        return x;
    };
    if (kinds & 0x01)
        QCOMPARE(s.mcuChecksum, sum(mcu));
    if (kinds & 0x04)
        QCOMPARE(s.panChecksum, sum(pan));
    if (kinds & 0x10)
        QCOMPARE(s.a2bChecksum, sum(a2b));
}

// Each set of parts a file can hold: the kind bits, the skipped first
// announcements and the progress total, whose tail is 9 steps with a PAN or
// an A2B part (either alone too) and 6 without.
void tst_FirmwareFile::everyPartCombination_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QList<int>>("states");   // MCU, PAN, A2B
    QTest::addColumn<int>("tail");

    struct Row { const char *name; bool dsp, mcu, pan, a2b; QList<int> states; int tail; };
    // These are the 15 non-empty sets of four parts. The MCU state is 1 with a DSP part, or when
    // an MCU part comes with PAN or A2B. The PAN state is 1 when PAN and A2B are both present, and
    // the A2B state stays 0.
    const Row rows[] = {
        {"MCU", false, true, false, false, {0, 0, 0}, 6},
        {"PAN", false, false, true, false, {0, 0, 0}, 9},
        {"A2B", false, false, false, true, {0, 0, 0}, 9},
        {"MCU+PAN", false, true, true, false, {1, 0, 0}, 9},
        {"MCU+A2B", false, true, false, true, {1, 0, 0}, 9},
        {"PAN+A2B", false, false, true, true, {0, 1, 0}, 9},
        {"MCU+PAN+A2B", false, true, true, true, {1, 1, 0}, 9},
        {"DSP", true, false, false, false, {1, 0, 0}, 6},
        {"DSP+MCU", true, true, false, false, {1, 0, 0}, 6},
        {"DSP+PAN", true, false, true, false, {1, 0, 0}, 9},
        {"DSP+A2B", true, false, false, true, {1, 0, 0}, 9},
        {"DSP+MCU+PAN", true, true, true, false, {1, 0, 0}, 9},
        {"DSP+MCU+A2B", true, true, false, true, {1, 0, 0}, 9},
        {"DSP+PAN+A2B", true, false, true, true, {1, 1, 0}, 9},
        {"DSP+MCU+PAN+A2B", true, true, true, true, {1, 1, 0}, 9},
    };
    for (const Row &r : rows) {
        FirmwareBuilder b;
        int kinds = 0;
        // The DSP part has to be built first, because split() refuses a DSP tag behind another
        // section as DspMisplaced.
        if (r.dsp) {
            b.dsp();
            kinds |= 0x02;
        }
        if (r.mcu) {
            b.section("WMCU", firmwareData(700, 1));
            kinds |= 0x01;
        }
        if (r.pan) {
            b.section("WPAN", firmwareData(300, 2));
            kinds |= 0x04;
        }
        if (r.a2b) {
            b.section("WA2B", firmwareData(500, 3));
            kinds |= 0x10;
        }
        QTest::newRow(r.name) << b.bytes << kinds << r.states << r.tail;
    }
}

void tst_FirmwareFile::everyPartCombination()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kinds);
    QFETCH(QList<int>, states);
    QFETCH(int, tail);
    const FirmwareFile::Split s = FirmwareFile::split(file);
    QVERIFY(s.ok());
    QCOMPARE(int(s.kinds), kinds);
    QCOMPARE((QList<int>{s.mcuState, s.panState, s.a2bState}), states);
    const qint64 size = file.size();
    // The remainder is dropped once for the whole file, not per part: MCU+PAN is 708 + 308 = 1016
    // bytes, so 21 + 9 = 30 steps. Dividing the parts separately would give 14 + 6 + 9 = 29.
    const int base = int((kinds & 0x02) ? (size - 0x40004) / 48 + 5957 : size / 48);
    QCOMPARE(s.totalSteps, base + tail);
}

void tst_FirmwareFile::refused_data()
{
    using P = FirmwareFile::Problem;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<P>("problem");

    // The explicit length is needed because the text holds zero bytes, at which a plain string
    // conversion would stop.
    QTest::newRow("9 bytes") << QByteArray("WMCU\x01\0\0\0x", 9) << P::TooShort;
    QTest::newRow("empty") << QByteArray() << P::TooShort;
    QTest::newRow("too large") << QByteArray(int(Config::firmwareFileMaxBytes) + 1, '\x80') << P::TooLarge;
    // No tag of this product: the wrong model.
    QTest::newRow("no tag") << firmwareData(500, 1) << P::NoSection;
    QTest::newRow("lower-case tag") << FirmwareBuilder().section("wmcu", firmwareData(20, 1)).bytes << P::NoSection;
    QTest::newRow("DSP tag not at the start")
        << FirmwareBuilder().section("WMCU", firmwareData(20, 1)).dsp().bytes << P::DspMisplaced;
    QTest::newRow("file ends inside the DSP range")
        << FirmwareBuilder().raw("WDSP").raw(firmwareData(1000, 2)).bytes << P::DspTooShort;
    // Tag and data come to 4 + 0x3FFFF - 5 = 0x3FFFE bytes, one less than the DSP range needs.
    QTest::newRow("DSP range one byte short")
        << FirmwareBuilder().raw("WDSP").raw(firmwareData(0x3FFFF - 5, 2)).bytes << P::DspTooShort;
    // The third argument overrides the size field: it announces 41 bytes while 40 follow.
    QTest::newRow("MCU shorter than its size field")
        << FirmwareBuilder().section("WMCU", firmwareData(40, 1), 41).bytes << P::SectionTooShort;
    // Three bytes before the next tag cannot even hold the four-byte size field.
    QTest::newRow("PAN section of 3 bytes") << FirmwareBuilder().raw("WPAN").raw("\x81\x82\x83").raw("WMCU").bytes
                                            << P::SectionTooShort;
    // The tag inside the data cuts a section short of what its field says.
    QByteArray cut = FirmwareBuilder().section("WMCU", firmwareData(20, 1) + "DPAN" + firmwareData(20, 1)).bytes;
    QTest::newRow("A2B cut by a tag in its data")
        << FirmwareBuilder().section("WA2B", firmwareData(10, 1) + "DMCU" + firmwareData(10, 1)).bytes
        << P::SectionTooShort;
    // The field announces 20 + 4 + 20 = 44 bytes, but the section ends after 20.
    QTest::newRow("MCU cut by DPAN") << cut << P::SectionTooShort;
}

void tst_FirmwareFile::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(FirmwareFile::Problem, problem);
    QCOMPARE(FirmwareFile::split(file).problem, problem);
}

// The raw cut by tag, without a look at any size field. A section runs to the next tag, even a
// repeat of its own, or to the end of the file. A missing tag and a tag with nothing behind it
// both give an empty result, so the result alone cannot tell them apart.
void tst_FirmwareFile::extractSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("section");

    QTest::newRow("to the end") << QByteArray("xxWMCUabc") << QByteArray("WMCU") << QByteArray("abc");
    QTest::newRow("to the next tag") << QByteArray("WMCUabWPANcd") << QByteArray("WMCU") << QByteArray("ab");
    QTest::newRow("first occurrence") << QByteArray("WPANaWPANb") << QByteArray("WPAN") << QByteArray("a");
    QTest::newRow("missing") << QByteArray("WPANab") << QByteArray("WMCU") << QByteArray();
    QTest::newRow("empty section") << QByteArray("WMCUWPANx") << QByteArray("WMCU") << QByteArray();
    QTest::newRow("at the very end") << QByteArray("abcWA2B") << QByteArray("WA2B") << QByteArray();
}

void tst_FirmwareFile::extractSection()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, section);
    QCOMPARE(FirmwareFile::extractSection(file, tag), section);
}

void tst_FirmwareFile::installResetsEverything()
{
    // Leftovers of an earlier transfer are planted first, so the checks below show that install()
    // resets them and doesn't merely find them at their defaults.
    g_dspTransferState = 4;
    g_dspAddress = 880;
    g_firmwareTarget10.append("left over");
    g_enterUpgradeRequest = 0;
    const FirmwareFile::Split s = FirmwareFile::split(FirmwareBuilder().section("WPAN", firmwareData(20, 1)).bytes);
    FirmwareFile::install(s);
    QCOMPARE(g_dspTransferState, 0);
    QCOMPARE(g_dspAddress, 0u);
    QVERIFY(g_firmwareTarget10.isEmpty());
    QVERIFY(g_firmwareTarget00.isEmpty());
    QCOMPARE(g_firmwareTarget04.remaining(), s.pan);
    QCOMPARE(int(g_enterUpgradeRequest), 1);
    // The option byte carries the kind bits of the split, here PAN alone.
    QCOMPARE(int(g_upgradeOptionByte), 0x04);
    QCOMPARE(g_upgradeTotalSteps, s.totalSteps);
}

QTEST_GUILESS_MAIN(tst_FirmwareFile)
#include "tst_FirmwareFile.moc"
