/*
 * Feeds hand-made byte streams to DataCommunication::takeReport(), with no link started, and
 * checks which replies come through. feed() cuts a stream into 64-byte reports, puts each into
 * g_inputReport and reads the result from g_replyHeader, so test and receiver share both globals.
 * A reply may span several reports and the receiver keeps the unfinished part between calls, so
 * each test case uses a fresh object. The last table checks replyHeaderInBounds() by itself, on
 * headers filled in by hand.
 */
#include <QtTest>

#include "device/DataCommunication.h"
#include "device/DeviceFrame.h"
#include "device/ReplyHeader.h"
#include "tests/device/HexFixture.h"

#include <cstring>

namespace {

QByteArray statusReply(quint8 unit = 1) { return frameBytes('S', unit, 0, 9, 3, 0, hexBytes("01 02 03 04 05 06 07 08")); }
QByteArray doneReply(quint8 id = 5) { return frameBytes('Q', 1, 0, 9, id, 0, hexBytes("00*8")); }
QByteArray outputRecordReply() { return frameBytes('S', 2, 0, 4, 11, 0x77, hexBytes("5A*296")); }
QByteArray withLength(int length)
{
    // A header announcing `length` payload bytes, followed by as many bytes.
    QByteArray f = frameBytes('S', 1, 0, 4, 0, 0x77, QByteArray(length, '\x55'));
    return f;
}

// Numbers are printed in decimal, in the order unit, group, block, id, entry, length:
// "S/2/0/4/11/119/296" is the whole record of output channel 11 of unit 2, 119 being 0x77.
QString describe(const ReplyHeader &h)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
        .arg(QChar(h.status)).arg(h.unit).arg(h.group).arg(h.block).arg(h.id).arg(h.entry).arg(h.length);
}

// Feeds each burst as consecutive 64-byte reports (the last one zero-padded)
// and lists "report index:header" for every handled reply.
QStringList feed(DataCommunication &rx, const QList<QByteArray> &bursts, int *maxAssembled = nullptr)
{
    QStringList handled;
    int index = 0;
    for (const QByteArray &burst : bursts) {
        for (int at = 0; at < burst.size(); at += 64, ++index) {
            std::memset(g_inputReport, 0, sizeof g_inputReport);
            const QByteArray part = burst.mid(at, 64);
            // The 64 data bytes start at index 1 of the 65-byte buffer; byte 0 stays zero. A short
            // last part leaves the zeros from the memset behind it.
            std::memcpy(g_inputReport + 1, part.constData(), size_t(part.size()));
            g_replyHeader = ReplyHeader();
            if (rx.takeReport())
                handled << QStringLiteral("%1:%2").arg(index).arg(describe(g_replyHeader));
            // Sampled after every report, since assembledBytes() is back at 0 once a reply is
            // complete.
            if (maxAssembled)
                *maxAssembled = qMax(*maxAssembled, rx.assembledBytes());
            // A failure calls qFatal() rather than QVERIFY, because QVERIFY returns without a
            // value and this function has to return a list.
            for (int i = 0; i < 65; ++i)
                if (g_inputReport[i] != 0)
                    qFatal("the report must be zeroed once taken");
        }
    }
    return handled;
}

} // namespace

