// The EQ graph driven as a user would: hover, press, drag and leave with
// mouse events, painted into images.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "device/Units.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "tests/support/Contrast.h"
#include "tests/support/WidgetTest.h"
#include "widgets/Circlewidget.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The widget of the tests: plot 55,16 .. 980,365, W 926, H 350 (W div 3 = 308).
constexpr int kWidth = 1000;
constexpr int kHeight = 400;
// Adding kPlotLeft and kPlotTop turns a plot point into the widget point a mouse event needs: plot
// 616,175 (2000 Hz, 0 dB) is widget 671,191.
constexpr int kPlotLeft = 55;
constexpr int kPlotTop = 16;
constexpr int kPlotHeight = 350;

EqBandEntry &outBand(int output, int band) { return g_workImage.outputs[output].bands[band]; }

// Gains are codes in tenths of a dB around 600: 480 is -12 dB, 630 is +3 dB, 720 is +12 dB. The
// image is written directly, so a curve that is already built needs refreshCurve() before its
// squares are read.
void setOutBand(int output, int band, int hertz, int gain, int type = 0, int bandwidth = 64)
{
    EqBandEntry &e = outBand(output, band);
    e.frequency = quint16(hertz);
    e.gain = quint16(gain);
    e.type = quint8(type);
    e.bandwidth = quint16(bandwidth);
}

// Every output band flat at its default frequency, crossovers off.
void flattenOutputs()
{
    // Writes just the crossovers; the bands stay as initParameterImage() left them, which is why
    // init() calls that first. The corners go to the ends of the range, 20 Hz at plot x 0 and
    // 20000 Hz at x 924, with the slope left at 3.
    for (int o = 0; o < kOutputCount; ++o) {
        CrossoverEntry &x = g_workImage.outputs[o].crossover;
        x.highPassFrequency = 20;
        x.highPassSlope = 3;
        x.lowPassFrequency = 20000;
        x.lowPassSlope = 3;
    }
}

QByteArray recordOf(int output)
{
    // This constructor copies the bytes, so a record taken before an edit can be compared with the
    // image after it.
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(output)), kOutputRecordSize);
}

QPoint centreOf(const QRectF &r)
{
    // The edges are cut to whole pixels before halving: a square from 566 to 590 has its centre at
    // 578.
    return QPoint((int(r.left()) + int(r.right())) / 2, (int(r.top()) + int(r.bottom())) / 2);
}

// Pixels in the column band around x (or the whole plot) that have this colour.
int countColour(const QImage &image, const QColor &colour, const QRect &area, int tolerance = 40)
{
    int n = 0;
    // Cutting the area to the image keeps pixelColor() from being asked for a point outside it.
    // QRect's right and bottom are the last pixels inside, hence the <= in both loops.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up: 13 off in each makes 39 and
            // counts at the default tolerance, 14 off makes 42 and does not.
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                < tolerance)
                ++n;
        }
    return n;
}

// Antialiased edges composited through the layer round differently, by a
// few units where many curves' edges overlap.
constexpr int kLayerTolerance = 8;

} // namespace

// Each test, and each data row, gets a fresh image and a fresh curve from init(). Values go in by
// two ways: tests write g_workImage directly and then call refreshCurve(), or they send mouse
// events and read from g_workImage what the curve wrote. The rendering tests paint into an image
// and count pixels of a colour, and the layer tests compare a paint through the cached layer with
// one made without it and watch the build counters.
class tst_CCFStatic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void drags_data();
    void drags();
    void dragKeepsTheAxisThePointerKept_data();
    void dragKeepsTheAxisThePointerKept();
    void dragMovesTheValueWithThePointerAtAnyScale_data();
    void dragMovesTheValueWithThePointerAtAnyScale();
    void bandSquareStaysInsideThePlot_data();
    void bandSquareStaysInsideThePlot();
    void linkedOutputsFollowBandDrag_data();
    void linkedOutputsFollowBandDrag();
    void linkedInputFollowsGainOnly_data();
    void linkedInputFollowsGainOnly();
    void qHandleDrag_data();
    void qHandleDrag();
    void crossoverDrag_data();
    void crossoverDrag();
    void bridgedPartnerEndsEqual();
    void lockedDeviceIgnoresTheMouse();
    void linkedShelfHasNoLimit();
    void crossoverWinsOverlappingSquares();

    void pressOnEmptyAreaDoesNothing();
    void newItemPushesOnceAndLeavePushes();
    void firstDragOfAChannelIsUndoable();

    void bypassAllThenRestoreIsExact();
    void singleBypassKeepsItsSave();
    void resetTakesTheDefaults();

    void flatChannelOnTheZeroRow();
    void lockedShowsOnlyTheFlatLine();
    void flaggedChannelsInTheirColours_data();
    void flaggedChannelsInTheirColours();
    void wholeUnitMode();
    void offTextIsTranslated();
    void unknownItemSelectsNothing();
    void tinyWidgetDrawsOnlyTheBackground_data();
    void tinyWidgetDrawsOnlyTheBackground();
    void layerFollowsWhatItShows_data();
    void layerFollowsWhatItShows();
    void layerPaintedOnlyWhenItChanges();
    void switchKeepsBackgroundAndUnchangedCurves();
    void switchBetweenUndrawnChannelsKeepsTheLayer();
    void secondUnitsCurveFollowsTheUnit_data();
    void secondUnitsCurveFollowsTheUnit();
    void exposedPartComesFromTheKeptFrame_data();
    void exposedPartComesFromTheKeptFrame();

private:
    void makeCurve(int mode = CCFStatic::kOutputMode, int channel = 0, bool wholeUnit = false);
    // Items 0 to 9 are an output's bands, 31 its high-pass corner and 32 its low-pass corner. The
    // square comes from the filter, so the answer is as current as the last refresh.
    QPoint bandCentre(int item) const { return centreOf(m_curve->mainFilter()->itemSquare(item)); }
    void hover(const QPoint &p);
    void press(const QPoint &p);
    void moveHeld(const QPoint &p);
    void release(const QPoint &p);
    void leave();
    // Hover onto the item's centre, press, move to the plot point, release.
    void dragItem(int item, const QPoint &plotPoint);
    QImage paint();
    // The curve as it paints now, through its layer, and painted at once.
    QImage paintCached();
    QImage paintDirect();

    std::unique_ptr<CCFStatic> m_curve;
};

void tst_CCFStatic::initTestCase()
{
    startWidgetTests();
    // The colours written out in the rendering tests are those of theme 0, and init() does not set
    // the theme.
    g_themeIndex = 0;
}

void tst_CCFStatic::init()
{
    {
        // The lock covers the rewriting of the image and its copies and is released at the closing
        // brace, before the curve is built and shown.
        LinkDataGuard guard;
        initParameterImage();
        flattenOutputs();
        // Both bypass copies start equal to the work image, so a save that a test finds there
        // later was made by that test.
        g_bypassAllImage = g_workImage;
        g_bypassImage = g_workImage;
        // With the histories empty, the snapshot counts in the undo tests start from 0.
        clearOutputHistory();
        clearInputHistory();
    }
    g_deviceLocked = 0;
    g_cascadePresent = false;
    g_currentOutputChannel = 0;
    g_currentInputChannel = 0;
    // Last, because the curve takes its channel data, lock state and scale from what is set above.
    makeCurve();
}

void tst_CCFStatic::cleanup()
{
    m_curve.reset();
    // Runs after a failed test too, so a scale set by the drag test cannot reach the curve that
    // the next init() builds.
    g_uiScale = 1.0f;
}

// Builds the curve as a window of its own and puts it in place of the one before. Tests that
// change the mode, channel, scale or whole-unit setting call it again after init() already made a
// default one. A failing check in here returns from this helper only, not from the test that
// called it.
void tst_CCFStatic::makeCurve(int mode, int channel, bool wholeUnit)
{
    m_curve = std::make_unique<CCFStatic>();
    // Without tracking, a widget gets move events only while a button is held, and the hover steps
    // would reach nothing.
    m_curve->setMouseTracking(true);
    m_curve->resize(kWidth, kHeight);
    if (wholeUnit)
        m_curve->setWholeUnitMode(true);
    m_curve->applyThemeColours();
    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), mode, channel);
    m_curve->setGraphicMode(false, false);
    m_curve->show();
    // The mouse helpers send their events to the native window, which has to be on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_curve.get()));
}

