// Edits and bulk requests end to end: what goes on the wire, in which
// order, and what the simulated device holds afterwards.

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include "tests/support/LinkHarness.h"

#include <cstring>
#include <functional>

namespace {

// Selects what bulk() raises and checks. It travels through the data table as an int and is cast
// back there.
enum Request { SixSlotRead, SlotWrite, SlotRecall, SingleFile, CompleteFile, DeleteSlot, DeleteCurrentSlot, Restart };

// Lists the 30 frames of one group in wire order: 18 input records, then 12 output records. Writes
// use entry 0 and the full record size, so the entry argument matters for reads alone: 0x77 reads
// a slot into the preset store, 0 recalls it into the live records.
QStringList records(QChar op, int group, int entry)
{
    QStringList f;
    for (int c = 0; c < 18; ++c)
        f << (op == 'w' ? write(3, 1, group, c, 0, 112) : read(3, 1, group, c, entry));
    for (int c = 0; c < 12; ++c)
        f << (op == 'w' ? write(4, 1, group, c, 0, 296) : read(4, 1, group, c, entry));
    return f;
}

// The arguments of write are kind, unit, group, channel or id, entry and payload size. These three
// go to group 0 of unit 1, and several expected lists below share them.
const QString mainOnOff = write(9, 1, 0, 5, 0, 8);
const QString liveName = write(9, 1, 0, 0, 0, 16);
const QString currentPreset = write(9, 1, 0, 52, 0, 8);

// The group counts from 1 and the store from 0. Callers hold the link lock, because the worker
// shares the store. Seeds differ for every record: with seed 7 the inputs use 7 to 24 and the
// outputs 47 to 58, so a record written to the wrong channel does not pass for the right one.
void fillSlot(int group, int seed)
{
    ParameterImage &slot = g_presetStore[0][group - 1];
    for (int c = 0; c < kUnitInputs; ++c)
        std::memcpy(slot.inputBytes(c), pattern(kInputRecordSize, seed + c).constData(), kInputRecordSize);
    for (int c = 0; c < kUnitOutputs; ++c)
        std::memcpy(slot.outputBytes(c), pattern(kOutputRecordSize, seed + 40 + c).constData(), kOutputRecordSize);
}

// Waits until the queue is empty and the link has polled a little.
bool settle(LinkHarness &link) { return link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2); }

// Waits, running no event of this thread (as a GUI thread busy painting, so
// the requests the worker raises stay unbuilt), until the worker has done
// what the condition reads under the link lock.
bool workerHas(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            // The guard ends with this inner block, before the sleep. Holding it while sleeping
            // would keep the worker from making the progress that is being waited for.
            LinkDataGuard guard;
            if (done())
                return true;
        }
        // Gives up after 10 seconds, so a worker that never gets there fails the test instead of
        // hanging it.
        if (waited.elapsed() > 10000)
            return false;
        // A plain sleep, since a wait that processed events would let this thread build the frames
        // too early.
        QThread::msleep(5);
    }
}

} // namespace

