/*
 * Exercises a simulated amplifier through its report interface and checks stored records, slot
 * recalls, reply faults, hotplug signals and the firmware upgrade. BufDataProce splits a request
 * frame into reports in g_outputReport; replies are read into g_inputReport, and DataCommunication
 * takes them in until one is complete and g_replyHeader describes it. These buffers and the header
 * are globals, so one exchange has to finish before the next, and header fields must be checked
 * before another reply replaces them. Each test makes its own simulator, so changed records do not
 * carry over. The simulator's own accessors show what was really stored, apart from what the reply
 * claims.
 */
#include <QtTest>

#include "device/BufDataProce.h"
#include "device/Config.h"
#include "device/DataCommunication.h"
#include "device/DeviceFrame.h"
#include "device/FirmwareParts.h"
#include "device/HidHotplugMonitor.h"
#include "device/ParameterImage.h"
#include "device/ReplyHeader.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/TransportFactory.h"
#include "tests/device/HexFixture.h"

#include <cstring>

using Fault = SimulatedAmplifier::Fault;
// addColumn and QFETCH carry values in a QVariant, which needs the enum declared as a meta type.
// The macro has to stand at global scope.
Q_DECLARE_METATYPE(Fault)

namespace {

// loadFrame sets the frame up and each nextReport call puts one report into g_outputReport until
// none is left. A failed QCOMPARE returns from this helper alone, so the calling test still goes
// on to read a reply.
void sendFrame(SimulatedAmplifier &sim, const QByteArray &frame)
{
    BufDataProce proc;
    proc.loadFrame(frame, frame.size());
    while (proc.nextReport())
        QCOMPARE(sim.writeReport(g_outputReport, 100), HidResult::Ok);
}

// Reads reports until the receiver handles a reply; its status letter, or 0.
char receive(SimulatedAmplifier &sim, DataCommunication &rx, int timeoutMs = 200, QByteArray *payload = nullptr)
{
    // The timeout applies to each read, not to the whole reply. A timeout and a read error both
    // end the loop with 0, and so does a reply that the receiver takes without counting it as
    // handled.
    while (sim.readReport(g_inputReport, timeoutMs) == HidResult::Ok) {
        if (rx.takeReport()) {
            // Copied at once, because exchange destroys its receiver on return. If no reply is
            // handled, the caller's array keeps its old content.
            if (payload)
                *payload = QByteArray(reinterpret_cast<const char *>(rx.replyPayload()), g_replyHeader.length);
            return char(g_replyHeader.status);
        }
    }
    return 0;
}

char exchange(SimulatedAmplifier &sim, const QByteArray &frame, QByteArray *payload = nullptr)
{
    // State held in the receiver starts afresh with each exchange; g_replyHeader does not, as it
    // is a global.
    DataCommunication rx;
    sendFrame(sim, frame);
    return receive(sim, rx, 200, payload);
}

// Mind the default entry: with a group other than 0 it makes the read a recall, which overwrites
// the live record. Pass 0x77 to look at a slot without changing anything.
QByteArray readFrame(int unit, int group, int block, int id, int entry = 0)
{
    return frameBytes(0xA2, quint8(unit), quint8(group), quint8(block), quint8(id), quint8(entry), QByteArray(8, '\0'));
}

QByteArray writeFrame(int unit, int group, int block, int id, int entry, const QByteArray &payload)
{
    return frameBytes(0xA1, quint8(unit), quint8(group), quint8(block), quint8(id), quint8(entry), payload);
}

// The second unit is set before opening, and 0 stands for none. A simulator that does not open
// aborts the program, since no later check would mean anything.
std::unique_ptr<SimulatedAmplifier> openSim(char secondUnit = 0)
{
    auto sim = std::make_unique<SimulatedAmplifier>();
    sim->setSecondUnit(secondUnit);
    if (sim->open(SimulatedAmplifier::devicePath) != HidResult::Ok)
        qFatal("simulator does not open");
    return sim;
}

} // namespace

