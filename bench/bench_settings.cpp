// Settings, run by hand: the theme switch from the click to the re-skinned
// window (budget: the 300 ms delay plus well under 200 ms), and how long a
// Q unify of the advanced settings takes to reach the simulated amplifier
// against the floor of its frame count times the 20 ms cycle.

#include "app/ShellGlobals.h"
#include "app/SwichGuiForm.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkConfig.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QApplication>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Looks one submenu deep for the entry by its displayed caption, 深色主题 for 0 and 灰白主题 for any other
// value. A menu in another language or a reworded caption therefore yields nullptr.
QAction *themeEntry(OptionsMenuBtn *button, int theme)
{
    for (QAction *a : button->menu()->actions())
        if (a->menu())
            for (QAction *sub : a->menu()->actions())
                if (sub->text() == (theme ? QStringLiteral("灰白主题") : QStringLiteral("深色主题")))
                    return sub;
    return nullptr;
}

void BM_ThemeSwitch(benchmark::State &state)
{
    TestSettingsDir settings;
    MsgBoxRecorder box;
    initParameterImage();
    g_uiScale = 1.0f;
    g_themeIndex = 0;
    applyTheme(0);
    Zentor window;
    window.show();
    QApplication::processEvents();
    auto *button = window.findChild<OptionsMenuBtn *>("QB_Option_Menu");
    auto *overlay = window.findChild<SwichGuiForm *>();
    // Starts opposite to the theme applied above and flips after each pass, so every trigger is a
    // real change: 0 to 1, then 1 to 0.
    int theme = 1;
    for (auto _ : state) {
        // Found before the clock starts, so the menu search stays out of the sample.
        QAction *entry = themeEntry(button, theme);
        const auto start = Clock::now();
        entry->trigger();
        QApplication::processEvents();
        // The switch ends when the overlay is hidden again. It must already be up at the first
        // check, or the loop is skipped and the delay goes unmeasured.
        while (overlay->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The re-skinned window painted once.
        window.repaint();
        state.SetIterationTime(seconds(start));
        theme = 1 - theme;
    }
    state.counters["budget_ms"] = 300 + 200;
}
BENCHMARK(BM_ThemeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_QUnifyToDevice(benchmark::State &state)
{
    LinkHarness link(8000);
    if (!link.connectAndRead(20000) || !link.idle(2)) {
        state.SkipWithError("no link");
        return;
    }
    AdvDlg dialog;
    int q = g_workImage.outputs[0].bands[0].bandwidth;
    double frames = 0;
    for (auto _ : state) {
        // Alternates between two values so that each pass has something to send: a stored 43 goes
        // to 100, then 140, then 100.
        q = q == 100 ? 140 : 100;
        link.sim->clearRecords();
        const auto start = Clock::now();
        {
            // The lock covers only the edit. Held into the wait below, it would keep the worker
            // from sending.
            LinkDataGuard guard;
            dialog.On_Change_EQBW(q);
        }
        // Each band takes 8 bytes with Q in bytes 4 (low) and 5 (high), so band 3 has it at 28 and
        // 29. Without the quint8 cast a signed char would turn 140 into -116. The wait ends only
        // when all bands of the unit's outputs match.
        const bool arrived = link.waitFor([&] {
            LinkDataGuard guard;
            for (int c = 0; c < kUnitOutputs; ++c) {
                const QByteArray r = link.sim->outputRecord(1, 0, c);
                for (int b = 0; b < kOutputEqBands; ++b)
                    if (quint8(r.at(b * 8 + 4)) + 256 * quint8(r.at(b * 8 + 5)) != q)
                        return false;
            }
            return true;
        }, 20000);
        state.SetIterationTime(seconds(start));
        if (!arrived) {
            state.SkipWithError("the Q unify did not arrive");
            return;
        }
        int writes = 0;
        for (const QString &f : link.framesWithoutPolls())
            writes += f.startsWith(QLatin1Char('w')) ? 1 : 0;
        // Overwritten, not summed: the counters describe the last pass.
        frames = writes;
        link.idle(2);
    }
    state.counters["frames"] = frames;
    // Ten write frames at a 20 ms cycle give a floor of 200 ms.
    state.counters["floor_ms"] = frames * LinkConfig::cyclePauseMs;
}
BENCHMARK(BM_QUnifyToDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