// The curve is a top-level window, so window points and widget points are the same and no mapping
// is needed.
void tst_CCFStatic::hover(const QPoint &p) { QTest::mouseMove(m_curve->windowHandle(), p); }
void tst_CCFStatic::press(const QPoint &p) { QTest::mousePress(m_curve->windowHandle(), Qt::LeftButton, {}, p); }
// The same call as hover(); it becomes a drag step because press() came before it and release()
// has not come yet.
void tst_CCFStatic::moveHeld(const QPoint &p) { QTest::mouseMove(m_curve->windowHandle(), p); }
void tst_CCFStatic::release(const QPoint &p) { QTest::mouseRelease(m_curve->windowHandle(), Qt::LeftButton, {}, p); }

void tst_CCFStatic::leave()
{
    // The test pointer never really leaves the window, so the event is made by hand. sendEvent()
    // delivers it at once, and its effects can be checked on the next line.
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(m_curve.get(), &event);
}

// The target is in plot coordinates while bandCentre() answers in widget coordinates, hence the
// offset added here and not there. The item is grabbed at the centre of its square.
void tst_CCFStatic::dragItem(int item, const QPoint &plotPoint)
{
    const QPoint from = bandCentre(item);
    hover(from);
    // Makes sure the right item is under the pointer, since squares can overlap. On a mismatch
    // only this helper returns, with no press made, and the caller's own checks go on with
    // unchanged values.
    QCOMPARE(m_curve->hoveredItem(), item);
    press(from);
    moveHeld(plotPoint + QPoint(kPlotLeft, kPlotTop));
    release(plotPoint + QPoint(kPlotLeft, kPlotTop));
}

QImage tst_CCFStatic::paint()
{
    QImage image(m_curve->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // The default flags of render() draw child widgets too, so the animated handle is part of this
    // image. Comparisons of two paints use paintCached() instead.
    m_curve->render(&image);
    return image;
}

QImage tst_CCFStatic::paintCached()
{
    // Without the animated handle, whose phase changes between two paints.
    QImage image(m_curve->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    m_curve->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QImage tst_CCFStatic::paintDirect()
{
    // One paint with the layer off serves as the reference; the layer is switched on again before
    // returning, so the paints that follow go through it.
    m_curve->setLayerCached(false);
    const QImage image = paintCached();
    m_curve->setLayerCached(true);
    return image;
}

// --- Drags -------------------------------------------------------------------

void tst_CCFStatic::drags_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("graphic");
    QTest::addColumn<int>("startGain");
    QTest::addColumn<QPoint>("to"); // in plot coordinates
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("gain");
    // x 616 = 2 W/3 is 2000 Hz, 462 is 632 Hz; y 0 the top, 175 the centre line.
    QTest::newRow("above the top") << 5 << 0 << false << 600 << QPoint(616, -80) << 2000 << 720;
    // Row 500 lies far below the plot, and the gain stops at 480, which is -12 dB. Plot x 462 is
    // one and a half decades above 20 Hz: 20 * 10^1.5 = 632 Hz.
    QTest::newRow("below the bottom") << 5 << 0 << false << 600 << QPoint(462, 500) << 632 << 480;
    QTest::newRow("centre line is exactly 0 dB") << 5 << 0 << false << 650 << QPoint(616, 175) << 2000 << 600;
    // The 350 rows span 24 dB, so row 131, 44 rows above the centre line, is 44 * 24 / 350 = 3.02
    // dB and gives the code 630.
    QTest::newRow("tenths without the half-dB shift") << 5 << 0 << false << 600 << QPoint(616, 131) << 2000 << 630;
    // With the graphic mode on, the pointer's x is ignored: the band stays at 1000 Hz though x 616
    // stands for 2000 Hz.
    QTest::newRow("graphic lock keeps the frequency") << 5 << 0 << true << 600 << QPoint(616, 0) << 1000 << 720;
    // Plot x 739 is about 5016 Hz, but a low shelf on band 0 is stopped at 2000 Hz.
    QTest::newRow("low shelf band 0 up to 5 kHz") << 0 << 1 << false << 600 << QPoint(739, 175) << 2000 << 600;
    // The mirror case: plot x 431 is about 501 Hz, and a high shelf on band 9 cannot go below 2000
    // Hz.
    QTest::newRow("high shelf band 9 down to 500 Hz") << 9 << 2 << false << 600 << QPoint(431, 175) << 2000 << 600;
    // Row 0 would be +12 dB; an all-pass band follows the pointer in frequency and keeps its
    // stored 650.
    QTest::newRow("all-pass keeps its gain") << 4 << 3 << false << 650 << QPoint(616, 0) << 2000 << 650;
}

void tst_CCFStatic::drags()
{
    QFETCH(int, band);
    QFETCH(int, type);
    QFETCH(bool, graphic);
    QFETCH(int, startGain);
    QFETCH(QPoint, to);
    // Band 5 gets 1000 Hz so that its start does not depend on the defaults; the other bands start
    // at their own default frequency.
    setOutBand(0, band, band == 5 ? 1000 : outBand(0, band).frequency, startGain, type);
    m_curve->setGraphicMode(graphic, false);
    QSignalSpy changed(m_curve.get(), &CCFStatic::eqChanged);
    QSignalSpy freq(m_curve.get(), &CCFStatic::freqChanged);
    dragItem(band, to);
    QTEST(int(outBand(0, band).frequency), "hertz");
    QTEST(int(outBand(0, band).gain), "gain");
    // The image and the filter's own copy are checked separately, because the curve is drawn and
    // hit-tested from the copy.
    QTEST(m_curve->mainFilter()->band(band).gain, "gain");
    QVERIFY(changed.count() >= 2); // the press and the step
    QCOMPARE(changed.first().at(0).toInt(), band);
    // Press, one move and release give a single freqChanged, also in the row where the frequency
    // is locked.
    QCOMPARE(freq.count(), 1);
    // The square follows the band.
    QVERIFY(m_curve->mainFilter()->itemSquare(band).contains(to + QPoint(kPlotLeft, kPlotTop))
            || to.y() < 0 || to.y() > kPlotHeight || graphic || type != 0);
}

void tst_CCFStatic::dragKeepsTheAxisThePointerKept_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("startHertz");
    QTest::addColumn<int>("startGain");
    QTest::addColumn<QPoint>("grab"); // from the centre of the square
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("gain");
    // 500 Hz lies at x 430 (W div 3 = 308); 60 pixels right of it is 779 Hz.
    // 0 dB lies on row 175; 60 rows up is +4.1 dB.
    QTest::newRow("500 Hz straight up") << 4 << 500 << 600 << QPoint() << QPoint(0, -60) << 500 << 641;
    QTest::newRow("500 Hz sideways") << 4 << 500 << 600 << QPoint() << QPoint(60, 0) << 779 << 600;
    // The grab sits 7 right and 5 above the centre and must not shift the value. 45 rows down are
    // 3.1 dB, so +3.5 dB ends at +0.4 dB, code 604.
    QTest::newRow("grabbed off centre, straight down") << 5 << 1234 << 635 << QPoint(7, -5) << QPoint(0, 45)
                                                        << 1234 << 604;
    // At +12 dB the square is pushed inside the plot, so its centre lies about 12 rows below the
    // row of its value. A gain read straight from the pointer's row would drop by some 0.8 dB on
    // the first sideways move. In frequency, x 523 - 40 = 483 is 739 Hz.
    QTest::newRow("+12 dB sideways") << 3 << 1000 << 720 << QPoint() << QPoint(-40, 0) << 739 << 720;
    QTest::newRow("-12 dB sideways") << 3 << 1000 << 480 << QPoint(0, 6) << QPoint(40, 0) << 1345 << 480;
    // The gain columns mean nothing for items 31 and 32; the test compares gains for bands only.
    QTest::newRow("high-pass straight up") << 31 << 80 << 0 << QPoint() << QPoint(0, -30) << 80 << 0;
    QTest::newRow("low-pass straight down") << 32 << 12000 << 0 << QPoint(3, 0) << QPoint(0, 20) << 12000 << 0;
}

void tst_CCFStatic::dragKeepsTheAxisThePointerKept()
{
    QFETCH(int, item);
    QFETCH(int, startHertz);
    QFETCH(int, startGain);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, move);
    const bool band = item < 10;
    if (band)
        setOutBand(0, item, startHertz, startGain);
    else if (item == 31)
        g_workImage.outputs[0].crossover.highPassFrequency = quint16(startHertz);
    else
        g_workImage.outputs[0].crossover.lowPassFrequency = quint16(startHertz);
    // The values above were written into the image directly; the curve has to take them over
    // before bandCentre() is asked where the square is.
    m_curve->refreshCurve(-1);
    const QPoint from = bandCentre(item) + grab;
    hover(QPoint(1, 1)); // a move to where the last row's pointer stopped is dropped
    hover(from);
    QCOMPARE(m_curve->hoveredItem(), item);
    press(from);
    moveHeld(from + move);
    // A reference into the image, so the reads after the second move see what that move wrote.
    const CrossoverEntry &x = g_workImage.outputs[0].crossover;
    const int hertz = band ? outBand(0, item).frequency : (item == 31 ? x.highPassFrequency : x.lowPassFrequency);
    QTEST(hertz, "hertz");
    if (band)
        QTEST(int(outBand(0, item).gain), "gain");
    // Back at the press point: the values the drag started from.
    moveHeld(from);
    release(from);
    QCOMPARE(band ? int(outBand(0, item).frequency) : int(item == 31 ? x.highPassFrequency : x.lowPassFrequency),
             startHertz);
    if (band)
        QCOMPARE(int(outBand(0, item).gain), startGain);
}

