#pragma once
// The simulated amplifier's memory in files, so that a demo starts from a
// tuned system and a script can see what a running program sent:
//
//   load   a complete preset file (".qxah") into the memory: both units'
//          live records and system items, the six slots with their names,
//          unit 2 chained when the file carries its system block
//   dump   the memory as a complete preset file, rewritten (atomically) at
//          once, after a frame changed the memory (at most every 200 ms) and
//          when the transport closes
//   log    one line per frame taken and per reply sent:
//          "rx <ms> <hex>" or "tx <ms> <hex>", ms counted from the start
//
// Both files are optional; a file that cannot be written is one warning.

#include "sim/SimulatedAmplifier.h"

#include <QString>

#include <memory>

class SimulatorState : public SimulatedAmplifier::Observer {
public:
    static constexpr int kDumpIntervalMs = 200;

    // Watches amp (which must outlive this); empty paths leave a file out.
    SimulatorState(SimulatedAmplifier &amp, const QString &dumpPath, const QString &logPath);
    ~SimulatorState() override;

    // False with the reason when the file is refused; the memory stays as it was.
    static bool load(SimulatedAmplifier &amp, const QString &path, QString *why);
    static bool save(const SimulatedAmplifier &amp, const QString &path);

    void frameTaken(qint64 ms, const QByteArray &frame) override;
    void replySent(qint64 ms, const QByteArray &bytes) override;
    void memoryChanged() override;
    void transportClosed() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
