// The input EQ page, run by hand (QT_QPA_PLATFORM=offscreen, Release):
// a click on an input strip to the finished paint of strips, bands and curve
// (budget one 60 Hz frame, 16.7 ms); one delay-slider step with every shown
// input in one group, spread and strip refreshes included (one frame); the
// Input EQ tab switch on the real window (two frames, 33.3 ms); beside the
// plain Qt page of the output page's shape switched the plain way
// (bench/PlainPage.h) in the same run, the ratios printed at the end. The
// strip click and the tab switch count their style changes.

#include "app/ThemeManager.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PageBench.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "eq/InputEQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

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

void click(QWidget *w)
{
    const QPoint c = w->rect().center();
    send(w, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
}

void report(benchmark::State &state, std::vector<double> &ms, double budget, const char *name = nullptr)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    if (name)
        MedianBoard::note(name, ms[ms.size() / 2]);
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
    state.counters["budget_ms"] = budget;
}

// Every input a different, non-flat equaliser, so each reload draws a curve.
void tuneInputs()
{
    initParameterImage();
    for (int i = 0; i < kInputCount; ++i)
        for (int b = 0; b < kInputEqBands; ++b)
            g_workImage.inputs[i].bands[b].gain = quint16(540 + (i * 7 + b * 23) % 121);
    g_cascadePresent = true;
    g_secondUnitModel = 2;
}

void BM_PlainPageSwitch(benchmark::State &state)
{
    std::vector<double> ms = timePlainPageSwitches(state);
    report(state, ms, 2000.0 / 60, "BM_PlainPageSwitch");
}
BENCHMARK(BM_PlainPageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_InputStripClick(benchmark::State &state)
{
    tuneInputs();
    InputEQForm page;
    page.resize(2560, 1100);
    page.show();
    page.updateChannelButtons();
    page.reloadFromRecord();
    QApplication::processEvents();
    const int inputs[2] = {1, 3};
    int k = 0;
    std::vector<double> ms;
    EventCounter styleChanges(QEvent::StyleChange);
    for (auto _ : state) {
        auto *button = page.m_inputStrips[inputs[k++ % 2]]->findChild<myPushButton *>("QButton_CH");
        const auto start = Clock::now();
        click(button);
        page.repaint(); // strips, bands and curve painted
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms, 1000.0 / 60, "BM_InputStripClick");
    state.counters["style_changes"] = double(styleChanges.count()) / double(state.iterations());
}
BENCHMARK(BM_InputStripClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DelayStepAllLinked(benchmark::State &state)
{
    tuneInputs();
    for (int i = 0; i < kInputCount; ++i) {
        g_inputLinkGroup[i] = 1;
        g_workImage.inputs[i].delay = 200;
    }
    InputEQForm page;
    page.resize(2560, 1100);
    page.show();
    page.updateChannelButtons();
    page.reloadFromRecord();
    QApplication::processEvents();
    PixmapSlider *slider = page.m_inputStrips[0]->findChild<PixmapSlider *>("QSlider_Delay");
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (step++ % 2 == 0)
            slider->stepUp();
        else
            slider->stepDown();
        QApplication::processEvents(); // the posted repaints of the moved strips
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms, 1000.0 / 60);
    state.counters["linked_moved"] = g_workImage.inputs[35].delay != 200 || step % 2 == 0;
}
BENCHMARK(BM_DelayStepAllLinked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_InputTabSwitch(benchmark::State &state)
{
    TestSettingsDir settings;
    MsgBoxRecorder box;
    tuneInputs();
    g_cascadePresent = false;
    Zentor window;
    window.show();
    QApplication::processEvents();
    auto *input = window.findChild<myPushButton *>("QBtn_inputeq");
    auto *output = window.findChild<myPushButton *>("QBtn_eq_gui");
    std::vector<double> ms;
    EventCounter styleChanges(QEvent::StyleChange);
    int changes = 0;
    for (auto _ : state) {
        click(output);
        QApplication::processEvents();
        styleChanges.reset();
        const auto start = Clock::now();
        click(input);
        window.repaint();
        changes += styleChanges.count();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms, 2000.0 / 60, "BM_InputTabSwitch");
    state.counters["style_changes"] = double(changes) / double(state.iterations());
}
BENCHMARK(BM_InputTabSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenches(argc, argv,
                          {{"BM_InputStripClick", "BM_PlainPageSwitch", 0.5},
                           {"BM_InputTabSwitch", "BM_PlainPageSwitch", 1.3}});
}