class TestSimulatedAmplifier : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initParameterImage(); }

    void recordsKeptPerUnitAndSlot_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("length");
        // An entry is 8 bytes, so entry 31 covers bytes 248 to 255 of the 296-byte output record
        // and entry 10 covers bytes 80 to 87 of the 112-byte input record. The whole-record rows
        // start at entry 0 and write the full length.
        QTest::newRow("live output entry, unit 1") << 1 << 0 << 4 << 3 << 31 << 8;
        QTest::newRow("live input entry, unit 2") << 2 << 0 << 3 << 17 << 10 << 8;
        QTest::newRow("whole output record, unit 2 slot 3") << 2 << 3 << 4 << 11 << 0 << 296;
        QTest::newRow("whole input record, unit 1 slot 6") << 1 << 6 << 3 << 0 << 0 << 112;
    }

    void recordsKeptPerUnitAndSlot()
    {
        QFETCH(int, unit);
        QFETCH(int, group);
        QFETCH(int, block);
        QFETCH(int, channel);
        QFETCH(int, entry);
        QFETCH(int, length);
        // A second unit must be present, because writes to unit 2 are otherwise acknowledged
        // without being stored.
        auto sim = openSim('C');
        auto record = [&](int u, int g) {
            return block == 4 ? sim->outputRecord(u, g, channel) : sim->inputRecord(u, g, channel);
        };
        // 3 - unit swaps 1 and 2. Both snapshots are taken before the write, so a record that
        // spills into the other unit or another group is noticed.
        const QByteArray otherUnit = record(3 - unit, group);
        const QByteArray otherGroup = record(unit, group == 0 ? 1 : 0);
        QByteArray marker(length, '\0');
        // The values run from 0x40 to 0x7F, so none is zero, and neighbouring entries differ: one
        // starts with 0x40, the next with 0x48.
        for (int i = 0; i < length; ++i)
            marker[i] = char(0x40 + i % 64);

        QCOMPARE(exchange(*sim, writeFrame(unit, group, block, channel, entry, marker)), 'Q');
        QCOMPARE(record(unit, group).mid(entry * 8, length), marker);
        QCOMPARE(record(3 - unit, group), otherUnit);
        QCOMPARE(record(unit, group == 0 ? 1 : 0), otherGroup);

        QByteArray payload;
        // The read returns the whole record even after a write of one entry. Entry 0x77 keeps slot
        // rows from becoming recalls, and the reply has to echo it.
        QCOMPARE(exchange(*sim, readFrame(unit, group, block, channel, 0x77), &payload), 'S');
        QCOMPARE(payload, record(unit, group));
        QCOMPARE(int(g_replyHeader.entry), 0x77);
        QCOMPARE(int(g_replyHeader.unit), unit);
    }

    // A slot read for the six-slot read-back (entry 0x77) only reports the
    // slot; a slot read with entry 0 is a recall and makes it live. Both
    // answer with the slot's record.
    void slotReadsAndRecalls_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("recalled");
        QTest::newRow("six-slot read, output, unit 1") << 1 << 4 << 0x77 << false;
        QTest::newRow("six-slot read, input, unit 2") << 2 << 3 << 0x77 << false;
        QTest::newRow("recall, output, unit 1") << 1 << 4 << 0 << true;
        QTest::newRow("recall, input, unit 2") << 2 << 3 << 0 << true;
    }

    void slotReadsAndRecalls()
    {
        QFETCH(int, unit);
        QFETCH(int, block);
        QFETCH(int, entry);
        QFETCH(bool, recalled);
        constexpr int group = 4, channel = 5;
        auto sim = openSim('C');
        const int size = block == 4 ? kOutputRecordSize : kInputRecordSize;
        auto record = [&](int g) {
            return block == 4 ? sim->outputRecord(unit, g, channel) : sim->inputRecord(unit, g, channel);
        };
        // Fills the records directly, not through frames, so the read under test is the sole
        // request that can change them.
        auto setRecord = [&](int g, const QByteArray &bytes) {
            if (block == 4)
                sim->setOutputRecord(unit, g, channel, bytes);
            else
                sim->setInputRecord(unit, g, channel, bytes);
        };
        QByteArray live(size, '\0'), slot(size, '\0');
        for (int i = 0; i < size; ++i) {
            // Live bytes lie between 0x11 and 0x71 and slot bytes between 0x80 and 0xD8. The
            // ranges do not meet, so a mix of the two records cannot pass for either.
            live[i] = char(0x11 + i % 97);
            slot[i] = char(0x80 + i % 89);
        }
        setRecord(0, live);
        setRecord(group, slot);
        QByteArray payload;
        QCOMPARE(exchange(*sim, readFrame(unit, group, block, channel, entry), &payload), 'S');
        QCOMPARE(payload, slot);
        QCOMPARE(record(group), slot);
        // After a recall the live record equals the slot; after a read with 0x77 it still holds
        // its old bytes. The slot itself is the same in both cases.
        QCOMPARE(record(0), recalled ? slot : live);
    }

    void systemItemsNamesAndIds()
    {
        auto sim = openSim('D');
        // Item 8 of unit 2 lands at byte 32 of that unit's system block, while the same place in
        // unit 1 has to stay zero.
        QCOMPARE(exchange(*sim, writeFrame(2, 0, 9, 8, 0, hexBytes("01 02 03 04 05 06 07 08"))), 'Q');
        QCOMPARE(sim->systemBlock(2).mid(32, 8), hexBytes("01 02 03 04 05 06 07 08"));
        QCOMPARE(sim->systemBlock(1).mid(32, 8), QByteArray(8, '\0'));
        // With a group given, item 0 of block 9 is that slot's name. The 14 letters are padded
        // with two zeros to fill 16 bytes.
        QCOMPARE(exchange(*sim, writeFrame(1, 4, 9, 0, 0, QByteArray("Slot four name").leftJustified(16, '\0'))), 'Q');
        QCOMPARE(sim->presetName(1, 4), QByteArray("Slot four name").leftJustified(16, '\0'));

        QByteArray payload;
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 4), &payload), 'S');
        QCOMPARE(payload.left(11), QByteArray("KVRS-CV1.00"));
        QCOMPARE(exchange(*sim, readFrame(2, 0, 9, 4), &payload), 'S');
        // The letter given to openSim appears in the id of unit 2, while unit 1 keeps its C.
        QCOMPARE(payload.left(11), QByteArray("KVRS-DV1.00"));
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 18), &payload), 'S');
        QCOMPARE(payload.size(), 48);
        QVERIFY(payload.mid(8).startsWith("SIM-HARLO-0001"));
        // The new id shows in the next read, without opening the simulator again.
        sim->setFirmwareId(1, "KVRS-CV2.00");
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 4), &payload), 'S');
        QCOMPARE(payload.left(11), QByteArray("KVRS-CV2.00"));
    }

    void secondUnitLinksAfterPolls()
    {
        auto sim = openSim('A');
        // Two polls report no link and the third is the first to report it, hence 0, 0, 1, 1
        // below.
        sim->setSecondUnitLinkAfterPolls(2);
        sim->setLampBytes(1, hexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C"));
        QList<int> bits;
        QByteArray payload;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 3), &payload), 'S');
            // Both bytes must be set to count as linked; one alone gives 0.
            bits << (payload.at(17) && payload.at(18));
        }
        QCOMPARE(bits, (QList<int>{0, 0, 1, 1}));
        QCOMPARE(payload.mid(23, 12), hexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C"));
        QCOMPARE(int(payload.at(22)), 38);
        QVERIFY(replyHeaderInBounds(g_replyHeader));
        // Unit 2 never reports the link bits itself.
        QCOMPARE(exchange(*sim, readFrame(2, 0, 9, 3), &payload), 'S');
        QCOMPARE(int(payload.at(17)) + int(payload.at(18)), 0);
    }

    void withoutSecondUnitRequestsToItChangeNothing()
    {
        auto sim = openSim();
        const QByteArray before = sim->inputRecord(2, 0, 2);
        // The reply is 'Q' although nothing is stored, so the status alone does not tell a sender
        // that unit 2 is absent.
        QCOMPARE(exchange(*sim, writeFrame(2, 0, 3, 2, 10, QByteArray(8, '\x7F'))), 'Q');
        QCOMPARE(sim->inputRecord(2, 0, 2), before);
    }

    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("thenValid");
        QTest::addColumn<char>("status");      // what the receiver takes, 0 nothing
        QTest::addColumn<bool>("executed");
        // A lost reply does not mean a lost write: with a damaged checksum or end byte the command
        // has already run, while no reply and resend leave it undone. In the "then valid" rows the
        // receiver has to get past the damaged reply to the good one behind it.
        QTest::newRow("no reply") << Fault::NoReply << false << char(0) << false;
        QTest::newRow("bad checksum") << Fault::BadChecksum << false << char(0) << true;
        QTest::newRow("bad checksum, then valid") << Fault::BadChecksum << true << 'Q' << true;
        QTest::newRow("bad end byte") << Fault::BadEndByte << false << char(0) << true;
        QTest::newRow("bad end byte, then valid") << Fault::BadEndByte << true << 'Q' << true;
        QTest::newRow("resend") << Fault::Resend << false << 'R' << false;
        QTest::newRow("split reply") << Fault::SplitReply << false << 'Q' << true;
    }

    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, thenValid);
        QFETCH(char, status);
        QFETCH(bool, executed);
        auto sim = openSim();
        sim->injectFault(fault, 1, thenValid);
        const QByteArray value = hexBytes("11 22 33 44 55 66 77 88");
        QCOMPARE(exchange(*sim, writeFrame(1, 0, 4, 0, 0, value)), status);
        // The rows that expect no execution rely on the default record not starting with these
        // eight bytes.
        QCOMPARE(sim->outputRecord(1, 0, 0).left(8) == value, executed);
        // The fault is used up: the next frame is answered normally.
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 3)), 'S');
        // The frame that met the fault is logged too, even when it got no answer or was not
        // executed.
        QCOMPARE(sim->receivedFrames().size(), 2);
    }

    void resendThreeTimes()
    {
        auto sim = openSim();
        // The count covers three frames, so the same request is refused three times and answered
        // on the fourth.
        sim->injectFault(Fault::Resend, 3);
        const QByteArray frame = readFrame(1, 0, 9, 2);
        QByteArray statuses;
        for (int i = 0; i < 4; ++i)
            statuses += exchange(*sim, frame);
        QCOMPARE(statuses, QByteArray("RRRS"));
        QCOMPARE(sim->receivedFrames(), QList<QByteArray>() << frame << frame << frame << frame);
    }

    void noiseAndCorruptRequests()
    {
        auto sim = openSim();
        sim->setNoise(hexBytes("6F 6F 6F 6F EE 01 6F 00"));
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 3)), 'S');
        // Noise is switched off first, so the 'R' below can come from the request's checksum
        // alone.
        sim->setNoise(QByteArray());
        // A request with a wrong checksum is answered with 'R' and not executed.
        QCOMPARE(exchange(*sim, frameBytes(0xA1, 1, 0, 9, 2, 0, QByteArray(8, '\x09'), 0x10)), 'R');
        // The block starts as zeros, so any 0x09 from the refused request would show here.
        QCOMPARE(sim->systemBlock(1).left(8), QByteArray(8, '\0'));
    }

    void slowReply()
    {
        auto sim = openSim();
        sim->setReplyDelay(300);
        // One receiver serves both waits. exchange would not do here: it waits 200 ms, less than
        // the 300 ms delay, and would drop its receiver afterwards.
        DataCommunication rx;
        sendFrame(*sim, readFrame(1, 0, 9, 3));
        QCOMPARE(receive(*sim, rx, 50), char(0));
        QCOMPARE(receive(*sim, rx, 1000), 'S');
    }

    void unplugAndPlugIn()
    {
        auto sim = openSim();
        HidHotplugMonitor *monitor = sim->createHotplugMonitor(this);
        // The spies are connected before the unplugging, as they do not see signals sent earlier.
        QSignalSpy removed(monitor, &HidHotplugMonitor::deviceRemoved);
        QSignalSpy arrived(monitor, &HidHotplugMonitor::deviceArrived);
        // The first frame is still answered and the second one removes the device. That is why the
        // second is sent with sendFrame and no reply is awaited.
        sim->unplugAfterFrames(2);
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 3)), 'S');
        sendFrame(*sim, readFrame(1, 0, 9, 3));
        QVERIFY(!sim->isPresent());
        QCOMPARE(sim->readReport(g_inputReport, 10), HidResult::Error);
        QCOMPARE(sim->writeReport(g_outputReport, 10), HidResult::Error);
        QVERIFY(sim->enumerate().isEmpty());
        // wait counts a signal that arrives while it runs the event loop, so the monitor has to
        // report the removal later than the unplugging itself.
        QVERIFY(removed.wait(1000));
        QCOMPARE(removed.first().first().toString(), SimulatedAmplifier::devicePath);
        sim->plugIn();
        QVERIFY(arrived.wait(1000));
        // Plugging in does not restore the old connection here; the transport is opened again
        // before the next exchange.
        QCOMPARE(sim->open(SimulatedAmplifier::devicePath), HidResult::Ok);
        QCOMPARE(exchange(*sim, readFrame(1, 0, 9, 3)), 'S');
        // Deleted while the simulator still exists. Its parent is the test object, which would
        // keep it alive longer than the simulator.
        delete monitor;
    }

    void factoryReset()
    {
        auto sim = openSim();
        const QByteArray defaults = sim->outputRecord(1, 0, 4);
        // The record is changed first, so that the reset has something to undo.
        QCOMPARE(exchange(*sim, writeFrame(1, 0, 4, 4, 31, QByteArray(8, '\x01'))), 'Q');
        QVERIFY(sim->outputRecord(1, 0, 4) != defaults);
        // The restart acknowledgement ends the link, so the receiver does not
        // count it as handled; its header is still the one taken.
        g_replyHeader = ReplyHeader();
        QCOMPARE(exchange(*sim, writeFrame(1, 0, 9, 96, 0, QByteArray(8, '\0'))), char(0));
        // The earlier write also ended in 'Q', so the header was cleared before the reset; this
        // status and the id 96 must therefore come from the reset's own reply.
        QCOMPARE(char(g_replyHeader.status), 'Q');
        QCOMPARE(int(g_replyHeader.id), 96);
        QCOMPARE(sim->factoryResets(), 1);
        QCOMPARE(sim->outputRecord(1, 0, 4), defaults);
    }

    void firmwareUpgradeOfAnMcuPart_data()
    {
        QTest::addColumn<int>("checksumXor");
        QTest::addColumn<char>("endStatus");
        QTest::newRow("checksum right") << 0 << 'Q';
        QTest::newRow("checksum wrong") << 1 << 'E';
    }

    void firmwareUpgradeOfAnMcuPart()
    {
        QFETCH(int, checksumXor);
        QFETCH(char, endStatus);
        auto sim = openSim();
        QByteArray data;
        for (int i = 0; i < 100; ++i)
            data.append(char(i * 7));
        // The checksum starts at 0x12 and takes in the 100 data bytes by XOR. The four bytes
        // queued in front of them stay out of it.
        quint8 sum = 0x12;
        for (char c : data)
            sum ^= quint8(c);
        // buildFrame gets no data from its caller, so the queue, the checksum and the option byte
        // have to be in their globals before the first command.
        g_firmwareTarget00 = ByteQueue(hexBytes("64 00 00 00") + data);
        // An XOR with 1 flips the lowest bit. The commands before the last one still answer 'Q',
        // and the mismatch appears in the reply to 0x39.
        g_mcuChecksum = quint8(sum ^ checksumXor);
        g_upgradeOptionByte = 0x01;

        quint8 enter[65] = {};
        // The two pattern bytes alternate over bytes 1 to 64 and byte 0 stays zero. The report is
        // written directly, outside the frame format, and no reply is read for it.
        for (int i = 0; i < 64; ++i)
            enter[1 + i] = Config::upgradeEnterPattern[i % 2];
        QCOMPARE(sim->writeReport(enter, 20), HidResult::Ok);
        QVERIFY(sim->inUpgradeMode());

        g_upgradeMode = 1;
        BufDataProce proc;
        QList<int> sent, echoed;   // the command echo the upgrade checks
        // Writes the ten header bytes into the shared request template before building the frame,
        // so the frame carries this command and length. The id in each reply is noted for
        // comparison with the command sent.
        auto command = [&](quint8 cmd, int length, bool last = false, int count = 0) -> char {
            const quint8 h[] = {0xA1, 1, 0, 9, cmd, 0x00, 0, 0, quint8(length), 0};
            std::memcpy(g_requestTemplate + 4, h, sizeof h);
            QByteArray payload;
            const char status = exchange(*sim, proc.buildFrame(last, count), &payload);
            sent << cmd;
            echoed << g_replyHeader.id;
            return status;
        };
        QByteArray statuses;
        statuses += command(0x36, 16);
        statuses += command(0x37, 4);
        statuses += command(0x38, 48);
        statuses += command(0x38, 48);
        // The 100 data bytes are more than two blocks of 48 hold and fewer than three, so the last
        // block is a short one. It is marked as last, and its count is the queue's size at this
        // moment.
        statuses += command(0x38, 48, true, g_firmwareTarget00.size());
        statuses += command(0x39, 1);
        // Reset before the checks, because a failed QCOMPARE leaves the function and the mode
        // would stay on for the tests that follow.
        g_upgradeMode = 0;
        QCOMPARE(statuses, QByteArray("QQQQQ") + endStatus);
        QCOMPARE(echoed, sent);
        // The image equals the data without the four leading bytes. It is complete in both rows;
        // just the finished flag depends on the checksum.
        QCOMPARE(sim->firmwareImage(0x01), data);
        QCOMPARE(int(sim->announcedKinds()), 0x01);
        QCOMPARE(sim->upgradeFinished(), endStatus == 'Q');
    }

    void environmentSelectsTheSimulator()
    {
        std::unique_ptr<HidTransport> t = createTransport("simulator:unit2=D");
        // The cast proves which transport was made and gives access to the simulator's own
        // functions. Ownership stays with t.
        auto *sim = dynamic_cast<SimulatedAmplifier *>(t.get());
        QVERIFY(sim);
        QCOMPARE(t->open(SimulatedAmplifier::devicePath), HidResult::Ok);
        QByteArray payload;
        QCOMPARE(exchange(*sim, readFrame(2, 0, 9, 4), &payload), 'S');
        QCOMPARE(payload.left(11), QByteArray("KVRS-DV1.00"));
        QVERIFY(!dynamic_cast<SimulatedAmplifier *>(createTransport("hidapi").get()));
    }
};

// No widgets are used, but the signal spies need an event loop, which the core application created
// here provides.
QTEST_GUILESS_MAIN(TestSimulatedAmplifier)
#include "tst_SimulatedAmplifier.moc"
