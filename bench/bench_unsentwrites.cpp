// What is left to send, counted as the window's watch polls it every 100 ms
// (under the link lock, so the worker waits meanwhile): with nothing to
// send, during a Q unify of two units' outputs, and with every byte of the
// image and of both system blocks unsent.

#include "device/DataCommunication.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

enum Backlog { Nothing, QUnify, Everything };

void makeBacklog(Backlog backlog)
{
    initParameterImage();
    g_shadowSystemBlocks[0] = g_systemBlocks[0];
    g_shadowSystemBlocks[1] = g_systemBlocks[1];
    g_cascadePresent = true;
    if (backlog == QUnify) {
        for (OutputChannelRecord &out : g_workImage.outputs)
            for (EqBandEntry &band : out.bands)
                band.bandwidth = 43;
    } else if (backlog == Everything) {
        for (int k = 0; k < kImageSize; ++k)
            ++g_workImage.bytes()[k];
        for (SystemBlock &block : g_systemBlocks)
            for (quint8 &b : block.bytes)
                ++b;
    }
}

void BM_UnsentWrites(benchmark::State &state)
{
    makeBacklog(Backlog(state.range(0)));
    DataCommunication worker;
    worker.scanner().setDeviceRead(true);
    int left = 0;
    for (auto _ : state) {
        left = worker.unsentWrites().total();
        benchmark::DoNotOptimize(left);
    }
    state.counters["writes"] = left;
    g_cascadePresent = false;
}
BENCHMARK(BM_UnsentWrites)->ArgName("backlog")->Arg(Nothing)->Arg(QUnify)->Arg(Everything)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
