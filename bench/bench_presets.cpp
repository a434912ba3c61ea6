// Preset files: a complete file (about 160 KB) loaded into every page of the
// real main window, from the dialog's answer to the refreshed pages, split
// into read and decode, store, and refresh (budget 100 ms in all); and a
// linked load's transfer to the simulated amplifier against its floor, the
// frame count times the 20 ms cycle.
// A slot recall in the real window at 1366x768 over the output page: the
// loading veil's 64 ring steps alone, and a whole recall through the worker
// against the simulator with the main thread's and the process's CPU;
// beside the plain page's switch (bench/PlainPage.h) of the same run.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/bench/bench_presets
//   (or QT_QPA_PLATFORM=xcb under Xvfb for the window system's flushes)

#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "bench/EventCounter.h"
#include "bench/MedianBoard.h"
#include "bench/PageBench.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "device/DisplayScale.h"
#include "eq/EQForm.h"
#include "eq/CCFStatic.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Frames of the downloads: main off, the records (and for the complete file
// the system items, slot names and slot records), main on, then the name.
constexpr int kSingleFileFrames = 1 + 30 + 1 + 1;
constexpr int kCompleteFileFrames = 1 + 7 + 30 + 6 * (1 + 30) + 1 + 1;

struct Fixture {
    QTemporaryDir dir;
    QString single = dir.filePath("bench.qxsh");
    QString complete = dir.filePath("bench.qxah");
    Fixture()
    {
        presettest::writePatternFile(single, true, 3);
        presettest::writePatternFile(complete, false, 5);
        LinkDataGuard guard;
        initParameterImage();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

Zentor *window()
{
    static Zentor *w = [] {
        g_uiScale = 1.0f;
        applyTheme(0);
        auto *z = new Zentor;
        z->show();
        return z;
    }();
    return w;
}

void report(benchmark::State &state, std::vector<double> &ms, const std::string &name, const char *counter)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    MedianBoard::note(name, ms[ms.size() / 2]);
    state.counters[counter] = ms[ms.size() / 2];
}

void BM_PlainPageSwitch(benchmark::State &state)
{
    g_uiScale = 1.0f;
    applyTheme(0);
    std::vector<double> cpu;
    std::vector<double> ms = timePlainPageSwitches(state, &cpu);
    report(state, ms, "BM_PlainPageSwitch", "median_ms");
    report(state, cpu, "BM_PlainPageSwitch (CPU)", "cpu_median_ms");
}
BENCHMARK(BM_PlainPageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The real window on the output EQ page, on a laptop's screen at the scale
// start-up picks for it. Built and gone within one bench: the pages are
// single instances.
struct LaptopWindow {
    TestSettingsDir settings;
    MsgBoxRecorder box;
    std::unique_ptr<Zentor> window;

    LaptopWindow()
    {
        g_uiScale = computeUiScale(96.0, 1366, 768);
        applyTheme(0);
        tuneOutputs();
        window = std::make_unique<Zentor>();
        qApp->installEventFilter(window.get()); // as main() does
        window->resize(1366, 768);
        window->show();
        window->findChild<myPushButton *>(QStringLiteral("QBtn_eq_gui"))->click();
        finishPaint();
        QTest::qWait(600); // the start-up timers are over
    }
    ~LaptopWindow() { g_uiScale = 1.0f; }
};

// The 64 ring steps of a recall over the output page, each painted as the
// worker's reply would have it painted, from the veil's showing to its full
// pie. "curve_paints" counts the curve's paint events per recall.
void BM_SlotRecallVeil(benchmark::State &state)
{
    constexpr int kSteps = 64;
    LaptopWindow w;
    LoadDisplayDlg *veil = w.window->loadingVeil();
    EventCounter curvePaints(QEvent::Paint, "CCFStatic");
    std::vector<double> ms;
    std::vector<double> cpu;
    for (auto _ : state) {
        veil->setMaxRange(kSteps);
        veil->setOverlayGeometry(w.window->rect());
        const double cpuStart = processCpuMs();
        const auto start = Clock::now();
        veil->show();
        finishPaint();
        for (int step = 1; step <= kSteps; ++step) {
            veil->setPersent(step);
            finishPaint();
        }
        const double s = seconds(start);
        cpu.push_back(processCpuMs() - cpuStart);
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        state.PauseTiming();
        // The fade-out and the ring's drop to an empty pie.
        if (!QTest::qWaitFor([veil] { return veil->isHidden() && veil->indicator()->value() == 0; }, 2000))
            state.SkipWithError("the veil stayed");
        state.ResumeTiming();
    }
    state.counters["curve_paints"] = double(curvePaints.count()) / double(state.iterations());
    report(state, ms, "BM_SlotRecallVeil", "median_ms");
    report(state, cpu, "BM_SlotRecallVeil (CPU)", "cpu_median_ms");
}
BENCHMARK(BM_SlotRecallVeil)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A whole recall of slot 1 in the running program: the slot click, the
// worker's frames to the simulator and its replies, the veil and the pages'
// refresh, until the veil has gone. CPU of the main thread and of the
// process; "frames" counts what the simulator received.
void BM_SlotRecallCpu(benchmark::State &state)
{
    SimulatedAmplifier *sim = plugInFreshSimulator();
    LaptopWindow w;
    sim->watchHotplug(w.window->deviceMonitor());
    if (!connectAndWaitForReadAll(w.window.get(), 20000) || !waitUntilLinkIdle(sim, 20000)) {
        state.SkipWithError("no link");
        return;
    }
    LoadDisplayDlg *veil = w.window->loadingVeil();
    if (!QTest::qWaitFor([veil] { return veil->isHidden(); }, 5000)) {
        state.SkipWithError("the read-all's veil stayed");
        return;
    }
    myPushButton *slot = w.window->findChild<PGForm *>(QStringLiteral("widget_PG"))->slotButtons().at(0);
    std::vector<double> main;
    std::vector<double> process;
    double frames = 0;
    for (auto _ : state) {
        const int before = sim->receivedFrames().size();
        w.box.answerChoice(2); // recall
        const double threadStart = threadCpuMs();
        const double processStart = processCpuMs();
        const auto start = Clock::now();
        slot->click();
        const bool shown = QTest::qWaitFor([veil] { return veil->isVisible(); }, 5000);
        const bool gone = shown && QTest::qWaitFor([veil] { return veil->isHidden(); }, 20000);
        const double s = seconds(start);
        main.push_back(threadCpuMs() - threadStart);
        process.push_back(processCpuMs() - processStart);
        state.SetIterationTime(s);
        frames += sim->receivedFrames().size() - before;
        if (!gone) {
            state.SkipWithError("the recall did not end");
            break;
        }
        state.PauseTiming();
        waitUntilLinkIdle(sim, 20000);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    report(state, process, "BM_SlotRecallCpu (process)", "process_cpu_ms");
    report(state, main, "BM_SlotRecallCpu (main thread)", "main_cpu_ms");
    w.window->SLOT_USB_UnLink(true);
    if (!QTest::qWaitFor([&w] { return !w.window->worker(); }, 5000))
        std::fprintf(stderr, "the link did not end\n");
    w.window.reset();
    HidTransport::install(nullptr);
}
BENCHMARK(BM_SlotRecallCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_ReadAndDecode(benchmark::State &state)
{
    const QString path = fixture().complete;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QJsonDocument d = QJsonDocument::fromJson(PresetFileCodec::scramble(file.readAll()));
        benchmark::DoNotOptimize(d.isObject());
    }
    state.counters["file_kB"] = QFileInfo(path).size() / 1024.0;
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

// The codec's whole load (read, decode, checks, store): minus the above, the store.
void BM_CodecLoad(benchmark::State &state)
{
    PresetFileCodec codec;
    MsgBoxRecorder box;
    for (auto _ : state) {
        LinkDataGuard guard;
        if (!codec.loadFile(fixture().complete, false)) {
            state.SkipWithError("load failed");
            return;
        }
    }
}
BENCHMARK(BM_CodecLoad)->Unit(benchmark::kMillisecond);

void BM_RefreshAllPages(benchmark::State &state)
{
    Zentor *w = window();
    for (auto _ : state) {
        LinkDataGuard guard;
        w->refreshAllPages(false);
    }
}
BENCHMARK(BM_RefreshAllPages)->Unit(benchmark::kMillisecond);

// The menu's complete load from the dialog's answer to the refreshed pages.
void BM_CompleteLoadIntoPages(benchmark::State &state)
{
    Zentor *w = window();
    auto *button = w->findChild<PresetFileBtn *>("QB_File_Menu");
    FileDialogRecorder files;
    MsgBoxRecorder box;
    for (auto _ : state) {
        files.answer(fixture().complete);
        LinkDataGuard guard;
        button->OnOpenAllPreset();
    }
    state.counters["budget_ms"] = 100;
    if (!box.calls.isEmpty())
        state.SkipWithError("the load showed a message");
}
BENCHMARK(BM_CompleteLoadIntoPages)->Unit(benchmark::kMillisecond);

// A linked load: from the menu's answer until the device holds it and the
// send queue is empty.
void linkedLoad(benchmark::State &state, bool complete)
{
    for (auto _ : state) {
        state.PauseTiming();
        LinkHarness link(8000);
        if (!link.connectAndRead(20000) || !link.idle(2)) {
            state.SkipWithError("no link");
            return;
        }
        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(complete ? fixture().complete : fixture().single);
        state.ResumeTiming();
        const auto start = Clock::now();
        complete ? button.OnOpenAllPreset() : button.OnOpenSiglePreset();
        const bool sent = link.waitForEvent(QStringLiteral("sendDownPresetFile 1"), 30000)
                          && link.waitFor([&] { return link.queueSize() == 0 && g_requestNameSend == 0; }, 30000);
        state.SetIterationTime(seconds(start));
        if (!sent) {
            state.SkipWithError("the download did not finish");
            return;
        }
    }
    const int frames = complete ? kCompleteFileFrames : kSingleFileFrames;
    state.counters["frames"] = frames;
    state.counters["floor_ms"] = frames * LinkConfig::cyclePauseMs;
}

void BM_LinkedSingleLoad(benchmark::State &state) { linkedLoad(state, false); }
void BM_LinkedCompleteLoad(benchmark::State &state) { linkedLoad(state, true); }
BENCHMARK(BM_LinkedSingleLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinkedCompleteLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    TestSettingsDir settings;
    // A value out of range asks in a modal box; a bench must never wait on one.
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    {
        LinkDataGuard guard;
        initParameterImage();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete window();
    MedianBoard::printRatio("BM_SlotRecallVeil (CPU)", "BM_PlainPageSwitch (CPU)", 0);
    MedianBoard::printRatio("BM_SlotRecallCpu (main thread)", "BM_PlainPageSwitch (CPU)", 0);
    return 0;
}
