/*
 * Pins the byte layout of the parameter image and the defaults that initParameterImage() writes
 * into the global images, system blocks, preset store and link tables. The image is a head, then
 * the input records, then the output records, and the tests look at it both through named fields
 * and through raw byte positions. Initialisation runs once, and the tests after it only read the
 * globals, so they do not depend on each other's order. A failure here means that data exchanged
 * as raw bytes would be read differently.
 */
#include <QtTest>

#include "device/ParameterImage.h"

#include <cstring>

namespace {

// Low byte first: the bytes 88 and 2 read as 88 + 2 * 256 = 600.
int u16(const quint8 *p) { return p[0] | (p[1] << 8); }

// Byte position of a field of the working image, as the device and files see it.
int outputByte(int output, int offset) { return 4328 + 296 * output + offset; }
// The inputs follow the 296 bytes of the head. 36 records of 112 bytes end at 296 + 4032 = 4328,
// which is where outputByte() starts.
int inputByte(int input, int offset) { return 296 + 112 * input + offset; }

} // namespace

class TestParameterImage : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot once, before the first test.
    void initTestCase() { initParameterImage(); }

    void fieldsSitAtTheirBytePositions()
    {
        // Writing through the named fields must land on the documented bytes.
        ParameterImage img;
        // Everything starts at zero, so a value found at a position can only come from the
        // assignments below.
        std::memset(&img, 0, sizeof img);
        img.outputs[3].on = 0xA5;
        // The two bytes differ, so a swapped byte order would show up as 0x3412.
        img.outputs[3].gain = 0x1234;
        img.outputs[3].crossover.lowPassSlope = 0x7E;
        img.outputs[3].mix[17] = 0x42;
        img.outputs[3].lockMarker = 0x21;
        img.inputs[20].delay = 0xBEEF;
        img.inputs[20].crossover.highPassFrequency = 0x0102;
        const quint8 *b = img.bytes();
        // Output 3 starts at 4328 + 3 * 296 = 5216, so this byte is number 5464 of the image.
        QCOMPARE(int(b[outputByte(3, 248)]), 0xA5);
        QCOMPARE(u16(b + outputByte(3, 250)), 0x1234);
        QCOMPARE(int(b[outputByte(3, 263)]), 0x7E);
        QCOMPARE(int(b[outputByte(3, 264 + 17)]), 0x42);
        QCOMPARE(int(b[outputByte(3, 288)]), 0x21);
        QCOMPARE(u16(b + inputByte(20, 84)), 0xBEEF);
        QCOMPARE(u16(b + inputByte(20, 88)), 0x0102);
        // 4328 + 24 outputs * 296 bytes = 11432; padding added by the compiler would change this
        // sum.
        QCOMPARE(int(sizeof(ParameterImage)), 11432);
    }

    void outputDefaults()
    {
        const quint8 *b = g_workImage.bytes();
        for (int o = 0; o < kOutputCount; ++o) {
            QCOMPARE(int(b[outputByte(o, 248)]), 196);   // on byte
            QCOMPARE(u16(b + outputByte(o, 250)), 600);  // gain 0 dB
            QCOMPARE(int(b[outputByte(o, 288)]), 118);   // lock marker reads unlocked
            QCOMPARE(u16(b + outputByte(o, 290)), 600);
            QCOMPARE(u16(b + outputByte(o, 0)), 32);
            // Offset 72 is the frequency of band 9, the last one: 9 * 8 bytes.
            QCOMPARE(u16(b + outputByte(o, 72)), 16000);
            QCOMPARE(u16(b + outputByte(o, 4)), 64);
            QCOMPARE(u16(b + outputByte(o, 240)), 1600);
            QCOMPARE(u16(b + outputByte(o, 244)), 31);
        }
        // Entry 17 of the eight-byte entries starts at 17 * 8 = 136. Its first and last 16-bit
        // values are 96, the two between are 0.
        const quint8 entry17[8] = {96, 0, 0, 0, 0, 0, 96, 0};
        QVERIFY(std::memcmp(b + outputByte(0, 136), entry17, 8) == 0);
    }

    void crossoverAndMixByType_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("highPass");
        QTest::addColumn<int>("lowPass");
        QTest::addColumn<QList<int>>("mixOn");
        QTest::addColumn<int>("level");
        // Unit 1 types 1,7,2,8,3,9,15,18,22,23,0,0; unit 2 (no model yet) 6,12,15,18,22,23,0...
        QTest::newRow("out0 type1") << 0 << 4500 << 20000 << QList<int>{0, 12, 14, 16} << 96;
        QTest::newRow("out3 type8") << 3 << 350 << 4500 << QList<int>{1, 13, 15, 17} << 96;
        QTest::newRow("out4 type3") << 4 << 80 << 350 << QList<int>{0, 12, 14, 16} << 96;
        QTest::newRow("out9 type23") << 9 << 20 << 80 << QList<int>{1, 13, 15, 17} << 96;
        // Type 0 gets the full range of 20 to 20000 and an empty mixer row.
        QTest::newRow("out10 type0") << 10 << 20 << 20000 << QList<int>{} << 0;
        QTest::newRow("out11 type0") << 11 << 20 << 20000 << QList<int>{} << 0;
        // Output 12 is the first of unit 2, so it takes that unit's first type, 6; output 15 takes
        // the fourth, 18.
        QTest::newRow("out12 type6") << 12 << 80 << 20000 << QList<int>{0, 12, 14, 16} << 96;
        QTest::newRow("out15 type18") << 15 << 80 << 20000 << QList<int>{3, 13, 15, 17} << 96;
        QTest::newRow("out17 type23") << 17 << 20 << 80 << QList<int>{1, 13, 15, 17} << 96;
        QTest::newRow("out20 type0") << 20 << 20 << 20000 << QList<int>{} << 0;
    }

    void crossoverAndMixByType()
    {
        QFETCH(int, output);
        QFETCH(int, highPass);
        QFETCH(int, lowPass);
        QFETCH(QList<int>, mixOn);
        QFETCH(int, level);
        const OutputChannelRecord &r = g_workImage.outputs[output];
        QCOMPARE(int(r.crossover.highPassFrequency), highPass);
        QCOMPARE(int(r.crossover.lowPassFrequency), lowPass);
        QCOMPARE(int(r.crossover.highPassType), 0);
        QCOMPARE(int(r.crossover.highPassSlope), 3);
        QCOMPARE(int(r.crossover.lowPassSlope), 3);
        for (int m = 0; m < 20; ++m)
            QCOMPARE(int(r.mix[m]), mixOn.contains(m) ? level : 0);
    }

    void defaultMixRowsOfTheWideTypes()
    {
        quint8 record[kOutputRecordSize];
        // The filler 7 differs from both 50 and 0, so an entry that was not written is noticed.
        std::memset(record, 7, sizeof record);
        writeDefaultMixForType(record, 19);
        const QList<int> on{0, 1, 12, 13, 14, 15, 16, 17};
        for (int m = 0; m < 20; ++m)
            QCOMPARE(int(record[264 + m]), on.contains(m) ? 50 : 0);
        // 36, 37 and 48+ leave the mixer row and the crossover as they are.
        std::memset(record, 7, sizeof record);
        writeDefaultMixForType(record, 36);
        writeDefaultMixForType(record, 48);
        writeDefaultCrossoverForType(record, 48);
        // Bytes 256 to 263 hold the crossover and 264 to 283 the 20 mixer levels.
        for (int b = 256; b < 284; ++b)
            QCOMPARE(int(record[b]), 7);
    }

    void inputDefaults()
    {
        const quint8 *b = g_workImage.bytes();
        const int freqs[6] = {40, 125, 400, 1200, 4000, 12500};
        for (int i = 0; i < kInputCount; ++i) {
            for (int band = 0; band < 6; ++band) {
                // A band takes 8 bytes, with the frequency at offset 0; band 5 of an input
                // therefore starts at byte 40.
                QCOMPARE(u16(b + inputByte(i, 8 * band)), freqs[band]);
                QCOMPARE(u16(b + inputByte(i, 8 * band + 4)), 95);
            }
            QCOMPARE(int(b[inputByte(i, 80)]), 1);
            QCOMPARE(u16(b + inputByte(i, 82)), 400);
            QCOMPARE(u16(b + inputByte(i, 88)), 20);
            QCOMPARE(u16(b + inputByte(i, 92)), 20000);
            QCOMPARE(int(b[inputByte(i, 104)]), 0x20);
            QCOMPARE(int(b[inputByte(i, 110)]), 0x20);
            QCOMPARE(int(b[inputByte(i, 111)]), 0);
        }
    }

    void headDefaults()
    {
        const quint8 *h = g_workImage.head;
        for (int p = 0; p < kHeadSize; ++p) {
            const bool inRun = (p >= 32 && p < 96) || (p >= 184 && p < 256);
            // Position within an eight-byte entry, counted from the start of its run. Below byte
            // 32 the value is meaningless, but inRun is false there and it goes unused.
            const int k = (p - (p >= 184 ? 184 : 32)) % 8;
            int expected = 0;
            // 1000 is 0x03E8 and 600 is 0x0258, so each entry reads 232, 3, 88, 2 and then four
            // zeros.
            if (inRun && k == 0) expected = 1000 & 0xFF;
            if (inRun && k == 1) expected = 1000 >> 8;
            if (inRun && k == 2) expected = 600 & 0xFF;
            if (inRun && k == 3) expected = 600 >> 8;
            QCOMPARE(int(h[p]), expected);
        }
    }

    void systemBlocksAndSlots()
    {
        const SystemBlock &s1 = g_systemBlocks[0];
        // The last 12 values, bytes 16 to 27, are the output types of unit 1.
        const int expected[] = {1, 0, 60, 60, 60, 60, 60, 60, 27, 0, 0, 55, 0, 50, 1, 0,
                                1, 7, 2, 8, 3, 9, 15, 18, 22, 23, 0, 0};
        for (int b = 0; b < int(sizeof expected / sizeof *expected); ++b)
            QCOMPARE(int(s1[b]), expected[b]);
        QCOMPARE(int(s1[36]), 255);
        // Unit 2 leaves initialisation as a copy of unit 1, types included.
        QVERIFY(std::memcmp(g_systemBlocks[1].bytes, s1.bytes, kSystemBlockCopied) == 0);
        // The shadows differ: unit 2's holds the copy, while unit 1's is still all zero.
        QVERIFY(std::memcmp(g_shadowSystemBlocks[1].bytes, s1.bytes, kSystemBlockCopied) == 0);
        for (int b = 0; b < kSystemBlockSize; ++b)
            QCOMPARE(int(g_shadowSystemBlocks[0][b]), 0);
        for (int s = 0; s < kPresetSlots; ++s) {
            // The explicit length of 16 keeps the closing zero byte in the comparison.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_presetStore[0][s].head), 16),
                     QByteArray(15, ' ') + QByteArray(1, '\0'));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_presetStore[1][s].head), 16),
                     QByteArray(16, '\0'));
        }
    }

    void copiesAndSideTables()
    {
        QVERIFY(std::memcmp(&g_shadowImage, &g_workImage, kImageSize) == 0);
        QVERIFY(std::memcmp(&g_defaultImage, &g_workImage, kImageSize) == 0);
        QVERIFY(std::memcmp(&g_bypassImage, &g_workImage, kImageSize) == 0);
        QVERIFY(std::memcmp(&g_bypassAllImage, &g_workImage, kImageSize) == 0);
        for (int o = 0; o < kOutputCount; ++o) {
            // A number of its own means that the channel is linked with no other.
            QCOMPARE(g_outputLinkGroup[o], o);
            QCOMPARE(g_outputBandOrder[o][9], 9);
        }
        for (int i = 0; i < kInputCount; ++i) {
            QCOMPARE(g_inputEqLinkGroup[i], i);
            QCOMPARE(g_inputLinkGroup[i], 0);
            QCOMPARE(g_inputBandOrder[i][5], 5);
        }
        QCOMPARE(int(g_requestTemplate[0]), 0x6F);
        QCOMPARE(int(g_requestTemplate[2]), 0x6F);
        QCOMPARE(int(g_requestTemplate[3]), 0xEE);
        QCOMPARE(int(g_requestTemplate[kRequestTemplateSize - 1]), 0xAA);
    }

    void defaultRecordTablesMatchTheImage()
    {
        // The lock dialog rebuilds records from these tables; outputs differ only
        // in the type-dependent crossover and mixer bytes.
        QVERIFY(std::memcmp(g_workImage.inputBytes(0), g_defaultInputRecord, kInputRecordSize) == 0);
        // Bytes 256 to 283, crossover and mixer, are left out; the 12 bytes from 284 complete the
        // 296 of the record.
        QVERIFY(std::memcmp(g_workImage.outputBytes(0), g_defaultOutputRecord, 256) == 0);
        QVERIFY(std::memcmp(g_workImage.outputBytes(0) + 284, g_defaultOutputRecord + 284, 12) == 0);
    }
};

QTEST_APPLESS_MAIN(TestParameterImage)
#include "tst_ParameterImage.moc"
