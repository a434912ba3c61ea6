/*
 * Checks the channel model's free functions, which read and write global state: the parameter
 * images, the system blocks, link groups, band orders and the settings for the second unit. init()
 * puts the shared settings and images back to a known start; a test then sets up the state it
 * needs, calls the function and compares the globals or the result. Slots ending in _data supply
 * rows for the slot of the same name, which reads them with QFETCH. Several tests first fill
 * memory with a marker pattern, so that a field wrongly skipped and one wrongly written both show
 * up.
 */
#include <QtTest>

#include "device/ChannelModel.h"
#include "device/ParameterImage.h"

#include <cstring>

namespace {

using IntList = QList<int>;

// Both ends are included, so range(12, 13) gives {12, 13}; a from greater than to gives an empty
// list.
IntList range(int from, int to)
{
    IntList list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

void setUnitTypes(int unit, const IntList &types)
{
    for (int k = 0; k < types.size(); ++k)
        setChannelType(unit * kUnitOutputs + k, types[k]);
}

// Gives type 0 to the outputs of both units, so that a test which types a few outputs is not
// influenced by types already present.
void clearAllTypes()
{
    for (int o = 0; o < kOutputCount; ++o)
        setChannelType(o, 0);
}

} // namespace

class TestChannelModel : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and, for tests with data, before each row. A
    // model, cascade flag or bridge bit set by one row therefore does not reach the next. The
    // starting point is a single unit: no cascade, model 0, master unit shown.
    void init()
    {
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        // The pair starts are set separately from g_secondUnitModel, so they have to go back to
        // model 0 along with it.
        setBridgePairStartsForModel(0);
        initParameterImage();
        // Initialisation leaves the bridge bits to the device; start unbridged.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
    }

