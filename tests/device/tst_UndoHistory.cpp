/*
 * Exercises the undo histories kept for the equaliser state of outputs and inputs. The tests edit
 * g_workImage, push the channel to store a snapshot, then step back or forward, which writes a
 * snapshot's equaliser part into the image again. Channels with the same link group number are
 * pushed and stepped together, and a bridged partner follows its output. The image, histories,
 * link tables and system blocks are globals, so init() sets up a fresh image and empty histories
 * before each test, and some tests put their link or bridge settings back themselves.
 */
#include <QtTest>

#include "device/ParameterImage.h"
#include "device/ChannelModel.h"
#include "device/UndoHistory.h"

#include <cstring>

namespace {

// Makes a distinct equaliser state of an output.
void editOutput(int output, int frequency)
{
    // One band frequency is enough to make the state differ from the last snapshot.
    g_workImage.outputs[output].bands[0].frequency = quint16(frequency);
}

int outputFrequency(int output)
{
    return g_workImage.outputs[output].bands[0].frequency;
}

QByteArray recordOf(bool isOutput, int channel)
{
    // QByteArray copies the bytes, so the result keeps the old record when the image changes
    // later.
    return isOutput ? QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(channel)), kOutputRecordSize)
                    : QByteArray(reinterpret_cast<const char *>(g_workImage.inputBytes(channel)), kInputRecordSize);
}

