// The output page's volume panel, offscreen: one subwoofer-slider drag step
// over four subwoofer outputs (one of them a bridged first whose second
// follows), mouse event to finished paint of the panel, the strips and the
// delay rows. Goal: well within a 60 Hz frame (16.7 ms). Prints median and
// 95th percentile.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_volume

#include "app/ThemeManager.h"
#include "bench/PageBench.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sorts the caller's samples in place, so their order in time is lost. With 200 samples the median
// is ms[100] and the 95th percentile ms[190]; a single sample serves as both. An empty run adds no
// counters.
void report(benchmark::State &state, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_SubwooferDragStep(benchmark::State &state)
{
    initParameterImage();
    g_cascadePresent = false;
    setBridgePairStartsForModel(0);
    for (int o = 0; o < kOutputCount; ++o)
        setChannelType(o, 1);
    // Output 5 keeps type 1 and can follow only through its bridge with 4, while 3 stays as the
    // neighbour that must not move.
    for (int o : {2, 4, 8, 9})
        setChannelType(o, 22);
    g_systemBlocks[0][SystemByte::BridgeBits] = 0x04; // 4/5 bridged
    // One common gain lets the press at 500 land on the handle and gives the check on output 3 a
    // known value.
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].gain = 500;
    EQForm page;
    DelayForm delay;
    page.resize(2400, 1300);
    page.show();
    page.volumePanel()->updateMainVolume();
    QCoreApplication::processEvents();
    PixmapSlider *slider = page.volumePanel()->findChild<PixmapSlider *>(QStringLiteral("QSlider_SubGain"));
    const int x = slider->width() / 2;
    // The value is mirrored because positionFromValue counts from the other end: the maximum maps
    // to the position of 0.
    const auto yOf = [slider](int v) { return slider->positionFromValue(slider->maximum() - v); };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, yOf(500)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        // Even steps sit at the press point and odd ones 20 pixels above it, so from the second
        // step on the pointer really moves each time.
        const int y = yOf(500) - (step++ % 2 ? 20 : 0);
        const auto start = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QCoreApplication::processEvents(); // the posted repaints
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(t);
        // The benchmark library takes seconds here: 4 ms is passed as 0.004.
        state.SetIterationTime(t / 1000.0);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, yOf(500)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(slider, &release);
    const int g = g_workImage.outputs[2].gain;
    // The others are compared with output 2, so the check does not depend on the gain at which the
    // drag ended.
    for (int o : {4, 5, 8, 9})
        if (g_workImage.outputs[o].gain != g)
            state.SkipWithError("a subwoofer did not follow");
    if (g_workImage.outputs[3].gain != 500)
        state.SkipWithError("a non-subwoofer moved");
    report(state, ms);
}
BENCHMARK(BM_SubwooferDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv);
}
