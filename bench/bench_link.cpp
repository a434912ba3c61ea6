// The device link against the simulated amplifier, through the real worker
// thread: how long the read-all of unit 1 takes against its floor, how long
// an edit takes to reach the device, and what an idle link costs in CPU.

#include "tests/support/LinkHarness.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The version read and the 45 frames, each one cycle with its 20 ms pause.
constexpr int kReadAllCycles = 1 + 45;

void BM_ReadAllUnit1(benchmark::State &state)
{
    for (auto _ : state) {
        LinkHarness link(8000);
        const auto start = Clock::now();
        if (!link.connectAndRead(20000)) {
            state.SkipWithError("read-all did not finish");
            return;
        }
        state.SetIterationTime(seconds(start));
    }
    state.counters["floor_ms"] = kReadAllCycles * LinkConfig::cyclePauseMs;
}
BENCHMARK(BM_ReadAllUnit1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditToWire(benchmark::State &state)
{
    LinkHarness link(8000);
    if (!link.connectAndRead(20000) || !link.idle(2)) {
        state.SkipWithError("no link");
        return;
    }
    quint16 gain = 600;
    for (auto _ : state) {
        gain = quint16(gain == 600 ? 610 : 600);
        const auto start = Clock::now();
        {
            LinkDataGuard guard;
            g_workImage.outputs[4].bands[3].gain = gain;
        }
        const bool arrived = link.waitFor([&] {
            const QByteArray r = link.sim->outputRecord(1, 0, 4);
            return quint8(r.at(26)) == (gain & 0xFF) && quint8(r.at(27)) == (gain >> 8);
        }, 5000);
        state.SetIterationTime(seconds(start));
        if (!arrived) {
            state.SkipWithError("edit did not arrive");
            return;
        }
        link.idle(1);   // let the name write that follows go out
    }
}
BENCHMARK(BM_EditToWire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleLinkCpu(benchmark::State &state)
{
    LinkHarness link(8000);
    if (!link.connectAndRead(20000) || !link.idle(3)) {
        state.SkipWithError("no link");
        return;
    }
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = cpuSeconds();
        const auto start = Clock::now();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuSeconds() - cpuStart;
        wall += seconds(start);
        state.SetIterationTime(seconds(start));
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_IdleLinkCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
