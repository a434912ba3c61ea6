// Link start end to end: version check, read-all of unit 1, a second unit
// found by the status poll, refused identifiers, and a device whose memory
// differs from the defaults keeping it.

#include <QtTest>

#include "tests/support/LinkHarness.h"

#include <cstring>

namespace {

// Lists the reads that must follow once unit 1's identifier is accepted, in sending order: 1 + 7
// system reads by id, 7 by group, 18 inputs and 12 outputs, 45 frames in all. The arguments of
// read() are block, unit, group, then id or channel. Whole lists are compared, so a changed order
// fails just like a missing frame.
QStringList readAllUnit1Frames()
{
    QStringList f{read(9, 1, 0, 2)};
    for (int id : {5, 6, 7, 52, 8, 10, 18})
        f << read(9, 1, 0, id);
    for (int g = 0; g <= 6; ++g)
        f << read(9, 1, g, 0);
    for (int c = 0; c < 18; ++c)
        f << read(3, 1, 0, c, 0x77);
    for (int c = 0; c < 12; ++c)
        f << read(4, 1, 0, c, 0x77);
    return f;
}

// Shorter than unit 1's list: no ids 52 and 18 and no reads per group. That makes 1 + 5 + 18 + 12
// = 36 frames, the count secondUnit() cuts out of the traffic, so a read added here needs that
// number raised too.
QStringList readAllUnit2Frames()
{
    QStringList f{read(9, 2, 0, 2)};
    for (int id : {5, 6, 7, 8, 10})
        f << read(9, 2, 0, id);
    for (int c = 0; c < 18; ++c)
        f << read(3, 2, 0, c, 0x77);
    for (int c = 0; c < 12; ++c)
        f << read(4, 2, 0, c, 0x77);
    return f;
}

// Gives a unit of the simulator memory unlike the program's defaults.
void fillDevice(SimulatedAmplifier &sim, int unit, int seed)
{
    // Each record gets its own seed, so a record stored under the wrong channel shows up. With
    // seed 1, input c uses 1 + c, output c uses 51 + c and the system bytes use 100.
    for (int c = 0; c < kUnitInputs; ++c)
        sim.setInputRecord(unit, 0, c, pattern(kInputRecordSize, seed + c));
    for (int c = 0; c < kUnitOutputs; ++c)
        sim.setOutputRecord(unit, 0, c, pattern(kOutputRecordSize, seed + 50 + c));
    const QByteArray items = pattern(56, seed + 99);
    for (int k = 0; k < items.size(); ++k)
        sim.setSystemByte(unit, k, quint8(items.at(k)));
    sim.setPresetName(unit, 0, "Evening drive");
    // The slots are groups 1 and up, while g_presetStore counts from 0: group 4, named "Slot 4",
    // is expected in g_presetStore[0][3].
    for (int g = 1; g <= kPresetSlots; ++g)
        sim.setPresetName(unit, g, "Slot " + QByteArray::number(g));
}

} // namespace