// Grabbed anywhere on its square, an item's value point moves with the
// pointer, pixel for pixel, at every scale: the plot's offset is scaled where
// the grab is taken and where the drag reads it.
void tst_CCFStatic::dragMovesTheValueWithThePointerAtAnyScale_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("startHertz");
    QTest::addColumn<QPoint>("grab"); // from the centre of the square
    QTest::addColumn<QPoint>("move");
    for (float scale : {0.75f, 0.55f}) {
        const QByteArray at = QByteArray::number(double(scale));
        // The scale goes into the row name because the loop adds the same four cases twice.
        QTest::newRow("band, " + at) << scale << 4 << 500 << QPoint(5, -4) << QPoint(40, -30);
        QTest::newRow("band down-left, " + at) << scale << 6 << 4000 << QPoint(-4, 3) << QPoint(-35, 25);
        QTest::newRow("high-pass, " + at) << scale << 31 << 80 << QPoint(4, 2) << QPoint(30, 0);
        QTest::newRow("low-pass, " + at) << scale << 32 << 12000 << QPoint(-3, 0) << QPoint(-25, 0);
    }
}

void tst_CCFStatic::dragMovesTheValueWithThePointerAtAnyScale()
{
    QFETCH(float, scale);
    QFETCH(int, item);
    QFETCH(int, startHertz);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, move);
    // Set before makeCurve(), since the curve made by init() was laid out at scale 1. cleanup()
    // puts the scale back.
    g_uiScale = scale;
    makeCurve();
    const bool band = item < 10;
    constexpr int startGain = 630;
    CrossoverEntry &x = g_workImage.outputs[0].crossover;
    if (band)
        setOutBand(0, item, startHertz, startGain);
    else if (item == 31)
        x.highPassFrequency = quint16(startHertz);
    else
        x.lowPassFrequency = quint16(startHertz);
    m_curve->refreshCurve(-1);
    // The plot shrinks with the scale, so 926 and 350 do not hold here and the size is asked from
    // the filter.
    const int w = m_curve->mainFilter()->plotWidth();
    const int h = m_curve->mainFilter()->plotHeight();
    QVERIFY(w > 0 && h > 0);
    const QPoint from = bandCentre(item) + grab;
    hover(QPoint(1, 1));
    hover(from);
    QCOMPARE(m_curve->hoveredItem(), item);
    press(from);
    moveHeld(from + move);
    release(from + move);
    const int hertz = band ? outBand(0, item).frequency : (item == 31 ? x.highPassFrequency : x.lowPassFrequency);
    // The expected value comes from the start frequency and the pointer's way alone; the grab
    // offset has to cancel out. In a plot 926 wide, 500 Hz at x 430 moved by 40 would give x 470,
    // about 671 Hz.
    QCOMPARE(hertz, xToFreq(freqToX(startHertz, w) + move.x(), w));
    if (band) {
        // The same for the gain: the row of +3 dB, moved by the pointer's way and turned back into
        // a code by the filter's own conversion.
        const int row = dbToY(gainToDb(startGain), h) + move.y();
        QCOMPARE(int(outBand(0, item).gain), EQFilter::gainCodeForRow(row, h));
    }
}

void tst_CCFStatic::bandSquareStaysInsideThePlot_data()
{
    QTest::addColumn<int>("startGain");
    // The value -1 marks a row that is not dragged; the other negative value, -300, is a real
    // target above the plot.
    QTest::addColumn<int>("toRow"); // plot row the pointer is dragged to
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("squareTop"); // plot rows; D = 24, H = 350
    QTest::newRow("dragged far above: +12 dB, top at 0") << 600 << -300 << 720 << 0;
    // A square of 24 whose lower edge stays inside a plot of 350 has its top at 350 - 24 = 326 at
    // the lowest.
    QTest::newRow("dragged far below: -12 dB, top at H - D") << 600 << 700 << 480 << 326;
    // Code 0 is 600 tenths below 0 dB. Only the drawing of the square is limited here: the stored
    // gain must come out of the test as it went in.
    QTest::newRow("stored -60 dB, not dragged") << 0 << -1 << 0 << 326;
    QTest::newRow("stored +60 dB, not dragged") << 1200 << -1 << 1200 << 0;
}

void tst_CCFStatic::bandSquareStaysInsideThePlot()
{
    QFETCH(int, startGain);
    QFETCH(int, toRow);
    setOutBand(0, 5, 1000, startGain);
    m_curve->refreshCurve(-1);
    // Plot x 523 is where 1000 Hz lies (308 * log10(50) = 523.3), so the drag is vertical apart
    // from rounding.
    if (toRow != -1)
        dragItem(5, QPoint(523, toRow));
    QTEST(int(outBand(0, 5).gain), "gain");
    const QRectF square = m_curve->mainFilter()->itemSquare(5);
    QTEST(int(square.top()) - kPlotTop, "squareTop");
    QCOMPARE(int(square.height()), 24);
    QVERIFY(square.top() >= m_curve->plotRect().top());
    QVERIFY(square.bottom() <= m_curve->plotRect().bottom() + 1); // the square's far edge on the frame's
    // The marker is drawn there, whole.
    m_curve->refreshCurve(-1);
    const QImage image = paintCached();
    const QPoint c = centreOf(square);
    // Points 8 rows above and below the centre are still inside the square, whose half height is
    // 12, and away from its middle. Both must show the marker's colour, so a marker cut off at the
    // plot's edge fails.
    QCOMPARE(image.pixelColor(c + QPoint(0, 8)), QColor("#3b3b3b"));
    QCOMPARE(image.pixelColor(c - QPoint(0, 8)), QColor("#3b3b3b"));
}

void tst_CCFStatic::linkedOutputsFollowBandDrag_data()
{
    QTest::addColumn<bool>("kindOn");
    QTest::addColumn<int>("partnerHertz");
    QTest::addColumn<int>("partnerGain");
    // +3 dB on output 0; the partner starts at +10 dB and at an all-pass band.
    QTest::newRow("kind 0 on: clamped at +12 dB, same frequency") << true << 2000 << 720;
    QTest::newRow("kind 0 off: unchanged") << false << 500 << 700;
}

void tst_CCFStatic::linkedOutputsFollowBandDrag()
{
    QFETCH(bool, kindOn);
    // Outputs with the same group number belong together, but the group has an effect only while
    // its kind is enabled, as the second data row shows.
    g_outputLinkGroup[3] = g_outputLinkGroup[0] = 7;
    g_outputLinkGroup[6] = 7;
    g_linkKindEnabled[0] = kindOn ? 1 : 0;
    setOutBand(0, 5, 1000, 600);
    setOutBand(3, 5, 500, 700);
    setOutBand(6, 5, 500, 560, 3); // an all-pass band on a linked output moves too
    m_curve->refreshCurve(-1);
    dragItem(5, QPoint(616, 131)); // 2000 Hz, +3.0 dB
    QCOMPARE(int(outBand(0, 5).gain), 630);
    QTEST(int(outBand(3, 5).frequency), "partnerHertz");
    QTEST(int(outBand(3, 5).gain), "partnerGain");
    // 560 + 30 = 590: the difference is added here as well, although this partner's band is of
    // another type than the dragged one.
    QCOMPARE(int(outBand(6, 5).gain), kindOn ? 590 : 560);
    // Not linked: never touched.
    QCOMPARE(int(outBand(1, 5).gain), 600);
}

