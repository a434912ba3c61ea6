/*
 * Carries the simulated memory to and from a complete preset file and logs the traffic as text.
 * Loading and saving both pass through FileImages, the layout the codec works on. A change of
 * memory only sets a flag and wakes the dumper thread, which writes the file at a limited rate.
 * Closing the transport writes it directly on the calling thread, and destruction stops the dumper
 * before writing what is still pending.
 */
#include "sim/SimulatorState.h"

#include "presets/PresetFileCodec.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <cstring>
#include <thread>

namespace {

// The memory in the shape the codec reads and writes.
struct FileImages {
    ParameterImage work;
    SystemBlock system[2];
    ParameterImage store[2][kPresetSlots];

    // The set only points into this struct, so the FileImages must outlive every use of it.
    PresetImageSet set(bool secondUnit)
    {
        PresetImageSet s;
        s.work = &work;
        s.system = system;
        s.store = store;
        s.secondUnit = secondUnit;
        return s;
    }
};

// The work image holds both units side by side, so input i of unit 2 lands at kUnitInputs + i.
// Each store image belongs to one unit and is indexed from 0; its remaining channels stay zero
// from the memset.
void toImages(const SimulatedAmplifier::Memory &m, FileImages &f)
{
    std::memset(&f, 0, sizeof f);
    std::memcpy(f.work.head, m.units[0].liveName, kPresetNameSize);
    for (int u = 0; u < 2; ++u) {
        const SimulatedUnit &unit = m.units[u];
        for (int i = 0; i < kUnitInputs; ++i)
            std::memcpy(f.work.inputBytes(u * kUnitInputs + i), unit.inputs[i], kInputRecordSize);
        for (int k = 0; k < kUnitOutputs; ++k)
            std::memcpy(f.work.outputBytes(u * kUnitOutputs + k), unit.outputs[k], kOutputRecordSize);
        std::memcpy(f.system[u].bytes, unit.system, kSystemBlockSize);
        for (int s = 0; s < kPresetSlots; ++s) {
            const SimulatedSlot &from = unit.presets[s];
            ParameterImage &to = f.store[u][s];
            std::memcpy(to.head, from.name, kPresetNameSize);
            for (int i = 0; i < kUnitInputs; ++i)
                std::memcpy(to.inputBytes(i), from.inputs[i], kInputRecordSize);
            for (int k = 0; k < kUnitOutputs; ++k)
                std::memcpy(to.outputBytes(k), from.outputs[k], kOutputRecordSize);
        }
    }
}

// Leaves alone what the images don't carry: unit 2's live name, the firmware ids, the status bytes
// and secondModel keep the values m came in with.
void fromImages(const FileImages &f, SimulatedAmplifier::Memory &m)
{
    std::memcpy(m.units[0].liveName, f.work.head, kPresetNameSize);
    for (int u = 0; u < 2; ++u) {
        SimulatedUnit &unit = m.units[u];
        for (int i = 0; i < kUnitInputs; ++i)
            std::memcpy(unit.inputs[i], f.work.inputBytes(u * kUnitInputs + i), kInputRecordSize);
        for (int k = 0; k < kUnitOutputs; ++k)
            std::memcpy(unit.outputs[k], f.work.outputBytes(u * kUnitOutputs + k), kOutputRecordSize);
        std::memcpy(unit.system, f.system[u].bytes, kSystemBlockSize);
        for (int s = 0; s < kPresetSlots; ++s) {
            SimulatedSlot &to = unit.presets[s];
            const ParameterImage &from = f.store[u][s];
            // Only unit 1's slot image carries the slot's name.
            std::memcpy(to.name, f.store[0][s].head, kPresetNameSize);
            for (int i = 0; i < kUnitInputs; ++i)
                std::memcpy(to.inputs[i], from.inputBytes(i), kInputRecordSize);
            for (int k = 0; k < kUnitOutputs; ++k)
                std::memcpy(to.outputs[k], from.outputBytes(k), kOutputRecordSize);
        }
    }
}

} // namespace

// The three mutexes are never nested here: each is released before another is taken, so the log,
// the file write and the flags can't block one another in a cycle.
struct SimulatorState::Private {
    SimulatedAmplifier &amp;
    QString dumpPath;
    QFile log;

    QMutex logMutex;
    QMutex writeMutex;   // one dump at a time

    QMutex mutex;        // guards the three below
    QWaitCondition wake;
    bool dirty = false;
    bool quit = false;
    bool dumpFailed = false;
    std::thread dumper;

    explicit Private(SimulatedAmplifier &a) : amp(a) {}

    void dump()
    {
        QMutexLocker lock(&writeMutex);
        const bool ok = save(amp, dumpPath);
        if (!ok && !dumpFailed)   // once, not every 200 ms
            qWarning().noquote() << "HARLO_DEVICE: cannot write the simulator dump" << dumpPath;
        // Guarded by writeMutex, since the dumper and transportClosed both come through here. A
        // success rearms the warning for the next failure.
        dumpFailed = !ok;
    }

