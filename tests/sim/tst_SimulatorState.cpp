/*
 * Checks that a simulated amplifier can start from a state file and write its memory back out
 * without loss. Decoded reads a file straight through PresetFileCodec, giving the tests a view of
 * the file that does not pass through the simulator; they compare it with the simulator's own
 * accessors and with the dump it writes. One test edits the shared work image and follows the
 * change into dump and log, and a data-driven one feeds in unusable files and expects default
 * memory. Scratch files share one temporary directory, under a different name for each use.
 */
#include <QtTest>

#include "device/ParameterImage.h"
#include "presets/PresetFileCodec.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/SimulatorState.h"
#include "sim/TransportFactory.h"
#include "tests/support/LinkHarness.h"

#include <cstring>
#include <memory>

namespace {

const QString kDemo = QStringLiteral(HARLO_DEMO_STATE);

// A complete file decoded into images of its own, the program's data untouched.
struct Decoded {
    // One work image covers both units, with unit 2's outputs starting at kUnitOutputs and its
    // inputs at kUnitInputs. system and store have a separate entry per unit instead.
    ParameterImage work;
    SystemBlock system[2];
    ParameterImage store[2][kPresetSlots];
    PresetReadReport report;
    bool ok = false;

    explicit Decoded(const QString &path)
    {
        // The images are cleared before decoding, so a record the codec leaves alone compares as
        // zeros and not as indeterminate bytes.
        std::memset(&work, 0, sizeof work);
        std::memset(system, 0, sizeof system);
        std::memset(store, 0, sizeof store);
        PresetImageSet set;
        set.work = &work;
        set.system = system;
        set.store = store;
        // The result is kept, not asserted, so a caller can poll a file that is not readable yet
        // and simply try again.
        ok = PresetFileCodec().loadCompleteFile(path, set, &report);
    }

    QByteArray output(int k) const { return bytesOf(work.outputBytes(k), kOutputRecordSize); }
    QByteArray input(int i) const { return bytesOf(work.inputBytes(i), kInputRecordSize); }
    QByteArray slotOutput(int unit, int slot, int k) const
    {
        // Slots count from 1 but the array from 0: slot 2 reads store[unit][1], and slot 0 would
        // index before the array. unit counts from 0 here, while SimulatedAmplifier counts units
        // from 1.
        return bytesOf(store[unit][slot - 1].outputBytes(k), kOutputRecordSize);
    }
    QByteArray slotInput(int unit, int slot, int i) const
    {
        return bytesOf(store[unit][slot - 1].inputBytes(i), kInputRecordSize);
    }
    QByteArray slotName(int slot) const { return bytesOf(store[0][slot - 1].head, kPresetNameSize); }
    QByteArray carriedSystem(int unit) const { return bytesOf(system[unit].bytes, SystemByte::ReadOnlyArea); }
};

SimulatedAmplifier *simOf(const std::unique_ptr<HidTransport> &t)
{
    // Gives null when the transport is of another type, which callers check with QVERIFY. The
    // unique_ptr keeps ownership, so the pointer is good only while it lives.
    return dynamic_cast<SimulatedAmplifier *>(t.get());
}

} // namespace

class tst_SimulatorState : public QObject {
    Q_OBJECT

private slots:
    void demoStartsAndDumpsTheSameMemory();
    void demoEmptySlotsHoldWhatAFactoryUnitHolds();
    void editThroughTheWorkerReachesDumpAndLog();
    void badStateFilesLeaveDefaults_data();
    void badStateFilesLeaveDefaults();

private:
    QTemporaryDir m_dir;
};

