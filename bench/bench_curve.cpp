// The EQ graph at its size on page 0 of a 2560x1440 window at 96 dpi: a drag step from the synthesised mouse event to the finished
// paint with 0, 5 and all 23 other outputs shown, a hover step, a full
// repaint, and the parts of one repaint (maths, spline, stroking) for the
// shares. Then the curves of the three EQ pages in the real window at
// 2560x1440 with every other channel shown (35 inputs on the input page, 23
// outputs on page 0 and the whole-unit page): a drag step and a hover step
// to the finished paint of the curve; the drag and hover cases also report
// the median and 95th percentile of their single steps. Run by hand on a
// Release build:
//
//   QT_QPA_PLATFORM=offscreen bench_curve --benchmark_repetitions=15
//       --benchmark_report_aggregates_only=true

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/SmoothPath.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The curve's geometry on page 0 at 2560x1440 (printed by the screen check).
constexpr int kCurveWidth = 2081;
constexpr int kCurveHeight = 343;

// Values come from fixed formulas, so every run draws the same curves. Output 1, band 2 gets
// frequency 25 + (37 + 3862) % 19000 = 3924 and gain 480 + (7 + 106) % 241 = 593. The moduli keep
// frequencies within 25 to 19024, bandwidths within 0 to 295 and gains within 480 to 720.
void fillImage()
{
    initParameterImage();
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &r = g_workImage.outputs[o];
        for (int b = 0; b < kOutputEqBands; ++b) {
            r.bands[b].frequency = quint16(25 + (o * 37 + b * 1931) % 19000);
            r.bands[b].bandwidth = quint16((o * 11 + b * 29) % 296);
            r.bands[b].gain = quint16(480 + (o * 7 + b * 53) % 241);
            r.bands[b].type = 0;
        }
        // The braces fill the crossover by member position, so a reordered record would silently
        // take the wrong values. The casts are required, because brace initialisation rejects
        // narrowing from int.
        r.crossover = {quint16(30 + o * 13), quint8(o % 3), quint8(o % 8),
                       quint16(19000 - o * 211), quint8((o + 1) % 3), quint8((o + 3) % 8)};
        r.eqMode = 0;
    }
    for (int i = 0; i < kInputCount; ++i) {
        InputChannelRecord &r = g_workImage.inputs[i];
        for (int b = 0; b < kInputEqBands; ++b) {
            r.bands[b].frequency = quint16(25 + (i * 41 + b * 3109) % 19000);
            r.bands[b].bandwidth = quint16((i * 13 + b * 37) % 296);
            r.bands[b].gain = quint16(480 + (i * 11 + b * 59) % 241);
            r.bands[b].type = 0;
        }
    }
}

// Output 0 is left out, since the benches count the other curves only. A count of 5 sets outputs 1
// to 5, 0 leaves every flag off, and a count past the last output stops at the array's end.
void showOthers(int count)
{
    // Clearing first keeps the flags of an earlier case from adding curves to this one.
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
    for (int o = 1; o <= count && o < kOutputCount; ++o)
        g_outputCurveVisible[o] = 1;
}

// Builds the curve alone, without a window around it, at the fixed size above. The caller owns it,
// and it has been shown before the timing starts.
std::unique_ptr<CCFStatic> makeCurve()
{
    auto curve = std::make_unique<CCFStatic>();
    // Qt does not hand a move without a pressed button to a widget that has tracking off, even
    // when the event is sent directly. The hover steps and the move before each press depend on
    // this.
    curve->setMouseTracking(true);
    curve->resize(kCurveWidth, kCurveHeight);
    curve->applyThemeColours();
    curve->setupPlot(QRect(0, 0, kCurveWidth, kCurveHeight), 4, 0);
    curve->setGraphicMode(false, false);
    curve->show();
    // Delivers the events that showing the widget posted, so that the first timed step does not
    // pay for them.
    QCoreApplication::processEvents();
    return curve;
}

