#pragma once
// What the page benches share: their application, the paint a switch ends in, the tuned output
// image they switch over, and the plain page's switches (bench/PlainPage.h)
// they measure themselves against in the same run.

#include "app/ThemeManager.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PlainPage.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <vector>

// Every posted event of a switch runs, the repaint among them.
inline void finishPaint()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Every output a different, non-flat equaliser, with unit 2 present.
inline void tuneOutputs()
{
    initParameterImage();
    g_cascadePresent = true;
    g_secondUnitModel = 2;
    for (int o = 0; o < kOutputCount; ++o)
        for (int b = 0; b < kOutputEqBands; ++b) {
            EqBandEntry &e = g_workImage.outputs[o].bands[b];
            e.gain = quint16(560 + (o * 7 + b * 13) % 90);
            e.bandwidth = quint16(60 + b * 5);
        }
}

// The plain page at 2560x1440 switched between channels 1 and 6, once an
// iteration: the milliseconds of each switch, and the process CPU of each
// into cpu when given.
inline std::vector<double> timePlainPageSwitches(benchmark::State &state, std::vector<double> *cpu = nullptr)
{
    using Clock = std::chrono::steady_clock;
    PlainPage page;
    page.resize(2560, 1440);
    page.show();
    page.switchAndPaint(0);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const int channel = (i++ % 2) ? 1 : 6;
        const double cpuStart = processCpuMs();
        const auto start = Clock::now();
        page.switchAndPaint(channel);
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (cpu)
            cpu->push_back(processCpuMs() - cpuStart);
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    return ms;
}

// A bench's median set beside the plain page's, with the ratio it must keep
// (0: printed only).
struct PageBenchRatio
{
    const char *bench;
    const char *plain;
    double target;
};

// The page benches' main: offscreen unless another platform is asked for,
// design scale, the dark theme, data errors passed over and the link lock
// held as the application holds it around every event; the ratios printed
// after the run.
inline int runPageBenches(int argc, char **argv, std::initializer_list<PageBenchRatio> ratios = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_uiScale = 1.0f;
    applyTheme(0);
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    LinkDataGuard guard;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const PageBenchRatio &r : ratios)
        MedianBoard::printRatio(r.bench, r.plain, r.target);
    return 0;
}
