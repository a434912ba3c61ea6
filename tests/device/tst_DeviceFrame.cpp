/*
 * Checks byte for byte what BufDataProce makes of a request. buildFrame takes the header from
 * g_requestTemplate, picks the payload from the parameter images, the preset store, the system
 * blocks or, in upgrade mode, the firmware queues, and closes with a checksum and 0xAA; loadFrame
 * and nextReport then cut a frame into 64-byte reports in g_outputReport. The input and the
 * reports live in globals, so init refills the sources before each test row, and the template has
 * to be set before buildFrame is called. Expected bytes are hex text in which *n repeats a value n
 * times.
 */
#include <QtTest>

#include "device/BufDataProce.h"
#include "device/DeviceFrame.h"
#include "device/FirmwareParts.h"
#include "device/ParameterImage.h"
#include "tests/device/HexFixture.h"

#include <cstring>

Q_DECLARE_METATYPE(QByteArray)

namespace {

// Writes the ten header bytes behind the four lead bytes, which stay as they are. The length goes
// in low byte first at offsets 12 and 13, so 296 becomes 28 01.
void setTemplate(quint8 op, quint8 unit, quint8 group, quint8 block, quint8 id, quint8 entry, int length)
{
    const quint8 h[] = {op, unit, group, block, id, entry, 0, 0, quint8(length & 0xFF), quint8(length >> 8)};
    std::memcpy(g_requestTemplate + 4, h, sizeof h);
}

// Copies as many bytes as the text names without knowing the size of the target, so the caller has
// to stay within the record.
void put(quint8 *dest, const char *hex)
{
    const QByteArray b = hexBytes(QString::fromLatin1(hex));
    std::memcpy(dest, b.constData(), size_t(b.size()));
}

// Every payload source gets its own byte value, and the place a row must read
// gets a marker, so a payload taken from the wrong copy shows at once.
void fillPayloadSources()
{
    // Has to come first, or it could wipe out the markers set below.
    initParameterImage();
    std::memset(&g_workImage, 0x11, sizeof g_workImage);
    std::memset(&g_shadowImage, 0x22, sizeof g_shadowImage);
    put(g_workImage.bytes(), "57 4F 52 4B 2D 4E 41 4D 45 2D 31 32 33 34 35 36");   // "WORK-NAME-123456"
    put(g_shadowImage.bytes(), "4F 4C 44 4F 4C 44 4F 4C 44 4F 4C 44 4F 4C 44 4F");
    // Entries are 8 bytes long, so entry 3 starts at offset 24. Record 20 in the next line is
    // channel 2 of unit 2, whose inputs start at record 18.
    put(g_shadowImage.inputBytes(4) + 24, "41 42 43 44 45 46 47 48");
    put(g_shadowImage.inputBytes(20) + 24, "51 52 53 54 55 56 57 58");
    // Entry 31 starts at 31 times 8 = 248. The working image gets EE in the same place, so a
    // payload read from there instead of from the shadow is noticed.
    put(g_shadowImage.outputBytes(3) + 248, "31 32 33 34 35 36 37 38");
    put(g_workImage.outputBytes(3) + 248, "EE EE EE EE EE EE EE EE");
    // The outputs of unit 2 start at record 12, which makes its channel 2 record 14.
    put(g_shadowImage.outputBytes(14), "61 62 63 64 65 66 67 68");
    for (int u = 0; u < 2; ++u) {
        for (int s = 0; s < kPresetSlots; ++s) {
            // Unit and slot are both coded into the fill value, so data from a neighbouring slot
            // or the other unit does not match. Names use the base C0: slot index 1 of unit 1 is
            // filled with C1.
            std::memset(&g_presetStore[u][s], 0x90 + u * 8 + s, sizeof(ParameterImage));
            for (int i = 0; i < kPresetNameSize; ++i)
                g_presetStore[u][s].head[i] = quint8(0xC0 + u * 8 + s);
        }
        // Each byte holds its own offset, plus 0x80 for unit 2, so an expected payload tells where
        // it was read: 18 19 1A is offset 24 of unit 1.
        for (int b = 0; b < kSystemBlockSize; ++b)
            g_shadowSystemBlocks[u][b] = quint8(u * 0x80 + b);
        std::memset(g_systemBlocks[u].bytes, 0xEE, kSystemBlockSize);
    }
    std::memset(g_presetStore[1][2].inputBytes(5), 0x63, kInputRecordSize);
    std::memset(g_presetStore[0][5].outputBytes(11), 0x6B, kOutputRecordSize);
    g_upgradeOptionByte = 0x17;
    g_upgradeMode = 0;
}

// Four lead bytes and ten header bytes come before the payload, the checksum and 0xAA after it.
QByteArray payloadOf(const QByteArray &frame)
{
    return frame.mid(14, frame.size() - 16);
}

} // namespace