// A move carries no button of its own, only the held ones in buttons, while press and release name
// the left button. For a release, buttons is the state afterwards, hence NoButton. sendEvent
// returns after the handlers have run, so the event can live on the stack and the handling falls
// inside the timed step.
void send(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Each edge is cut to an integer before averaging: left 10.6 and right 21.6 give (10 + 21) / 2 =
// 15.
QPoint centreOf(const QRectF &r)
{
    return QPoint((int(r.left()) + int(r.right())) / 2, (int(r.top()) + int(r.bottom())) / 2);
}

// Works on the repetitions, with one value per run. With 15 repetitions the index is size_t(14.25)
// = 14, so the reported p95 is the slowest run; it takes more than 20 runs to differ from the
// maximum.
void p95(benchmark::internal::Benchmark *b)
{
    b->ComputeStatistics("p95", [](const std::vector<double> &v) {
        std::vector<double> s(v);
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(s.size() * 0.95))];
    });
    b->Unit(benchmark::kMillisecond);
}

// Every step timed on its own: the median and the 95th percentile of the
// steps of one run, as counters (the p95 statistic above is over runs).
class StepTimes
{
public:
    void start() { m_from = std::chrono::steady_clock::now(); }
    void stop()
    {
        // The clock is read before push_back runs, so growth of the vector does not count towards
        // the step.
        m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_from).count());
    }
    // Sorts the samples in place, so it belongs after the last stop(). With 200 steps the median
    // is index 100, the upper of the two middle values, and the p95 is index 190. Without samples
    // no counters are written.
    void report(benchmark::State &state)
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        state.counters["step_median_ms"] = m_ms[m_ms.size() / 2];
        state.counters["step_p95_ms"] = m_ms[std::min(m_ms.size() - 1, size_t(m_ms.size() * 0.95))];
    }

private:
    std::chrono::steady_clock::time_point m_from;
    std::vector<double> m_ms;
};