void tst_SimulatorState::demoStartsAndDumpsTheSameMemory()
{
    const Decoded demo(kDemo);
    QVERIFY2(demo.ok, qPrintable(demo.report.messages.join('|')));
    QVERIFY(demo.report.secondUnitSystem);

    const QString dump = m_dir.filePath(QStringLiteral("round.qxah"));
    std::unique_ptr<HidTransport> t = createTransport(QStringLiteral("simulator:state=%1,dump=%2").arg(kDemo, dump));
    SimulatedAmplifier *sim = simOf(t);
    QVERIFY(sim);
    // Runs the event loop while it waits, so the dump need not exist yet when createTransport
    // returns.
    QTRY_VERIFY(QFileInfo::exists(dump));

    // The memory holds the file's records in both units.
    QCOMPARE(sim->outputRecord(1, 0, 0), demo.output(0));
    // Arguments are unit, slot and record, slot 0 being the work memory: output 10 of unit 2 is
    // the file's output kUnitOutputs + 10.
    QCOMPARE(sim->outputRecord(2, 0, 10), demo.output(kUnitOutputs + 10));
    QCOMPARE(sim->inputRecord(2, 0, 1), demo.input(kUnitInputs + 1));
    QCOMPARE(sim->outputRecord(2, 2, 11), demo.slotOutput(1, 2, 11));
    QCOMPARE(sim->presetName(1, 2), demo.slotName(2));
    QCOMPARE(sim->systemBlock(2).left(SystemByte::ReadOnlyArea), demo.carriedSystem(1));

    const Decoded back(dump);
    QVERIFY(back.ok);
    QVERIFY(back.report.secondUnitSystem);
    QCOMPARE(bytesOf(back.work.bytes(), kPresetNameSize), bytesOf(demo.work.bytes(), kPresetNameSize));
    for (int k = 0; k < kOutputCount; ++k)
        QCOMPARE(back.output(k), demo.output(k));
    for (int i = 0; i < kInputCount; ++i)
        QCOMPARE(back.input(i), demo.input(i));
    for (int unit = 0; unit < 2; ++unit) {
        QCOMPARE(back.carriedSystem(unit), demo.carriedSystem(unit));
        for (int slot = 1; slot <= kPresetSlots; ++slot)
            for (int k = 0; k < kUnitOutputs; ++k)
                QCOMPARE(back.slotOutput(unit, slot, k), demo.slotOutput(unit, slot, k));
    }
    for (int slot = 1; slot <= kPresetSlots; ++slot)
        QCOMPARE(back.slotName(slot), demo.slotName(slot));
    // Two blank names would compare equal too; a known name shows that real data made the trip.
    QVERIFY(demo.slotName(1).startsWith("Daily"));
}

// A recall of a slot the demo never saved to loads a factory setting, not
// records of zeros the program warns about value by value.
void tst_SimulatorState::demoEmptySlotsHoldWhatAFactoryUnitHolds()
{
    const Decoded demo(kDemo);
    QVERIFY(demo.ok);
    const SimulatedAmplifier factory;
    for (int unit = 0; unit < 2; ++unit) {
        for (int slot = 1; slot <= kPresetSlots; ++slot) {
            const bool saved = slot <= 3;
            bool same = true;
            for (int k = 0; k < kUnitOutputs; ++k)
                same = same && demo.slotOutput(unit, slot, k) == factory.outputRecord(unit + 1, slot, k);
            for (int i = 0; i < kUnitInputs; ++i)
                same = same && demo.slotInput(unit, slot, i) == factory.inputRecord(unit + 1, slot, i);
            // Slots 1 to 3 must differ from the factory in at least one record, later ones in
            // none. Slot 2 with one changed output gives same false and saved true, which passes;
            // slot 5 with that change gives false and false, which fails.
            QVERIFY2(same != saved, qPrintable(QStringLiteral("unit %1 slot %2").arg(unit + 1).arg(slot)));
        }
    }
}