class TestDeviceFrame : public QObject {
    Q_OBJECT
private slots:
    void init() { fillPayloadSources(); }
    // A failing QCOMPARE leaves its slot at once, so upgrade mode is switched off here and not at
    // the end of the tests that use it.
    void cleanup() { g_upgradeMode = 0; }

    void readOfWholeOutputRecord()
    {
        // Output 14 is channel 2 of unit 2 on the wire.
        setTemplate(0xA2, 2, 0, 4, 2, 0x77, 8);
        BufDataProce proc;
        // The checksum is the XOR of the header from A2 on: A2 ^ 02 ^ 04 ^ 02 ^ 77 ^ 08 = D9. The
        // lead bytes do not count, and the eight zeros of a read's payload change nothing.
        QCOMPARE(toHex(proc.buildFrame()),
                 toHex(hexBytes("6F 6F 6F EE A2 02 00 04 02 77 00 00 08 00 00*8 D9 AA")));
    }

    void writePayloads_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("payload");

        // Block 3 addresses inputs and block 4 outputs. Group 0 is the live state; a group such as
        // 3 or 6 reads the preset slot with index group - 1.
        QTest::newRow("input entry, unit 1") << 0xA1 << 1 << 0 << 3 << 4 << 3 << 8 << "41 42 43 44 45 46 47 48";
        QTest::newRow("input entry, unit 2 is record 18 + c") << 0xA1 << 2 << 0 << 3 << 2 << 3 << 8 << "51 52 53 54 55 56 57 58";
        QTest::newRow("whole input record") << 0xA1 << 1 << 0 << 3 << 4 << 0 << 112 << "22*24 41 42 43 44 45 46 47 48 22*80";
        // Each unit has its own preset store, so a slot is read at record c directly, without the
        // 18 that the live image adds for unit 2.
        QTest::newRow("input record of a unit-2 slot is record c") << 0xA1 << 2 << 3 << 3 << 5 << 0 << 112 << "63*112";
        QTest::newRow("output entry from the shadow") << 0xA1 << 1 << 0 << 4 << 3 << 31 << 8 << "31 32 33 34 35 36 37 38";
        QTest::newRow("output entry, unit 2") << 0xA1 << 2 << 0 << 4 << 2 << 0 << 8 << "61 62 63 64 65 66 67 68";
        QTest::newRow("output record of a slot") << 0xA1 << 1 << 6 << 4 << 11 << 0 << 296 << "6B*296";
        QTest::newRow("record of group 7 carries zeros") << 0xA1 << 1 << 7 << 4 << 3 << 0 << 296 << "00*296";
        QTest::newRow("impossible channel carries zeros") << 0xA1 << 1 << 0 << 4 << 12 << 0 << 8 << "00*8";
        // The source holds 16 characters, but the last one, 36, goes out as 00, so the name on the
        // wire is terminated.
        QTest::newRow("live name from the working image") << 0xA1 << 1 << 0 << 9 << 0 << 0 << 16
                                                          << "57 4F 52 4B 2D 4E 41 4D 45 2D 31 32 33 34 35 00";
        // Slot names are taken from unit 1 whichever unit is addressed; unit 2's own store would
        // give C9.
        QTest::newRow("slot name from unit 1 for unit 2") << 0xA1 << 2 << 2 << 9 << 0 << 0 << 16 << "C1*15 00";
        // Each id has a fixed offset in the shadow system block: 2 at 0, 5 at 8, 6 at 16, 7 at 24,
        // 8 at 32 and 10 at 48. Id 52 reads offset 40 of unit 1 even for unit 2, whose own bytes
        // would start with A8.
        QTest::newRow("id 2, unit 2") << 0xA1 << 2 << 0 << 9 << 2 << 0 << 8 << "80 81 82 83 84 85 86 87";
        QTest::newRow("id 5, unit 1") << 0xA1 << 1 << 0 << 9 << 5 << 0 << 8 << "08 09 0A 0B 0C 0D 0E 0F";
        QTest::newRow("id 6, unit 2") << 0xA1 << 2 << 0 << 9 << 6 << 0 << 8 << "90 91 92 93 94 95 96 97";
        QTest::newRow("id 7, unit 1") << 0xA1 << 1 << 0 << 9 << 7 << 0 << 8 << "18 19 1A 1B 1C 1D 1E 1F";
        QTest::newRow("id 8, unit 2") << 0xA1 << 2 << 0 << 9 << 8 << 0 << 8 << "A0 A1 A2 A3 A4 A5 A6 A7";
        QTest::newRow("id 10, unit 1") << 0xA1 << 1 << 0 << 9 << 10 << 0 << 8 << "30 31 32 33 34 35 36 37";
        QTest::newRow("id 52 from unit 1 for unit 2") << 0xA1 << 2 << 0 << 9 << 52 << 0 << 8 << "28 29 2A 2B 2C 2D 2E 2F";
        QTest::newRow("id 54 carries the option byte") << 0xA1 << 1 << 0 << 9 << 54 << 0 << 16 << "17 00*15";
        QTest::newRow("id 3 carries zeros") << 0xA1 << 1 << 0 << 9 << 3 << 0 << 8 << "00*8";
        QTest::newRow("id 18 carries zeros") << 0xA1 << 1 << 0 << 9 << 18 << 0 << 8 << "00*8";
        QTest::newRow("id 96 carries zeros") << 0xA1 << 1 << 0 << 9 << 96 << 0 << 8 << "00*8";
        // The same address as in the output entry row above, but op A2 leaves the payload at zero.
        QTest::newRow("a read copies nothing") << 0xA2 << 1 << 0 << 4 << 3 << 31 << 8 << "00*8";
    }

    void writePayloads()
    {
        QFETCH(int, op);
        QFETCH(int, unit);
        QFETCH(int, group);
        QFETCH(int, block);
        QFETCH(int, id);
        QFETCH(int, entry);
        QFETCH(int, length);
        QFETCH(QString, payload);
        setTemplate(quint8(op), quint8(unit), quint8(group), quint8(block), quint8(id), quint8(entry), length);
        BufDataProce proc;
        const QByteArray frame = proc.buildFrame();
        QCOMPARE(frame.size(), length + 16);
        QCOMPARE(toHex(frame.left(14)), toHex(QByteArray(reinterpret_cast<const char *>(g_requestTemplate), 14)));
        QCOMPARE(toHex(payloadOf(frame)), toHex(hexBytes(payload)));
        // The sum starts behind the four lead bytes and covers header and payload, up to the
        // checksum byte itself.
        quint8 x = 0;
        for (int i = 4; i < frame.size() - 2; ++i)
            x ^= quint8(frame.at(i));
        QCOMPARE(int(quint8(frame.at(frame.size() - 2))), int(x));
        QCOMPARE(int(quint8(frame.at(frame.size() - 1))), 0xAA);
    }

    void templatePayloadAreaIsNeverRead()
    {
        // If buildFrame copied more of the template than its 14 leading bytes, 5A would turn up in
        // the payload of the read.
        std::memset(g_requestTemplate + 14, 0x5A, kRequestTemplateSize - 15);
        setTemplate(0xA2, 1, 0, 9, 3, 0, 8);
        BufDataProce proc;
        QCOMPARE(toHex(payloadOf(proc.buildFrame())), toHex(hexBytes("00*8")));
    }

    void upgradePayloads_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("lastBlock");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("part");        // which part the command takes from
        QTest::addColumn<int>("partLeft");        // its remaining bytes afterwards
        QTest::addColumn<int>("dspAddress");      // g_dspAddress afterwards (starts at 88)

        // A size command takes the first four bytes off its part, so 60 of 64 remain. The checksum
        // rows leave the part at 64, because their byte comes from a variable of its own.
        QTest::newRow("31 PAN size") << 0x31 << 0x04 << 4 << false << 0 << "A1 A2 A3 A4" << "PAN" << 60 << 88;
        QTest::newRow("31 A2B size") << 0x31 << 0x10 << 4 << false << 0 << "C1 C2 C3 C4" << "A2B" << 60 << 88;
        QTest::newRow("32 full block") << 0x32 << 0x04 << 48 << false << 0 << "A1 A2 A3 A4 B0*44" << "PAN" << 16 << 88;
        // For a last block count decides how much is taken, not what the queue still holds: 5
        // bytes, then 43 of FF up to 48, with 59 left over.
        QTest::newRow("32 last block") << 0x32 << 0x10 << 48 << true << 5 << "C1 C2 C3 C4 D0 FF*43" << "A2B" << 59 << 88;
        QTest::newRow("33 PAN checksum") << 0x33 << 0x04 << 1 << false << 0 << "5C" << "PAN" << 64 << 88;
        QTest::newRow("33 A2B checksum") << 0x33 << 0x10 << 1 << false << 0 << "2B" << "A2B" << 64 << 88;
        QTest::newRow("34 zeros") << 0x34 << 0x00 << 16 << false << 0 << "00*16" << "MCU" << 104 << 88;
        QTest::newRow("35 zeros") << 0x35 << 0x00 << 16 << false << 0 << "00*16" << "MCU" << 104 << 88;
        QTest::newRow("36 announce") << 0x36 << 0x04 << 16 << false << 0 << "17 00*15" << "PAN" << 64 << 88;
        QTest::newRow("37 MCU size") << 0x37 << 0x00 << 4 << false << 0 << "E1 E2 E3 E4" << "MCU" << 100 << 88;
        QTest::newRow("37 without payload") << 0x37 << 0x00 << 0 << false << 0 << "" << "MCU" << 104 << 88;
        QTest::newRow("38 full block") << 0x38 << 0x00 << 48 << false << 0 << "E1 E2 E3 E4 F0*44" << "MCU" << 56 << 88;
        QTest::newRow("38 last block of 4") << 0x38 << 0x00 << 48 << true << 4 << "E1 E2 E3 E4 FF*44" << "MCU" << 100 << 88;
        QTest::newRow("39 end") << 0x39 << 0x00 << 1 << false << 0 << "9C" << "MCU" << 104 << 88;
        QTest::newRow("3A erase") << 0x3A << 0x00 << 16 << false << 0 << "00*16" << "DSP" << 100 << 88;
        // Address 88 goes out low byte first as 58 00 00 00. A full block takes 44 bytes, so 56
        // remain and the address moves on to 132. The last block in the next row takes 12, is
        // filled with zeros instead of FF and leaves the address where it was.
        QTest::newRow("3B full block") << 0x3B << 0x00 << 48 << false << 0 << "58 00 00 00 D0*44" << "DSP" << 56 << 132;
        QTest::newRow("3B last block") << 0x3B << 0x00 << 48 << true << 12 << "58 00 00 00 D0*12 00*32" << "DSP" << 88 << 88;
        QTest::newRow("other command") << 0xFF << 0x00 << 16 << false << 0 << "00*16" << "DSP" << 100 << 88;
    }

    void upgradePayloads()
    {
        QFETCH(int, command);
        QFETCH(int, target);
        QFETCH(int, length);
        QFETCH(bool, lastBlock);
        QFETCH(int, count);
        QFETCH(QString, payload);
        QFETCH(QString, part);
        QFETCH(int, partLeft);
        QFETCH(int, dspAddress);

        // Filled anew for each row, because buildFrame removes the bytes it sends from the queue.
        g_firmwareTarget04 = ByteQueue(hexBytes("A1 A2 A3 A4 B0*60"));
        g_firmwareTarget10 = ByteQueue(hexBytes("C1 C2 C3 C4 D0*60"));
        g_firmwareTarget00 = ByteQueue(hexBytes("E1 E2 E3 E4 F0*100"));
        g_firmwareByAddress = ByteQueue(hexBytes("D0*100"));
        g_panChecksum = 0x5C;
        g_a2bChecksum = 0x2B;
        g_mcuChecksum = 0x9C;
        g_dspAddress = 88;
        g_upgradeMode = 1;
        // Block and group are ignored in upgrade mode.
        setTemplate(0xA1, 1, 5, 4, quint8(command), quint8(target), length);
        BufDataProce proc;
        const QByteArray frame = proc.buildFrame(lastBlock, count);
        QCOMPARE(toHex(payloadOf(frame)), toHex(hexBytes(payload)));
        const QMap<QString, const ByteQueue *> parts{{"PAN", &g_firmwareTarget04}, {"A2B", &g_firmwareTarget10},
                                                     {"MCU", &g_firmwareTarget00}, {"DSP", &g_firmwareByAddress}};
        QCOMPARE(parts.value(part)->size(), partLeft);
        QCOMPARE(int(g_dspAddress), dspAddress);
    }

    void dspPartOfHundredBytes()
    {
        // Blocks at 0 and 44, then the last one at 88 with 12 bytes.
        QByteArray dsp;
        for (int i = 0; i < 100; ++i)
            dsp.append(char(i));
        g_firmwareByAddress = ByteQueue(dsp);
        g_dspAddress = 0;
        g_upgradeMode = 1;
        setTemplate(0xA1, 1, 0, 9, 0x3B, 0x00, 48);
        BufDataProce proc;
        QByteArray sent;
        QList<int> addresses;
        // A full block takes 44 bytes whatever count says; in the last round count is 100 - 88 =
        // 12 and does matter.
        for (bool last : {false, false, true}) {
            const QByteArray p = payloadOf(proc.buildFrame(last, g_firmwareByAddress.size()));
            addresses << qFromLittleEndian<quint32>(p.constData());
            sent += p.mid(4);
        }
        QCOMPARE(addresses, (QList<int>{0, 44, 88}));
        QCOMPARE(sent.left(100), dsp);
        QCOMPARE(sent.mid(100), QByteArray(32, '\0'));
        QVERIFY(g_firmwareByAddress.isEmpty());
    }

    void reportsOfAFrame_data()
    {
        QTest::addColumn<int>("frameLength");
        QTest::addColumn<QList<int>>("bytesPerReport");
        QTest::newRow("a read fits one report") << 24 << QList<int>{24};
        QTest::newRow("exactly one report") << 64 << QList<int>{64};
        QTest::newRow("input record") << 128 << QList<int>{64, 64};
        // A record of 296 bytes and 16 bytes of framing make 312: four reports of 64 and one of
        // 56.
        QTest::newRow("output record in five reports") << 312 << QList<int>{64, 64, 64, 64, 56};
    }

    void reportsOfAFrame()
    {
        QFETCH(int, frameLength);
        QFETCH(QList<int>, bytesPerReport);
        QByteArray frame(frameLength, '\0');
        for (int i = 0; i < frameLength; ++i)
            frame[i] = char(i % 251 + 1);   // no zero inside, so the padding shows
        BufDataProce proc;
        proc.loadFrame(frame, frame.size());
        QByteArray joined;
        QList<int> used;
        while (proc.nextReport()) {
            // The first byte is the HID report ID, zero here, so the frame's data starts at index
            // 1.
            QCOMPARE(int(g_outputReport[0]), 0);
            const QByteArray data(reinterpret_cast<const char *>(g_outputReport + 1), 64);
            // The frame contains no zero, so the first one marks the end of its data. The rest
            // must be zero too, or bytes of the previous report would go out again.
            const int n = data.indexOf('\0') < 0 ? 64 : data.indexOf('\0');
            QCOMPARE(data.mid(n), QByteArray(64 - n, '\0'));
            used << n;
            joined += data.left(n);
        }
        QCOMPARE(used, bytesPerReport);
        QCOMPARE(joined, frame);
        QVERIFY(!proc.nextReport());
    }

    void wholeOutputRecordWrite()
    {
        setTemplate(0xA1, 1, 0, 4, 3, 0, 296);
        BufDataProce proc;
        const QByteArray frame = proc.buildFrame();
        QCOMPARE(frame.size(), 312);
        QCOMPARE(frame.mid(14, 296), QByteArray(reinterpret_cast<const char *>(g_shadowImage.outputBytes(3)), 296));
        proc.loadFrame(frame, frame.size());
        int reports = 0;
        while (proc.nextReport())
            ++reports;
        QCOMPARE(reports, 5);
        // The fifth report fills indexes 1 to 56. The eight bytes from 57 on must not still hold
        // data of the fourth.
        QCOMPARE(toHex(QByteArray(reinterpret_cast<const char *>(g_outputReport + 57), 8)), toHex(hexBytes("00*8")));
    }

    void loadFrameNeverOverrunsItsBuffer()
    {
        BufDataProce proc;
        proc.loadFrame(QByteArray(1000, '\x33'), 1000);
        int reports = 0;
        while (proc.nextReport())
            ++reports;
        // Of the 1000 bytes 416 are kept: six reports carry 384, and the remaining 32 need a
        // seventh.
        QCOMPARE(reports, 7);   // 416 bytes at most
    }
};

QTEST_GUILESS_MAIN(TestDeviceFrame)
#include "tst_DeviceFrame.moc"