void tst_CCFStatic::linkedInputFollowsGainOnly_data()
{
    QTest::addColumn<bool>("kindOn");
    QTest::newRow("kind 0 on") << true;
    QTest::newRow("kind 0 off") << false;
}

void tst_CCFStatic::linkedInputFollowsGainOnly()
{
    QFETCH(bool, kindOn);
    g_linkKindEnabled[0] = kindOn ? 1 : 0;
    g_inputEqLinkGroup[2] = g_inputEqLinkGroup[4] = 9;
    // The entry is filled in the order frequency, gain, bandwidth, then two zeroes.
    g_workImage.inputs[2].bands[1] = {1000, 600, 64, 0, 0};
    g_workImage.inputs[4].bands[1] = {300, 700, 64, 0, 0};
    makeCurve(CCFStatic::kInputMode, 2);
    g_currentInputChannel = 2;
    dragItem(1, QPoint(616, 131));
    QCOMPARE(int(g_workImage.inputs[2].bands[1].frequency), 2000);
    QCOMPARE(int(g_workImage.inputs[2].bands[1].gain), 630);
    // Unlike linked outputs, a linked input keeps its own frequency and follows just the gain: 700
    // + 30, held at 720.
    QCOMPARE(int(g_workImage.inputs[4].bands[1].frequency), 300);
    QCOMPARE(int(g_workImage.inputs[4].bands[1].gain), kindOn ? 720 : 700);
}

void tst_CCFStatic::qHandleDrag_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("toHertz");
    QTest::addColumn<int>("index");
    // Band at 1000 Hz. Right handle: ratio g/f; left handle: f/g.
    QTest::newRow("right, ratio above 2^1.5") << true << 2900 << 295;
    QTest::newRow("right, ratio below 2^0.025") << true << 1000 << 0;
    QTest::newRow("left, ratio above 2^1.5") << false << 340 << 295;
    // The handle marks one side of the band: a ratio of 2 is one octave to the right, two over the
    // whole width.
    QTest::newRow("right, ratio 2: two octaves") << true << 2000 << 195;
}

void tst_CCFStatic::qHandleDrag()
{
    QFETCH(bool, right);
    QFETCH(int, toHertz);
    // The bandwidth starts at 132, which no row expects, so a drag that missed the handle cannot
    // pass.
    setOutBand(0, 5, 1000, 650, 0, 132);
    m_curve->refreshCurve(5);
    const EQFilter *f = m_curve->mainFilter();
    const QRect handle = right ? f->rightQSquare(5) : f->leftQSquare(5);
    const QPoint at = handle.center();
    hover(at);
    // The horizontal cursor shows that the pointer is on the handle and not on a band's square.
    QCOMPARE(m_curve->cursor().shape(), Qt::SizeHorCursor);
    QSignalSpy changed(m_curve.get(), &CCFStatic::eqChanged);
    press(at);
    // The pointer x that maps back to toHertz: 308 log10(f / 20), rounded up.
    const int x = int(std::ceil(308 * std::log10(toHertz / 20.0)));
    moveHeld(QPoint(kPlotLeft + x, at.y()));
    release(QPoint(kPlotLeft + x, at.y()));
    QTEST(int(outBand(0, 5).bandwidth), "index");
    // The handle changes the width alone: frequency and gain stay at what was stored before the
    // drag.
    QCOMPARE(int(outBand(0, 5).frequency), 1000);
    QCOMPARE(int(outBand(0, 5).gain), 650);
    QVERIFY(changed.count() >= 1);
}

void tst_CCFStatic::crossoverDrag_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("kindOn");
    QTest::addColumn<int>("gx"); // 0: 20 Hz, 308: 200 Hz, 924: 20 kHz
    QTest::addColumn<int>("shownHigh");
    QTest::addColumn<int>("shownLow");
    QTest::addColumn<int>("partnerHigh");
    QTest::addColumn<int>("partnerLow");
    // Shown 100 .. 5000 Hz; the partner 40 .. 3000 Hz in the same group.
    QTest::newRow("high-pass past the low-pass stops at it") << 31 << false << 924 << 5000 << 5000 << 40 << 3000;
    // The partner moves by the same number of hertz: 100 to 200 is +100, so 40 becomes 140.
    QTest::newRow("high-pass +100, partner follows") << 31 << true << 308 << 200 << 5000 << 140 << 3000;
    // The shown corner moves by 4900, which would take the partner to 4940. It is held at its own
    // low-pass of 3000, not at that of the shown output.
    QTest::newRow("partner held at its own low-pass") << 31 << true << 924 << 5000 << 5000 << 3000 << 3000;
    QTest::newRow("low-pass down, partner held at its high-pass") << 32 << true << 308 << 100 << 200 << 40 << 40;
    QTest::newRow("low-pass below the high-pass stops at it") << 32 << true << 0 << 100 << 100 << 40 << 40;
    // From 5000 to 20000 is +15000, and 3000 + 15000 = 18000.
    QTest::newRow("low-pass up, partner follows") << 32 << true << 924 << 100 << 20000 << 40 << 18000;
}

void tst_CCFStatic::crossoverDrag()
{
    QFETCH(int, item);
    QFETCH(bool, kindOn);
    QFETCH(int, gx);
    g_outputLinkGroup[0] = g_outputLinkGroup[2] = 5;
    // Crossovers are linked through kind 1, the bands through kind 0.
    g_linkKindEnabled[1] = kindOn ? 1 : 0;
    g_workImage.outputs[0].crossover = {100, 0, 3, 5000, 0, 3};
    g_workImage.outputs[2].crossover = {40, 0, 3, 3000, 0, 3};
    m_curve->refreshCurve(-1);
    // Grabbed at the corner's own x: the pointer's plot x is the frequency's x.
    const QPoint from(kPlotLeft + freqToX(item == 31 ? 100 : 5000, 926), bandCentre(item).y());
    hover(from);
    QCOMPARE(m_curve->hoveredItem(), item);
    press(from);
    moveHeld(QPoint(kPlotLeft + gx, from.y()));
    release(QPoint(kPlotLeft + gx, from.y()));
    const CrossoverEntry &shown = g_workImage.outputs[0].crossover;
    const CrossoverEntry &partner = g_workImage.outputs[2].crossover;
    QTEST(int(shown.highPassFrequency), "shownHigh");
    QTEST(int(shown.lowPassFrequency), "shownLow");
    QTEST(int(partner.highPassFrequency), "partnerHigh");
    QTEST(int(partner.lowPassFrequency), "partnerLow");
}

void tst_CCFStatic::bridgedPartnerEndsEqual()
{
    // Outputs 4 and 5 bridged (unit 1, first pair).
    g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
    QVERIFY(isBridged(4, false));
    g_currentOutputChannel = 4;
    makeCurve(CCFStatic::kOutputMode, 4);
    dragItem(6, QPoint(616, 40));
    QCOMPARE(int(outBand(4, 6).frequency), 2000);
    // Whole records are compared, so a field the drag changed on output 4 and did not carry over
    // to output 5 would show.
    QCOMPARE(recordOf(5), recordOf(4));
    const QPoint q = m_curve->mainFilter()->rightQSquare(6).center();
    hover(q);
    press(q);
    moveHeld(q + QPoint(60, 0));
    release(q + QPoint(60, 0));
    // Without this check the comparison below would also hold if the handle drag had changed
    // nothing.
    QVERIFY(outBand(4, 6).bandwidth != 64);
    QCOMPARE(recordOf(5), recordOf(4));
}

void tst_CCFStatic::lockedDeviceIgnoresTheMouse()
{
    g_deviceLocked = 1;
    const QByteArray before = recordOf(0);
    const QPoint from = bandCentre(5);
    hover(from);
    // Nothing is hovered even with the pointer on the centre of a band, so the press that follows
    // has no item to take. The same drag on an unlocked device would move the band.
    QCOMPARE(m_curve->hoveredItem(), -1);
    press(from);
    moveHeld(QPoint(kPlotLeft + 616, kPlotTop));
    release(QPoint(kPlotLeft + 616, kPlotTop));
    QCOMPARE(recordOf(0), before);
    // A press that only took an undo snapshot would leave the record unchanged, so the history is
    // checked as well.
    QVERIFY(g_outputHistory[0].snapshots.isEmpty());
}