// Times a drag already under way: the press comes before the loop and the release after it, and
// neither is in the step times.
void BM_DragStep(benchmark::State &state)
{
    fillImage();
    showOthers(int(state.range(0)));
    auto curve = makeCurve();
    const QPoint from = centreOf(curve->mainFilter()->itemSquare(4));
    // The pointer reaches the square before it is pressed, as with a real mouse.
    send(curve.get(), QEvent::MouseMove, from, Qt::NoButton);
    send(curve.get(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    int k = 0;
    StepTimes steps;
    // The targets run (0,-30), (1,30), (2,-30) relative to the press point. The x offset wraps
    // after 39, and because 40 is even the rows still alternate across the wrap.
    for (auto _ : state) {
        // Alternate rows so that every step changes the gain.
        const QPoint to = from + QPoint(k % 40, (k % 2) ? 30 : -30);
        ++k;
        steps.start();
        send(curve.get(), QEvent::MouseMove, to, Qt::LeftButton);
        // repaint() paints before it returns, whereas update() would only post the paint and leave
        // it outside the timed step.
        curve->repaint();
        steps.stop();
    }
    send(curve.get(), QEvent::MouseButtonRelease, from, Qt::NoButton);
    steps.report(state);
}
BENCHMARK(BM_DragStep)->Arg(0)->Arg(5)->Arg(23)->Apply(p95);

// No button is held, so the moves only hover. The pointer jumps between the squares of items 6 and
// 4, so it changes square on every step.
void BM_HoverStep(benchmark::State &state)
{
    fillImage();
    showOthers(int(state.range(0)));
    auto curve = makeCurve();
    const QPoint a = centreOf(curve->mainFilter()->itemSquare(4));
    const QPoint b = centreOf(curve->mainFilter()->itemSquare(6));
    int k = 0;
    StepTimes steps;
    for (auto _ : state) {
        steps.start();
        // The post-increment makes the first step go to b and the second to a.
        send(curve.get(), QEvent::MouseMove, (k++ % 2) ? a : b, Qt::NoButton);
        curve->repaint();
        steps.stop();
    }
    steps.report(state);
}
BENCHMARK(BM_HoverStep)->Arg(0)->Arg(23)->Apply(p95);

// No mouse event is involved here: each pass refreshes the curve and paints it at once. Only the
// framework's own time is reported, without step counters.
void BM_FullRepaint(benchmark::State &state)
{
    fillImage();
    showOthers(int(state.range(0)));
    auto curve = makeCurve();
    for (auto _ : state) {
        curve->refreshCurve(-1);
        curve->repaint();
    }
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(23)->Apply(p95);

// --- The curves of the three EQ pages in the real window ----------------------

enum Page { OutputPage, InputPage, WholeUnitPage };

// The window at 2560x1440 on the page's tab, every other channel shown.
struct PageWindow {
    // Members are destroyed in reverse order, so the window goes before the message box recorder
    // and the settings directory that were set up ahead of it.
    TestSettingsDir settings;
    MsgBoxRecorder box;
    std::unique_ptr<Zentor> window;
    // Points into the window's widget tree and is not owned. It stays null when the page shows no
    // curve, which the benches must check.
    CCFStatic *curve = nullptr;

    // The image and the visibility flags are filled before the window is built, so its first paint
    // already has the full load.
    explicit PageWindow(Page page)
    {
        fillImage();
        std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 1);
        std::fill(std::begin(g_outputCurveVisibleAlt), std::end(g_outputCurveVisibleAlt), 1);
        std::fill(std::begin(g_inputCurveVisible), std::end(g_inputCurveVisible), 1);
        // Answers data errors at once, so no prompt can hold up the bench. The hook is static and
        // stays installed after this object is gone.
        NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
        window = std::make_unique<Zentor>();
        window->resize(2560, 1440);
        window->show();
        QApplication::processEvents();
        const char *tab = page == InputPage ? "QBtn_inputeq" : (page == WholeUnitPage ? "QBtn_setting" : "QBtn_eq_gui");
        // The tab button is found by object name, so a rename in the window has to be repeated
        // here.
        window->findChild<myPushButton *>(tab)->click();
        window->repaint();
        QApplication::processEvents();
        // The search covers the curves of all pages. isVisible() is false when any parent is
        // hidden, which leaves those on the open tab; of several visible ones the last is kept.
        for (CCFStatic *c : window->findChildren<CCFStatic *>())
            if (c->isVisible())
                curve = c;
        // One untimed refresh and paint, so that the first step does not carry the set-up cost.
        if (curve) {
            curve->refreshChannel(-1);
            curve->repaint();
        }
    }
    // Runs while the window still exists, and switches the output curves off again for whatever
    // case follows.
    ~PageWindow() { showOthers(0); }
};

// The same drag as BM_DragStep, but through the real window, so the curve has the size and
// surroundings its layout gives it.
void BM_PageDragStep(benchmark::State &state)
{
    PageWindow w(Page(state.range(0)));
    if (!w.curve) {
        state.SkipWithError("no curve on the page");
        return;
    }
    // The input page drags item 2, the other two pages item 4.
    const int band = state.range(0) == InputPage ? 2 : 4;
    const QPoint from = centreOf(w.curve->mainFilter()->itemSquare(band));
    send(w.curve, QEvent::MouseMove, from, Qt::NoButton);
    send(w.curve, QEvent::MouseButtonPress, from, Qt::LeftButton);
    int k = 0;
    StepTimes steps;
    for (auto _ : state) {
        const QPoint to = from + QPoint(k % 40, (k % 2) ? 30 : -30);
        ++k;
        steps.start();
        send(w.curve, QEvent::MouseMove, to, Qt::LeftButton);
        w.curve->repaint();
        steps.stop();
    }
    send(w.curve, QEvent::MouseButtonRelease, from, Qt::NoButton);
    steps.report(state);
    // The layout decides the curve's size here, so the label records it beside the times.
    state.SetLabel(QStringLiteral("curve %1x%2").arg(w.curve->width()).arg(w.curve->height()).toStdString());
}
// The arguments are the enum values, so the output page appears as page 0, the input page as 1 and
// the whole-unit page as 2.
BENCHMARK(BM_PageDragStep)->ArgName("page")->Arg(OutputPage)->Arg(InputPage)->Arg(WholeUnitPage)->Apply(p95);

void BM_PageHoverStep(benchmark::State &state)
{
    PageWindow w(Page(state.range(0)));
    if (!w.curve) {
        state.SkipWithError("no curve on the page");
        return;
    }
    // Picks the two squares to hover between: items 2 and 4 on the input page, 4 and 6 on the
    // others.
    const bool input = state.range(0) == InputPage;
    const QPoint a = centreOf(w.curve->mainFilter()->itemSquare(input ? 2 : 4));
    const QPoint b = centreOf(w.curve->mainFilter()->itemSquare(input ? 4 : 6));
    int k = 0;
    StepTimes steps;
    for (auto _ : state) {
        steps.start();
        send(w.curve, QEvent::MouseMove, (k++ % 2) ? a : b, Qt::NoButton);
        w.curve->repaint();
        steps.stop();
    }
    steps.report(state);
}
BENCHMARK(BM_PageHoverStep)->ArgName("page")->Arg(OutputPage)->Arg(InputPage)->Arg(WholeUnitPage)->Apply(p95);

// --- The parts of a repaint with all 24 curves -------------------------------

QRect plotRect()
{
    const double s = g_uiScale;
    // Both corner points belong to the rectangle. At scale 1.0 it runs from (55, 16) to (2061,
    // 308), which is 2007 by 293 pixels. The scale is read on each call, so main has to set it
    // first.
    return QRect(QPoint(int(55 * s), int(16 * s)), QPoint(int(kCurveWidth - 20 * s), int(kCurveHeight - 35 * s)));
}

void BM_PartMaths(benchmark::State &state)
{
    fillImage();
    EQFilter f;
    for (auto _ : state)
        for (int o = 0; o < kOutputCount; ++o) {
            // One filter is rebound to each output in turn, so a pass covers the points of every
            // output curve without spline or painting.
            f.setGeometry(plotRect(), o, 4);
            benchmark::DoNotOptimize(f.curvePoints().constData());
        }
}
BENCHMARK(BM_PartMaths)->Apply(p95);

// Untimed preparation for the spline and stroke cases, which keeps the maths out of their times.
// Each stored vector keeps its own values when the filter moves on to the next output.
std::vector<QVector<QPointF>> allPoints()
{
    fillImage();
    std::vector<QVector<QPointF>> points;
    EQFilter f;
    for (int o = 0; o < kOutputCount; ++o) {
        f.setGeometry(plotRect(), o, 4);
        points.push_back(f.curvePoints());
    }
    return points;
}

void BM_PartSpline(benchmark::State &state)
{
    const auto points = allPoints();
    for (auto _ : state)
        for (const auto &p : points) {
            QPainterPath path = buildSmoothPath(p, false, 0.5, 2);
            benchmark::DoNotOptimize(path);
        }
}
BENCHMARK(BM_PartSpline)->Apply(p95);

void BM_PartStroke(benchmark::State &state)
{
    const auto points = allPoints();
    // The paths are built once, with the same arguments as in BM_PartSpline, so the loop below
    // times stroking alone.
    std::vector<QPainterPath> paths;
    for (const auto &p : points)
        paths.push_back(buildSmoothPath(p, false, 0.5, 2));
    QImage image(kCurveWidth, kCurveHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new painter per pass puts its begin and end into the time, and it is gone before the
        // next one opens on the same image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(plotRect());
        for (size_t i = 0; i < paths.size(); ++i) {
            painter.setPen(QPen(QBrush(QColor(g_channelColours.at(int(i)))), 2, Qt::SolidLine, Qt::SquareCap,
                                Qt::BevelJoin));
            painter.drawPath(paths[i]);
        }
    }
}
BENCHMARK(BM_PartStroke)->Apply(p95);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    // The scale start-up picks for that screen.
    g_uiScale = computeUiScale(96.0, 2560, 1440);
    std::printf("scale %.2f, curve %dx%d\n", double(g_uiScale), kCurveWidth, kCurveHeight);
    applyTheme(0);
    // QApplication has already taken its own options out of argc and argv, and the benchmark
    // library parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