class TestReceiver : public QObject {
    Q_OBJECT
private slots:
    void streams_data()
    {
        QTest::addColumn<QList<QByteArray>>("bursts");
        QTest::addColumn<QStringList>("handled");

        QTest::newRow("three sync bytes and the start byte")
            << QList<QByteArray>{statusReply()} << QStringList{"0:S/1/0/9/3/0/8"};
        // With one sync byte too many the start byte is not accepted and the reply behind it is
        // lost; the next row shows that a later run of exactly three still works.
        QTest::newRow("four sync bytes do not synchronise")
            << QList<QByteArray>{hexBytes("6F") + statusReply()} << QStringList{};
        QTest::newRow("four, then a run of exactly three")
            << QList<QByteArray>{hexBytes("6F") + statusReply() + doneReply()} << QStringList{"0:Q/1/0/9/5/0/8"};
        QTest::newRow("two sync bytes, then a start byte")
            << QList<QByteArray>{hexBytes("6F 6F EE") + statusReply(2)} << QStringList{"0:S/2/0/9/3/0/8"};
        QTest::newRow("noise before a reply")
            << QList<QByteArray>{hexBytes("01 EE 6F 6F AA 6F 00 6F 6F 12") + doneReply(95)} << QStringList{"0:Q/1/0/9/95/0/8"};
        // 62 filler bytes leave room for two sync bytes in report 0; the third and the start byte
        // open report 1, so the run must be counted across reports.
        QTest::newRow("sync split over two reports")
            << QList<QByteArray>{hexBytes("00*62") + statusReply()} << QStringList{"1:S/1/0/9/3/0/8"};
        QTest::newRow("reply split over two reports")
            << QList<QByteArray>{hexBytes("00*50") + statusReply()} << QStringList{"1:S/1/0/9/3/0/8"};
        QTest::newRow("whole output record over five reports")
            << QList<QByteArray>{outputRecordReply()} << QStringList{"4:S/2/0/4/11/119/296"};
        QTest::newRow("replies in successive reports")
            << QList<QByteArray>{statusReply(), doneReply()} << QStringList{"0:S/1/0/9/3/0/8", "1:Q/1/0/9/5/0/8"};
        QTest::newRow("bytes after a reply in its report are not used")
            << QList<QByteArray>{statusReply() + doneReply()} << QStringList{"0:S/1/0/9/3/0/8"};
        QTest::newRow("bad checksum dropped, next reply taken")
            << QList<QByteArray>{frameBytes('S', 1, 0, 9, 3, 0, hexBytes("00*8"), 0x01), doneReply()}
            << QStringList{"1:Q/1/0/9/5/0/8"};
        QTest::newRow("bad end byte dropped, next reply taken")
            << QList<QByteArray>{frameBytes('Q', 1, 0, 9, 5, 0, hexBytes("00*8"), 0, 0xAB), doneReply(7)}
            << QStringList{"1:Q/1/0/9/7/0/8"};
        // 387 payload bytes are the limit. This reply and the one a byte longer both fill seven
        // reports, 0 to 6, which is why the good reply in the next row arrives in report 7.
        QTest::newRow("largest reply that fits the buffer")
            << QList<QByteArray>{withLength(387)} << QStringList{"6:S/1/0/4/0/119/387"};
        QTest::newRow("one byte more is dropped, next reply taken")
            << QList<QByteArray>{withLength(388), doneReply()} << QStringList{"7:Q/1/0/9/5/0/8"};
        // Announces 0xFFFF = 65535 bytes but sends 14 + 1200 = 1214, which take 19 reports, 0 to
        // 18. The reply in report 19 is only taken if the receiver gives up instead of waiting for
        // the rest.
        QTest::newRow("huge announced length is dropped")
            << QList<QByteArray>{hexBytes("6F 6F 6F EE 53 01 00 04 00 77 00 00 FF FF 55*1200"), doneReply()}
            << QStringList{"19:Q/1/0/9/5/0/8"};
        QTest::newRow("empty payload")
            << QList<QByteArray>{frameBytes('Q', 1, 0, 9, 0x36, 0, QByteArray())} << QStringList{"0:Q/1/0/9/54/0/0"};
    }

    void streams()
    {
        QFETCH(QList<QByteArray>, bursts);
        QFETCH(QStringList, handled);
        DataCommunication rx;
        int maxAssembled = 0;
        QCOMPARE(feed(rx, bursts, &maxAssembled), handled);
        QVERIFY(maxAssembled <= DataCommunication::ReplyBufferSize);
    }