void tst_CCFStatic::linkedShelfHasNoLimit()
{
    // Kept as the drag rules say: the shelf limit holds for the shown output only.
    g_linkKindEnabled[0] = 1;
    g_outputLinkGroup[0] = g_outputLinkGroup[1] = 4;
    // The partner's band is a low shelf, which on the shown output would stop at 2000 Hz. The
    // shown band is of type 0 and goes on to about 5016 Hz.
    setOutBand(1, 0, 32, 600, 1);
    dragItem(0, QPoint(739, 175)); // about 5 kHz
    QVERIFY(outBand(0, 0).frequency > 5000);
    QCOMPARE(outBand(1, 0).frequency, outBand(0, 0).frequency);
}

void tst_CCFStatic::crossoverWinsOverlappingSquares()
{
    // Band 5 at 1 kHz, -6 dB: its square 566..590 x 267..291 overlaps the
    // high-pass corner at 1 kHz (561..586 x 279..304).
    setOutBand(0, 5, 1000, 540);
    g_workImage.outputs[0].crossover.highPassFrequency = 1000;
    m_curve->refreshCurve(-1);
    // Lies in both squares: 575 is within 566..586, the columns they share, and 285 within
    // 279..291, the rows they share.
    const QPoint both(575, 285);
    QVERIFY(m_curve->mainFilter()->itemSquare(5).contains(both));
    QVERIFY(m_curve->mainFilter()->itemSquare(31).contains(both));
    hover(both);
    QCOMPARE(m_curve->hoveredItem(), 31);
    // Hovering alone also selects the item; no button was pressed.
    QCOMPARE(m_curve->selectedItem(), 31);
}

// --- Undo snapshots ----------------------------------------------------------

void tst_CCFStatic::pressOnEmptyAreaDoesNothing()
{
    // Hover a band first, so the hovered item is set, then press on empty plot.
    hover(bandCentre(5));
    // Plot row 20 is more than 10 dB above the flat bands, so no square is near.
    const QPoint empty(kPlotLeft + 700, kPlotTop + 20);
    hover(empty);
    QSignalSpy changed(m_curve.get(), &CCFStatic::eqChanged);
    press(empty);
    release(empty);
    QCOMPARE(changed.count(), 0);
    // The curve is new in this test, so -1 means that the press was not recorded as one on an
    // item. The earlier hover over band 5 must not count.
    QCOMPARE(m_curve->lastPressedItem(), -1);
    QVERIFY(g_outputHistory[0].snapshots.isEmpty());
    QCOMPARE(m_curve->mainFilter()->draggedItem(), -1);
}

void tst_CCFStatic::newItemPushesOnceAndLeavePushes()
{
    const QPoint at = bandCentre(5);
    hover(at);
    press(at);
    release(at);
    QCOMPARE(g_outputHistory[0].snapshots.size(), 1);
    // The same item again, the channel's history not empty: no push.
    setOutBand(0, 5, 1500, 620);
    m_curve->refreshCurve(-1);
    const QPoint again = bandCentre(5);
    hover(again);
    press(again);
    release(again);
    QCOMPARE(g_outputHistory[0].snapshots.size(), 1);
    // Leaving stores the state after the edits; the press stored the one before them. Together
    // they give undo both ends of the change.
    leave();
    QCOMPARE(g_outputHistory[0].snapshots.size(), 2);
}

void tst_CCFStatic::firstDragOfAChannelIsUndoable()
{
    dragItem(3, QPoint(616, 60));
    leave();
    const QByteArray output1Before = recordOf(1);
    // The global and the curve are switched separately: setupPlot() gives the curve its channel,
    // and refreshCurve() loads that channel's record.
    g_currentOutputChannel = 1;
    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 1);
    m_curve->refreshCurve(-1);
    // Band 3 again: the last pressed item, but output 1 has no history yet.
    dragItem(3, QPoint(462, 300));
    // Stores the edited state, so that the step back below has something to step back from.
    leave();
    QVERIFY(recordOf(1) != output1Before);
    QVERIFY(stepOutputHistory(1, false));
    // The bands are compared and the rest of the record is not. An entry takes 8 bytes, three
    // 16-bit and two 8-bit fields, and the bands are read from the start of the record.
    QCOMPARE(std::memcmp(g_workImage.outputBytes(1), output1Before.constData(), kOutputEqBands * 8), 0);
}

// --- Bulk edits ----------------------------------------------------------------

void tst_CCFStatic::bypassAllThenRestoreIsExact()
{
    g_linkKindEnabled[0] = 1;
    g_outputLinkGroup[0] = g_outputLinkGroup[8] = 3;
    for (int b = 0; b < kOutputEqBands; ++b) {
        // Gains run from 500 upwards in steps of 20, so the bands differ from each other and a
        // restore that mixed them up would show.
        setOutBand(0, b, 100 + 300 * b, 500 + 20 * b);
        setOutBand(8, b, 200 + 300 * b, 710 - 15 * b);
    }
    const QByteArray shown = recordOf(0), linked = recordOf(8), other = recordOf(9);
    // Gives the history an entry, so that finding it empty after the bypass proves that the bypass
    // cleared it.
    pushOutputHistory(0);
    m_curve->setBandsActive(false);
    for (int b = 0; b < kOutputEqBands; ++b) {
        QCOMPARE(int(outBand(0, b).gain), 600);
        QCOMPARE(int(outBand(8, b).gain), 600);
        // The gains are kept in g_bypassAllImage before the bands go flat, and switching back
        // takes them from there.
        QCOMPARE(int(g_bypassAllImage.outputs[0].bands[b].gain), 500 + 20 * b);
    }
    QVERIFY(m_curve->mainFilter()->allFlat());
    QVERIFY(g_outputHistory[0].snapshots.isEmpty());
    m_curve->setBandsActive(true);
    // Compares the records byte by byte: frequencies, types and widths must come back as well as
    // the gains.
    QCOMPARE(recordOf(0), shown);
    QCOMPARE(recordOf(8), linked);
    QCOMPARE(recordOf(9), other);
    QVERIFY(!m_curve->mainFilter()->allFlat());
    // Band 4 was set to 500 + 20 * 4 = 580; the filter must have reloaded it without a
    // refreshCurve() from the test.
    QCOMPARE(m_curve->mainFilter()->band(4).gain, 580);
}

void tst_CCFStatic::singleBypassKeepsItsSave()
{
    // Band 2 bypassed on its strip at +6 dB: its gain saved, the band flat.
    g_bypassImage.outputs[0].bands[2].gain = 660;
    setOutBand(0, 2, 125, 600);
    setOutBand(0, 3, 250, 640);
    m_curve->setBandsActive(false);
    // Band 2 is already at 600, so the bypass of all bands leaves its earlier save alone.
    // Overwriting it would store 600 and lose the +6 dB.
    QCOMPARE(int(g_bypassImage.outputs[0].bands[2].gain), 660);
    // Band 3 was not flat, so its gain is saved in this copy too.
    QCOMPARE(int(g_bypassImage.outputs[0].bands[3].gain), 640);
    QCOMPARE(int(g_bypassAllImage.outputs[0].bands[2].gain), 600);
    m_curve->setBandsActive(true);
    // Back to its state before the bypass of all bands, which was flat, and not to the 660 of the
    // single save.
    QCOMPARE(int(outBand(0, 2).gain), 600);
    QCOMPARE(int(outBand(0, 3).gain), 640);
    // The strip's restore brings back +6 dB.
    QCOMPARE(int(g_bypassImage.outputs[0].bands[2].gain), 660);
}

void tst_CCFStatic::resetTakesTheDefaults()
{
    g_linkKindEnabled[0] = 1;
    g_outputLinkGroup[0] = g_outputLinkGroup[7] = 2;
    for (int o : {0, 7, 9})
        for (int b = 0; b < kOutputEqBands; ++b) {
            // Each field is moved away from what is expected afterwards, and output 9, which is in
            // no group here, shows that the reset stays within the link.
            setOutBand(o, b, 3000 + b, 700, 2, 200);
            outBand(o, b).reserved = 1;
            g_bypassImage.outputs[o].bands[b].gain = 650;
            g_bypassAllImage.outputs[o].bands[b].gain = 640;
        }
    // Fills the history of the linked output, not of the shown one, to prove that the reset clears
    // partners' histories as well.
    pushOutputHistory(7);
    m_curve->resetBands();
    for (int o : {0, 7}) {
        for (int b = 0; b < kOutputEqBands; ++b) {
            const EqBandEntry &d = g_defaultImage.outputs[o].bands[b];
            const EqBandEntry &e = outBand(o, b);
            QCOMPARE(e.frequency, d.frequency);
            QCOMPARE(e.gain, d.gain);
            QCOMPARE(e.bandwidth, d.bandwidth);
            QCOMPARE(e.reserved, d.reserved);
            QCOMPARE(int(e.type), 0);
            // The saves are reset together with the bands; otherwise a later restore would bring
            // back 650 or 640.
            QCOMPARE(g_bypassImage.outputs[o].bands[b].gain, d.gain);
            QCOMPARE(g_bypassAllImage.outputs[o].bands[b].gain, d.gain);
        }
    }
    QCOMPARE(int(outBand(9, 0).gain), 700);
    QCOMPARE(m_curve->mainFilter()->band(0).frequency, int(g_defaultImage.outputs[0].bands[0].frequency));
    QVERIFY(g_outputHistory[7].snapshots.isEmpty());
}