// Gives the live record, not a copy: writing through the pointer changes g_workImage.
quint8 *bytesOf(bool isOutput, int channel)
{
    return isOutput ? g_workImage.outputBytes(channel) : g_workImage.inputBytes(channel);
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row.
    void init()
    {
        initParameterImage();
        clearOutputHistory();
        clearInputHistory();
    }

    void pushSkipsEqualStates()
    {
        pushOutputHistory(3);
        // Nothing changed since the first push, so no second snapshot is stored.
        pushOutputHistory(3);
        QCOMPARE(g_outputHistory[3].snapshots.size(), 1);
        // Gain, delay and mixer levels are not part of the equaliser state.
        g_workImage.outputs[3].gain = 300;
        g_workImage.outputs[3].delay = 96;
        g_workImage.outputs[3].mix[5] = 40;
        pushOutputHistory(3);
        QCOMPARE(g_outputHistory[3].snapshots.size(), 1);
        // The eighth byte of a band, the crossover slope and the mode are.
        g_workImage.outputs[3].bands[9].type = 2;
        pushOutputHistory(3);
        g_workImage.outputs[3].crossover.lowPassSlope = 5;
        pushOutputHistory(3);
        g_workImage.outputs[3].eqMode = 1;
        pushOutputHistory(3);
        // The first state plus the changes of type, slope and mode make four snapshots, with the
        // position on the newest, index 3.
        QCOMPARE(g_outputHistory[3].snapshots.size(), 4);
        QCOMPARE(g_outputHistory[3].position, 3);

        g_workImage.inputs[30].delay = 5;
        pushInputHistory(30);
        pushInputHistory(30);
        QCOMPARE(g_inputHistory[30].snapshots.size(), 1);
        // The crossover counts for inputs too, so this edit yields a second snapshot.
        g_workImage.inputs[30].crossover.highPassFrequency = 100;
        pushInputHistory(30);
        QCOMPARE(g_inputHistory[30].snapshots.size(), 2);
    }

    void fiftyFirstPushDropsOldest()
    {
        // Push k stores the frequency 100 + k. The one push beyond the depth drops 100, which
        // leaves 101 as the oldest, and the position stays on the last index.
        for (int k = 0; k < kHistoryDepth + 1; ++k) {
            editOutput(0, 100 + k);
            pushOutputHistory(0);
        }
        const ChannelHistory &h = g_outputHistory[0];
        QCOMPARE(h.snapshots.size(), kHistoryDepth);
        QCOMPARE(h.position, kHistoryDepth - 1);
        // A snapshot holds the bytes of the record from its start, so it can be read as one.
        const auto *oldest = reinterpret_cast<const OutputChannelRecord *>(h.snapshots.first().constData());
        QCOMPARE(int(oldest->bands[0].frequency), 101);
    }

    void undoRedoSingleChannel()
    {
        // Leaves the snapshots 100, 200, 300 with the position at 2.
        for (int f : {100, 200, 300}) {
            editOutput(1, f);
            pushOutputHistory(1);
        }
        // The second argument is the direction: true steps to a newer snapshot, false to an older
        // one. The result is false when there is none.
        QVERIFY(!stepOutputHistory(1, true)); // at the newest
        QVERIFY(stepOutputHistory(1, false));
        QCOMPARE(outputFrequency(1), 200);
        QVERIFY(stepOutputHistory(1, false));
        QCOMPARE(outputFrequency(1), 100);
        QVERIFY(!stepOutputHistory(1, false)); // at the oldest
        QCOMPARE(g_outputHistory[1].position, 0);
        QVERIFY(stepOutputHistory(1, true));
        QCOMPARE(outputFrequency(1), 200);

        // A new state after an undo replaces the undone future: 100, 200, 400.
        editOutput(1, 400);
        // The position was 1, at 200, so the push cuts off 300 and appends 400 at index 2.
        pushOutputHistory(1);
        QCOMPARE(g_outputHistory[1].snapshots.size(), 3);
        QCOMPARE(g_outputHistory[1].position, 2);
        QVERIFY(!stepOutputHistory(1, true));
        QVERIFY(stepOutputHistory(1, false));
        QCOMPARE(outputFrequency(1), 200);

        // Returning by edits to an earlier stored state is a new step, and
        // undo comes back to where the edit started.
        QVERIFY(stepOutputHistory(1, true));
        editOutput(1, 100);
        // The state equals the snapshot at index 0, but that does not suppress the push: the
        // history becomes 100, 200, 400, 100.
        pushOutputHistory(1);
        QCOMPARE(g_outputHistory[1].snapshots.size(), 4);
        QCOMPARE(g_outputHistory[1].position, 3);
        QVERIFY(stepOutputHistory(1, false));
        QCOMPARE(outputFrequency(1), 400);
    }

    void firstEditIsUndoable()
    {
        // Any shared number forms a group; 102 is not a channel number. The partner 6 therefore
        // gets its first snapshot together with 2.
        g_outputLinkGroup[6] = g_outputLinkGroup[2] = 102;
        // Stores the state before the first edit. Without it the push after the edit would be the
        // only snapshot, and there would be nothing to step back to.
        pushOutputHistoryIfEmpty(2);
        QCOMPARE(g_outputHistory[2].snapshots.size(), 1);
        QCOMPARE(g_outputHistory[6].snapshots.size(), 1);
        pushOutputHistoryIfEmpty(2); // only while empty
        QCOMPARE(g_outputHistory[2].snapshots.size(), 1);
        const int before = outputFrequency(2);
        editOutput(2, 1234);
        pushOutputHistory(2);
        QVERIFY(stepOutputHistory(2, false));
        QCOMPARE(outputFrequency(2), before);

        pushInputHistoryIfEmpty(9);
        QCOMPARE(g_inputHistory[9].snapshots.size(), 1);
        // Gives both outputs their own numbers back, which ends the link.
        g_outputLinkGroup[6] = 6;
        g_outputLinkGroup[2] = 2;
    }

    void stepsKeepBridgedPartnersEqual()
    {
        // 0x04 is bit 2, the bit of the third pair, outputs 4 and 5.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04; // 4/5 bridged
        editOutput(4, 100);
        pushOutputHistory(4);
        editOutput(4, 900);
        // Makes the partner equal at 900, so a step that restored output 4 alone would leave the
        // two different.
        copyToBridgePartner(4);
        pushOutputHistory(4);
        QVERIFY(stepOutputHistory(4, false));
        QCOMPARE(outputFrequency(4), 100);
        // The whole records are compared, not just the equaliser part.
        QCOMPARE(recordOf(true, 5), recordOf(true, 4));
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
    }

    void linkGroupStepsTogether()
    {
        g_outputLinkGroup[5] = 2; // outputs 2 and 5 form one group
        editOutput(2, 100);
        editOutput(5, 500);
        // A push on one member stores each member's own state: 100 for output 2 and 500 for output
        // 5.
        pushOutputHistory(2);
        QCOMPARE(g_outputHistory[5].snapshots.size(), 1);
        QCOMPARE(g_outputHistory[4].snapshots.size(), 0);

        editOutput(2, 110);
        editOutput(5, 510);
        // Pushing through the other member works the same way. The histories are now 100, 110 and
        // 500, 510.
        pushOutputHistory(5);
        QCOMPARE(g_outputHistory[2].position, 1);
        QCOMPARE(g_outputHistory[5].position, 1);

        // Only output 2 changes again; its partner's push finds nothing new.
        editOutput(2, 120);
        // Output 2 now has three snapshots and output 5 still two, so from here their positions no
        // longer match.
        pushOutputHistory(2);
        QCOMPARE(g_outputHistory[2].position, 2);
        QCOMPARE(g_outputHistory[5].position, 1);

        QVERIFY(stepOutputHistory(2, false));
        QCOMPARE(outputFrequency(2), 110);
        // Each member steps by one in its own history: output 2 goes from 120 to 110 while output
        // 5 goes from 510 to 500, although 110 was once stored together with 510.
        QCOMPARE(outputFrequency(5), 500); // the partner could move and did
        QVERIFY(stepOutputHistory(2, false));
        QCOMPARE(outputFrequency(2), 100);
        QCOMPARE(g_outputHistory[5].position, 0); // the partner was at its oldest

        // The channel itself cannot move: nothing moves, not even the partner.
        editOutput(5, 999);
        // The channel named in the call decides. Output 2 is at its oldest, so the call returns
        // false before touching the partner, whose unsaved 999 stays.
        QVERIFY(!stepOutputHistory(2, false));
        QCOMPARE(outputFrequency(5), 999);
        // Both are at position 0, and stepping through output 5 takes both to position 1.
        QVERIFY(stepOutputHistory(5, true));
        QCOMPARE(outputFrequency(5), 510);
        QCOMPARE(outputFrequency(2), 110);
    }

    void inputGroupsFollowEqLinkGroup()
    {
        // Input 3 has the number 3 by default, so this joins input 7 to it.
        g_inputEqLinkGroup[7] = 3;
        g_inputLinkGroup[4] = 1; // the delay group plays no part
        g_workImage.inputs[3].bands[2].gain = 610;
        pushInputHistory(3);
        QCOMPARE(g_inputHistory[7].snapshots.size(), 1);
        QCOMPARE(g_inputHistory[4].snapshots.size(), 0);
        g_workImage.inputs[3].bands[2].gain = 620;
        g_workImage.inputs[7].bands[2].gain = 630;
        pushInputHistory(7);
        QVERIFY(stepInputHistory(3, false));
        QCOMPARE(int(g_workImage.inputs[3].bands[2].gain), 610);
        // Input 7 still had its default gain of 600 when the push on input 3 stored the first
        // snapshot of both.
        QCOMPARE(int(g_workImage.inputs[7].bands[2].gain), 600);
    }

    void applyRestoresOnlyEqualiserState_data()
    {
        QTest::addColumn<bool>("isOutput");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("restored"); // offset, length pairs
        // The pairs are ten bands of 8 bytes, the single byte 254 and the 8 crossover bytes from
        // 256.
        QTest::newRow("output") << true << 9 << QList<int>{0, 80, 254, 1, 256, 8};
        // An input has six bands, hence 48 bytes, then the single byte 86 and its crossover from
        // 88.
        QTest::newRow("input") << false << 33 << QList<int>{0, 48, 86, 1, 88, 8};
    }
    void applyRestoresOnlyEqualiserState()
    {
        QFETCH(bool, isOutput);
        QFETCH(int, channel);
        QFETCH(QList<int>, restored);
        isOutput ? pushOutputHistory(channel) : pushInputHistory(channel);
        const QByteArray saved = recordOf(isOutput, channel);
        const int size = saved.size();
        // Overwrites the whole record, so that each byte shows afterwards whether the snapshot was
        // applied to it.
        std::memset(bytesOf(isOutput, channel), 0xAB, size_t(size));
        isOutput ? applyOutputSnapshot(channel) : applyInputSnapshot(channel);
        const QByteArray now = recordOf(isOutput, channel);
        QByteArray expected(size, char(0xAB));
        // Starts from the filler and puts the saved bytes into the listed ranges only. Comparing
        // whole records then catches a byte restored too many as well as one too few.
        for (int k = 0; k + 1 < restored.size(); k += 2)
            expected.replace(restored[k], restored[k + 1], saved.mid(restored[k], restored[k + 1]));
        QCOMPARE(now, expected);
    }

    void clearEndsStepping()
    {
        for (int f : {100, 200}) {
            editOutput(4, f);
            pushOutputHistory(4);
            g_workImage.inputs[4].bands[0].frequency = quint16(f);
            pushInputHistory(4);
        }
        clearOutputHistory();
        QCOMPARE(g_outputHistory[4].snapshots.size(), 0);
        // An empty history also has position 0, the same as one with a single snapshot, so the
        // size has to be checked before the position is used as an index.
        QCOMPARE(g_outputHistory[4].position, 0);
        // The input history of the same channel number is separate and survives.
        QCOMPARE(g_inputHistory[4].snapshots.size(), 2);
        QVERIFY(!stepOutputHistory(4, false));
        QVERIFY(!stepOutputHistory(4, true));
        clearInputHistory();
        QVERIFY(!stepInputHistory(4, false));
        // Applying an empty history changes nothing.
        const QByteArray before = recordOf(true, 4);
        applyOutputSnapshot(4);
        QCOMPARE(recordOf(true, 4), before);
    }

    void outOfRangeChannelsAreIgnored()
    {
        const QByteArray image(reinterpret_cast<const char *>(g_workImage.bytes()), kImageSize);
        // 36 is the first number past the inputs and is also too high for the outputs.
        for (int bad : {-1, 36, 100}) {
            pushOutputHistory(bad);
            pushInputHistory(bad);
            QVERIFY(!stepOutputHistory(bad, false));
            QVERIFY(!stepInputHistory(bad, true));
            applyOutputSnapshot(bad);
            applyInputSnapshot(bad);
        }
        // 24 is tested on the output functions alone, because it is a valid input.
        pushOutputHistory(24);
        applyOutputSnapshot(24);
        for (int o = 0; o < kOutputCount; ++o)
            QVERIFY(g_outputHistory[o].snapshots.isEmpty());
        for (int i = 0; i < kInputCount; ++i)
            QVERIFY(g_inputHistory[i].snapshots.isEmpty());
        // Covers the whole image, so a write into a neighbouring record would be noticed too.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.bytes()), kImageSize), image);
    }

    // A new image (read-all, file, recall) leaves nothing of the old one to
    // undo or to restore: histories empty, saved band gains back at their
    // defaults; the rest of the bypass images, the mixer levels of
    // switched-off groups and a saved input delay, stays.
    void newImageClearsHistoriesAndSavedGains()
    {
        for (int f : {100, 200}) {
            editOutput(7, f);
            pushOutputHistory(7);
            g_workImage.inputs[20].bands[5].frequency = quint16(f);
            pushInputHistory(20);
        }
        // The marks sit on first and last bands and on the last channels, output 23 and input 35,
        // so a loop that ends one short would leave one of them behind.
        g_bypassImage.outputs[7].bands[9].gain = 111;
        g_bypassAllImage.outputs[23].bands[0].gain = 222;
        g_bypassAllImage.inputs[35].bands[5].gain = 333;
        g_bypassImage.inputs[2].bands[0].gain = 444;
        g_bypassAllImage.outputs[7].mix[3] = 77;
        g_bypassImage.inputs[2].delay = 55;
        g_defaultImage.outputs[23].bands[0].gain = 610;   // the defaults are the source

        clearEditHistoriesForNewImage();

        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputHistory[o].snapshots.size(), 0);
        for (int i = 0; i < kInputCount; ++i)
            QCOMPARE(g_inputHistory[i].snapshots.size(), 0);
        QVERIFY(!stepOutputHistory(7, false));
        QVERIFY(!stepInputHistory(20, false));
        QCOMPARE(int(g_bypassImage.outputs[7].bands[9].gain), kGainZero);
        // 610 and not kGainZero: the gain is copied from g_defaultImage at the time of the call.
        QCOMPARE(int(g_bypassAllImage.outputs[23].bands[0].gain), 610);
        QCOMPARE(int(g_bypassAllImage.inputs[35].bands[5].gain), kGainZero);
        QCOMPARE(int(g_bypassImage.inputs[2].bands[0].gain), kGainZero);
        QCOMPARE(int(g_bypassAllImage.outputs[7].mix[3]), 77);
        QCOMPARE(int(g_bypassImage.inputs[2].delay), 55);
        QVERIFY(!hasSavedEqGainAnywhere());
    }

private:
    // Compares the output bands of g_bypassAllImage with the defaults and stops at the first
    // difference. It is not a slot, so QtTest does not run it as a test.
    static bool hasSavedEqGainAnywhere()
    {
        for (int o = 0; o < kOutputCount; ++o)
            for (int b = 0; b < kOutputEqBands; ++b)
                if (g_bypassAllImage.outputs[o].bands[b].gain != g_defaultImage.outputs[o].bands[b].gain)
                    return true;
        return false;
    }
};

QTEST_APPLESS_MAIN(TestUndoHistory)
#include "tst_UndoHistory.moc"
