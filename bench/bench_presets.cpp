// Preset files: a complete file (about 160 KB) loaded into every page of the
// real main window, from the dialog's answer to the refreshed pages, split
// into read and decode, store, and refresh (budget 100 ms in all); and a
// linked load's transfer to the simulated amplifier against its floor, the
// frame count times the 20 ms cycle.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_presets

#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "presets/PresetFileBtn.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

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
    return 0;
}