// --- Rendering ---------------------------------------------------------------------

void tst_CCFStatic::flatChannelOnTheZeroRow()
{
    const QImage image = paint();
    const QColor colour(g_channelColours.at(0));
    // The plot's top plus half its height: 16 + 175 = 191.
    const int zero = m_curve->mainFilter()->zeroLineY(); // 191
    QCOMPARE(zero, 191);
    // Along the 0 dB row the curve colour; nowhere far above or below it.
    QVERIFY(countColour(image, colour, QRect(300, zero - 1, 200, 3)) > 150);
    // Ends at row 186, four rows clear of the line at 191, so that its soft edge and thickness are
    // not counted.
    QCOMPARE(countColour(image, colour, QRect(300, kPlotTop + 1, 200, zero - kPlotTop - 5)), 0);
    QCOMPARE(countColour(image, colour, QRect(300, zero + 4, 200, 150)), 0);
}

void tst_CCFStatic::lockedShowsOnlyTheFlatLine()
{
    setOutBand(0, 5, 1000, 720, 0, 20);
    g_outputCurveVisible[3] = 1;
    setOutBand(3, 5, 1000, 480, 0, 20);
    // Selects band 5 before the lock is set, so the handle has an item to stand on and its absence
    // below comes from the lock.
    m_curve->refreshCurve(5);
    g_deviceLocked = 1;
    const QImage image = paint();
    const QColor own(g_channelColours.at(0));
    const int y = kPlotHeight / 2 + kPlotTop;
    // 800 columns in three rows: more than 700 hits mean the line runs nearly unbroken across the
    // plot.
    QVERIFY(countColour(image, own, QRect(100, y - 1, 800, 3)) > 700);
    // No bump, no other curve, no handle.
    QCOMPARE(countColour(image, own, QRect(kPlotLeft + 1, kPlotTop + 1, 900, y - kPlotTop - 4)), 0);
    QCOMPARE(countColour(image, QColor(g_channelColours.at(3)), QRect(kPlotLeft, kPlotTop, 926, 350)), 0);
    QVERIFY(m_curve->animatedHandle()->geometry().isEmpty());
    // init() does not assign the visibility flags, so a test that sets one clears it again;
    // otherwise the curve would turn up in later paints.
    g_outputCurveVisible[3] = 0;
}

void tst_CCFStatic::flaggedChannelsInTheirColours_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("flagged");
    QTest::newRow("none flagged") << 0 << QList<int>();
    QTest::newRow("two flagged") << 0 << QList<int>{4, 6};
    // The shown output has its curve drawn anyway; its flag must neither hide it nor matter to the
    // others.
    QTest::newRow("own flag ignored") << 2 << QList<int>{2, 6};
    // Output 10 has no button on the row: its flag draws nothing.
    QTest::newRow("an output the row does not offer") << 0 << QList<int>{4, 10};
}

void tst_CCFStatic::flaggedChannelsInTheirColours()
{
    QFETCH(int, shown);
    QFETCH(QList<int>, flagged);
    // Every output has its own bump, so the curves part there.
    const QList<int> probe = {0, 2, 4, 6, 10};
    for (int o : probe)
        setOutBand(o, 5, 200 + 800 * o, 720, 0, 30);
    for (int o : flagged)
        g_outputCurveVisible[o] = 1;
    g_currentOutputChannel = shown;
    makeCurve(CCFStatic::kOutputMode, shown);
    const QImage image = paint();
    for (int o : probe) {
        const int n = countColour(image, QColor(g_channelColours.at(o)), QRect(kPlotLeft, kPlotTop, 926, 350), 30);
        // The flag is not enough: the channel must also be offered on the row. Output 10 has its
        // flag set in the last data row and is still expected to be absent.
        const bool expected = o == shown || (flagged.contains(o) && isChannelShown(o, true));
        // The gap between 10 and 100 leaves room for a few blended pixels of a similar colour
        // without taking them for a curve.
        QVERIFY2(expected ? n > 100 : n < 10, qPrintable(QStringLiteral("output %1: %2 pixels").arg(o).arg(n)));
    }
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
}

void tst_CCFStatic::wholeUnitMode()
{
    // The two flag sets get different outputs, 5 and 7, so the picture tells which set was read.
    g_outputCurveVisibleAlt[5] = 1;
    g_outputCurveVisible[7] = 1;
    setOutBand(5, 2, 200, 700);
    setOutBand(7, 2, 200, 500);
    makeCurve(CCFStatic::kOutputMode, 0, true);
    const QImage image = paint();
    // The dark frame is #3c3c3c; no H or L corner; the alternative flags decide.
    QCOMPARE(image.pixelColor(kPlotLeft, kPlotTop + 100), QColor("#3c3c3c"));
    QCOMPARE(countColour(image, QColor("#56d52a"), image.rect(), 20), 0);
    QVERIFY(countColour(image, QColor(g_channelColours.at(5)), image.rect(), 30) > 100);
    QCOMPARE(countColour(image, QColor(g_channelColours.at(7)), image.rect(), 30), 0);
    // Hovering where the high-pass corner lies selects nothing there.
    hover(centreOf(m_curve->mainFilter()->itemSquare(31)));
    QVERIFY(m_curve->hoveredItem() != 31);
    g_outputCurveVisibleAlt[5] = 0;
    g_outputCurveVisible[7] = 0;
    // Normal mode shows both corners.
    makeCurve();
    QVERIFY(countColour(paint(), QColor("#56d52a"), QRect(0, 0, kWidth, kHeight), 20) > 50);
    QCOMPARE(paint().pixelColor(kPlotLeft, kPlotTop + 100), QColor("#343434"));
}

void tst_CCFStatic::offTextIsTranslated()
{
    g_workImage.outputs[0].crossover.highPassSlope = 8;
    g_workImage.outputs[0].crossover.lowPassFrequency = 9000;
    {
        EQFilter chinese;
        // The two-point QRect includes both corners: 980 - 55 + 1 = 926 wide and 365 - 16 + 1 =
        // 350 high, the plot of the other tests.
        chinese.setGeometry(QRect(QPoint(55, 16), QPoint(980, 365)), 0, EQFilter::kOutputMode);
        // The source text is Chinese, so without a translator the slope 8 reads as that text,
        // while a corner that is on reads as its frequency.
        QCOMPARE(chinese.itemInfoText(31), QStringLiteral("关闭"));
        QCOMPARE(chinese.itemInfoText(32), QStringLiteral("9000Hz"));
    }
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
    QCoreApplication::installTranslator(&english);
    // A new filter, built after the translator was installed, so it gets the English text whether
    // it looks it up when built or when asked.
    EQFilter translated;
    translated.setGeometry(QRect(QPoint(55, 16), QPoint(980, 365)), 0, EQFilter::kOutputMode);
    QCOMPARE(translated.itemInfoText(31), QStringLiteral("OFF"));
    QCoreApplication::removeTranslator(&english);
}

void tst_CCFStatic::unknownItemSelectsNothing()
{
    m_curve->refreshCurve(57);
    QCOMPARE(m_curve->selectedItem(), -1);
    m_curve->refreshCurve(10); // the input's high-pass number means nothing here
    QCOMPARE(m_curve->selectedItem(), -1);
    // Painting with nothing selected must leave the handle with an empty geometry; the same paint
    // after selecting item 32 gives it one.
    paint();
    QVERIFY(m_curve->animatedHandle()->geometry().isEmpty());
    m_curve->refreshCurve(32);
    QCOMPARE(m_curve->selectedItem(), 32);
    paint();
    QVERIFY(!m_curve->animatedHandle()->geometry().isEmpty());
}

