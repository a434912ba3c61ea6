// One gain-slider drag step on an output strip with all 24 outputs in one
// link group and the gain kind on: from the slider's mouse event to every
// changed strip repainted. Target: under half a 60 Hz frame (8 ms).
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_strips

#include "app/ThemeManager.h"
#include "bench/PageBench.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "widgets/PixmapSlider.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_GainDragStep(benchmark::State &state)
{
    initParameterImage();
    for (int o = 0; o < kOutputCount; ++o) {
        g_outputLinkGroup[o] = 100;
        g_workImage.outputs[o].gain = 300;
    }
    g_linkKindEnabled[4] = 1;
    g_cascadePresent = true;
    g_secondUnitModel = 2;

    EQForm page;
    page.resize(2560, 900);
    page.show();
    page.updateChannelButtons();
    page.reloadFromRecord(false);
    QApplication::processEvents();

    PixmapSlider *slider = page.m_outputStrips[0]->findChild<PixmapSlider *>("QSlider_Gain");
    const int x = slider->width() / 2;
    const QPoint thumb(x, slider->positionFromValue(slider->maximum() - slider->value()));
    send(slider, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);

    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = thumb + QPoint(0, step++ % 2 == 0 ? -6 : 0);
        const auto start = Clock::now();
        send(slider, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents(); // the posted repaints of the changed strips
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    send(slider, QEvent::MouseButtonRelease, thumb, Qt::LeftButton, Qt::NoButton);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
    }
    state.counters["changed_gain"] = 300 != g_workImage.outputs[23].gain;
}
BENCHMARK(BM_GainDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv);
}
