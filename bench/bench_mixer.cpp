// The mixer page, offscreen at the main window's page size: InitMixData over
// the 140 cells plus the repaint after a read-all, one cell-slider drag step
// on output 4 with its bridged partner 5 (mouse event to finished paint), and
// a group-switch click over the ten outputs. Goal: each within a 60 Hz frame
// (16.7 ms), the drag step well within it. Prints median and 95th percentile.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_mixer

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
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

void report(benchmark::State &state, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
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
    return 0;
}
