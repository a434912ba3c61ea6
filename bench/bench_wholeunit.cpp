// The crossover overview window and the whole-unit page, run by hand on a
// Release build (QT_QPA_PLATFORM=offscreen):
// - the overview's table refresh alone;
// - one drag step on page 0's curve from the mouse event to the finished
//   paint of the curve (and of the table while a window is open), with the
//   page's redraw request that refreshes the window; budget one 60 Hz frame;
// - the Global tab click to the finished paint of the window at 2560x1440;
//   budget two frames.
//
//   QT_QPA_PLATFORM=offscreen bench_wholeunit --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/XOverDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

void fillImage()
{
    initParameterImage();
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &r = g_workImage.outputs[o];
        r.crossover = {quint16(30 + o * 13), quint8(o % 3), quint8(o % 9),
                       quint16(19000 - o * 211), quint8((o + 1) % 3), quint8((o + 3) % 9)};
        r.gain = quint16(480 + o * 9);
        r.phase = quint8(o % 2);
    }
}

void send(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_RefreshTable(benchmark::State &state)
{
    fillImage();
    XOverDlg window;
    window.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        g_workImage.outputs[k % kOutputCount].crossover.highPassFrequency = quint16(20 + k % 500);
        ++k;
        window.refreshTable(false);
        window.table()->viewport()->repaint();
    }
}
BENCHMARK(BM_RefreshTable)->Unit(benchmark::kMillisecond);

// Arg 1: a crossover window is open.
void BM_DragStep(benchmark::State &state)
{
    TestSettingsDir settings;
    fillImage();
    g_uiScale = 1.0f;
    applyTheme(0);
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    EQForm page;
    page.resize(2548, 1200);
    page.show();
    QApplication::processEvents();
    page.reloadFromRecord(false);
    std::unique_ptr<XOverDlg> window;
    if (state.range(0)) {
        window = std::make_unique<XOverDlg>();
        window->show();
    }
    QApplication::processEvents();
    CCFStatic *curve = page.curve();
    const QRectF square = curve->mainFilter()->itemSquare(4);
    const QPoint from((int(square.left()) + int(square.right())) / 2, (int(square.top()) + int(square.bottom())) / 2);
    send(curve, QEvent::MouseMove, from, Qt::NoButton);
    send(curve, QEvent::MouseButtonPress, from, Qt::LeftButton);
    int k = 0;
    for (auto _ : state) {
        const QPoint to = from + QPoint(k % 40, (k % 2) ? 30 : -30);
        ++k;
        send(curve, QEvent::MouseMove, to, Qt::LeftButton);
        page.SLOT_Update_EQMap(4);
        curve->repaint();
        if (window)
            window->table()->viewport()->repaint();
    }
    send(curve, QEvent::MouseButtonRelease, from, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GlobalTabClick(benchmark::State &state)
{
    TestSettingsDir settings;
    MsgBoxRecorder box;
    fillImage();
    g_uiScale = 1.0f;
    g_themeIndex = 0;
    applyTheme(0);
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    Zentor window;
    window.resize(2560, 1400);
    window.show();
    QApplication::processEvents();
    auto *global = window.findChild<myPushButton *>("QBtn_setting");
    auto *output = window.findChild<myPushButton *>("QBtn_eq_gui");
    for (auto _ : state) {
        state.PauseTiming();
        output->click();
        window.repaint();
        state.ResumeTiming();
        global->click();
        window.repaint();
    }
}
BENCHMARK(BM_GlobalTabClick)->Unit(benchmark::kMillisecond);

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
