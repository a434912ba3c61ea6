// Where reply payloads go, what they signal, and that a reply addressing
// anything outside the image stores nothing.

#include <QtTest>

#include "device/DataCommunication.h"
#include "device/DeviceFrame.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"
#include "tests/device/HexFixture.h"

#include <QCryptographicHash>
#include <cstring>

namespace {

// Everything a reply may be stored into.
QByteArray storedState()
{
    // One digest stands for all of these buffers, so comparing it before and after a reply shows a
    // changed byte in any of them. A buffer that replies can reach but that is not added here
    // would be changed without a test noticing.
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto add = [&](const void *p, int n) { h.addData(static_cast<const char *>(p), n); };
    add(&g_workImage, kImageSize);
    add(&g_shadowImage, kImageSize);
    add(g_presetStore, sizeof g_presetStore);
    add(g_systemBlocks, sizeof g_systemBlocks);
    add(g_shadowSystemBlocks, sizeof g_shadowSystemBlocks);
    add(g_statusWords, sizeof g_statusWords);
    add(g_lampStatus, sizeof g_lampStatus);
    return h.result();
}

bool feed(DataCommunication &rx, const QByteArray &reply)
{
    // Cuts the reply into 64-byte pieces and hands them over one report at a time. A 296-byte
    // payload alone needs five pieces. The result is true if at least one report was taken as
    // handled.
    bool handled = false;
    for (int at = 0; at < reply.size(); at += 64) {
        // The last piece is usually shorter than 64 bytes. Clearing first keeps the tail of the
        // previous report from following it.
        std::memset(g_inputReport, 0, sizeof g_inputReport);
        const QByteArray part = reply.mid(at, 64);
        // The piece starts at byte 1, and byte 0 keeps the zero from the memset.
        std::memcpy(g_inputReport + 1, part.constData(), size_t(part.size()));
        // The call has to stay on the left of the ||. The other way round, a true result would
        // skip takeReport for the remaining pieces.
        handled = rx.takeReport() || handled;
    }
    return handled;
}

// The explicit length keeps zero bytes inside the copy, which the name comparisons depend on.
QByteArray head16() { return QByteArray(reinterpret_cast<const char *>(g_workImage.head), 16); }

} // namespace

