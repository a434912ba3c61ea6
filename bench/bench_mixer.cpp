// The mixer page, offscreen at the main window's page size: InitMixData over
// the 140 cells plus the repaint after a read-all, one cell-slider drag step
// on output 4 with its bridged partner 5 (mouse event to finished paint), and
// a group-switch click over the ten outputs. Goal: each within a 60 Hz frame
// (16.7 ms), the drag step well within it. Prints median and 95th percentile.
// The Mixer tab switch in the real window at 1366x768 (the click to the
// painted page), and the CPU of each tab's switch until its late layout pass
// is over, beside the plain page's switch (bench/PlainPage.h) of the same run.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/bench/bench_mixer

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PageBench.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Page {
    std::unique_ptr<MixerForm> mixer{new MixerForm};

    Page()
    {
        mixer->resize(2240, 1180);
        mixer->show();
        mixer->updateChannelLayout();
        QCoreApplication::processEvents();
    }
};

void report(benchmark::State &state, std::vector<double> &ms, const std::string &name = std::string(),
            const char *counter = "median_ms")
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters[counter] = ms[ms.size() / 2];
    if (name.empty())
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    else
        MedianBoard::note(name, ms[ms.size() / 2]);
}

void setUp()
{
    initParameterImage();
    g_secondUnitModel = 2;
    g_cascadePresent = true;
    g_showMasterUnit = 1;
    setBridgePairStartsForModel(2);
    g_systemBlocks[0][SystemByte::BridgeBits] = 0x0C; // pairs 4/5 and 6/7
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_InitMixData(benchmark::State &state)
{
    setUp();
    Page page;
    std::vector<double> ms;
    int pass = 0;
    for (auto _ : state) {
        ++pass; // what a read-all leaves: new levels everywhere
        for (int n = 0; n < kOutputCount; ++n)
            for (int b = 0; b < 18; ++b)
                g_workImage.outputs[n].mix[b] = quint8((n * 13 + b * 7 + pass) % 109);
        const auto start = Clock::now();
        page.mixer->InitMixData();
        page.mixer->repaint();
        QCoreApplication::processEvents();
        const double t = since(start);
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    report(state, ms);
}
BENCHMARK(BM_InitMixData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CellSliderDragStepBridged(benchmark::State &state)
{
    setUp();
    g_workImage.outputs[4].mix[2] = 50; // the press grabs the thumb there
    Page page;
    PixmapSlider *slider = page.mixer->strip(4)->cell(2)->levelSlider();
    const int y = slider->height() / 2;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(slider->positionFromValue(50), y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        const int x = slider->positionFromValue(50 + (step++ % 2 ? 30 : 0));
        const auto start = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QCoreApplication::processEvents(); // the posted repaints
        const double t = since(start);
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &release);
    if (g_workImage.outputs[5].mix[2] != g_workImage.outputs[4].mix[2] || g_workImage.outputs[4].mix[2] == 50)
        state.SkipWithError("the partner did not follow");
    report(state, ms);
}
BENCHMARK(BM_CellSliderDragStepBridged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GroupSwitchClick(benchmark::State &state)
{
    setUp();
    for (int n = 0; n < kOutputCount; ++n)
        for (int b = 0; b < 18; ++b)
            g_workImage.outputs[n].mix[b] = quint8(1 + (n + b) % 100);
    Page page;
    myPushButton *button = page.mixer->groupSwitches()[0];
    const QPoint centre = button->rect().center();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        QCoreApplication::processEvents();
        const double t = since(start);
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    report(state, ms);
}
BENCHMARK(BM_GroupSwitchClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PlainPageSwitch(benchmark::State &state)
{
    std::vector<double> cpu;
    std::vector<double> ms = timePlainPageSwitches(state, &cpu);
    report(state, ms, "BM_PlainPageSwitch");
    report(state, cpu, "BM_PlainPageSwitch (CPU)", "cpu_median_ms");
}
BENCHMARK(BM_PlainPageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The real window on a laptop's screen at the scale start-up picks for it,
// every output mixed, unit 2 present.
struct Window {
    TestSettingsDir settings;
    MsgBoxRecorder box;
    std::unique_ptr<Zentor> window;

    Window()
    {
        g_uiScale = computeUiScale(96.0, 1366, 768);
        tuneOutputs();
        for (int n = 0; n < kOutputCount; ++n)
            for (int b = 0; b < 18; ++b)
                g_workImage.outputs[n].mix[b] = quint8((n * 13 + b * 7) % 109);
        applyTheme(0);
        window = std::make_unique<Zentor>();
        qApp->installEventFilter(window.get()); // as main() does
        window->resize(1366, 768);
        window->show();
        settle();
    }
    ~Window()
    {
        window.reset();
        g_uiScale = 1.0f;
    }
    myPushButton *tab(const char *name) const { return window->findChild<myPushButton *>(QLatin1String(name)); }
    // Until the pages' late passes after a switch are over (the mixer's
    // second layout runs 200 ms after it).
    static void settle() { QTest::qWait(300); }
};

constexpr const char *kTabs[] = {"QBtn_eq_gui", "QBtn_inputeq", "QBtn_delay_gui", "QBtn_mixer_gui"};
constexpr const char *kTabNames[] = {"Home", "Input EQ", "Delay&Gain", "Mixer"};

// The click on the Mixer tab from the Home page to the painted page.
void BM_MixerTabSwitch(benchmark::State &state)
{
    Window w;
    myPushButton *home = w.tab("QBtn_eq_gui");
    myPushButton *mixer = w.tab("QBtn_mixer_gui");
    std::vector<double> ms;
    for (auto _ : state) {
        QTest::mouseClick(home, Qt::LeftButton);
        Window::settle();
        const auto start = Clock::now();
        QTest::mouseClick(mixer, Qt::LeftButton);
        w.window->repaint();
        const double t = since(start);
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
        Window::settle();
    }
    report(state, ms, "BM_MixerTabSwitch");
}
BENCHMARK(BM_MixerTabSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The process CPU of one tab's switch (from Home; Home's from Input EQ),
// from the click until the late passes after it are over.
void BM_TabSwitchCpu(benchmark::State &state)
{
    const int tab = int(state.range(0));
    Window w;
    myPushButton *from = w.tab(tab == 0 ? kTabs[1] : kTabs[0]);
    myPushButton *to = w.tab(kTabs[tab]);
    std::vector<double> cpu;
    for (auto _ : state) {
        QTest::mouseClick(from, Qt::LeftButton);
        Window::settle();
        const double start = processCpuMs();
        QTest::mouseClick(to, Qt::LeftButton);
        Window::settle();
        const double ms = processCpuMs() - start;
        cpu.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(kTabNames[tab]);
    report(state, cpu, std::string("BM_TabSwitchCpu ") + kTabNames[tab], "cpu_median_ms");
}
BENCHMARK(BM_TabSwitchCpu)->ArgName("tab")->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_uiScale = 1.0f;
    applyTheme(0);
    for (int i = 0; i < 3; ++i)
        g_clipIcons.append(QPixmap(18, 18));
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    MedianBoard::printRatio("BM_MixerTabSwitch", "BM_PlainPageSwitch", 0);
    for (const char *name : kTabNames)
        MedianBoard::printRatio(std::string("BM_TabSwitchCpu ") + name, "BM_PlainPageSwitch (CPU)", 0);
    return 0;
}
