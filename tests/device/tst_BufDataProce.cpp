// The change scanner's fixed order, pass by pass, without a thread.

#include <QtTest>

#include "device/BufDataProce.h"
#include "device/ParameterImage.h"

#include <functional>
#include <utility>

using Edit = std::function<void()>;
// Runs the change scanner by direct calls and checks which signals it emits, in what order, and
// how many writes it reports as outstanding. The tests change global window data (the parameter
// image, the system blocks, the request flags), and the scanner finds what differs from the shadow
// copies, which stand for what the units were last given. One helper collects signals as text up
// to the first status poll, while others work out expected write counts independently of the
// scanner. Edits are functions stored in test rows, which QtTest can only hold as a declared
// metatype.
Q_DECLARE_METATYPE(Edit)

namespace {

// Runs passes until a status poll; lists every emitted signal.
QStringList passes(BufDataProce &scanner, int maxPasses = 10)
{
    // The handlers refer to these two locals and stay connected as long as the scanner lives, so
    // call this once per scanner and run no pass on it afterwards.
    QStringList out;
    bool polled = false;
    QObject::connect(&scanner, &BufDataProce::sendSYSData, [&](int id, int unit) {
        if (id == 3)
            polled = true;
        out << QStringLiteral("sys %1/%2").arg(id).arg(unit);
    });
    QObject::connect(&scanner, &BufDataProce::sendOutputData, [&](int o, int e) { out << QStringLiteral("out %1/%2").arg(o).arg(e); });
    QObject::connect(&scanner, &BufDataProce::sendMusicData, [&](int i, int e) { out << QStringLiteral("in %1/%2").arg(i).arg(e); });
    QObject::connect(&scanner, &BufDataProce::delPGGroup, [&](int g) { out << QStringLiteral("delete %1").arg(g); });
    QObject::connect(&scanner, &BufDataProce::sendPresetFile, [&] { out << "file"; });
    QObject::connect(&scanner, &BufDataProce::getAllUserProgrom, [&] { out << "six-slot read"; });
    QObject::connect(&scanner, &BufDataProce::setDownMCUPreset, [&] { out << "slot write"; });
    QObject::connect(&scanner, &BufDataProce::setUpMCUPreset, [&] { out << "slot recall"; });
    // The pass limit ends the loop if no poll comes; the list then lacks its poll and the caller's
    // comparison fails.
    for (int i = 0; i < maxPasses && !polled; ++i)
        scanner.scanForChanges();
    return out;
}

// Where a changed system byte is: as the window holds it for unit 1 or for
// unit 2, or as the unit was last given it (unit 1 or only unit 2 lacks it).
enum class SystemSide { Window1, Window2, Unit1Lacks, Unit2Lacks };

const char *sideName(SystemSide side)
{
    switch (side) {
    case SystemSide::Window1: return "unit 1's window block";
    case SystemSide::Window2: return "unit 2's window block";
    case SystemSide::Unit1Lacks: return "unit 1 lacks";
    case SystemSide::Unit2Lacks: return "only unit 2 lacks";
    }
    return "";
}

// The system item a byte belongs to, as the unit addresses it.
QByteArray itemName(int b)
{
    // Eight bytes share an item: byte 35 gives 35 / 8 = 4, which is id 8, and byte 40 gives id 52.
    // The table covers bytes 0 to 55, so the read-only area must not start later than 56.
    static const int ids[] = {2, 5, 6, 7, 8, 52, 10};
    return b < SystemByte::ReadOnlyArea ? "id " + QByteArray::number(ids[b / 8]) : QByteArray("read-only");
}

// The writes one changed byte costs. Unit 2 follows unit 1 in everything
// sent but its own channel types (16..31) and bridge bits (35), and takes
// no current preset group (40..47); the read-only area is never sent.
int systemByteWrites(SystemSide side, int b, bool chained)
{
    const bool sent = b < SystemByte::ReadOnlyArea;
    const bool unit2Own = (b >= SystemByte::ChannelTypes && b < 32) || b == SystemByte::BridgeBits;
    const bool unit1Only = b >= SystemByte::CurrentPreset && b < SystemByte::SourcePresetsOn;
    switch (side) {
    // Byte 33 costs 2 writes while chained and 1 otherwise; byte 35 costs 1 either way, because
    // unit 2 has bridge bits of its own.
    case SystemSide::Window1:
        // Unit 2's id 8 follows unit 1's in its own write.
        return !sent ? 0 : chained && b >= 32 && b < 40 && b != SystemByte::BridgeBits ? 2 : 1;
    // Unit 2's other bytes are taken from unit 1, so changing them in its own block sends nothing.
    case SystemSide::Window2:
        return chained && unit2Own ? 1 : 0;
    case SystemSide::Unit1Lacks:
        return sent ? 1 : 0;
    case SystemSide::Unit2Lacks:
        return chained && sent && !unit1Only ? 1 : 0;
    }
    // No count can be -1, so a side missing from the switch makes its rows fail.
    return -1;
}

// All eight bytes of an entry changed: a band or a whole entry is one write,
// input entry 13 and the mixer entries 33 and 34 a byte a write, input
// entries 6..9 are never sent; bands and outputs of unit 2 only while chained.
int inputEntryWrites(int input, int entry, bool chained)
{
    // Only the bands depend on chaining. Input 20 belongs to unit 2: its band entries wait for a
    // second unit, but its entry 10 is sent without one.
    if (entry < 6)
        return input < kUnitInputs || chained ? 1 : 0;
    if (entry < 10)
        return 0;
    return entry == 13 ? 8 : 1;
}

int outputEntryWrites(int output, int entry, bool chained)
{
    // Unlike an input's, the entries of a second-unit output are held back as a whole until the
    // units are chained.
    if (output >= kUnitOutputs && !chained)
        return 0;
    return entry == 33 || entry == 34 ? 8 : 1;
}

// Raising each byte by one changes it whatever it held, as 255 wraps to 0.
void changeEntry(quint8 *record, int entry)
{
    for (int k = entry * 8; k < entry * 8 + 8; ++k)
        ++record[k];
}

} // namespace