    // Models 0 and 1 expect the same short list for unit 2, models 2 and 3 the longer one.
    // Positions at the end of a list that hold 0 must come out as empty outputs.
    void defaultTypes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<IntList>("unit2");
        const IntList small = {6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0};
        const IntList full = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 0, 0};
        QTest::newRow("no second unit") << 0 << small;
        QTest::newRow("model 1") << 1 << small;
        QTest::newRow("model 2") << 2 << full;
        QTest::newRow("model 3") << 3 << full;
    }
    void defaultTypes()
    {
        QFETCH(int, model);
        QFETCH(IntList, unit2);
        // This list is the same for the four models: the second unit's model must not influence
        // the types of unit 1.
        const IntList unit1 = {1, 7, 2, 8, 3, 9, 15, 18, 22, 23, 0, 0};
        g_secondUnitModel = model;
        // 0x77 is 119, which is not among the expected types, so an output that the assignment
        // fails to write is caught by the comparison below.
        for (int unit = 0; unit < 2; ++unit)
            std::memset(g_systemBlocks[unit].bytes + SystemByte::ChannelTypes, 0x77, 16);
        assignDefaultChannelTypes();
        // Outputs are numbered across both units, twelve to a unit, so place k of unit 2 is output
        // 12 + k.
        for (int k = 0; k < kUnitOutputs; ++k) {
            QCOMPARE(int(channelTypeOf(k)), unit1[k]);
            QCOMPARE(int(channelTypeOf(12 + k)), unit2[k]);
        }
        for (int unit = 0; unit < 2; ++unit)
            for (int b = 28; b < 32; ++b)
                QCOMPARE(int(g_systemBlocks[unit][b]), 0);
        // The bytes around the type run stay as they were.
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MixerSource]), 255);
    }

    // The rows fix the crossover frequencies and the mixer entries that belong to a type. A side
    // type feeds from four inputs at 96, for example type 1 from 0, 12, 14 and 16; mono type 24
    // takes both sides, eight inputs at 96. Type 19 takes the same eight inputs but at 50.
    void defaultsFollowType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("highPass");
        QTest::addColumn<int>("lowPass");
        QTest::addColumn<IntList>("mixInputs");
        QTest::addColumn<int>("level");
        QTest::newRow("empty") << 0 << 20 << 20000 << IntList{} << 0;
        QTest::newRow("front left tweeter") << 1 << 4500 << 20000 << IntList{0, 12, 14, 16} << 96;
        QTest::newRow("right sub") << 23 << 20 << 80 << IntList{1, 13, 15, 17} << 96;
        QTest::newRow("mono sub") << 24 << 20 << 80 << IntList{0, 1, 12, 13, 14, 15, 16, 17} << 96;
        QTest::newRow("centre") << 19 << 350 << 20000 << IntList{0, 1, 12, 13, 14, 15, 16, 17} << 50;
        QTest::newRow("rear right full") << 47 << 80 << 4500 << IntList{3, 13, 15, 17} << 96;
    }
    void defaultsFollowType()
    {
        QFETCH(int, type);
        QFETCH(int, highPass);
        QFETCH(int, lowPass);
        QFETCH(IntList, mixInputs);
        QFETCH(int, level);
        // Output 14 lies in unit 2 at place 14 - 12 = 2, so the test also proves that the type
        // lands in the second system block at offset 2 of the type run.
        const int output = 14;
        // With 33 in the 20 entries beforehand, the final loop proves that the defaults also write
        // 0 to inputs the type does not use, instead of just setting the ones it does.
        std::memset(g_workImage.outputs[output].mix, 33, 20);
        setChannelType(output, type);
        QCOMPARE(int(channelTypeOf(output)), type);
        QCOMPARE(int(g_systemBlocks[1][SystemByte::ChannelTypes + 2]), type);
        // This variant takes no output and must reach output 14 by itself, while the mix is
        // applied to the one output passed in.
        applyDefaultCrossovers();
        applyDefaultMixForType(output);
        const CrossoverEntry &x = g_workImage.outputs[output].crossover;
        QCOMPARE(int(x.highPassFrequency), highPass);
        QCOMPARE(int(x.lowPassFrequency), lowPass);
        QCOMPARE(int(x.highPassSlope), 3);
        QCOMPARE(int(x.lowPassType), 0);
        for (int m = 0; m < 20; ++m)
            QCOMPARE(int(g_workImage.outputs[output].mix[m]), mixInputs.contains(m) ? level : 0);
    }

    // Type 50 has no default entry, so both functions must return without writing. This differs
    // from type 0, which does have defaults: it clears the mix and opens the crossover to 20 and
    // 20000.
    void typesOutsideTableLeaveDefaultsAlone()
    {
        const int output = 3;
        std::memset(g_workImage.outputs[output].mix, 33, 20);
        const CrossoverEntry before = g_workImage.outputs[output].crossover;
        setChannelType(output, 50);
        applyDefaultCrossoverForType(output);
        applyDefaultMixForType(output);
        QCOMPARE(std::memcmp(&before, &g_workImage.outputs[output].crossover, sizeof before), 0);
        // Entry 7 still holds the filler 33; a 0 here would mean that the unknown type had been
        // treated like an empty output.
        QCOMPARE(int(g_workImage.outputs[output].mix[7]), 33);
    }

    // Pairs start at 4 and 6 on unit 1. On unit 2 they start at 12 and 14 for model 1, and at 16
    // and 18 for models 2 and 3. Within a unit the first pair uses bit 0x04 and the second 0x08,
    // read from that unit's own system block. pairChannel states whether the output can be bridged
    // at all, bridged whether its bit is set too.
    void bridge_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("bits1");
        QTest::addColumn<int>("bits2");
        QTest::addColumn<int>("output");
        // When true, the output is taken as the second of a pair and its predecessor is looked up:
        // output 5 is answered with the start and the bit of output 4.
        QTest::addColumn<bool>("asPartner");
        QTest::addColumn<bool>("pairChannel");
        QTest::addColumn<bool>("bridged");
        QTest::newRow("4 first bit") << 0 << 0x04 << 0 << 4 << false << true << true;
        QTest::newRow("5 partner reads bit 2") << 0 << 0x04 << 0 << 5 << true << true << true;
        QTest::newRow("5 partner, bit 3 only") << 0 << 0x08 << 0 << 5 << true << true << false;
        QTest::newRow("6 second bit") << 0 << 0x08 << 0 << 6 << false << true << true;
        QTest::newRow("7 partner of 6") << 0 << 0x08 << 0 << 7 << true << true << true;
        QTest::newRow("6 with first bit only") << 0 << 0x04 << 0 << 6 << false << true << false;
        // With the bits all set, the result depends on the pair table alone: 5 is the second of
        // its pair, so without asPartner it is neither a pair channel nor bridged.
        QTest::newRow("5 does not start a pair") << 0 << 0xFF << 0xFF << 5 << false << false << false;
        QTest::newRow("12 model 1") << 1 << 0 << 0x04 << 12 << false << true << true;
        QTest::newRow("12 model 2") << 2 << 0 << 0x04 << 12 << false << false << false;
        QTest::newRow("15 partner model 1") << 1 << 0 << 0x08 << 15 << true << true << true;
        QTest::newRow("14 model 3") << 3 << 0 << 0x08 << 14 << false << false << false;
        QTest::newRow("13 partner model 0") << 0 << 0 << 0xFF << 13 << true << false << false;
        QTest::newRow("15 partner model 3") << 3 << 0 << 0xFF << 15 << true << false << false;
        QTest::newRow("16 model 2") << 2 << 0 << 0x04 << 16 << false << true << true;
        QTest::newRow("16 model 1") << 1 << 0 << 0x04 << 16 << false << false << false;
        QTest::newRow("17 partner model 1") << 1 << 0 << 0x04 << 17 << true << false << false;
        QTest::newRow("19 partner model 3") << 3 << 0 << 0x08 << 19 << true << true << true;
        // Output 18 starts a pair on model 2, but the 0x08 sits in unit 1's block, so the pair
        // exists and is not bridged. The next row shows the reverse for output 4.
        QTest::newRow("18 unit-1 bits ignored") << 2 << 0x08 << 0 << 18 << false << true << false;
        QTest::newRow("4 unit-2 bits ignored") << 0 << 0 << 0xFF << 4 << false << true << false;
        // As a partner, 24 leads to 23, which starts no pair; the row after it passes a negative
        // index. Both must give false although the bridge bits are set.
        QTest::newRow("out of range") << 0 << 0xFF << 0xFF << 24 << true << false << false;
        QTest::newRow("negative") << 0 << 0xFF << 0xFF << -1 << false << false << false;
    }
    void bridge()
    {
        QFETCH(int, model);
        QFETCH(int, bits1);
        QFETCH(int, bits2);
        QFETCH(int, output);
        QFETCH(bool, asPartner);
        QFETCH(bool, pairChannel);
        QFETCH(bool, bridged);
        // Storing the model is not enough, because init() has set the pair starts for model 0;
        // they must be set for the row's model before the queries.
        g_secondUnitModel = model;
        setBridgePairStartsForModel(model);   // as the main window does when a unit shows up
        g_systemBlocks[0][SystemByte::BridgeBits] = quint8(bits1);
        g_systemBlocks[1][SystemByte::BridgeBits] = quint8(bits2);
        QCOMPARE(isBridgePairChannel(output, asPartner), pairChannel);
        QCOMPARE(isBridged(output, asPartner), bridged);
    }

    // The copy takes place only if the argument starts a pair and that pair's bridge bit is set;
    // otherwise the function returns false and the partner keeps its record. The slot has the same
    // name as the function under test, so the leading :: is needed to reach the global one. The
    // same holds for the other slots that use it.
    void copyToBridgePartner()
    {
        g_workImage.outputs[4].gain = 444;
        g_workImage.outputs[4].bands[3].frequency = 777;
        // No bridge bit is set yet, so output 5 must keep its neutral gain although output 4 has
        // changed.
        QVERIFY(!::copyToBridgePartner(4));
        QCOMPARE(int(g_workImage.outputs[5].gain), kGainZero);

        g_workImage.outputs[5].gain = 555;
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        QVERIFY(!::copyToBridgePartner(5)); // the partner does not start a pair
        QCOMPARE(int(g_workImage.outputs[5].gain), 555);

        // These snapshots are taken before the copy. Comparing the two records with each other
        // would not be enough, since a copy in the wrong direction also makes them equal; the
        // saved bytes of output 4 decide it.
        const QByteArray six(reinterpret_cast<const char *>(g_workImage.outputBytes(6)), kOutputRecordSize);
        const QByteArray four(reinterpret_cast<const char *>(g_workImage.outputBytes(4)), kOutputRecordSize);
        QVERIFY(::copyToBridgePartner(4));
        QCOMPARE(std::memcmp(g_workImage.outputBytes(4), g_workImage.outputBytes(5), kOutputRecordSize), 0);
        // From the first output to the second: both hold the first's old bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(5)), kOutputRecordSize), four);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(4)), kOutputRecordSize), four);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(6)), kOutputRecordSize), six);
    }

    // Types 1 and 7 match, as do 30 and 31, and two outputs of type 22 match each other. Types 1,
    // 8 and 24 together do not. The matching outputs need not be neighbours and may sit in
    // different units, as with outputs 2 and 20.
    void leftRightPair_data()
    {
        QTest::addColumn<IntList>("typed"); // output, type, output, type, ...
        QTest::addColumn<bool>("pair");
        QTest::newRow("none typed") << IntList{} << false;
        QTest::newRow("one typed") << IntList{0, 1} << false;
        QTest::newRow("1 and 7") << IntList{0, 1, 1, 7} << true;
        QTest::newRow("two of type 22") << IntList{3, 22, 9, 22} << true;
        QTest::newRow("types of different pairs") << IntList{0, 1, 1, 8, 2, 24} << false;
        QTest::newRow("across units") << IntList{2, 30, 20, 31} << true;
        QTest::newRow("unnamed 36 and 37") << IntList{10, 36, 11, 37} << true;
    }
    void leftRightPair()
    {
        QFETCH(IntList, typed);
        QFETCH(bool, pair);
        clearAllTypes();
        // The list is read two values at a time; the k + 1 test stops before a value without a
        // partner, and an empty list leaves the outputs untyped.
        for (int k = 0; k + 1 < typed.size(); k += 2)
            setChannelType(typed[k], typed[k + 1]);
        QCOMPARE(hasLeftRightPair(), pair);
    }

    // A reset makes each output its own link group, so output 17 ends in group 17, and empties the
    // list of paired outputs. The flag decides whether the delay groups and the solo states go as
    // well: false leaves them at 2 and 1, true sets both to 0.
    void resetLinkGroups()
    {
        // None of these values is what the reset writes to output 17, so an untouched field can be
        // told from a reset one.
        for (int o = 0; o < kOutputCount; ++o) {
            g_outputLinkGroup[o] = 100;
            g_outputDelayLinkGroup[o] = 2;
            g_outputSolo[o] = 1;
        }
        g_pairedOutputs << 1 << 2;
        ::resetLinkGroups(false);
        QCOMPARE(g_outputLinkGroup[17], 17);
        QCOMPARE(g_outputDelayLinkGroup[17], 2);
        QCOMPARE(g_outputSolo[17], 1);
        QVERIFY(g_pairedOutputs.isEmpty());
        ::resetLinkGroups(true);
        QCOMPARE(g_outputDelayLinkGroup[17], 0);
        QCOMPARE(g_outputSolo[17], 0);
    }

    // Types 1..47 by mode; output o carries type o + 1 on unit 1, o - 11 on
    // unit 2, so every type meets every mode on some output.
    void assignDelayLinkGroups_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("group");
        const IntList front = range(1, 12) + IntList{19, 20, 32, 33, 42, 44, 45};
        const IntList rear = range(13, 18) + IntList{21, 25, 26, 29, 30, 31, 34, 35, 43, 46, 47};
        const IntList sub{22, 23, 24};
        // Types 0 to 47 with five modes give 240 rows. Types 27, 28 and 36 to 41 are in none of
        // the three lists, so they join the group only in mode 2; type 0 stays out in every mode,
        // and mode 3 puts every type in group 0.
        for (int type : IntList{0} + range(1, 47)) {
            const QByteArray t = QByteArray::number(type);
            QTest::newRow("front " + t) << 0 << type << (front.contains(type) ? 1 : 0);
            QTest::newRow("rear " + t) << 1 << type << (rear.contains(type) ? 1 : 0);
            QTest::newRow("all " + t) << 2 << type << (type >= 1 ? 1 : 0);
            QTest::newRow("none " + t) << 3 << type << 0;
            QTest::newRow("sub " + t) << 4 << type << (sub.contains(type) ? 1 : 0);
        }
    }

    void assignDelayLinkGroups()
    {
        QFETCH(int, mode);
        QFETCH(int, type);
        QFETCH(int, group);
        // The 24 outputs get the same type, so any difference between them comes from whether the
        // output belongs to the system. The old group 3 is neither of the possible results, so an
        // output that is skipped fails.
        for (int o = 0; o < kOutputCount; ++o) {
            setChannelType(o, type);
            g_outputDelayLinkGroup[o] = 3;
        }
        ::assignDelayLinkGroups(mode);
        // Without a second unit only outputs 0..9 are in the system.
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputDelayLinkGroup[o], o <= 9 ? group : 0);

        // The second pass needs both settings: the cascade flag brings unit 2 in, and model 1
        // limits it to outputs 12 to 19. Outputs 10, 11 and 20 to 23 must still end at 0.
        g_cascadePresent = true;
        g_secondUnitModel = 1; // outputs 12..19
        ::assignDelayLinkGroups(mode);
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputDelayLinkGroup[o], (o <= 9 || (o >= 12 && o <= 19)) ? group : 0);
    }

    // Modes just below and above the valid 0 to 4, and one far off, must leave existing groups
    // alone. Mode 3 differs from this: it is valid and clears them.
    void assignDelayLinkGroupsIgnoresUnknownModes()
    {
        setChannelType(0, 1);
        g_outputDelayLinkGroup[0] = 2;
        g_outputDelayLinkGroup[1] = 4;
        for (int mode : {-1, 5, 100}) {
            ::assignDelayLinkGroups(mode);
            QCOMPARE(g_outputDelayLinkGroup[0], 2);
            QCOMPARE(g_outputDelayLinkGroup[1], 4);
        }
    }

    // The marker is kept per output. Setting it writes the outputs of the units in the system, and
    // reading it looks at those same units, so unit 2 is left out of both until the cascade flag
    // is set.
    void lockMarker()
    {
        QVERIFY(!isDeviceLocked());
        setLockMarker(true);
        QVERIFY(isDeviceLocked());
        QCOMPARE(int(g_workImage.outputs[11].lockMarker), int(kLockMarkerLocked));
        QCOMPARE(int(g_workImage.outputs[12].lockMarker), 118); // unit 2 not chained
        setLockMarker(false);
        QVERIFY(!isDeviceLocked());
        QCOMPARE(int(g_workImage.outputs[0].lockMarker), int(kLockMarkerUnlocked));

        // A marker in unit 2 counts only while unit 2 is chained.
        g_workImage.outputs[20].lockMarker = kLockMarkerLocked;
        QVERIFY(!isDeviceLocked());
        // With unit 1 unlocked, the marker at output 20 is the one that locks the device here, so
        // a single locked output is enough. Unlocking must then reach unit 2 as well, which output
        // 23 shows.
        g_cascadePresent = true;
        QVERIFY(isDeviceLocked());
        setLockMarker(false);
        QCOMPARE(int(g_workImage.outputs[23].lockMarker), int(kLockMarkerUnlocked));
    }

    // hasEqGain looks at the work image and hasSavedEqGain at g_bypassAllImage, so a gain in one
    // must not show in the other. The second argument chooses between outputs and inputs. The
    // values 610, 590 and 0 each count as gain.
    void eqGain()
    {
        QVERIFY(!hasEqGain(3, kOutputKind));
        QVERIFY(!hasEqGain(3, 0));
        g_workImage.outputs[3].bands[9].gain = 610;
        QVERIFY(hasEqGain(3, kOutputKind));
        QVERIFY(!hasSavedEqGain(3, kOutputKind));
        // Entries past the edited bands do not count.
        g_workImage.inputs[3].extraBands[0].gain = 610;
        QVERIFY(!hasEqGain(3, 1));
        g_workImage.inputs[35].bands[5].gain = 590;
        QVERIFY(hasEqGain(35, 1));
        g_bypassAllImage.outputs[23].bands[0].gain = 0;
        QVERIFY(hasSavedEqGain(23, kOutputKind));
        // Index 24 is one past the last output and 36 one past the last input; both must be
        // answered with false.
        QVERIFY(!hasEqGain(24, kOutputKind));
        QVERIFY(!hasEqGain(36, 1));
    }

    // The order array holds band numbers by position, and bandDisplayPosition() is its inverse: if
    // position 2 holds band 0, band 0 is shown at position 2. Sorting changes the order array of
    // the one channel given.
    void sortBands()
    {
        const int freqs[kOutputEqBands] = {1000, 500, 500, 2000, 2500, 3000, 4000, 5000, 8000, 16000};
        for (int b = 0; b < kOutputEqBands; ++b)
            g_workImage.outputs[7].bands[b].frequency = quint16(freqs[b]);
        sortBandsByFrequency(7, true);
        // Bands 1 and 2 share 500 and keep their original order, so the sort has to be stable.
        // Band 0 with 1000 follows them at position 2, and the remaining bands are already
        // ascending.
        const int expected[kOutputEqBands] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9};
        for (int p = 0; p < kOutputEqBands; ++p)
            QCOMPARE(g_outputBandOrder[7][p], expected[p]);
        QCOMPARE(bandDisplayPosition(7, 0, true), 2);
        QCOMPARE(bandDisplayPosition(7, 1, true), 0);
        // A band number outside the order array comes back unchanged.
        QCOMPARE(bandDisplayPosition(7, 12, true), 12);
        QCOMPARE(g_outputBandOrder[6][0], 0);

        const int inputFreqs[kInputEqBands] = {900, 100, 800, 200, 700, 300};
        for (int b = 0; b < kInputEqBands; ++b)
            g_workImage.inputs[20].bands[b].frequency = quint16(inputFreqs[b]);
        sortBandsByFrequency(20, false);
        // The input frequencies rise as 100, 200, 300, 700, 800, 900, found at bands 1, 3, 5, 4, 2
        // and 0; band 0 is therefore last, at position 5.
        const int inputExpected[kInputEqBands] = {1, 3, 5, 4, 2, 0};
        for (int p = 0; p < kInputEqBands; ++p)
            QCOMPARE(g_inputBandOrder[20][p], inputExpected[p]);
        QCOMPARE(bandDisplayPosition(20, 0, false), 5);
    }

    // With wholeSystem the showMaster setting has no effect, and unit 2 is added to outputs 0 to 9
    // if the cascade is present. Without it, showMaster picks the one unit to show. Model 3 leaves
    // out outputs 14 and 15, and an unknown model counts like model 2.
    void channelShown_data()
    {
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("showMaster");
        QTest::addColumn<bool>("wholeSystem");
        QTest::addColumn<IntList>("shown");
        const IntList unit1 = range(0, 9);
        QTest::newRow("whole, no second unit") << false << 0 << true << true << unit1;
        QTest::newRow("whole, model 1") << true << 1 << true << true << unit1 + range(12, 19);
        QTest::newRow("whole, model 3") << true << 3 << false << true << unit1 + range(12, 13) + range(16, 21);
        QTest::newRow("whole, model 2") << true << 2 << true << true << unit1 + range(12, 21);
        QTest::newRow("whole, unknown model") << true << 0 << true << true << unit1 + range(12, 21);
        QTest::newRow("unit 1 shown") << true << 1 << true << false << unit1;
        // For model 1 the view of unit 2 alone runs to output 20, one further than the 12 to 19 of
        // the whole system.
        QTest::newRow("unit 2 shown, model 1") << true << 1 << false << false << range(12, 20);
        QTest::newRow("unit 2 shown, model 3") << true << 3 << false << false << range(12, 13) + range(16, 21);
        QTest::newRow("unit 2 shown, model 2") << true << 2 << false << false << range(12, 21);
    }
    void channelShown()
    {
        QFETCH(bool, cascade);
        QFETCH(int, model);
        QFETCH(bool, showMaster);
        QFETCH(bool, wholeSystem);
        QFETCH(IntList, shown);
        g_cascadePresent = cascade;
        g_secondUnitModel = model;
        g_showMasterUnit = showMaster ? 1 : 0;
        // The loop begins below 0 and runs past the last output, so indexes outside the range are
        // checked as not shown. The message names the output that failed.
        for (int o = -2; o < kOutputCount + 2; ++o)
            QVERIFY2(isChannelShown(o, wholeSystem) == shown.contains(o), qPrintable(QString::number(o)));
    }

    // The last output index follows the unit on display: 11 for the master, which init() selects,
    // and 23 for the second unit. Ends of units are 11 and 23 whichever is shown.
    void unitHelpers()
    {
        QCOMPARE(lastOutputIndex(), 11);
        g_showMasterUnit = 0;
        QCOMPARE(lastOutputIndex(), 23);
        QVERIFY(isLastChannelOfUnit(11) && isLastChannelOfUnit(23) && !isLastChannelOfUnit(10));
        QVERIFY(!isSecondUnitModelA());
        g_secondUnitModel = 1;
        QVERIFY(isSecondUnitModelA());
    }

    void channelLabel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("output");
        // QtTest turns a string literal streamed into a row into a QString, so the column has to
        // be of that type.
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 0 << 0 << "CH1";
        QTest::newRow("9") << 0 << 9 << "CH10";
        // Numbering runs on without a gap although outputs 10 and 11 have no label of their own:
        // output 9 is CH10 and output 12 is CH11. Model 3 also skips 14 and 15, so output 16 is
        // CH13 there but CH15 on model 2.
        QTest::newRow("12") << 0 << 12 << "CH11";
        QTest::newRow("16 model 2") << 2 << 16 << "CH15";
        QTest::newRow("13 model 3") << 3 << 13 << "CH12";
        QTest::newRow("16 model 3") << 3 << 16 << "CH13";
        QTest::newRow("21 model 3") << 3 << 21 << "CH18";
    }
    void channelLabel()
    {
        QFETCH(int, model);
        QFETCH(int, output);
        QFETCH(QString, label);
        g_secondUnitModel = model;
        QCOMPARE(::channelLabel(output), label);
    }

    // Four inputs of each unit are not regular, and without a cascade the inputs of unit 2 are not
    // regular either. The display mapping swaps fixed pairs, so applying it twice gives the
    // original index; other indexes map to themselves.
    void inputDisplay()
    {
        const IntList irregular = {8, 9, 10, 11};
        for (int i = 0; i < kInputCount; ++i)
            QCOMPARE(isRegularInput(i), i < kUnitInputs && !irregular.contains(i));
        g_cascadePresent = true;
        const IntList irregularCascade = {8, 9, 10, 11, 26, 27, 28, 29};
        for (int i = 0; i < kInputCount; ++i)
            QCOMPARE(isRegularInput(i), !irregularCascade.contains(i));
        QVERIFY(!isRegularInput(-1));
        QVERIFY(!isRegularInput(kInputCount));

        const QList<QPair<int, int>> swaps = {{10, 16}, {11, 17}, {28, 34}, {29, 35}};
        for (const auto &s : swaps) {
            QCOMPARE(mapInputDisplayIndex(s.first), s.second);
            QCOMPARE(mapInputDisplayIndex(s.second), s.first);
        }
        QCOMPARE(mapInputDisplayIndex(0), 0);
        QCOMPARE(mapInputDisplayIndex(18), 18);
    }


    // Each full reset rewrites its fields of every output and nothing else:
    // the image is scrambled first, so a field left alone or one touched by
    // mistake both show.
    void fullResets_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("output EQ") << 0;
        QTest::newRow("on and gain") << 1;
        QTest::newRow("delays") << 2;
        QTest::newRow("phase") << 3;
    }
    void fullResets()
    {
        QFETCH(int, which);
        // The pattern gives neighbouring bytes different values, so a write to the wrong offset is
        // unlikely to go unnoticed. The bypass images get one fixed byte instead, which lets a
        // single snapshot serve as the starting point for both.
        for (int i = 0; i < kImageSize; ++i)
            g_workImage.bytes()[i] = quint8(i * 7 + 3);
        std::memset(g_bypassImage.bytes(), 0x5A, kImageSize);
        std::memset(g_bypassAllImage.bytes(), 0x5A, kImageSize);
        const ParameterImage before = g_workImage;
        const ParameterImage bypassBefore = g_bypassImage;
        switch (which) {
        case 0: resetOutputEqToDefaults(); break;
        case 1: restoreOutputsOnAndGain(); break;
        case 2: clearOutputDelays(); break;
        default: restorePhaseBands(); break;
        }
        // The expected images are built from the state before the call by changing just the fields
        // the chosen reset owns. Comparing the full images then covers the inputs and the
        // remaining output fields too.
        ParameterImage expected = before;
        ParameterImage bypass = bypassBefore;
        ParameterImage bypassAll = bypassBefore;
        for (int o = 0; o < kOutputCount; ++o) {
            OutputChannelRecord &e = expected.outputs[o];
            const OutputChannelRecord &d = g_defaultImage.outputs[o];
            switch (which) {
            case 0:
                for (int b = 0; b < kOutputEqBands; ++b) {
                    e.bands[b].frequency = d.bands[b].frequency;
                    e.bands[b].gain = d.bands[b].gain;
                    e.bands[b].bandwidth = d.bands[b].bandwidth;
                    // The EQ reset is the one case that also writes to the bypass images, and
                    // there it changes the gains alone, not frequency or bandwidth.
                    bypass.outputs[o].bands[b].gain = d.bands[b].gain;
                    bypassAll.outputs[o].bands[b].gain = d.bands[b].gain;
                }
                e.phaseBand.type = 0;
                break;
            case 1:
                e.on = d.on;
                // The gain goes to the neutral constant and not to the value in the default image,
                // whereas the on state is taken from the defaults.
                e.gain = kGainZero;
                break;
            case 2:
                e.delay = 0;
                break;
            default:
                e.phaseBand.frequency = d.phaseBand.frequency;
                e.phaseBand.bandwidth = d.phaseBand.bandwidth;
                // The phase band's type is set to 0 by both this reset and the EQ reset;
                // frequency, bandwidth and phase are restored here alone.
                e.phaseBand.type = 0;
                e.phase = d.phase;
                break;
            }
        }
        const auto bytes = [](const ParameterImage &im) {
            return QByteArray(reinterpret_cast<const char *>(im.bytes()), kImageSize);
        };
        QCOMPARE(bytes(g_workImage), bytes(expected));
        QCOMPARE(bytes(g_bypassImage), bytes(bypass));
        QCOMPARE(bytes(g_bypassAllImage), bytes(bypassAll));
        // The band types of the ten bands are left as they were.
        for (int b = 0; b < kOutputEqBands; ++b)
            QCOMPARE(g_workImage.outputs[5].bands[b].type, before.outputs[5].bands[b].type);
    }


    // One selection byte per group, in the dialog's order; each row names the
    // output fields its byte must bring back to the defaults.
    void resetParameterGroups_data()
    {
        QTest::addColumn<QByteArray>("ids");
        QTest::addColumn<QList<int>>("fields"); // offsets into an output record
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("mixer");
        // Builds a selection of full length with one group chosen, so a row shows what that group
        // does without help from the others.
        const auto only = [](int group) {
            QByteArray ids(kResetGroupCount, '\0');
            ids[group] = 1;
            return ids;
        };
        // The offsets 8 * 9 = 72 and 74 check the last of the ten bands, eight bytes apart, so a
        // loop that ends early is noticed.
        QTest::newRow("output EQ") << only(0) << QList<int>{0, 2, 4, 8 * 9, 8 * 9 + 2} << false << false;
        QTest::newRow("high and low pass") << only(1) << QList<int>{256, 258, 260, 263} << false << false;
        QTest::newRow("channel gain") << only(2) << QList<int>{248, 250} << false << false;
        QTest::newRow("delay") << only(3) << QList<int>{252} << false << false;
        QTest::newRow("phase") << only(4) << QList<int>{249, 240, 244} << false << false;
        QTest::newRow("mixer") << only(5) << QList<int>{264, 270, 283} << false << true;
        // The link groups are kept outside the parameter image, so this row has no fields and the
        // image must come out unchanged.
        QTest::newRow("link settings") << only(6) << QList<int>{} << true << false;
        QTest::newRow("empty selection") << QByteArray() << QList<int>{} << false << false;
        // A selection may be shorter than the number of groups; the bytes that are absent count as
        // not chosen. The next row shows that a single byte is still enough to choose the EQ.
        QTest::newRow("short selection") << QByteArray(2, '\0') << QList<int>{} << false << false;
        QTest::newRow("short with EQ") << QByteArray(1, '\1') << QList<int>{0, 2, 4} << false << false;
    }
    void resetParameterGroups()
    {
        QFETCH(QByteArray, ids);
        QFETCH(QList<int>, fields);
        QFETCH(bool, links);
        QFETCH(bool, mixer);
        // Every output shifted off its defaults and linked to output 0.
        for (int o = 0; o < kOutputCount; ++o) {
            quint8 *rec = g_workImage.outputBytes(o);
            // Adding 1 makes each of the first 284 bytes differ from its default, even 255, which
            // wraps to 0. A byte equal to its default afterwards must have been reset.
            for (int i = 0; i < 284; ++i)
                rec[i] = quint8(g_defaultImage.outputBytes(o)[i] + 1);
            g_outputLinkGroup[o] = 0;
        }
        const ParameterImage before = g_workImage;
        // The return value tells whether the mixer group was among those reset.
        QCOMPARE(::resetParameterGroups(ids), mixer);
        for (int o : {0, 11, 23}) {
            const quint8 *rec = g_workImage.outputBytes(o);
            const quint8 *def = g_defaultImage.outputBytes(o);
            for (int f : fields) {
                // Offset 250 is the low byte of the gain, which is reset to kGainZero and not to
                // the default image's value.
                const quint8 want = f == 250 ? quint8(kGainZero & 0xFF) : def[f];
                QVERIFY2(rec[f] == want, qPrintable(QStringLiteral("output %1 byte %2").arg(o).arg(f)));
            }
            // A field of no chosen group stays shifted.
            for (int f : {6, 254, 286})
                QCOMPARE(rec[f], before.outputBytes(o)[f]);
            // Output 0 has group 0 with or without a link reset, so outputs 11 and 23 are the ones
            // that tell the two apart.
            QCOMPARE(g_outputLinkGroup[o], links ? o : 0);
        }
        if (fields.isEmpty())
            QCOMPARE(std::memcmp(g_workImage.bytes(), before.bytes(), kImageSize), 0);
    }

    // Writers must ignore a bad index and queries must return a neutral answer: type 0, false, or
    // the band position unchanged. The band orders are compared separately because they are not
    // part of the image.
    void outOfRangeIndexesTouchNothing()
    {
        const QByteArray image(reinterpret_cast<const char *>(g_workImage.bytes()), kImageSize);
        const QByteArray blocks(reinterpret_cast<const char *>(g_systemBlocks), sizeof g_systemBlocks);
        const QByteArray orders = QByteArray(reinterpret_cast<const char *>(g_outputBandOrder), sizeof g_outputBandOrder)
            + QByteArray(reinterpret_cast<const char *>(g_inputBandOrder), sizeof g_inputBandOrder);
        // The list holds the first index past the outputs, 24, and the first past the inputs, 36,
        // along with negative and far-off values.
        for (int bad : {-1, 24, 36, 1000, -1000}) {
            setChannelType(bad, 5);
            QCOMPARE(int(channelTypeOf(bad)), 0);
            applyDefaultCrossoverForType(bad);
            applyDefaultMixForType(bad);
            QVERIFY(!::copyToBridgePartner(bad));
            QVERIFY(!hasEqGain(bad, kOutputKind));
            QVERIFY(!hasSavedEqGain(bad, 0));
            if (bad != 24) // 24 is a valid input
                sortBandsByFrequency(bad, false);
            sortBandsByFrequency(bad, true);
            QCOMPARE(bandDisplayPosition(bad, 3, true), 3);
        }
        // A type has to fit its byte in the system block. Cut to eight bits, -1 would be stored as
        // 255 and 256 as 0, so both must be refused before the write.
        setChannelType(2, -1);
        setChannelType(2, 256);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.bytes()), kImageSize), image);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_systemBlocks), sizeof g_systemBlocks), blocks);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_outputBandOrder), sizeof g_outputBandOrder)
                     + QByteArray(reinterpret_cast<const char *>(g_inputBandOrder), sizeof g_inputBandOrder),
                 orders);
    }
};

// The tests run without an application object, so a test that needs an event loop or a GUI would
// need a different main macro. The .moc include has to follow the class, since Q_OBJECT is used in
// a source file and not in a header.
QTEST_APPLESS_MAIN(TestChannelModel)
#include "tst_ChannelModel.moc"