class TestLinkRequests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { releaseLinkDataLockWhileIdle(); }

    void edit_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<bool>("custom");
        // The band edit is sent as its one 8-byte entry. The live name and the current preset
        // number follow, because the settings no longer match the stored preset.
        QTest::newRow("band gain: custom preset and name follow")
            << 2 << QStringList{write(4, 1, 0, 5, 2, 8), liveName, currentPreset} << true;
        // Entry 31 covers bytes 248 to 255 of the record, where the channel gain sits at 250.
        QTest::newRow("channel gain: nothing else")
            << 31 << QStringList{write(4, 1, 0, 5, 31, 8)} << false;
    }

    void edit()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, frames);
        QFETCH(bool, custom);
        LinkHarness link;
        // Set before connecting, so that the first read brings them in. Preset 3 and the name Rock
        // then show whether the edit replaced them.
        link.sim->setSystemByte(1, SystemByte::CurrentPreset, 3);
        link.sim->setPresetName(1, 0, "Rock");
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        // Drops the traffic of connecting, so the frames compared below come from the edit.
        link.sim->clearRecords();
        QByteArray value;
        {
            LinkDataGuard guard;
            quint16 &gain = entry == 31 ? g_workImage.outputs[5].gain : g_workImage.outputs[5].bands[entry].gain;
            // Adding 55 gives a value different from the one read, whatever that was. An unchanged
            // value would send nothing.
            gain = quint16(gain + 55);
            // Copied under the same lock as the edit, so it is exactly what the device should
            // receive.
            value = bytesOf(g_workImage.outputBytes(5) + entry * 8, 8);
        }
        QVERIFY(link.waitFor([&] { return link.sim->outputRecord(1, 0, 5).mid(entry * 8, 8) == value; }));
        QVERIFY(settle(link));
        QCOMPARE(link.framesWithoutPolls(), frames);
        // Status polls can come in between, so the first frame that is not a poll is taken as the
        // edit's frame.
        QByteArray first;
        for (const QByteArray &f : link.sim->receivedFrames()) {
            if (!isStatusPoll(frameText(f))) {
                first = f;
                break;
            }
        }
        // 14 bytes come before the payload, 8 are the payload and 2 follow it, 24 in total.
        QCOMPARE(first.size(), 24);
        QCOMPARE(first.mid(14, 8), value);
        QCOMPARE(link.sim->presetName(1, 0).startsWith("Custom"), custom);
        // Preset number 0 goes with a custom setting. The channel gain edit leaves the 3 from
        // above.
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), custom ? 0 : 3);
        QCOMPARE(link.log.contains("updateEffName"), custom);
    }

    void bulk_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("tags");     // queuedFrameCount afterwards, -1 unchanged
        QTest::addColumn<QString>("event");

        // Six slots of 30 records each make the 180 frames that the row expects as its count.
        QStringList six;
        for (int g = 1; g <= 6; ++g)
            six << records('r', g, 0x77);
        QTest::newRow("six-slot read") << int(SixSlotRead) << six << 180 << "readOutAllData";

        // The slot's name, the live name and 30 records make 32 frames.
        QTest::newRow("slot write")
            << int(SlotWrite) << QStringList{write(9, 1, 3, 0, 0, 16), liveName} + records('w', 3, 0) << 32
            << "showProcessBar";
        // 30 reads stand between the two on/off writes, with the live name before the last one: 1
        // + 30 + 2 = 33.
        QTest::newRow("slot recall")
            << int(SlotRecall) << QStringList{mainOnOff} + records('r', 3, 0) + QStringList{liveName, mainOnOff}
            << 33 << "reDataOver 1";
        QTest::newRow("single-preset file")
            << int(SingleFile) << QStringList{mainOnOff} + records('w', 0, 0) + QStringList{mainOnOff} << 32
            << "sendDownPresetFile 1";

        // The count adds up as 1 on/off write, 7 system writes, 30 live records, 6 slots of a name
        // plus 30 records (186) and the closing on/off write: 225.
        QStringList complete{mainOnOff};
        for (int id : {2, 5, 6, 7, 52, 8, 10})
            complete << write(9, 1, 0, id, 0, 8);
        complete << records('w', 0, 0);
        for (int g = 1; g <= 6; ++g)
            complete << write(9, 1, g, 0, 0, 16) << records('w', g, 0);
        complete << mainOnOff;
        QTest::newRow("whole-device file") << int(CompleteFile) << complete << 225 << "sendDownPresetFile 1";

        QTest::newRow("delete a slot")
            << int(DeleteSlot) << QStringList{write(9, 1, 2, 0, 0, 16), liveName, currentPreset} << -1 << "";
        // The first three frames are those of deleting any slot. As the slot is also the one in
        // use, the live name and preset number are written once more for the change to a custom
        // preset.
        QTest::newRow("delete the current slot")
            << int(DeleteCurrentSlot) << QStringList{write(9, 1, 2, 0, 0, 16), liveName, currentPreset, liveName, currentPreset}
            << -1 << "updateEffName";
        QTest::newRow("factory reset") << int(Restart) << QStringList{write(9, 1, 0, 96, 0, 8)} << -1 << "USB_Closed 1";
    }

    void bulk()
    {
        QFETCH(int, request);
        QFETCH(QStringList, frames);
        QFETCH(int, tags);
        QFETCH(QString, event);
        LinkHarness link;
        // Each slot gets its own patterns. With steps of 20 and 30 between slots, the 12 output
        // seeds and 18 input seeds of one slot do not run into those of the next.
        for (int g = 1; g <= 6; ++g) {
            for (int c = 0; c < kUnitOutputs; ++c)
                link.sim->setOutputRecord(1, g, c, pattern(kOutputRecordSize, g * 20 + c));
            for (int c = 0; c < kUnitInputs; ++c)
                link.sim->setInputRecord(1, g, c, pattern(kInputRecordSize, g * 30 + c));
        }
        // Slot 2 is the one deleted and slot 3 the one written or recalled, so 4 keeps the current
        // preset out of the way except where deleting it is the point.
        link.sim->setSystemByte(1, SystemByte::CurrentPreset, request == DeleteCurrentSlot ? 2 : 4);
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        link.sim->clearRecords();
        link.log.clear();
        // Outputs first, then inputs. The six-slot check below collects the records in the same
        // order, and the two must stay alike.
        QByteArray liveBefore;
        for (int c = 0; c < kUnitOutputs; ++c)
            liveBefore += link.sim->outputRecord(1, 0, c);
        for (int c = 0; c < kUnitInputs; ++c)
            liveBefore += link.sim->inputRecord(1, 0, c);
        {
            // The slot number and the flags are set under one lock, so the worker cannot see a
            // request before its slot number or its data is in place.
            LinkDataGuard guard;
            g_storeRequestGroup = 3;
            switch (Request(request)) {
            case SixSlotRead: g_requestReadAllGroups = 1; break;
            // Slot and file transfers need g_requestBulkPending beside their own flag. The
            // six-slot read, the deletes and the restart are raised by one variable alone.
            case SlotWrite: fillSlot(3, 7); g_requestStoreDownload = g_requestBulkPending = 1; break;
            case SlotRecall: g_requestStoreUpload = g_requestBulkPending = 1; break;
            case SingleFile: g_requestPresetFileSingle = g_requestBulkPending = 1; break;
            case CompleteFile: g_requestPresetFileComplete = g_requestBulkPending = 1; break;
            case DeleteSlot:
            case DeleteCurrentSlot: g_groupToDelete = 2; break;
            case Restart: g_requestRestart = 1; break;
            }
        }
        // Deleting a slot that is not in use has no event to wait for, so that row relies on the
        // frame count below.
        if (!event.isEmpty())
            QVERIFY(link.waitForEvent(event, 15000));
        // Waits for the expected number of frames and then a little longer, so that surplus frames
        // arrive too and fail the comparison. The restart is left out, as its event already
        // reports the link closed.
        if (request != Restart)
            QVERIFY(link.waitFor([&] { return link.framesWithoutPolls().size() >= frames.size(); }, 15000) && settle(link));
        QCOMPARE(link.framesWithoutPolls(), frames);
        if (tags >= 0)
            QCOMPARE(link.worker->queuedFrameCount(), tags);

        // Taken after the waiting is over, because the checks read globals that the worker shares.
        // It is held to the end of the function.
        LinkDataGuard guard;
        switch (Request(request)) {
        case SixSlotRead:
            for (int g = 1; g <= 6; ++g)
                for (int c = 0; c < kUnitOutputs; ++c)
                    QCOMPARE(bytesOf(g_presetStore[0][g - 1].outputBytes(c), kOutputRecordSize),
                             link.sim->outputRecord(1, g, c));
            QVERIFY(link.log.contains("sendDownPresetFile 0"));
            {
                // Read back, not recalled: the unit plays what it played.
                QByteArray live;
                for (int c = 0; c < kUnitOutputs; ++c)
                    live += link.sim->outputRecord(1, 0, c);
                for (int c = 0; c < kUnitInputs; ++c)
                    live += link.sim->inputRecord(1, 0, c);
                QVERIFY(live == liveBefore);
            }
            break;
        case SlotWrite:
            // Slot 3 is index 2 in the store.
            for (int c = 0; c < kUnitOutputs; ++c)
                QCOMPARE(link.sim->outputRecord(1, 3, c), bytesOf(g_presetStore[0][2].outputBytes(c), kOutputRecordSize));
            break;
        case SlotRecall:
            // Screen and device both play the slot now.
            for (int c = 0; c < kUnitOutputs; ++c) {
                QCOMPARE(bytesOf(g_workImage.outputBytes(c), kOutputRecordSize), link.sim->outputRecord(1, 3, c));
                QCOMPARE(link.sim->outputRecord(1, 0, c), link.sim->outputRecord(1, 3, c));
            }
            for (int c = 0; c < kUnitInputs; ++c) {
                QCOMPARE(bytesOf(g_workImage.inputBytes(c), kInputRecordSize), link.sim->inputRecord(1, 3, c));
                QCOMPARE(link.sim->inputRecord(1, 0, c), link.sim->inputRecord(1, 3, c));
            }
            break;
        case DeleteCurrentSlot:
            // The device was playing the deleted slot, so its live settings get a custom name and
            // preset number 0.
            QVERIFY(link.sim->presetName(1, 0).startsWith("Custom"));
            QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), 0);
            break;
        case Restart:
            QCOMPARE(link.sim->factoryResets(), 1);
            break;
        // The two file requests and the plain delete are covered by the frame list and, for the
        // files, the count above.
        default:
            break;
        }
    }

    // A slot recall or save raised after the worker asked for a file's frames
    // but before this thread has built them (a busy GUI thread): the file
    // goes first, then the slot request, which is not lost.
    void slotRequestWhileTheFileFramesAreBuilt_data()
    {
        QTest::addColumn<bool>("recall");
        QTest::newRow("slot recall") << true;
        QTest::newRow("slot save") << false;
    }

    void slotRequestWhileTheFileFramesAreBuilt()
    {
        QFETCH(bool, recall);
        constexpr int slot = 3;
        LinkHarness link;
        for (int c = 0; c < kUnitOutputs; ++c)
            link.sim->setOutputRecord(1, slot, c, pattern(kOutputRecordSize, 60 + c));
        QVERIFY(link.connectAndRead());
        QVERIFY(settle(link));
        link.sim->clearRecords();
        link.log.clear();
        // No event runs in this thread from here until the slot request has
        // been seen by the worker, as in a GUI thread busy painting.
        auto bulkTaken = [] { return workerHas([] { return !g_requestBulkPending; }); };
        {
            LinkDataGuard guard;
            // The gain of 555 marks the file's content, so the device's live record shows later
            // whether the file reached it.
            g_workImage.outputs[1].gain = 555;
            g_requestPresetFileSingle = g_requestBulkPending = 1;
        }
        // The cleared flag means the worker has taken the file request. Raising the second one
        // earlier could merge both into one pass.
        QVERIFY(bulkTaken());
        {
            LinkDataGuard guard;
            g_storeRequestGroup = slot;
            if (recall) {
                g_requestStoreUpload = 1;
            } else {
                fillSlot(slot, 11);
                g_requestStoreDownload = 1;
            }
            g_requestBulkPending = 1;
        }
        // Still no event has run here, so both requests now wait for this thread to build their
        // frames.
        QVERIFY(bulkTaken());
        // This wait does run events, and with them the building of the frames in the order they
        // were asked for.
        QVERIFY(link.waitForEvent(recall ? "reDataOver 1" : "showProcessBar", 15000));
        QVERIFY(settle(link));
        const QStringList frames = link.framesWithoutPolls();
        const QStringList file = records('w', 0, 0);
        const QStringList request = recall ? records('r', slot, 0) : records('w', slot, 0);
        QCOMPARE(link.log.count("sendDownPresetFile 1"), 1);
        QVERIFY(frames.indexOf(file.first()) >= 0);
        // indexOf gives -1 for a missing frame, so a lost slot request fails here as well as one
        // sent before the end of the file.
        QVERIFY(frames.indexOf(request.first()) > frames.indexOf(file.last()));
        LinkDataGuard guard;
        // A recall comes after the file and replaces the live record with the slot's. A save
        // leaves the live record alone, so the file's gain remains: low byte 43 and high byte 2
        // give 43 + 512 = 555.
        const QByteArray live = link.sim->outputRecord(1, 0, 1);
        if (recall)
            QCOMPARE(live, link.sim->outputRecord(1, slot, 1));
        else
            QCOMPARE(quint8(live.at(OutputOffset::Gain)) | quint8(live.at(OutputOffset::Gain + 1)) << 8, 555);
        for (int c = 0; c < kUnitOutputs; ++c) {
            if (recall)
                QCOMPARE(bytesOf(g_workImage.outputBytes(c), kOutputRecordSize), link.sim->outputRecord(1, slot, c));
            else
                QCOMPARE(link.sim->outputRecord(1, slot, c), bytesOf(g_presetStore[0][slot - 1].outputBytes(c), kOutputRecordSize));
        }
    }

    // What is left to send while a file's frames are queued: they are the
    // bulk transfer's, whose progress reports itself; an edit's frame queued
    // beside them is an edit.
    void fileFramesAreBulkAnEditBesideThemIsAnEdit_data()
    {
        QTest::addColumn<bool>("wholeDevice");
        QTest::addColumn<int>("fileFrames");
        // The same totals as in bulk_data: 32 is the 30 live records between two on/off writes.
        QTest::newRow("single-preset file") << false << 32;
        QTest::newRow("whole-device file") << true << 225;
    }

    void fileFramesAreBulkAnEditBesideThemIsAnEdit()
    {
        QFETCH(bool, wholeDevice);
        QFETCH(int, fileFrames);
        LinkHarness link;
        QVERIFY(link.connectAndRead());
        QVERIFY(settle(link));
        {
            LinkDataGuard guard;
            g_workImage.outputs[1].gain = 555;
            (wholeDevice ? g_requestPresetFileComplete : g_requestPresetFileSingle) = 1;
            g_requestBulkPending = 1;
        }
        // The file's request first, then the edit's: both wait unbuilt, and
        // the count builds them.
        QVERIFY(workerHas([] { return !g_requestBulkPending && g_shadowImage.outputs[1].gain == 555; }));
        const DataCommunication::UnsentWrites unsent = link.worker->unsentWrites();
        QCOMPARE(unsent.bulk, fileFrames);
        // A channel gain edit brings no name or preset write with it, so it counts as one change.
        QCOMPARE(unsent.changes, 1);
    }

    void slotWriteThenRecallGivesTheRecordsBack()
    {
        LinkHarness link;
        QVERIFY(link.connectAndRead());
        QByteArray written[kUnitOutputs];
        {
            LinkDataGuard guard;
            fillSlot(5, 31);
            // Kept apart from the store, so the final comparison is with what was written even if
            // the store changes in between.
            for (int c = 0; c < kUnitOutputs; ++c)
                written[c] = bytesOf(g_presetStore[0][4].outputBytes(c), kOutputRecordSize);
            g_storeRequestGroup = 5;
            g_requestStoreDownload = g_requestBulkPending = 1;
        }
        QVERIFY(link.waitForEvent("showProcessBar") && settle(link));
        // Cleared so that a reDataOver logged before the recall cannot end the wait below.
        link.log.clear();
        {
            LinkDataGuard guard;
            // g_storeRequestGroup still holds 5 from the write, so the recall reads the same slot.
            g_requestStoreUpload = g_requestBulkPending = 1;
        }
        QVERIFY(link.waitForEvent("reDataOver 1"));
        QVERIFY(settle(link));
        LinkDataGuard guard;
        for (int c = 0; c < kUnitOutputs; ++c) {
            QCOMPARE(bytesOf(g_workImage.outputBytes(c), kOutputRecordSize), written[c]);
            // The shadow has to match as well, or the recalled records would look like edits and
            // be sent back.
            QCOMPARE(bytesOf(g_shadowImage.outputBytes(c), kOutputRecordSize), written[c]);
        }
    }

    void editDuringSixSlotReadStillReachesTheDevice()
    {
        LinkHarness link;
        QVERIFY(link.connectAndRead());
        link.log.clear();
        {
            LinkDataGuard guard;
            g_requestReadAllGroups = 1;
        }
        // Waits for the read to be under way but far from done, so the edit falls in the middle of
        // it.
        QVERIFY(link.waitForEvent("submitPersent 20"));
        quint16 gain = 0;
        {
            LinkDataGuard guard;
            QVERIFY(g_sendQueue.size() > 100);   // the read is still running
            gain = quint16(g_workImage.outputs[2].gain + 30);
            g_workImage.outputs[2].gain = gain;
        }
        QVERIFY(link.waitForEvent("readOutAllData", 15000));
        QVERIFY(link.waitFor([&] {
            const QByteArray r = link.sim->outputRecord(1, 0, 2);
            // The gain is stored low byte first, at bytes 250 and 251 of the output record.
            return quint8(r.at(250)) == (gain & 0xFF) && quint8(r.at(251)) == (gain >> 8);
        }));
    }
};

QTEST_GUILESS_MAIN(TestLinkRequests)
#include "tst_DataCommunicationRequests.moc"