// The tests share global state, and init puts the window data and the shadows back in step, so the
// only differences a scanner finds are those a test makes. A new scanner only polls until
// setDeviceRead(true) is called, so tests that expect writes call it first.
class TestChangeScanner : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        initParameterImage();
        dropLinkRequests();
        // Both units hold what the window holds; unit 2 follows unit 1.
        g_systemBlocks[1] = g_systemBlocks[0];
        g_shadowSystemBlocks[0] = g_systemBlocks[0];
        g_shadowSystemBlocks[1] = g_systemBlocks[1];
        g_cascadePresent = false;
        g_parametersChanged = 0;
    }

    // QtTest calls a data function once, before init runs for its rows. The rows therefore carry
    // their edits as functions; changes made here directly would be undone by init.
    void order_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("signalsEmitted");
        QTest::addColumn<bool>("changed");

        // The gain is set first but sent last: the scanner's walk decides the order, not the edit.
        // Entry 31 holds an output's gain.
        QTest::newRow("band before channel gain") << Edit([] {
            g_workImage.outputs[5].gain = 610;
            g_workImage.outputs[3].bands[2].gain = 610;
        }) << QStringList{"out 3/2", "out 5/31", "sys 3/1"} << true;
        QTest::newRow("channel gain alone does not make the preset custom")
            << Edit([] { g_workImage.outputs[5].gain = 610; }) << QStringList{"out 5/31", "sys 3/1"} << false;
        // Byte 270 is 33 * 8 + 6 and byte 275 is 34 * 8 + 3. The lower position goes first,
        // although it has the higher address.
        QTest::newRow("mixer position 3 of entry 34 before position 6 of entry 33") << Edit([] {
            g_workImage.outputBytes(0)[270] = 9;
            g_workImage.outputBytes(0)[275] = 9;
        }) << QStringList{"out 0/34", "out 0/33", "sys 3/1"} << true;
        QTest::newRow("input 20's delay is sent without a second unit")
            << Edit([] { g_workImage.inputs[20].delay = 99; }) << QStringList{"in 20/10", "sys 3/1"} << false;
        QTest::newRow("input 20's bands are not")
            << Edit([] { g_workImage.inputs[20].bands[0].gain = 650; }) << QStringList{"sys 3/1"} << false;
        QTest::newRow("output 14 only while chained")
            << Edit([] { g_workImage.outputs[14].bands[0].gain = 650; }) << QStringList{"sys 3/1"} << false;
        // The flags are set in another order than they are served: the read, the restart as id 96,
        // the deletion, then the name as id 0. Byte 2 of the system block follows as id 2.
        QTest::newRow("flags before differences, in their order") << Edit([] {
            g_requestNameSend = 1;
            g_groupToDelete = 4;
            g_requestRestart = 1;
            g_requestReadAllGroups = 1;
            g_systemBlocks[0][2] = 1;
        }) << QStringList{"six-slot read", "sys 96/0", "delete 4", "sys 0/0", "sys 2/0", "sys 3/1"} << false;
        // The list ends at the first poll, before the held gain goes out; the slot save row of the
        // counting test sees it sent.
        QTest::newRow("bulk pending holds every difference back") << Edit([] {
            g_requestBulkPending = 1;
            g_requestStoreDownload = 1;
            g_workImage.outputs[0].gain = 1;
        }) << QStringList{"slot write", "sys 3/1"} << false;
        // Bytes 40 and 41 belong to id 52 and take a write each; byte 33 belongs to id 8 and goes
        // later, though its address is lower.
        QTest::newRow("system items: id 52 one byte at a time, then id 8") << Edit([] {
            g_systemBlocks[0][33] = 7;
            g_systemBlocks[0][40] = 2;
            g_systemBlocks[0][41] = 2;
        }) << QStringList{"sys 52/0", "sys 52/0", "sys 8/1", "sys 3/1"} << false;
        // One signal with unit 0 serves both units here. The first poll of a chained scanner goes
        // to unit 2.
        QTest::newRow("chained: the main volume reaches both units in one write") << Edit([] {
            g_cascadePresent = true;
            g_systemBlocks[0][3] = 40;
        }) << QStringList{"sys 2/0", "sys 3/2"} << false;
        // One change per section, made at once: the sections' order is what
        // the device receives first.
        QTest::newRow("chained: flags, unit 1, unit 2, unit 1's rest, inputs, outputs") << Edit([] {
            // The edits run from the last section to the first, so the expected order cannot come
            // from the order of the edits. The name is sent as id 0, byte 16 of unit 1 as id 6 and
            // byte 24 of unit 2 as id 7; the preset number, the inputs and the outputs follow.
            g_cascadePresent = true;
            g_workImage.outputs[1].gain = 610;                // G2
            g_workImage.outputs[4].bands[0].gain = 610;       // G1
            g_workImage.inputs[5].delay = 48;                 // F2
            g_workImage.inputs[2].bands[1].gain = 610;        // F1
            g_systemBlocks[0][SystemByte::CurrentPreset] = 3; // E1
            g_systemBlocks[1][24] = 5;                        // D4
            g_systemBlocks[0][16] = 9;                        // C3
            g_requestNameSend = 1;                            // B4
        }) << QStringList{"sys 0/0", "sys 6/1", "sys 7/2", "sys 52/0", "in 2/1", "in 5/10", "out 4/0", "out 1/31", "sys 3/2"}
           << true;
        QTest::newRow("chained: unit 2 keeps its bridge bits") << Edit([] {
            g_cascadePresent = true;
            g_systemBlocks[1][35] = 4;
        }) << QStringList{"sys 8/2", "sys 3/2"} << false;
    }

    void order()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, signalsEmitted);
        QFETCH(bool, changed);
        BufDataProce scanner;
        scanner.setDeviceRead(true);
        edit();
        QCOMPARE(passes(scanner), signalsEmitted);
        QCOMPARE(bool(g_parametersChanged), changed);
    }

    // What is left to send, counted before the passes, is what they write:
    // pass by pass the count goes down by the writes of the pass, and it is
    // 0 once a pass only polls.
    void countsWhatIsLeftToSend_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("writes");

        const auto qUnifyOutputs = [] {
            for (OutputChannelRecord &out : g_workImage.outputs)
                for (EqBandEntry &band : out.bands)
                    band.bandwidth = 43;
        };
        const auto qUnifyInputs = [] {
            for (InputChannelRecord &in : g_workImage.inputs)
                for (EqBandEntry &band : in.bands)
                    band.bandwidth = 43;
        };
        QTest::newRow("output Q unify: unit 1's 120 bands") << Edit(qUnifyOutputs) << 120;
        // The Edit copies the helper lambda by value, since the local one is gone when the row
        // runs.
        QTest::newRow("output Q unify, chained: 240 bands") << Edit([=] {
            g_cascadePresent = true;
            qUnifyOutputs();
        }) << 240;
        QTest::newRow("input Q unify: unit 1's 108 bands") << Edit(qUnifyInputs) << 108;
        QTest::newRow("input Q unify, chained: 216 bands") << Edit([=] {
            g_cascadePresent = true;
            qUnifyInputs();
        }) << 216;
        QTest::newRow("input 20's delay without a second unit")
            << Edit([] { g_workImage.inputs[20].delay = 99; }) << 1;
        // Gain and delay lie in the same entry, so two changed values cost one write.
        QTest::newRow("an output's whole settings entry, one write") << Edit([] {
            g_workImage.outputs[2].gain = 610;
            g_workImage.outputs[2].delay = 7;
        }) << 1;
        // Four single bytes in three entries: one each in entries 33 and 34 of output 0, and two
        // in entry 13 of input 4.
        QTest::newRow("mixer levels and input entry 13: a byte a pass") << Edit([] {
            g_workImage.outputBytes(0)[270] = 9;
            g_workImage.outputBytes(0)[275] = 9;
            g_workImage.inputBytes(4)[13 * 8 + 1] = 5;
            g_workImage.inputBytes(4)[13 * 8 + 6] = 5;
        }) << 4;
        QTest::newRow("id 52 a byte a pass, then id 8") << Edit([] {
            ++g_systemBlocks[0][33];
            ++g_systemBlocks[0][40];
            ++g_systemBlocks[0][41];
        }) << 3;
        QTest::newRow("request flags; the six-slot read is no write") << Edit([] {
            g_requestNameSend = 1;
            g_groupToDelete = 4;
            g_requestRestart = 1;
            g_requestReadAllGroups = 1;
        }) << 3;
        // One write for the save and one for the gain that follows it. The pending flag itself
        // counts as nothing.
        QTest::newRow("a slot save, then what it held back") << Edit([] {
            g_requestBulkPending = 1;
            g_requestStoreDownload = 1;
            g_workImage.outputs[0].gain = 1;
        }) << 2;
        QTest::newRow("chained: the main volume reaches unit 2 with unit 1's write") << Edit([] {
            g_cascadePresent = true;
            g_systemBlocks[0][3] = 40;
        }) << 1;
        // Bytes 3 and 4 belong to the same item, yet unit 1 lacks one and unit 2 the other, which
        // takes 2 writes.
        QTest::newRow("chained: and a byte unit 2 alone lacks") << Edit([] {
            g_cascadePresent = true;
            g_systemBlocks[0][3] = 40;
            g_shadowSystemBlocks[1][4] = quint8(g_systemBlocks[0][4] + 1);
        }) << 2;
        QTest::newRow("chained: one change per section") << Edit([] {
            g_cascadePresent = true;
            g_workImage.outputs[1].gain = 610;
            g_workImage.outputs[4].bands[0].gain = 610;
            g_workImage.inputs[5].delay = 48;
            g_workImage.inputs[2].bands[1].gain = 610;
            g_systemBlocks[0][SystemByte::CurrentPreset] = 3;
            g_systemBlocks[1][24] = 5;
            g_systemBlocks[1][35] = 4;
            g_systemBlocks[0][16] = 9;
            g_requestNameSend = 1;
        }) << 9;

        // Every kind of write, one at a time.
        const std::pair<const char *, Edit> flags[] = {
            {"the preset name", [] { g_requestNameSend = 1; }},
            {"a slot delete", [] { g_groupToDelete = 2; }},
            {"a factory reset", [] { g_requestRestart = 1; }},
            {"a slot recall", [] { g_requestBulkPending = g_requestStoreUpload = 1; }},
            {"a slot save", [] { g_requestBulkPending = g_requestStoreDownload = 1; }},
            {"a single-preset file", [] { g_requestBulkPending = g_requestPresetFileSingle = 1; }},
            {"a whole-device file", [] { g_requestBulkPending = g_requestPresetFileComplete = 1; }},
        };
        for (const auto &flag : flags)
            QTest::addRow("request: %s", flag.first) << flag.second << 1;
        QTest::newRow("a slot save and a recall in one bulk pass") << Edit([] {
            g_requestBulkPending = g_requestStoreDownload = g_requestStoreUpload = 1;
        }) << 2;
        for (bool chained : {false, true}) {
            const char *how = chained ? ", chained" : "";
            for (SystemSide side :
                 {SystemSide::Window1, SystemSide::Window2, SystemSide::Unit1Lacks, SystemSide::Unit2Lacks}) {
                for (int b = 0; b < kSystemBlockSize; ++b) {
                    // The edits capture by value because they run after these loops have ended.
                    // One byte differs per row, so a failing row names the byte and the side.
                    QTest::addRow("%s byte %d (%s)%s", sideName(side), b, itemName(b).constData(), how) << Edit([=] {
                        g_cascadePresent = chained;
                        switch (side) {
                        case SystemSide::Window1: ++g_systemBlocks[0][b]; break;
                        case SystemSide::Window2: ++g_systemBlocks[1][b]; break;
                        case SystemSide::Unit1Lacks: ++g_shadowSystemBlocks[0][b]; break;
                        case SystemSide::Unit2Lacks: ++g_shadowSystemBlocks[1][b]; break;
                        }
                    }) << systemByteWrites(side, b, chained);
                }
            }
            for (int input : {3, kUnitInputs + 3}) {
                for (int entry = 0; entry < kInputRecordSize / 8; ++entry) {
                    QTest::addRow("input %d entry %d%s", input, entry, how) << Edit([=] {
                        g_cascadePresent = chained;
                        changeEntry(g_workImage.inputBytes(input), entry);
                    }) << inputEntryWrites(input, entry, chained);
                }
            }
            for (int output : {2, kUnitOutputs + 2}) {
                for (int entry = 0; entry < kOutputRecordSize / 8; ++entry) {
                    QTest::addRow("output %d entry %d%s", output, entry, how) << Edit([=] {
                        g_cascadePresent = chained;
                        changeEntry(g_workImage.outputBytes(output), entry);
                    }) << outputEntryWrites(output, entry, chained);
                }
            }
        }
        // Every byte of the image and of both blocks at once: each kind in
        // every channel, the sections' walk end to end.
        const auto everything = [](bool chained) {
            return Edit([=] {
                g_cascadePresent = chained;
                for (int k = 0; k < kImageSize; ++k)
                    ++g_workImage.bytes()[k];
                for (SystemBlock &block : g_systemBlocks)
                    for (quint8 &b : block.bytes)
                        ++b;
            });
        };
        // Unchained, 14 system writes (8 for id 52 and one for each of the other six ids), 108 for
        // unit 1's input bands, 396 for the other entries of 36 inputs (11 each) and 612 for 12
        // outputs (51 each) make 1130. Chaining adds 108 for bands, 612 for outputs and 3 for unit
        // 2's ids 6, 7 and 8, which makes 1853.
        QTest::newRow("everything differs") << everything(false) << 1130;
        QTest::newRow("everything differs, chained") << everything(true) << 1853;
    }

    void countsWhatIsLeftToSend()
    {
        QFETCH(Edit, edit);
        QFETCH(int, writes);
        BufDataProce scanner;
        scanner.setDeviceRead(true);
        edit();
        int left = scanner.unsentChanges();
        QCOMPARE(left, writes);
        int passWrites = 0;
        bool polled = false;
        connect(&scanner, &BufDataProce::sendSYSData, this, [&](int id) {
            if (id == 3)
                polled = true;
            else
                ++passWrites;
        });
        // These two signals share one signature, which the braced list needs to have a single
        // type; delPGGroup takes other arguments and is connected by itself.
        for (auto sig : {&BufDataProce::sendOutputData, &BufDataProce::sendMusicData})
            connect(&scanner, sig, this, [&] { ++passWrites; });
        connect(&scanner, &BufDataProce::delPGGroup, this, [&] { ++passWrites; });
        for (auto sig : {&BufDataProce::sendPresetFile, &BufDataProce::setDownMCUPreset, &BufDataProce::setUpMCUPreset})
            connect(&scanner, sig, this, [&] { ++passWrites; });
        // The limit is above the largest expected count, 1853, so even one write a pass gets done
        // before it.
        for (int pass = 0; pass < 4000; ++pass) {
            passWrites = 0;
            polled = false;
            scanner.scanForChanges();
            left -= passWrites;
            // The scanner's own count must fall by exactly what the pass sent, so a miscounted
            // write shows at once.
            QCOMPARE(scanner.unsentChanges(), left);
            // A poll can share a pass with a write: after a slot save the held gain is still to
            // come, so a poll alone does not end the loop.
            if (polled && passWrites == 0)
                break;
        }
        QCOMPARE(left, 0);
        g_cascadePresent = false;
        g_requestReadAllGroups = 0;
    }

    // A load raises the bulk flag before it writes the image and its request
    // after: what the flag holds back meanwhile still goes, after the file.
    void heldBackByABulkFlagStillCounts()
    {
        BufDataProce scanner;
        scanner.setDeviceRead(true);
        QStringList asked;
        connect(&scanner, &BufDataProce::sendPresetFile, this, [&] { asked << "file"; });
        connect(&scanner, &BufDataProce::sendOutputData, this,
                [&](int o, int e) { asked << QStringLiteral("out %1/%2").arg(o).arg(e); });
        connect(&scanner, &BufDataProce::sendSYSData, this, [&](int id, int unit) {
            if (id != 3)
                asked << QStringLiteral("sys %1/%2").arg(id).arg(unit);
        });
        g_requestBulkPending = 1;
        g_workImage.outputs[0].bands[0].gain = 610;
        g_systemBlocks[0][3] = 40;
        // The gain and the volume byte count although they are held; the raised flag adds nothing.
        QCOMPARE(scanner.unsentChanges(), 2);
        for (int pass = 0; pass < 3; ++pass)
            scanner.scanForChanges();
        QCOMPARE(asked, QStringList{});
        QCOMPARE(scanner.unsentChanges(), 2);
        // The request completes the load. Nothing in the test lowers the pending flag, so the
        // differences that follow the file show that the scanner releases it.
        g_requestPresetFileSingle = 1;
        QCOMPARE(scanner.unsentChanges(), 3);
        for (int pass = 0; pass < 4; ++pass)
            scanner.scanForChanges();
        QCOMPARE(asked, (QStringList{"file", "sys 2/0", "out 0/0"}));
        QCOMPARE(scanner.unsentChanges(), 0);
    }

    // A new scanner counts the device as not read, and then reports 0 although a changed band and
    // a name request are waiting.
    void nothingIsLeftBeforeTheDeviceIsRead()
    {
        BufDataProce scanner;
        g_workImage.outputs[3].bands[2].gain = 611;
        g_requestNameSend = 1;
        QCOMPARE(scanner.unsentChanges(), 0);
        g_requestNameSend = 0;
    }

    void copiesIntoTheShadowBeforeSignalling()
    {
        BufDataProce scanner;
        scanner.setDeviceRead(true);
        g_workImage.outputs[3].bands[2].gain = 611;
        bool copied = false;
        // The handler runs inside the emit, in the same thread, so it sees the shadow as it is at
        // the moment of the signal. copied also stays false if no signal comes.
        connect(&scanner, &BufDataProce::sendOutputData, this, [&] { copied = g_shadowImage.outputs[3].bands[2].gain == 611; });
        scanner.scanForChanges();
        QVERIFY(copied);
    }

    void beforeTheDeviceIsReadOnlyPolls()
    {
        BufDataProce scanner;
        g_workImage.outputs[3].bands[2].gain = 611;
        g_requestNameSend = 1;
        QCOMPARE(passes(scanner), QStringList{"sys 3/1"});
        // The shadow keeps its starting gain of 600 and the request stays raised, so neither
        // change is lost before the device has been read.
        QCOMPARE(g_shadowImage.outputs[3].bands[2].gain, quint16(600));
        QCOMPARE(int(g_requestNameSend), 1);
        g_requestNameSend = 0;
    }

    void pollsAlternateWhileChained()
    {
        BufDataProce scanner;
        scanner.setDeviceRead(true);
        g_cascadePresent = true;
        QStringList polls;
        // Nothing differs, so each pass only polls; any other system write would lengthen the list
        // and fail the comparison.
        connect(&scanner, &BufDataProce::sendSYSData, this, [&](int, int unit) { polls << QString::number(unit); });
        for (int i = 0; i < 4; ++i)
            scanner.scanForChanges();
        QCOMPARE(polls, (QStringList{"2", "1", "2", "1"}));
        g_cascadePresent = false;
    }
};

// The tests use no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestChangeScanner)
#include "tst_BufDataProce.moc"