// Each test builds its own LinkHarness. The worker runs beside the test thread, so the shared g_
// variables are read and changed under LinkDataGuard, in blocks that end before the next wait; a
// guard held across a wait would keep the worker from the data it needs.
class TestLinkConnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { releaseLinkDataLockWhileIdle(); }

    void readsTheDeviceAndLeavesItAlone()
    {
        LinkHarness link;
        fillDevice(*link.sim, 1, 1);
        {
            // An edit made before the link starts must not reach the device.
            LinkDataGuard guard;
            g_workImage.outputs[0].gain = 123;
            g_systemBlocks[0][SystemByte::MainSource] = 3;
        }
        // Copies taken before the link starts. Comparing the image with the simulator's later
        // state would also pass if a write had changed both sides.
        const QByteArray deviceOut0 = link.sim->outputRecord(1, 0, 0);
        const QByteArray deviceSystem = link.sim->systemBlock(1);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.log.contains("showProcessBar"));
        QVERIFY(link.idle(3));

        // Nothing but the version read and the read-all went out: no write.
        QCOMPARE(link.framesWithoutPolls(), QStringList{read(9, 1, 0, 4)} + readAllUnit1Frames());
        QCOMPARE(link.sim->outputRecord(1, 0, 0), deviceOut0);
        QCOMPARE(link.sim->systemBlock(1), deviceSystem);

        LinkDataGuard guard;
        QCOMPARE(g_deviceVersion, QStringLiteral("KVRS-CV1.00"));
        QCOMPARE(int(g_versionAccepted), 1);
        for (int c = 0; c < kUnitInputs; ++c)
            QCOMPARE(bytesOf(g_workImage.inputBytes(c), kInputRecordSize), link.sim->inputRecord(1, 0, c));
        for (int c = 0; c < kUnitOutputs; ++c)
            QCOMPARE(bytesOf(g_workImage.outputBytes(c), kOutputRecordSize), link.sim->outputRecord(1, 0, c));
        QCOMPARE(bytesOf(g_systemBlocks[0].bytes, 104), deviceSystem.left(104));
        QCOMPARE(bytesOf(g_workImage.head, 16), QByteArray("Evening drive").leftJustified(16, '\0'));
        QCOMPARE(bytesOf(g_presetStore[0][3].head, 16), QByteArray("Slot 4").leftJustified(16, '\0'));
        // The shadow copies must match byte for byte after the read. secondUnit() shows that a
        // change in g_workImage alone ends in a write, so the read has to leave both sides equal
        // if the device is to be left alone.
        QVERIFY(std::memcmp(&g_shadowImage, &g_workImage, kImageSize) == 0);
        QVERIFY(std::memcmp(g_shadowSystemBlocks[0].bytes, g_systemBlocks[0].bytes, 104) == 0);
        QVERIFY(!link.log.contains("USB_Closed 1"));
    }

    void progressRunsOverTheReadAll()
    {
        LinkHarness link;
        QVERIFY(link.connectAndRead());
        // One fewer than the 45 frames of readAllUnit1Frames(); the progress steps run from 1 to
        // this same 44.
        QCOMPARE(link.worker->queuedFrameCount(), 44);
        QStringList progress = link.log.filter("submitPersent");
        QStringList expected;
        for (int t = 1; t <= 44; ++t)
            expected << QStringLiteral("submitPersent %1").arg(t);
        QCOMPARE(progress, expected);
        QVERIFY(link.log.indexOf("readSysDataOver") < link.log.indexOf("reDataOver 1"));
    }

    void secondUnit_data()
    {
        QTest::addColumn<char>("model");
        QTest::addColumn<int>("modelNumber");
        QTest::newRow("A") << 'A' << 1;
        QTest::newRow("C") << 'C' << 2;
        QTest::newRow("D") << 'D' << 3;
    }

    void secondUnit()
    {
        QFETCH(char, model);
        QFETCH(int, modelNumber);
        LinkHarness link;
        fillDevice(*link.sim, 1, 1);
        // The seeds 1 to 100 and 200 to 299 do not overlap, so a record of one unit landing in the
        // other's place fails the comparisons below.
        fillDevice(*link.sim, 2, 200);
        link.sim->setSecondUnit(model);
        link.sim->setSecondUnitLinkAfterPolls(2);
        link.sim->setTemperature(2, 99);
        link.sim->setLampBytes(1, QByteArray(12, '\x11'));
        link.sim->setLampBytes(2, QByteArray(12, '\x22'));
        QVERIFY(link.connectAndRead());
        QVERIFY(link.waitForEvent("reDataOver 2"));
        QVERIFY(link.log.indexOf("sig_linkCasMac") < link.log.indexOf("reDataOver 2"));
        QVERIFY(link.waitFor([] { LinkDataGuard g; return g_cascadePresent; }));

        const QStringList frames = link.framesWithoutPolls();
        // Unit 1's frames come first, hence an index above 0. The 36 frames right behind unit 2's
        // version read must be exactly its read-all; later traffic falls outside the slice.
        const int at = frames.indexOf(read(9, 2, 0, 4));
        QVERIFY(at > 0);
        QCOMPARE(frames.mid(at + 1, 36), readAllUnit2Frames());
        {
            LinkDataGuard guard;
            QCOMPARE(g_secondUnitModel, modelNumber);
            // Both units share one image: unit 2's inputs follow unit 1's 18 and its outputs
            // follow unit 1's 12, so its input 0 is image input 18 and its output 2 is image
            // output 14.
            for (int c = 0; c < kUnitInputs; ++c)
                QCOMPARE(bytesOf(g_workImage.inputBytes(18 + c), kInputRecordSize), link.sim->inputRecord(2, 0, c));
            for (int c = 0; c < kUnitOutputs; ++c)
                QCOMPARE(bytesOf(g_workImage.outputBytes(12 + c), kOutputRecordSize), link.sim->outputRecord(2, 0, c));
        }

        // Unit 2's polls fill its lamps only; the status words stay unit 1's.
        const int unit2Polls = link.log.count("reLampDataOver 2");
        QVERIFY(link.waitFor([&] { return link.log.count("reLampDataOver 2") >= unit2Polls + 2; }));
        {
            LinkDataGuard guard;
            QCOMPARE(g_statusWords[22], 38);   // unit 1's temperature, not unit 2's
            QCOMPARE(bytesOf(g_lampStatus, 12), QByteArray(12, '\x11'));
            QCOMPARE(bytesOf(g_lampStatus + 12, 12), QByteArray(12, '\x22'));
            QVERIFY(g_cascadePresent);
        }

        // Output 14 is unit 2's channel 2.
        const QByteArray before = link.sim->outputRecord(2, 0, 2);
        // Bytes 18 and 19 hold the gain, low byte first. Flipping the lowest bit of each changes
        // both, 0x1234 becoming 0x1335, so the wait below cannot be met by a write that carried
        // only one of them.
        const quint16 gain = quint16(quint8(before.at(18)) | quint8(before.at(19)) << 8) ^ 0x0101;
        {
            LinkDataGuard guard;
            g_workImage.outputs[14].bands[2].gain = gain;
        }
        QVERIFY(link.waitFor([&] {
            const QByteArray r = link.sim->outputRecord(2, 0, 2);
            return quint8(r.at(18)) == (gain & 0xFF) && quint8(r.at(19)) == (gain >> 8);
        }));
        // Image output 14 becomes channel 14 - 12 = 2 of unit 2. Entry 2 covers bytes 2 * 8 = 16
        // to 23 of the record, which include the gain at 18, so one eight-byte write is enough.
        QVERIFY(link.framesWithoutPolls().contains(write(4, 2, 0, 2, 2, 8)));
    }

    void identifiers_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("resends");   // 'R' answers before the identifier
        QTest::addColumn<QString>("outcome");
        // An empty version marks a row whose identifier is refused; identifiers() branches on it,
        // and the outcome is then versionMismatch or USB_Closed 1.
        QTest::addColumn<QString>("version");
        QTest::newRow("the program's own") << QByteArray("KVRS-CV1.00") << 0 << "reDataOver 1" << "KVRS-CV1.00";
        QTest::newRow("other digits after the prefix") << QByteArray("KVRS-CV1.07") << 0 << "reDataOver 1" << "KVRS-CV1.07";
        QTest::newRow("resend, then the identifier") << QByteArray("KVRS-CV1.00") << 1 << "reDataOver 1" << "KVRS-CV1.00";
        // The fault tests lose the link on three resend answers in a row, so two is the most a
        // request can get and still succeed.
        QTest::newRow("two resends, then the identifier") << QByteArray("KVRS-CV1.03") << 2 << "reDataOver 1" << "KVRS-CV1.03";
        QTest::newRow("family right, version wrong") << QByteArray("KVRS-CV2.00") << 0 << "versionMismatch" << "";
        QTest::newRow("resend, then version wrong") << QByteArray("KVRS-CV2.00") << 1 << "versionMismatch" << "";
        QTest::newRow("second-unit model A as unit 1") << QByteArray("KVRS-AV1.00") << 0 << "USB_Closed 1" << "";
        QTest::newRow("second-unit model D as unit 1") << QByteArray("KVRS-DV1.00") << 0 << "USB_Closed 1" << "";
        QTest::newRow("another product") << QByteArray("LVRS-CV1.04") << 0 << "USB_Closed 1" << "";
        QTest::newRow("empty") << QByteArray() << 0 << "USB_Closed 1" << "";
    }

    void identifiers()
    {
        QFETCH(QByteArray, id);
        QFETCH(int, resends);
        QFETCH(QString, outcome);
        QFETCH(QString, version);
        LinkHarness link;
        link.sim->setFirmwareId(1, id);
        if (resends) {
            // The fault hits the next frames to go out. An ordinary start may send a status poll
            // first, which would use up a resend answer meant for the version read.
            link.sim->injectFault(SimulatedAmplifier::Fault::Resend, resends);
            QVERIFY(link.startLinkVersionFirst());
        } else {
            QVERIFY(link.startLink());
        }
        QVERIFY(link.waitForEvent(outcome));
        if (version.isEmpty())
            QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
        else
            QVERIFY(link.idle(2));
        QVERIFY(!link.log.contains("versionUnanswered"));
        LinkDataGuard guard;
        QCOMPARE(g_deviceVersion, version);
        QCOMPARE(int(g_versionAccepted), version.isEmpty() ? 0 : 1);
        const QStringList frames = link.framesWithoutPolls();
        // The version read goes again after each resend answer, then once more never.
        QCOMPARE(frames.count(read(9, 1, 0, 4)), 1 + resends);
        if (version.isEmpty()) {
            QCOMPARE(frames.size(), 1 + resends);
            QVERIFY(!link.log.contains("versionMismatch") || !link.log.contains("USB_Closed 1"));
        } else {
            // With one resend, frames 0 and 1 are version reads and the read-all starts at 2.
            // value() yields an empty string past the end, so a missing frame fails the comparison
            // instead of asserting.
            QCOMPARE(frames.value(1 + resends), read(9, 1, 0, 2));   // the read-all follows
        }
    }

    // Unit 2's identifier: each model has its own number, the wrong version
    // of the program's family and any other product end the link.
    void secondUnitIdentifiers_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("model");
        QTest::newRow("C family") << QByteArray("KVRS-CV1.09") << "reDataOver 2" << 2;
        QTest::newRow("A model") << QByteArray("KVRS-AV1.00") << "reDataOver 2" << 1;
        QTest::newRow("D model") << QByteArray("KVRS-DV1.00") << "reDataOver 2" << 3;
        QTest::newRow("A model, other version") << QByteArray("KVRS-AV1.20") << "reDataOver 2" << 1;
        QTest::newRow("family right, version wrong") << QByteArray("KVRS-CV2.00") << "versionMismatch" << 0;
        QTest::newRow("another product") << QByteArray("LVRS-AV1.00") << "USB_Closed 1" << 0;
    }

    void secondUnitIdentifiers()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, outcome);
        QFETCH(int, model);
        LinkHarness link;
        link.sim->setSecondUnit('C');
        link.sim->setSecondUnitLinkAfterPolls(2);
        // Replaces the identifier of the model C unit. The rows for A and D expect 1 and 3, so the
        // model number must come from the identifier the unit answers with.
        link.sim->setFirmwareId(2, id);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.waitForEvent(outcome));
        LinkDataGuard guard;
        QCOMPARE(g_secondUnitModel, model);
        // g_deviceVersion holds a single identifier: accepting unit 2 replaces unit 1's, and
        // refusing it leaves the string empty even though unit 1 had been accepted.
        QCOMPARE(g_deviceVersion, model ? QString::fromLatin1(id) : QString());
    }

    // A refused unit gets nothing after the refused identifier read, not
    // even a status poll, an edit or a request made meanwhile: the worker
    // stops by itself, whenever the window gets round to unlinking.
    void refusedDeviceGetsNothingMore_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QByteArray>("id");   // empty: the unit refuses the read itself
        QTest::addColumn<QString>("outcome");
        QTest::newRow("unit 1, version wrong") << 1 << QByteArray("KVRS-CV2.00") << "versionMismatch";
        QTest::newRow("unit 1, another product") << 1 << QByteArray("LVRS-CV1.04") << "USB_Closed 1";
        QTest::newRow("unit 1 left in upgrade mode") << 1 << QByteArray() << "versionUnanswered";
        QTest::newRow("unit 2, version wrong") << 2 << QByteArray("KVRS-CV2.00") << "versionMismatch";
        QTest::newRow("unit 2, another product") << 2 << QByteArray("LVRS-AV1.00") << "USB_Closed 1";
    }

    void refusedDeviceGetsNothingMore()
    {
        QFETCH(int, unit);
        QFETCH(QByteArray, id);
        QFETCH(QString, outcome);
        LinkHarness link;
        // Keeps the harness from unlinking when the refusal is reported. Otherwise the silence
        // could be due to the unlinking and not to the worker itself.
        link.unlinkOnLoss = false;
        if (unit == 2) {
            link.sim->setSecondUnit('C');
            link.sim->setSecondUnitLinkAfterPolls(2);
        }
        if (id.isEmpty())
            link.sim->enterUpgradeMode();
        else
            link.sim->setFirmwareId(unit, id);
        // Unit 2 is found by polls on a working link, so unit 1 must be read first. For unit 1 the
        // refusal comes right after the start, and no read-all can be waited for.
        QVERIFY(unit == 1 ? link.startLink() : link.connectAndRead());
        QVERIFY(link.waitForEvent(outcome));
        {
            // What the worker would send next on a link it still served.
            LinkDataGuard guard;
            // Adding to the present value guarantees a change whatever was read; the cast lets it
            // wrap, 65530 + 7 becoming 1.
            g_workImage.outputs[0].gain = quint16(g_workImage.outputs[0].gain + 7);
            g_requestNameSend = 1;
        }
        const QString versionRead = read(9, unit, 0, 4);
        // Uses all received frames, because framesWithoutPolls() would hide a poll sent after the
        // refusal. For unit 2 the list before the last version read also holds unit 1's traffic.
        auto framesAfterTheRefusal = [&] {
            QStringList frames;
            for (const QByteArray &f : link.sim->receivedFrames())
                frames << frameText(f);
            return frames.mid(frames.lastIndexOf(versionRead) + 1);
        };
        // Some 15 cycles of a worker that went on.
        QVERIFY2(!link.waitFor([&] { return !framesAfterTheRefusal().isEmpty(); }, 300),
                 qPrintable(framesAfterTheRefusal().join(QStringLiteral(", "))));
        QCOMPARE(link.sim->receivedFrames().isEmpty(), false);
        QCOMPARE(frameText(link.sim->receivedFrames().last()), versionRead);
        QVERIFY(!link.worker->isFinished());   // nobody stopped it
    }

    void unitLeftInUpgradeMode()
    {
        // After a cut upgrade the unit refuses every frame, the identifier
        // read too: the link ends there, with no read-all and no link-lost report.
        LinkHarness link;
        link.sim->enterUpgradeMode();
        QVERIFY(link.startLink());
        QVERIFY(link.waitForEvent("versionUnanswered"));
        // unlinkOnLoss keeps its default here, so the harness unlinks and the worker finishes,
        // unlike in refusedDeviceGetsNothingMore().
        QVERIFY(link.waitFor([&] { return link.worker->isFinished(); }));
        QCOMPARE(link.framesWithoutPolls(), QStringList{read(9, 1, 0, 4)});
        QVERIFY(!link.log.contains("USB_Closed 1"));
        QVERIFY(!link.log.contains("showProcessBar"));
        LinkDataGuard guard;
        QCOMPARE(g_deviceVersion, QString());
        QCOMPARE(int(g_versionAccepted), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkConnect)
#include "tst_DataCommunicationConnect.moc"
