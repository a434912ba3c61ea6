// One click on an output strip's channel button in the real window, as the
// window system delivers it (QTest::mouseClick on the shown, active window:
// the press moves the keyboard focus), beside the plain Qt page of the same
// shape switched the plain way (bench/PlainPage.h), in the same run:
// - the click to the finished paint, in the window at 2560x1440, scale 1.0;
// - the CPU the click costs until the strip row's centring scroll has ended,
//   in the window at 1366x768 at the scale start-up picks for it, against
//   the CPU of the plain page's switch.
// The ratios are printed at the end. Run by hand on a Release build:
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/bench/bench_outputclick

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PageBench.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void report(benchmark::State &state, std::vector<double> &ms, const char *name)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    MedianBoard::note(name, ms[ms.size() / 2]);
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
}

// The real window on page 0, shown and active, at the given size and scale.
struct Window {
    TestSettingsDir settings;
    MsgBoxRecorder box;
    std::unique_ptr<Zentor> window;

    Window(int width, int height, float scale)
    {
        g_uiScale = scale;
        applyTheme(0);
        tuneOutputs();
        window = std::make_unique<Zentor>();
        qApp->installEventFilter(window.get()); // as main() does
        window->resize(width, height);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            std::fprintf(stderr, "the window did not become active: clicks move no focus\n");
        window->findChild<myPushButton *>(QStringLiteral("QBtn_eq_gui"))->click();
        g_outputEqPage->updateChannelButtons();
        finishPaint();
        QTest::qWait(600); // the start-up scroll and timers are over
    }
    QWidget *channelButton(int output) const
    {
        return g_outputEqPage->m_outputStrips[output]->findChild<QWidget *>(QStringLiteral("QButton_CH"));
    }
    // Until the strip row's centring scroll has run to its end (the page
    // owns the running animation, which deletes itself then).
    void waitForScroll() const
    {
        QPointer<QPropertyAnimation> scroll =
            g_outputEqPage->findChild<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
        finishPaint();
        while (scroll)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        finishPaint();
    }
};

void BM_PlainPageSwitch(benchmark::State &state)
{
    g_uiScale = 1.0f;
    applyTheme(0);
    std::vector<double> cpu;
    std::vector<double> ms = timePlainPageSwitches(state, &cpu);
    report(state, ms, "BM_PlainPageSwitch");
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty()) {
        MedianBoard::note("BM_PlainPageSwitch (CPU)", cpu[cpu.size() / 2]);
        state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    }
}
BENCHMARK(BM_PlainPageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The click to the finished paint; the scroll it starts runs on in the
// following clicks, as when the user clicks on.
void BM_OutputClickThroughWindow(benchmark::State &state)
{
    Window w(2560, 1440, 1.0f);
    EventCounter styleChanges(QEvent::StyleChange);
    EventCounter focusChanges(QEvent::FocusIn);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        QWidget *button = w.channelButton((i++ % 2) ? 1 : 6);
        const auto start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        finishPaint();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms, "BM_OutputClickThroughWindow");
    state.counters["style_changes"] = double(styleChanges.count()) / double(state.iterations());
    state.counters["focus_ins"] = double(focusChanges.count()) / double(state.iterations());
    state.counters["current"] = g_currentOutputChannel;
}
BENCHMARK(BM_OutputClickThroughWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The CPU of one click until the centring scroll has ended (500 ms of
// frames), on a laptop's screen: outputs 1 and 6 lie five strips apart, 2
// and 13 eleven. "scrolls" counts the clicks that moved the row.
void BM_OutputClickCpuWithScroll(benchmark::State &state)
{
    const bool far = state.range(0) != 0;
    Window w(1366, 768, computeUiScale(96.0, 1366, 768));
    EventCounter stripPaints(QEvent::Paint, "CH_OutRoute");
    QScrollBar *bar = g_outputEqPage->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->horizontalScrollBar();
    std::vector<double> cpu;
    int moved = 0;
    int i = 0;
    for (auto _ : state) {
        const int before = bar->value();
        QWidget *button = w.channelButton((i++ % 2) ? (far ? 2 : 1) : (far ? 13 : 6));
        const double start = processCpuMs();
        QTest::mouseClick(button, Qt::LeftButton);
        w.waitForScroll();
        const double ms = processCpuMs() - start;
        state.SetIterationTime(ms / 1000.0);
        cpu.push_back(ms);
        moved += bar->value() != before ? 1 : 0;
    }
    report(state, cpu, far ? "BM_OutputClickCpuWithScroll (far)" : "BM_OutputClickCpuWithScroll");
    state.counters["strip_paints"] = double(stripPaints.count()) / double(state.iterations());
    state.counters["scrolls"] = double(moved) / double(state.iterations());
    state.counters["scroll_value"] = bar->value();
}
BENCHMARK(BM_OutputClickCpuWithScroll)
    ->ArgName("far")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv,
                          {{"BM_OutputClickThroughWindow", "BM_PlainPageSwitch", 0},
                           {"BM_OutputClickCpuWithScroll", "BM_PlainPageSwitch (CPU)", 3.0},
                           {"BM_OutputClickCpuWithScroll (far)", "BM_PlainPageSwitch (CPU)", 3.0}});
}