    void payloadFollowsTheHeader()
    {
        DataCommunication rx;
        const QByteArray payload = hexBytes("4B 56 52 53 2D 43 56 31 2E 30 30 00*5");
        QCOMPARE(feed(rx, {frameBytes('S', 1, 0, 9, 4, 0, payload)}).size(), 1);
        // The payload can still be read here although the assembly is already reset, as the next
        // two checks show.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(rx.replyPayload()), payload.size()), payload);
        QVERIFY(!rx.isSynced());
        QCOMPARE(rx.assembledBytes(), 0);
    }

    void partialReplyWaitsForMoreReports()
    {
        // An assembly carries over from one report to the next until the
        // reply is complete; a cut-short reply leaves it waiting.
        DataCommunication rx;
        const QByteArray reply = outputRecordReply();
        QCOMPARE(feed(rx, {reply.left(200)}), QStringList{});
        QVERIFY(rx.isSynced());
        // 200 bytes take four reports, the last padded with 56 zeros that count too. The three
        // sync bytes do not, which leaves 256 - 3 = 253.
        QCOMPARE(rx.assembledBytes(), 4 * 64 - 3);   // whole chunks from the 0xEE byte
    }

    void headerBounds_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("inBounds");

        // Limits are tested on both sides: channels 0 to 17 for inputs and 0 to 11 for outputs,
        // 112 and 296 bytes per record. Entries are eight bytes, so 112 / 8 = 14 gives entries 0
        // to 13 and 296 / 8 = 37 gives 0 to 36; 0x77 lies beyond both ranges and means the whole
        // record.
        QTest::newRow("whole input record") << 1 << 0 << 3 << 17 << 0x77 << 112 << true;
        QTest::newRow("input channel 18") << 2 << 0 << 3 << 18 << 0x77 << 112 << false;
        QTest::newRow("input record too long") << 1 << 0 << 3 << 0 << 0x77 << 113 << false;
        QTest::newRow("input entry 13") << 1 << 0 << 3 << 0 << 13 << 8 << true;
        QTest::newRow("input entry 14") << 1 << 0 << 3 << 0 << 14 << 8 << false;
        QTest::newRow("whole output record of slot 6") << 2 << 6 << 4 << 11 << 0x77 << 296 << true;
        QTest::newRow("output channel 12") << 1 << 0 << 4 << 12 << 0x77 << 296 << false;
        QTest::newRow("output record too long") << 1 << 0 << 4 << 11 << 0x77 << 297 << false;
        QTest::newRow("output entry 36") << 1 << 0 << 4 << 0 << 36 << 8 << true;
        QTest::newRow("output entry 37") << 1 << 0 << 4 << 0 << 37 << 8 << false;
        QTest::newRow("group 7") << 1 << 7 << 4 << 0 << 0x77 << 296 << false;
        QTest::newRow("unit 0") << 0 << 0 << 9 << 2 << 0 << 8 << false;
        QTest::newRow("unit 3") << 3 << 0 << 9 << 2 << 0 << 8 << false;
        QTest::newRow("status poll") << 2 << 0 << 9 << 3 << 0 << 100 << true;
        QTest::newRow("status poll too long") << 1 << 0 << 9 << 3 << 0 << 101 << false;
        QTest::newRow("firmware command echo") << 1 << 0 << 9 << 0x3B << 0x10 << 0 << true;
        // The channel, entry and record-length limits belong to blocks 3 and 4: in block 5, id
        // 200, entry 200 and 300 bytes pass.
        QTest::newRow("other block") << 1 << 0 << 5 << 200 << 200 << 300 << true;
    }

    void headerBounds()
    {
        QFETCH(int, unit);
        QFETCH(int, group);
        QFETCH(int, block);
        QFETCH(int, id);
        QFETCH(int, entry);
        QFETCH(int, length);
        QFETCH(bool, inBounds);
        ReplyHeader h;
        h.status = 'S';
        h.unit = quint8(unit);
        h.group = quint8(group);
        h.block = quint8(block);
        h.id = quint8(id);
        h.entry = quint8(entry);
        h.length = quint16(length);
        QCOMPARE(replyHeaderInBounds(h), inBounds);
    }
};

QTEST_GUILESS_MAIN(TestReceiver)
#include "tst_DataCommunicationReceiver.moc"