void tst_CCFStatic::tinyWidgetDrawsOnlyTheBackground_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("not laid out") << QSize(0, 0);
    // The margins take 74 of the width and 50 of the height (1000 - 926 and 400 - 350), so a width
    // of 60 leaves the plot with a negative one.
    QTest::newRow("narrower than the margins") << QSize(60, 400);
    QTest::newRow("plot 2 high") << QSize(400, 52);
    // 77 - 74 and 53 - 50 leave 3 by 3, where a decade is a single pixel wide.
    QTest::newRow("plot 3 by 3") << QSize(77, 53);
}

void tst_CCFStatic::tinyWidgetDrawsOnlyTheBackground()
{
    QFETCH(QSize, size);
    // Extremes on purpose: a frequency of 0 has no logarithm, and gain and width are the largest
    // 16-bit values.
    setOutBand(0, 5, 0, 65535, 0, 65535);
    // The widget is kept at least 1 by 1 so that it can be painted, while setupPlot() below gets
    // the size as it is, 0 by 0 included.
    m_curve->resize(qMax(1, size.width()), qMax(1, size.height()));
    m_curve->setupPlot(QRect(QPoint(0, 0), size), CCFStatic::kOutputMode, 0);
    m_curve->refreshCurve(5);
    paint();
    hover(QPoint(0, 0));
    press(QPoint(0, 0));
    moveHeld(QPoint(3, 3));
    release(QPoint(3, 3));
    leave();
    // The gain would have been limited if a drag had taken hold, so 65535 shows that the mouse
    // steps did nothing.
    QCOMPARE(int(outBand(0, 5).gain), 65535);
}

// --- The cached layer -------------------------------------------------------------

void tst_CCFStatic::layerFollowsWhatItShows_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"another output's band", "another output's crossover", "a curve shown",
                               "a curve hidden", "another shown output", "gray theme", "whole-unit frame",
                               "device locked", "device unlocked", "new size", "another input's band"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void tst_CCFStatic::layerFollowsWhatItShows()
{
    QFETCH(QString, change);
    for (int o : {0, 3, 4, 9})
        setOutBand(o, 5, 300 + 900 * o, 700 - 25 * o, 0, 40);
    g_outputCurveVisible[3] = g_outputCurveVisible[4] = 1;
    g_inputCurveVisible[2] = 1;
    g_workImage.inputs[2].bands[1] = {700, 690, 40, 0, 0};
    if (change == "another input's band")
        makeCurve(CCFStatic::kInputMode, 0);
    // This row needs the lock set before the first paint, so that taking it away is the change.
    if (change == "device unlocked")
        g_deviceLocked = 1;
    m_curve->refreshCurve(-1);
    const QImage before = paintCached();
    const int builds = m_curve->layerBuilds();

    LinkDataGuard guard;
    if (change == "another output's band") {
        // No refreshCurve() follows: for the other channels, the next paint itself has to notice
        // that the image changed.
        setOutBand(3, 5, 2000, 520, 0, 40);
    } else if (change == "another output's crossover") {
        g_workImage.outputs[4].crossover.lowPassFrequency = 800;
    } else if (change == "a curve shown") {
        g_outputCurveVisible[9] = 1;
    } else if (change == "a curve hidden") {
        g_outputCurveVisible[3] = 0;
    } else if (change == "another shown output") {
        m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 4);
        m_curve->refreshCurve(-1);
    } else if (change == "gray theme") {
        g_themeIndex = 1;
        m_curve->applyThemeColours();
    } else if (change == "whole-unit frame") {
        m_curve->setWholeUnitMode(true);
    } else if (change == "device locked") {
        g_deviceLocked = 1;
    } else if (change == "device unlocked") {
        g_deviceLocked = 0;
    } else if (change == "new size") {
        m_curve->resize(kWidth - 200, kHeight + 50);
        m_curve->setupPlot(QRect(0, 0, kWidth - 200, kHeight + 50), CCFStatic::kOutputMode, 0);
    } else if (change == "another input's band") {
        g_workImage.inputs[2].bands[1].gain = 500;
    }
    const QImage cached = paintCached();
    const QImage direct = paintDirect();
    // Put back before the checks, because a failing check returns at once and would leave the
    // theme and the flags to the next row.
    g_themeIndex = 0;
    g_deviceLocked = 0;
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
    g_inputCurveVisible[2] = 0;

    // Shows that the change is visible at all. Without it, a layer that was never repainted could
    // match the direct paint and pass.
    QVERIFY2(largestDifference(before, direct) > 60, "the change shows on the curve");
    const int difference = largestDifference(cached, direct);
    qInfo("largest difference with and without the layer: %d", difference);
    QVERIFY(difference <= kLayerTolerance);
    // The matching picture must come from a rebuilt layer.
    QVERIFY(m_curve->layerBuilds() > builds);
}

void tst_CCFStatic::layerPaintedOnlyWhenItChanges()
{
    for (int o = 0; o < kOutputCount; ++o) {
        setOutBand(o, 5, 300 + 700 * o, 520 + 8 * o, 0, 40);
        g_outputCurveVisible[o] = 1;
    }
    m_curve->refreshCurve(-1);
    paintCached();
    const int builds = m_curve->layerBuilds();
    // Hovering and dragging the shown output's band: the other curves stay.
    dragItem(5, QPoint(400, 100));
    hover(bandCentre(2));
    paintCached();
    // The shown output's curve is not part of the layer, so changing its record or selecting its
    // bands gives no reason to rebuild.
    QCOMPARE(m_curve->layerBuilds(), builds);
    // A linked output follows the drag: its curve is painted anew.
    g_linkKindEnabled[0] = 1;
    g_outputLinkGroup[0] = g_outputLinkGroup[7] = 3;
    const QByteArray linkedBefore = recordOf(7);
    dragItem(5, QPoint(600, 200));
    // Makes sure the link worked, since a partner that stayed put would give the layer no reason
    // to change.
    QVERIFY(recordOf(7) != linkedBefore);
    const QImage cached = paintCached();
    const int difference = largestDifference(cached, paintDirect());
    qInfo("all 24 curves: largest difference with and without the layer %d", difference);
    QVERIFY(difference <= kLayerTolerance);
    QVERIFY(m_curve->layerBuilds() > builds);
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
}

// A switch of the shown channel paints the layer anew, but the background and
// every curve whose record stayed are kept: only the curve of the channel
// that became another one is computed, once; coming back computes nothing.
void tst_CCFStatic::switchKeepsBackgroundAndUnchangedCurves()
{
    for (int o = 0; o < kOutputCount; ++o) {
        setOutBand(o, 5, 300 + 700 * o, 520 + 8 * o, 0, 40);
        g_outputCurveVisible[o] = 1;
    }
    m_curve->refreshCurve(-1);
    const QImage onFirst = paintCached();
    const int backgrounds = m_curve->backgroundBuilds();
    const int curves = m_curve->curveBuilds();
    const int layers = m_curve->layerBuilds();

    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 6);
    m_curve->refreshCurve(-1);
    const QImage onSixth = paintCached();
    QCOMPARE(m_curve->layerBuilds(), layers + 1);
    QCOMPARE(m_curve->backgroundBuilds(), backgrounds);
    // Output 0 was the shown one and so not among the kept curves; it is now computed as one of
    // the others. Output 6 just drops out, and the rest are reused.
    QCOMPARE(m_curve->curveBuilds(), curves + 1);
    QVERIFY(largestDifference(onSixth, paintDirect()) <= kLayerTolerance);

    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 0);
    m_curve->refreshCurve(-1);
    // Exactly equal, with no tolerance: the same kept pieces are put together again for output 0.
    QCOMPARE(largestDifference(paintCached(), onFirst), 0);
    QCOMPARE(m_curve->backgroundBuilds(), backgrounds);
    // Output 0 leaves the layer and output 6 comes back to it with its curve from the first paint,
    // whose record has not changed.
    QCOMPARE(m_curve->curveBuilds(), curves + 1);
    // A theme's grid colour paints the background anew.
    g_themeIndex = 1;
    m_curve->applyThemeColours();
    paintCached();
    g_themeIndex = 0;
    m_curve->applyThemeColours();
    // One build, though the theme changed twice: nothing is painted after the return to theme 0.
    QCOMPARE(m_curve->backgroundBuilds(), backgrounds + 1);
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
}

