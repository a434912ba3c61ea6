// A typical firmware upgrade against the simulated amplifier through the real
// worker thread, with the real limits and pauses: the full DSP range and a
// 64 KB MCU part (about 7,300 frames). Its floor is the 1 s enter step, 9 s
// per restart and each frame's report write and read timed on the seam
// alone; the figures say how far the worker stays above it, and its CPU.

#include "tests/device/UpgradeHarness.h"
#include "tests/support/FirmwareBuilder.h"

#include "device/Config.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The frames written once more straight to a fresh simulator: one report
// write and one reply read each, nothing else.
double seamSeconds(const QList<QByteArray> &frames)
{
    SimulatedAmplifier sim;
    if (sim.open(SimulatedAmplifier::devicePath) != HidResult::Ok)
        return -1;
    quint8 report[LinkConfig::reportSize] = {};
    for (int i = 0; i < LinkConfig::reportDataSize; ++i)
        report[1 + i] = Config::upgradeEnterPattern[i % 2];
    sim.writeReport(report, 100);
    const auto start = Clock::now();
    for (const QByteArray &f : frames) {
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, f.constData(), size_t(qMin(int(f.size()), LinkConfig::reportDataSize)));
        sim.writeReport(report, 100);
        if (sim.readReport(report, 1000) != HidResult::Ok)
            return -1;
    }
    return seconds(start);
}

void BM_TypicalUpgrade(benchmark::State &state)
{
    const QByteArray file = FirmwareBuilder().dsp().section("WMCU", firmwareData(64 * 1024, 2)).bytes;
    const LinkTimings program;
    for (auto _ : state) {
        UpgradeHarness h(program.upgradeSecondMs, program.restartPauseMs);
        h.sim->setRestartAfterAnnounce(500);
        if (!h.load(file)) {
            state.SkipWithError("file refused");
            return;
        }
        const double cpuStart = cpuSeconds();
        const auto start = Clock::now();
        if (!h.startUpgrade() || !h.waitForEnd(120000) || !h.log.contains(QStringLiteral("closeUpDateHex 1"))) {
            state.SkipWithError("upgrade did not finish");
            return;
        }
        const double total = seconds(start);
        const double cpu = cpuSeconds() - cpuStart;
        state.SetIterationTime(total);
        const QList<QByteArray> frames = h.sim->upgradeFrames();
        const double seam = seamSeconds(frames);
        const double floor = LinkConfig::upgradeEnterMs / 1000.0
            + h.sim->restarts() * program.restartPauseMs / 1000.0 + seam;
        state.counters["frames"] = frames.size();
        state.counters["restarts"] = h.sim->restarts();
        state.counters["floor_s"] = floor;
        state.counters["total_s"] = total;
        state.counters["seam_s"] = seam;
        state.counters["above_floor_percent"] = 100.0 * (total - floor) / floor;
        state.counters["cpu_percent"] = 100.0 * cpu / total;
    }
}
BENCHMARK(BM_TypicalUpgrade)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