    // Dumps when the memory changed, never twice within the interval.
    void run()
    {
        QElapsedTimer sinceDump;
        QMutexLocker lock(&mutex);
        while (!quit) {
            if (!dirty) {
                wake.wait(&mutex);
                continue;
            }
            // The timer is invalid until the first dump, which therefore goes out at once. Later,
            // with an interval of 200 ms and 150 ms elapsed, rest is 50.
            const qint64 rest = sinceDump.isValid() ? kDumpIntervalMs - sinceDump.elapsed() : 0;
            if (rest > 0) {
                // Another change or a quit ends this wait early, so the loop tests everything
                // again instead of dumping straight away.
                wake.wait(&mutex, QDeadlineTimer(rest));
                continue;
            }
            // Cleared before the memory is copied: a change during the dump sets it again and gets
            // a dump of its own.
            dirty = false;
            // memoryChanged takes this mutex while holding the amplifier's lock, and dump needs
            // the amplifier. Keeping the mutex here could deadlock the two threads.
            lock.unlock();
            dump();
            sinceDump.start();
            lock.relock();
        }
    }

    void line(const char *direction, qint64 ms, const QByteArray &bytes)
    {
        QMutexLocker lock(&logMutex);
        if (!log.isOpen())
            return;
        // The parentheses matter: direction + ' ' alone would add 32 to the pointer. A line reads
        // like "rx 1500 0a1b".
        log.write(direction + (' ' + QByteArray::number(ms)) + ' ' + bytes.toHex() + '\n');
        log.flush();   // a script tails it while the program runs
    }
};

SimulatorState::SimulatorState(SimulatedAmplifier &amp, const QString &dumpPath, const QString &logPath)
    : d(std::make_unique<Private>(amp))
{
    d->dumpPath = dumpPath;
    if (!logPath.isEmpty()) {
        d->log.setFileName(logPath);
        if (!d->log.open(QIODevice::WriteOnly | QIODevice::Append))
            qWarning().noquote() << "HARLO_DEVICE: cannot open the simulator log" << logPath;
    }
    if (!dumpPath.isEmpty()) {
        // Needs no lock, as the thread doesn't exist yet.
        d->dirty = true;   // the first dump at once
        d->dumper = std::thread([this] { d->run(); });
    }
}

SimulatorState::~SimulatorState()
{
    if (!d->dumper.joinable())
        return;
    {
        QMutexLocker lock(&d->mutex);
        d->quit = true;
        d->wake.wakeAll();
    }
    // The mutex must be free by now, because the dumper has to retake it to leave its wait and see
    // quit.
    d->dumper.join();
    if (d->dirty)   // a change the interval still held back
        d->dump();
}

// Sets *why only on failure, and then the amplifier is unchanged, because setMemory comes after
// the file has been read successfully.
bool SimulatorState::load(SimulatedAmplifier &amp, const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *why = QStringLiteral("no such file");
        return false;
    }
    if (!info.isFile()) {
        *why = QStringLiteral("not a file");
        return false;
    }
    auto memory = std::make_unique<SimulatedAmplifier::Memory>();
    amp.copyMemory(memory.get());
    auto images = std::make_unique<FileImages>();
    // Starts from the current memory, so whatever the reader doesn't fill goes back as it was.
    toImages(*memory, *images);
    PresetReadReport report;
    if (!PresetFileCodec().loadCompleteFile(path, images->set(false), &report)) {
        *why = report.messages.isEmpty() ? QStringLiteral("not a complete preset file")
                                         : report.messages.join(QStringLiteral("; "));
        return false;
    }
    fromImages(*images, *memory);
    amp.setMemory(*memory);
    // The images hold no model letter. A file without a second system block removes unit 2;
    // otherwise a model already set is kept, and 'C' stands in when there was none.
    if (!report.secondUnitSystem)
        amp.setSecondUnit(0);
    else if (!memory->secondModel)
        amp.setSecondUnit('C');
    return true;
}

// Writes from a private copy, so the amplifier can go on changing while the file is written.
bool SimulatorState::save(const SimulatedAmplifier &amp, const QString &path)
{
    auto memory = std::make_unique<SimulatedAmplifier::Memory>();
    amp.copyMemory(memory.get());
    auto images = std::make_unique<FileImages>();
    toImages(*memory, *images);
    return PresetFileCodec().saveCompleteFile(path, images->set(memory->secondModel != 0));
}

void SimulatorState::frameTaken(qint64 ms, const QByteArray &frame)
{
    d->line("rx", ms, frame);
}

void SimulatorState::replySent(qint64 ms, const QByteArray &bytes)
{
    d->line("tx", ms, bytes);
}

// Called under the amplifier's lock, so it only flags the change; copying the memory from here
// would call back into the amplifier.
void SimulatorState::memoryChanged()
{
    if (d->dumpPath.isEmpty())
        return;
    QMutexLocker lock(&d->mutex);
    d->dirty = true;
    d->wake.wakeAll();
}

void SimulatorState::transportClosed()
{
    if (d->dumpPath.isEmpty())
        return;
    {
        QMutexLocker lock(&d->mutex);
        // The dump below covers any pending change, so the dumper needn't repeat it. A change
        // arriving after this sets the flag again.
        d->dirty = false;
    }
    d->dump();
}
