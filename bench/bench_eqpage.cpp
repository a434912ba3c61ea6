// Page 0 at 2560 x 1440, scale 1.0, from the user's click to the finished
// paint:
// - switching the output by its channel button (goal: two 60 Hz frames, 33 ms);
// - bypass all / restore all on a joint-tuned pair (goal: one frame, 16.7 ms);
// - the band re-sort's rebind after a frequency moved a band (one frame);
// beside the plain Qt page of the same shape switched the plain way
// (bench/PlainPage.h), timed in the same run: the ratio is printed at the
// end. The switch also counts its style changes and strip repaints.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_eqpage

#include "app/ThemeManager.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PageBench.h"
#include "channels/CH_OutRoute.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "eq/OutEQControls.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void click(QWidget *w)
{
    const QPoint pos = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void report(benchmark::State &state, std::vector<double> &ms, const char *name = nullptr)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    if (name)
        MedianBoard::note(name, ms[ms.size() / 2]);
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
}

struct Page {
    EQForm page;
    Page()
    {
        page.resize(2560, 1440);
        page.show();
        page.updateChannelButtons();
        page.reloadFromRecord(false);
        finishPaint();
    }
};

void BM_PlainPageSwitch(benchmark::State &state)
{
    std::vector<double> ms = timePlainPageSwitches(state);
    report(state, ms, "BM_PlainPageSwitch");
}
BENCHMARK(BM_PlainPageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SwitchOutputByChannelButton(benchmark::State &state)
{
    tuneOutputs();
    Page p;
    std::vector<double> ms;
    EventCounter styleChanges(QEvent::StyleChange);
    EventCounter stripPaints(QEvent::Paint, "CH_OutRoute");
    int i = 0;
    for (auto _ : state) {
        const int output = (i++ % 2) ? 1 : 6;
        QWidget *button = p.page.m_outputStrips[output]->findChild<QWidget *>("QButton_CH");
        const auto start = Clock::now();
        click(button);
        finishPaint();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms, "BM_SwitchOutputByChannelButton");
    state.counters["current"] = g_currentOutputChannel;
    state.counters["style_changes"] = double(styleChanges.count()) / double(state.iterations());
    state.counters["strip_paints"] = double(stripPaints.count()) / double(state.iterations());
}
BENCHMARK(BM_SwitchOutputByChannelButton)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_BypassAllJointPair(benchmark::State &state)
{
    tuneOutputs();
    g_outputLinkGroup[0] = g_outputLinkGroup[1] = 1; // joint left/right tuning
    g_linkKindEnabled[0] = 1;
    setMsgBoxHook([](const QString &, int, int, int) { return MsgBoxOutcome{true, 0}; });
    Page p;
    p.page.setCurrentChannel(0);
    finishPaint();
    auto *bypass = p.page.findChild<myPushButton *>("QBtn_EQ_Bypass");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        click(bypass);
        finishPaint();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms);
    setMsgBoxHook(nullptr);
}
BENCHMARK(BM_BypassAllJointPair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ResortRebind(benchmark::State &state)
{
    tuneOutputs();
    Page p;
    p.page.setCurrentChannel(0);
    finishPaint();
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // Band 2 jumps between 125 Hz and 6 kHz: the order changes each time.
        g_workImage.outputs[0].bands[2].frequency = (i++ % 2) ? 125 : 6000;
        const auto start = Clock::now();
        QMetaObject::invokeMethod(p.page.resortTimer(), "timeout", Qt::DirectConnection);
        finishPaint();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms);
    state.counters["shown_at_7"] = p.page.bandStrip(7)->band();
}
BENCHMARK(BM_ResortRebind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv, {{"BM_SwitchOutputByChannelButton", "BM_PlainPageSwitch", 1.0}});
}