void tst_SimulatorState::editThroughTheWorkerReachesDumpAndLog()
{
    const QString dump = m_dir.filePath(QStringLiteral("edit.qxah"));
    const QString logPath = m_dir.filePath(QStringLiteral("edit.log"));
    LinkHarness h;
    // Attached before connecting, so the observer is in place for the whole exchange.
    h.sim->setObserver(std::make_unique<SimulatorState>(*h.sim, dump, logPath));
    QVERIFY(h.connectAndRead());

    constexpr int kChannel = 3, kBand = 2;
    quint16 gain = 0;
    {
        // The guard's scope closes before waitFor, so the link data lock is not held while the
        // edit travels to the device.
        LinkDataGuard guard;
        gain = quint16(g_workImage.outputs[kChannel].bands[kBand].gain + 45);
        g_workImage.outputs[kChannel].bands[kBand].gain = gain;
    }
    // Each try decodes the dump afresh; a missing or unreadable file just counts as not yet.
    QVERIFY(h.waitFor([&] {
        const Decoded now(dump);
        return now.ok && now.work.outputs[kChannel].bands[kBand].gain == gain;
    }));
    QVERIFY(!Decoded(dump).report.secondUnitSystem);

    // The write as it went over the wire, once in the log, followed by its reply.
    QByteArray sent;
    for (const QByteArray &f : h.sim->receivedFrames())
        if (frameText(f) == write(DeviceFrame::BlockOutput, 1, 0, kChannel, kBand, 8))
            sent = f;
    QVERIFY(!sent.isEmpty());
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    int at = -1, count = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        // A log line is direction, number and frame in hex. The size check also skips the empty
        // piece that split leaves after a final newline.
        if (fields.size() == 3 && fields.at(0) == "rx" && fields.at(2) == sent.toHex()) {
            at = i;
            ++count;
        }
    }
    QCOMPARE(count, 1);
    // value() yields an empty array past the end, so a missing reply fails the comparison below
    // instead of indexing out of range.
    const QList<QByteArray> reply = lines.value(at + 1).split(' ');
    QCOMPARE(reply.value(0), QByteArray("tx"));
    bool isNumber = false;
    reply.value(1).toLongLong(&isNumber);
    QVERIFY(isNumber);
    // at() returns a char, which may be signed, so the constant is cast to char as well; otherwise
    // a status above 127 could never match.
    QCOMPARE(QByteArray::fromHex(reply.value(2)).at(DeviceFrame::Op), char(DeviceFrame::StatusDone));
}

void tst_SimulatorState::badStateFilesLeaveDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QFile demo(kDemo);
    QVERIFY(demo.open(QIODevice::ReadOnly));
    const QByteArray bytes = demo.readAll();
    const QString truncated = m_dir.filePath(QStringLiteral("truncated.qxah"));
    QFile cut(truncated);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    // Closing flushes the buffered half before the simulator opens the file.
    cut.close();

    const QString single = m_dir.filePath(QStringLiteral("scene.qxsh"));
    {
        LinkDataGuard guard;
        initParameterImage();
        QVERIFY(PresetFileCodec().saveFile(single, true));
    }
    const QString folder = m_dir.filePath(QStringLiteral("folder.qxah"));
    QVERIFY(QDir().mkpath(folder));

    QTest::newRow("truncated") << truncated << "not a complete preset file";
    // The reason is a regular expression with two alternatives, so either wording of the message
    // is accepted.
    QTest::newRow("wrong kind") << single << "Not All Presets|非整机音效文件";
    QTest::newRow("not a file") << folder << "not a file";
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("absent.qxah")) << "no such file";
}

void tst_SimulatorState::badStateFilesLeaveDefaults()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const SimulatedAmplifier defaults;

    // Must be registered before createTransport, which emits the warning. The test also fails if
    // no such message arrives. The parentheses confine a reason's alternatives to the middle of
    // the pattern.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^HARLO_DEVICE: simulator state .*(%1).*defaults$").arg(reason)));
    std::unique_ptr<HidTransport> t = createTransport(QStringLiteral("simulator:unit2=D,state=") + path);
    SimulatedAmplifier *sim = simOf(t);
    // A bad state file must still yield a working simulator, not a null transport.
    QVERIFY(sim);
    for (int k : {0, 5, 11})
        QCOMPARE(sim->outputRecord(1, 0, k), defaults.outputRecord(1, 0, k));
    QCOMPARE(sim->presetName(1, 1), defaults.presetName(1, 1));
    QCOMPARE(sim->systemBlock(1), defaults.systemBlock(1));
}

QTEST_GUILESS_MAIN(tst_SimulatorState)
#include "tst_SimulatorState.moc"