// The layer holds the other channels' curves it draws, not the shown one: a
// switch between two channels it does not draw keeps it; a switch to one it
// draws paints it anew without that curve.
void tst_CCFStatic::switchBetweenUndrawnChannelsKeepsTheLayer()
{
    for (int o : {0, 3, 9})
        setOutBand(o, 5, 300 + 900 * o, 700 - 25 * o, 0, 40);
    // Output 9 is the one curve in the layer, so going from output 0 to 3 changes nothing in it.
    g_outputCurveVisible[9] = 1;
    m_curve->refreshCurve(-1);
    paintCached();
    const int layers = m_curve->layerBuilds();
    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 3);
    m_curve->refreshCurve(-1);
    const QImage onThird = paintCached();
    QCOMPARE(m_curve->layerBuilds(), layers);
    QVERIFY(largestDifference(onThird, paintDirect()) <= kLayerTolerance);
    m_curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 9);
    m_curve->refreshCurve(-1);
    const QImage onNinth = paintCached();
    // Output 9 is now the shown one and has to leave the layer, or its curve would be drawn twice.
    QVERIFY(m_curve->layerBuilds() > layers);
    QVERIFY(largestDifference(onNinth, paintDirect()) <= kLayerTolerance);
    g_outputCurveVisible[9] = 0;
}

// A shown channel of the second unit: drawn while the unit is there, not
// drawn (the layer painted anew) while it is gone, its flag kept for its
// return.
void tst_CCFStatic::secondUnitsCurveFollowsTheUnit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("channel");
    QTest::newRow("output CH16") << CCFStatic::kOutputMode << 17;
    QTest::newRow("input Hi.level 11") << CCFStatic::kInputMode << 20;
}

void tst_CCFStatic::secondUnitsCurveFollowsTheUnit()
{
    QFETCH(int, mode);
    QFETCH(int, channel);
    const bool input = mode == CCFStatic::kInputMode;
    // A reference, so writing to it below switches the real flag of whichever mode the row tests.
    quint8 &flag = input ? g_inputCurveVisible[channel] : g_outputCurveVisible[channel];
    if (input)
        g_workImage.inputs[channel].bands[1] = {2000, 720, 30, 0, 0};
    else
        setOutBand(channel, 5, 2000, 720, 0, 30);
    g_cascadePresent = true;
    makeCurve(mode, 0);
    const QImage hidden = paintCached();
    flag = 1;
    const QImage shown = paintCached();
    QVERIFY2(largestDifference(hidden, shown) > 60, "the curve is drawn");

    const int builds = m_curve->layerBuilds();
    g_cascadePresent = false;
    const QImage gone = paintCached();
    // Losing the unit must not clear the flag, or the curve would stay away when the unit comes
    // back.
    QCOMPARE(int(flag), 1);
    QVERIFY(m_curve->layerBuilds() > builds);
    g_cascadePresent = true;
    const QImage back = paintCached();
    // Cleared before the last comparisons, since a failing one returns and would leave the curve
    // switched on.
    flag = 0;
    // A unit that is gone must look, pixel for pixel, like a flag that is off.
    QCOMPARE(largestDifference(gone, hidden), 0);
    QCOMPARE(largestDifference(back, shown), 0);
}

// The slots defined below still belong to this main(): they are found through the class's
// meta-object, not by their place in the file.
QTEST_MAIN(tst_CCFStatic)
// A part of the curve exposed by something over it is the same pixels on
// the screen as the whole curve painted there: copied from the frame kept
// from the last whole paint, the layer left as it is, while what lies
// beneath and what the curve shows are what they were; painted anew when
// either changed.
void tst_CCFStatic::exposedPartComesFromTheKeptFrame_data()
{
    QTest::addColumn<QVector<QRect>>("parts");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fromFrame");
    const QVector<QRect> ring{QRect(300, 90, 198, 198)};
    // The dB labels, the frequency labels and the selected band's text box.
    const QVector<QRect> labels{QRect(0, 0, 60, 400), QRect(400, 360, 300, 40), QRect(560, 20, 240, 80)};
    QTest::newRow("ring over the curves") << ring << QString() << true;
    QTest::newRow("labels and the band's text") << labels << QString() << true;
    QTest::newRow("other colour beneath") << ring << QStringLiteral("beneath") << false;
    QTest::newRow("shown band moved") << labels << QStringLiteral("shown") << false;
    QTest::newRow("other output changed") << ring << QStringLiteral("other") << false;
    QTest::newRow("another band selected") << labels << QStringLiteral("select") << false;
}

namespace {

// What lies beneath the curve: one colour, changed without a repaint.
class Backdrop : public QWidget
{
public:
    QColor colour = QColor(22, 24, 28);

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

} // namespace

void tst_CCFStatic::exposedPartComesFromTheKeptFrame()
{
    QFETCH(QVector<QRect>, parts);
    QFETCH(QString, change);
    QFETCH(bool, fromFrame);
    // The test works with a curve inside a backdrop, and a second window could lie over the area
    // grabbed from the screen.
    m_curve.reset();
    for (int o = 0; o < kOutputCount; ++o) {
        setOutBand(o, 5, 300 + 700 * o, 520 + 8 * o, 0, 40);
        g_outputCurveVisible[o] = 1;
    }
    Backdrop backdrop;
    backdrop.resize(kWidth + 20, kHeight + 20);
    // Not at 0,0, so a part copied from the frame with the offset left out would land in the wrong
    // place.
    const QPoint at(7, 5);
    // Owned by the backdrop, which deletes it at the end of the test.
    auto *curve = new CCFStatic(&backdrop);
    curve->setGeometry(QRect(at, QSize(kWidth, kHeight)));
    curve->applyThemeColours();
    curve->setupPlot(QRect(0, 0, kWidth, kHeight), CCFStatic::kOutputMode, 0);
    curve->refreshCurve(5);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    QRegion region;
    for (const QRect &r : parts)
        region += r;
    // Grabs what is on the screen. Rendering into an image would paint the curve again and disturb
    // both the counters and the kept frame.
    auto screen = [&backdrop] { return backdrop.screen()->grabWindow(backdrop.winId()).toImage(); };
    // A part exposed with no frame kept asks for one; the next whole paint keeps it.
    curve->repaint(10, 10, 20, 20);
    curve->repaint();
    // Makes sure that curves reached the screen before parts of it are compared.
    QVERIFY(countColour(screen(), QColor(g_channelColours.at(9)), QRect(QPoint(), backdrop.size()), 10) > 50);
    if (change == QLatin1String("beneath")) {
        backdrop.colour = QColor(40, 90, 160);
    } else if (change == QLatin1String("shown")) {
        setOutBand(0, 5, 2000, 900, 0, 40);
        curve->refreshCurve(5);
    } else if (change == QLatin1String("other")) {
        // Not announced to the curve: it has to find out during the partial paint that its frame
        // is out of date.
        setOutBand(9, 5, 5000, 300, 0, 40);
    } else if (change == QLatin1String("select")) {
        curve->refreshCurve(3);
    }
    const int layers = curve->layerBuilds();
    const int frames = curve->framePaints();
    // The parts are given in the curve's coordinates and shifted by 7,5 into the backdrop's.
    // Repainting the parent paints the backdrop there first and then the curve over it, at once,
    // as an exposure would.
    backdrop.repaint(region.translated(at));
    const QImage part = screen();
    // framePaints() counts the paints served from the kept frame: one if the frame still holds,
    // none if something changed.
    QCOMPARE(curve->framePaints() - frames, fromFrame ? 1 : 0);
    if (fromFrame)
        QCOMPARE(curve->layerBuilds(), layers);
    // A whole paint of the same state is the reference; the parts on the screen must equal it
    // pixel for pixel.
    backdrop.repaint();
    const QImage whole = screen();
    for (const QRect &r : region.translated(at))
        QCOMPARE(part.copy(r), whole.copy(r));
    // A part exposed without a frame of what is shown asks for a whole paint
    // by itself, and the parts after it come from the frame it keeps.
    curve->refreshCurve(2);
    QCoreApplication::processEvents();
    const int before = curve->framePaints();
    curve->repaint(region.boundingRect());
    // The first part after the change cannot come from the frame; it is painted and asks for a
    // whole paint, which comes later through the event loop.
    QCOMPARE(curve->framePaints(), before);
    // Each try repaints the part and then reads the counter. The waiting between tries lets the
    // whole paint happen, after which a try is served from the new frame.
    QTRY_VERIFY_WITH_TIMEOUT((curve->repaint(region.boundingRect()), curve->framePaints() > before), 5000);
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
}

#include "tst_CCFStatic.moc"
