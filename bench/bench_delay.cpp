// The delay page, offscreen: one delay-slider drag step on CH1 with every
// shown output in group A and two bridged pairs (mouse event to finished
// paint), refreshFromImage of the 24 rows plus repaint after a read-all, and
// a unit switch re-rendering every delay display. Goal: each well within a
// 60 Hz frame (16.7 ms). Prints median and 95th percentile per case.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_delay

#include "app/ThemeManager.h"
#include "bench/PageBench.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The EQ form is created before the delay form and destroyed after it. setUp() has to run before a
// Page is built, because the constructor already loads the rows from the image.
struct Page {
    std::unique_ptr<EQForm> eq{new EQForm};
    std::unique_ptr<DelayForm> delay{new DelayForm};

    // Showing, layout, the first refresh and the resulting paints are all finished here, so the
    // timed loops start from a settled page.
    Page()
    {
        delay->resize(1305, 753);
        delay->show();
        delay->updateChannelLayout();
        delay->refreshFromImage();
        QCoreApplication::processEvents();
    }
};

// Sorts in place, then picks by index: 200 samples give the median at 100 and the p95 at 190. An
// empty list writes no counters.
void report(benchmark::State &state, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// Model 0 stands for no second unit, and any other value also sets the cascade flag. The globals
// outlive a case, so each bench calls this before it builds its page.
void setUp(int model)
{
    initParameterImage();
    g_secondUnitModel = model;
    g_cascadePresent = model != 0;
    g_showMasterUnit = 1;
    setBridgePairStartsForModel(model);
    assignDefaultChannelTypes();
    // Bit n joins outputs 2n and 2n + 1, so 0x0C, bits 2 and 3, gives the two pairs named here.
    g_systemBlocks[0][SystemByte::BridgeBits] = 0x0C; // pairs 4/5 and 6/7
}

void BM_DelaySliderDragStep(benchmark::State &state)
{
    setUp(0);
    // Only shown outputs join group 1; hidden ones are reset to 0.
    for (int o = 0; o < kOutputCount; ++o)
        g_outputDelayLinkGroup[o] = isChannelShown(o, true) ? 1 : 0;
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].delay = 400; // the press grabs CH1's thumb there
    Page page;
    PixmapSlider *slider = page.delay->row(0)->delaySlider();
    const int y = slider->height() / 2;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(slider->positionFromValue(400), y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
    std::vector<double> ms;
    int step = 0;
    // Step 0 aims at 400, where the thumb already is, step 1 at 460, and so on in turn. The target
    // is worked out before the clock starts.
    for (auto _ : state) {
        const int x = slider->positionFromValue(400 + (step++ % 2 ? 60 : 0));
        const auto start = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QCoreApplication::processEvents(); // the posted repaints
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(t);
        // SetIterationTime takes seconds, while the samples are kept in milliseconds.
        state.SetIterationTime(t / 1000.0);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &release);
    // Every step moved the group: output 2 followed CH1's last step.
    if (g_workImage.outputs[2].delay != g_workImage.outputs[0].delay || g_workImage.outputs[0].delay == 400)
        state.SkipWithError("the group did not follow");
    report(state, ms);
}
// The number of iterations must stay even: the last of 200 steps is step 199, which ends at 460.
// An odd number would end back at 400, and the check above would report an error.
BENCHMARK(BM_DelaySliderDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RefreshFromImage(benchmark::State &state)
{
    setUp(2);
    Page page;
    std::vector<double> ms;
    int pass = 0;
    for (auto _ : state) {
        // What a read-all leaves: new delays and gains on every output.
        ++pass;
        // Every pass shifts all values, so no row is refreshed with what it already shows. Output
        // 3 on pass 1 gets delay 210 + 13 = 223 and gain 504. The writes stay outside the timed
        // part.
        for (int o = 0; o < kOutputCount; ++o) {
            g_workImage.outputs[o].delay = quint16((o * 70 + pass * 13) % 1921);
            g_workImage.outputs[o].gain = quint16(500 + (o + pass) % 200);
        }
        const auto start = Clock::now();
        page.delay->refreshFromImage();
        QCoreApplication::processEvents();
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    report(state, ms);
}
BENCHMARK(BM_RefreshFromImage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_UnitSwitch(benchmark::State &state)
{
    setUp(2);
    // Spreads the delays in steps of 80, so the rows have different values to convert.
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].delay = quint16(o * 80);
    Page page;
    auto *box = page.delay->findChild<ComBoxBtn *>(QStringLiteral("QCombox_DelayUint"));
    std::vector<double> ms;
    int index = 0;
    for (auto _ : state) {
        // Runs 1, 2, 0 and round again, so successive passes select different units.
        index = (index + 1) % 3;
        const auto start = Clock::now();
        box->setCurrentIndex(index);
        // Handles the repaints posted by the unit change, so they count towards the pass.
        QCoreApplication::processEvents();
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    report(state, ms);
}
BENCHMARK(BM_UnitSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv);
}