class TestReplyStore : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The state is global, so
    // without it one row would start from what the row before had stored.
    void init()
    {
        initParameterImage();
        g_cascadePresent = false;
        g_cascadeLinked = g_cascadeLinked2 = 0;
        // One queued entry plays the request that waits for its reply. A reply that counts as an
        // answer removes it, which the tests check through the queue size.
        g_sendQueue = {QByteArray("head")};
        g_progressTags = {0};
    }

    void outOfBoundsStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // A unit has output channels 0 to 11, so 12 is the first one past the end.
        QTest::newRow("output channel 12") << frameBytes('S', 1, 0, 4, 12, 0x77, QByteArray(296, '\x5A'));
        QTest::newRow("input channel 18 of unit 2") << frameBytes('S', 2, 0, 3, 18, 0x77, QByteArray(112, '\x5A'));
        // An input record is 112 bytes, so this payload is one byte too long.
        QTest::newRow("input record too long") << frameBytes('S', 1, 0, 3, 0, 0x77, QByteArray(113, '\x5A'));
        // An output record of 296 bytes holds 37 entries of 8 bytes, numbered 0 to 36. Entry 37
        // would start at byte 296, just past the record.
        QTest::newRow("output entry 37") << frameBytes('S', 1, 0, 4, 0, 37, QByteArray(8, '\x5A'));
        // Group 0 is the live record and the stored slots are groups 1 to 6.
        QTest::newRow("slot group 7") << frameBytes('S', 1, 7, 4, 0, 0x77, QByteArray(296, '\x5A'));
        QTest::newRow("unit 3") << frameBytes('S', 3, 0, 9, 2, 0, QByteArray(8, '\x5A'));
        QTest::newRow("unit 0 name") << frameBytes('S', 0, 0, 9, 0, 0, QByteArray(16, '\x5A'));
        QTest::newRow("status poll too long") << frameBytes('S', 1, 0, 9, 3, 0, QByteArray(101, '\x5A'));
    }

    void outOfBoundsStoresNothing()
    {
        QFETCH(QByteArray, reply);
        DataCommunication rx;
        const QByteArray before = storedState();
        // The reply has to count as handled although it is dropped. Otherwise an unchanged digest
        // could also mean that the frame was never recognised.
        QVERIFY(feed(rx, reply));
        QCOMPARE(storedState(), before);
        QVERIFY(g_sendQueue.isEmpty());   // answered, so the request is done
    }

    void nameReplies_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("name");
        // Of the letters A to O, A to M stay. N and O give way to zeros, and the last of the 16
        // bytes is zero too.
        QTest::newRow("15 bytes: 13 kept, two zeros")
            << QByteArray("ABCDEFGHIJKLMNO") << QByteArray("ABCDEFGHIJKLM").leftJustified(16, '\0');
        QTest::newRow("short reply: no bytes of an earlier reply")
            << QByteArray("AB") << QByteArray("AB").leftJustified(16, '\0');
    }

    void nameReplies()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, name);
        DataCommunication rx;
        // Fills the name with Z first, so that any byte the second reply fails to overwrite or
        // clear shows up in the comparison.
        QVERIFY(feed(rx, frameBytes('S', 1, 0, 9, 0, 0, QByteArray(16, 'Z'))));
        QVERIFY(feed(rx, frameBytes('S', 1, 0, 9, 0, 0, payload)));
        QCOMPARE(head16(), name);
    }

    void statusPolls()
    {
        DataCommunication rx;
        QSignalSpy linked(&rx, &DataCommunication::sig_linkCasMac);
        QSignalSpy lamps(&rx, &DataCommunication::reLampDataOver);
        QByteArray payload(40, '\0');
        // Both bytes are set for either unit below, so the missing link signal for unit 2 comes
        // from the unit number and not from the payload.
        payload[17] = payload[18] = 1;
        payload[22] = char(99);
        // Lamp bytes are payload bytes 23 to 34. Unit 1 stores its 12 at the start of g_lampStatus
        // and unit 2 stores its 12 after them.
        payload.replace(23, 12, QByteArray(12, '\x22'));
        // Unit 2: lamps only; the words and the cascade state are unit 1's.
        QVERIFY(feed(rx, frameBytes('S', 2, 0, 9, 3, 0, payload)));
        QCOMPARE(g_statusWords[22], 0);
        QCOMPARE(int(g_cascadeLinked), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_lampStatus + 12), 12), QByteArray(12, '\x22'));
        QCOMPARE(linked.count(), 0);
        // Unit 1: words, lamps and the cascade test.
        payload[22] = char(75);
        // A value other than unit 2's 0x22 shows which reply filled which half.
        payload.replace(23, 12, QByteArray(12, '\x11'));
        QVERIFY(feed(rx, frameBytes('S', 1, 0, 9, 3, 0, payload)));
        QCOMPARE(g_statusWords[22], 75);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_lampStatus), 12), QByteArray(12, '\x11'));
        QCOMPARE(linked.count(), 1);
        QCOMPARE(lamps.count(), 2);
        QCOMPARE(lamps.at(0).at(0).toInt(), 2);
        // The bits going away ends the cascade.
        g_cascadePresent = true;
        QSignalSpy gone(&rx, &DataCommunication::sig_updateCasMac);
        // Byte 18 stays 1, so losing one of the two is enough to end the cascade.
        payload[17] = 0;
        QVERIFY(feed(rx, frameBytes('S', 1, 0, 9, 3, 0, payload)));
        QCOMPARE(gone.count(), 1);
        QVERIFY(!g_cascadePresent);
    }

    void records()
    {
        DataCommunication rx;
        QSignalSpy allSlots(&rx, &DataCommunication::readOutAllData);
        QSignalSpy readOver(&rx, &DataCommunication::reDataOver);
        const QByteArray shadowBefore(reinterpret_cast<const char *>(&g_shadowImage), kImageSize);
        // Unit 2, slot 6, output 11 is the last output record of the last slot. It lands in
        // g_presetStore[1][5], since both indexes count from zero, and raises readOutAllData.
        QVERIFY(feed(rx, frameBytes('S', 2, 6, 4, 11, 0x77, QByteArray(296, '\x33'))));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_presetStore[1][5].outputBytes(11)), 296), QByteArray(296, '\x33'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_shadowImage), kImageSize), shadowBefore);
        QCOMPARE(allSlots.count(), 1);

        // An edit made while the live records are read is not yet sent.
        g_workImage.outputs[3].bands[2].gain = 612;
        QVERIFY(feed(rx, frameBytes('S', 2, 0, 4, 11, 0x77, QByteArray(296, '\x44'))));
        // The shadow must keep the old gain, because the difference from the work image is what
        // marks the edit as unsent. Copying the whole image on a reply would lose the edit.
        QCOMPARE(int(g_shadowImage.outputs[3].bands[2].gain), kGainZero);
        // The image numbers outputs across both units, so channel 11 of unit 2 is 12 + 11 = 23.
        // The record goes into both images and is therefore not taken for an edit.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(23)), 296), QByteArray(296, '\x44'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_shadowImage.outputBytes(23)), 296), QByteArray(296, '\x44'));
        QCOMPARE(readOver.count(), 1);
        QCOMPARE(readOver.at(0).at(0).toInt(), 2);

        // A recall reads entry 0 of a slot into the live record.
        QVERIFY(feed(rx, frameBytes('S', 1, 3, 3, 17, 0, QByteArray(112, '\x55'))));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.inputBytes(17)), 112), QByteArray(112, '\x55'));
    }

    void versions_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("queued");
        QTest::newRow("unit 1 accepted") << 1 << QByteArray("KVRS-CV1.00") << 0 << 45;
        // The letter after the dash gives the model: A is 1, C is 2 and D is 3. For unit 1 the
        // second unit's model stays 0.
        QTest::newRow("unit 2 model C") << 2 << QByteArray("KVRS-CV1.00") << 2 << 36;
        QTest::newRow("unit 2 model A") << 2 << QByteArray("KVRS-AV1.00") << 1 << 36;
        QTest::newRow("unit 2 model D") << 2 << QByteArray("KVRS-DV1.00") << 3 << 36;
        // A refusal still answers the request, so the queue ends empty, and no version is kept.
        QTest::newRow("unit 1 model D refused") << 1 << QByteArray("KVRS-DV1.00") << 0 << 0;
        QTest::newRow("identifier cut at 11 characters") << 1 << QByteArray("KVRS-CV1.00XYZ") << 0 << 45;
    }

    void versions()
    {
        QFETCH(int, unit);
        QFETCH(QByteArray, id);
        QFETCH(int, model);
        QFETCH(int, queued);
        g_secondUnitModel = 0;
        DataCommunication rx;
        QVERIFY(feed(rx, frameBytes('S', quint8(unit), 0, 9, 4, 0, id.leftJustified(16, '\0'))));
        QCOMPARE(g_sendQueue.size(), queued);
        QCOMPARE(g_secondUnitModel, model);
        QCOMPARE(g_deviceVersion, queued ? QString::fromLatin1(id.left(11)) : QString());
    }
};

QTEST_GUILESS_MAIN(TestReplyStore)
#include "tst_DataCommunicationReplyStore.moc"
