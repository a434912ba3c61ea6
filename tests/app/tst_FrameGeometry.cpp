/*
 * Checks the window arithmetic of FrameGeometry on plain rectangles and points: scaling, resize
 * edges and cursors, title bands, dragging, placement across several screens, and detecting that a
 * move has ended or a display has changed. No window is ever created. Each check is a pair of
 * slots: the _data slot fills a table of named rows, and its partner runs once per row, fetches
 * the columns and compares the result with the expected value. Rows share no changing state, so
 * they can be added or reordered freely. The multi-screen check also applies a general rule to its
 * results, through the helpers at the top.
 */
#include "app/FrameGeometry.h"

#include <QtTest>

using namespace FrameGeometry;

namespace {
// A design-size window at (100, 50): corners (100, 50) and (2357, 1371).
const QRect kWindow(100, 50, 2258, 1322);

// The top band at the close button, its top row and its bottom row, lies on
// one of the screens: the window can be dragged and closed.
bool topBandAndCloseButtonOnAScreen(const QRect &window, const QList<QRect> &screens, float s)
{
    // QRect::right() is the last column inside the window, left + width - 1. For the window at
    // (100, 50) at scale 1 the probe column is 2357 - 20 = 2337.
    const int x = window.right() - int(20 * s);
    const QPoint top(x, window.top());
    // The band is int(60 * s) rows high, so its last row is one less: rows 50 to 109 for a window
    // at y 50 and scale 1.
    const QPoint bottom(x, window.top() + int(60 * s) - 1);
    for (const QRect &screen : screens) {
        // Both points must lie on the same screen. A band split between two screens stacked one
        // above the other does not count.
        if (screen.contains(top) && screen.contains(bottom))
            return true;
    }
    return false;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

// Qt Test finds the private slots through the meta-object and pairs a slot with its table by name:
// foo() gets its rows from foo_data(). Rename both together, or the test runs without its rows and
// QFETCH fails.
class tst_FrameGeometry : public QObject
{
    Q_OBJECT
private slots:
    void designSizeFollowsScale_data();
    void designSizeFollowsScale();
    void edgeFromPointer_data();
    void edgeFromPointer();
    void titleAndDoubleClickBands_data();
    void titleAndDoubleClickBands();
    void edgeResize_data();
    void edgeResize();
    void dragRestoresMaximisedUnderThePointer_data();
    void dragRestoresMaximisedUnderThePointer();
    void dragKeepsTheTopBarOnTheScreen_data();
    void dragKeepsTheTopBarOnTheScreen();
    void initialPlacement_data();
    void initialPlacement();
    void placement_data();
    void placement();
    void placementOnScreens_data();
    void placementOnScreens();
    void managerMoveOver_data();
    void managerMoveOver();
    void displayChange_data();
    void displayChange();
};

void tst_FrameGeometry::designSizeFollowsScale_data()
{
    // The column type must match the type streamed into the rows and the one named in QFETCH. That
    // is why the scales carry an f: a plain 1.0 is a double and would be refused.
    QTest::addColumn<float>("scale");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1.0") << 1.0f << QSize(2258, 1322);
    // Fractions are dropped, not rounded up: 2258 and 1322 times this scale give just under 1693.5
    // and 991.5, expected as 1693 and 991.
    QTest::newRow("0.74999994") << 0.74999994f << QSize(1693, 991);
    QTest::newRow("1.5") << 1.5f << QSize(3387, 1983);
}

void tst_FrameGeometry::designSizeFollowsScale()
{
    QFETCH(float, scale);
    QFETCH(QSize, size);
    QCOMPARE(designSize(scale), size);
}

void tst_FrameGeometry::edgeFromPointer_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("cursor");

    // The edge numbers used in the rows are 0 top, 1 bottom, 2 left, 3 right, 6 bottom-right
    // corner and 8 for no edge.
    const int diag = Qt::SizeFDiagCursor, hor = Qt::SizeHorCursor, ver = Qt::SizeVerCursor, arrow = Qt::ArrowCursor;
    // The corner band reaches 6 px in from the last column and row: 2357 - 6 = 2351 and 1371 - 6 =
    // 1365. Both distances must be within it.
    QTest::newRow("corner, inner end") << 1.0f << QPoint(2351, 1365) << 6 << diag;
    QTest::newRow("corner, outer end") << 1.0f << QPoint(2357, 1371) << 6 << diag;
    QTest::newRow("left, on the edge") << 1.0f << QPoint(100, 500) << 2 << hor;
    // Distances count from the outermost pixel, so 0 to 4 px in is the resize band and 5 px in is
    // already the inside.
    QTest::newRow("left, 4 in") << 1.0f << QPoint(104, 500) << 2 << hor;
    QTest::newRow("left, 5 in") << 1.0f << QPoint(105, 500) << 8 << arrow;
    QTest::newRow("right, 4 in") << 1.0f << QPoint(2353, 500) << 3 << hor;
    QTest::newRow("right, 5 in") << 1.0f << QPoint(2352, 500) << 8 << arrow;
    QTest::newRow("top, on the edge") << 1.0f << QPoint(500, 50) << 0 << ver;
    QTest::newRow("top, 4 in") << 1.0f << QPoint(500, 54) << 0 << ver;
    QTest::newRow("top, 5 in") << 1.0f << QPoint(500, 55) << 8 << arrow;
    QTest::newRow("bottom, 4 in") << 1.0f << QPoint(500, 1367) << 1 << ver;
    QTest::newRow("bottom, 5 in") << 1.0f << QPoint(500, 1366) << 8 << arrow;
    // The corner band is 6 wide, the sides only 4.
    QTest::newRow("corner band beyond the side band") << 1.0f << QPoint(2352, 1366) << 6 << diag;
    // Where two sides meet outside the bottom-right corner, left and right win over top and
    // bottom. The order of the checks in resizeEdgeAt matters for these three rows.
    QTest::newRow("top-left corner resizes the left") << 1.0f << QPoint(100, 50) << 2 << hor;
    QTest::newRow("top-right corner resizes the right") << 1.0f << QPoint(2357, 50) << 3 << hor;
    QTest::newRow("bottom-left corner resizes the left") << 1.0f << QPoint(100, 1371) << 2 << hor;
    // One pixel outside gives no edge, although it is nearer to the border than some points that
    // do.
    QTest::newRow("outside the window") << 1.0f << QPoint(99, 500) << 8 << arrow;
    QTest::newRow("middle") << 1.0f << QPoint(1200, 700) << 8 << arrow;
    // The bands shrink with the scale: at 0.5 the sides are 2 px and the corner 3 px, so a point 4
    // px in from both sides is in neither.
    QTest::newRow("scale 0.5, left 2 in") << 0.5f << QPoint(102, 500) << 2 << hor;
    QTest::newRow("scale 0.5, left 3 in") << 0.5f << QPoint(103, 500) << 8 << arrow;
    QTest::newRow("scale 0.5, corner 3 in") << 0.5f << QPoint(2354, 1368) << 6 << diag;
    QTest::newRow("scale 0.5, corner 4 in") << 0.5f << QPoint(2353, 1367) << 8 << arrow;
}

void tst_FrameGeometry::edgeFromPointer()
{
    QFETCH(float, scale);
    QFETCH(QPoint, pointer);
    QFETCH(int, edge);
    QFETCH(int, cursor);
    QCOMPARE(resizeEdgeAt(kWindow, pointer, scale), edge);
    // The cursor is looked up from the expected edge, so this line tests the mapping by itself.
    // The cast is needed because QCOMPARE wants both sides of the same type and the column holds
    // an int.
    QCOMPARE(int(cursorForEdge(edge)), cursor);
}

void tst_FrameGeometry::titleAndDoubleClickBands_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("doubleClick");

    // These points are relative to the window's top-left corner, unlike the screen points in the
    // edge rows. The top 5 rows, 0 to 4, are left to resizing.
    QTest::newRow("y 3: no drag") << 1.0f << QPoint(500, 3) << false << false;
    QTest::newRow("y 4: no drag") << 1.0f << QPoint(500, 4) << false << false;
    QTest::newRow("y 5") << 1.0f << QPoint(500, 5) << true << true;
    QTest::newRow("y 59") << 1.0f << QPoint(500, 59) << true << true;
    QTest::newRow("y 60: below the band") << 1.0f << QPoint(500, 60) << false << false;
    // The double-click band looks at the height alone, so it still answers true at the side edges,
    // where a title drag is refused.
    QTest::newRow("x 4: left edge") << 1.0f << QPoint(4, 30) << false << true;
    QTest::newRow("x 5") << 1.0f << QPoint(5, 30) << true << true;
    // At scale 1 a title drag may start in columns 5 to 2253 of a window 2258 wide.
    QTest::newRow("x 2253") << 1.0f << QPoint(2253, 30) << true << true;
    QTest::newRow("x 2254: right edge") << 1.0f << QPoint(2254, 30) << false << true;
    QTest::newRow("scale 0.5, y 29") << 0.5f << QPoint(500, 29) << true << true;
    QTest::newRow("scale 0.5, y 30") << 0.5f << QPoint(500, 30) << false << false;
}

void tst_FrameGeometry::titleAndDoubleClickBands()
{
    QFETCH(float, scale);
    QFETCH(QPoint, local);
    QFETCH(bool, title);
    QFETCH(bool, doubleClick);
    QCOMPARE(inTitleBand(local, 2258, scale), title);
    // Only y is passed; the caller of inDoubleClickBand gets no horizontal check from it.
    QCOMPARE(inDoubleClickBand(local.y(), scale), doubleClick);
}

void tst_FrameGeometry::edgeResize_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("result");

    // QRect(QPoint, QPoint) takes both corners as inclusive. The expected values are written this
    // way so that the side which must not move, here the right one at 2357, can be read directly.
    QTest::newRow("left outwards") << 2 << QPoint(90, 500) << QRect(QPoint(90, 50), QPoint(2357, 1371));
    // The window already has the minimum size passed in below. Moving the left edge to 110 would
    // leave 2248 px of 2258, so the whole rectangle stays as it was instead of being cut to the
    // minimum.
    QTest::newRow("left below minimum stays") << 2 << QPoint(110, 500) << kWindow;
    QTest::newRow("top outwards") << 0 << QPoint(500, 40) << QRect(QPoint(100, 40), QPoint(2357, 1371));
    QTest::newRow("top below minimum stays") << 0 << QPoint(500, 60) << kWindow;
    // The pointer marks the first column past the window: at 2400 the last column is 2399 and the
    // width 2300. The left and top edges, by contrast, land on the pointer itself.
    QTest::newRow("right outwards") << 3 << QPoint(2400, 500) << QRect(QPoint(100, 50), QPoint(2399, 1371));
    // Only the window's own minimum size limits the right and bottom edges.
    QTest::newRow("right inwards") << 3 << QPoint(2300, 500) << QRect(QPoint(100, 50), QPoint(2299, 1371));
    QTest::newRow("bottom outwards") << 1 << QPoint(500, 1400) << QRect(QPoint(100, 50), QPoint(2357, 1399));
    QTest::newRow("corner") << 6 << QPoint(2400, 1400) << QRect(QPoint(100, 50), QPoint(2399, 1399));
    QTest::newRow("no edge") << 8 << QPoint(2400, 1400) << kWindow;
}

void tst_FrameGeometry::edgeResize()
{
    QFETCH(int, edge);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, result);
    // The minimum equals the size of kWindow, so any inward move of the left or top edge falls
    // below it.
    QCOMPARE(resizedGeometry(kWindow, edge, pointer, QSize(2258, 1322)), result);
}

void tst_FrameGeometry::dragRestoresMaximisedUnderThePointer_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("availableWidth");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QPoint>("position");

    // The pointer keeps its relative horizontal place: half-way across.
    QTest::newRow("middle of 1920") << QPoint(960, 10) << 1920 << 1129 << QPoint(-169, 8);
    // The offset is the pressed share of the width, here 0. The window is then placed at the press
    // point less that offset, and 2 px above the pointer: 30 - 2 = 28.
    QTest::newRow("left end") << QPoint(0, 30) << 1920 << 0 << QPoint(0, 28);
    // A negative x gives the same offset as its mirror, 1129, since the middle of a 1920 px screen
    // left of the primary is at -960. The position keeps the sign: -960 - 1129 = -2089.
    QTest::newRow("screen left of the primary") << QPoint(-960, 10) << 1920 << 1129 << QPoint(-2089, 8);
    // A width of 0 must not be divided by. The offset falls back to 0, so the window's left edge
    // lands on the pointer.
    QTest::newRow("no available width") << QPoint(960, 10) << 0 << 0 << QPoint(960, 8);
}

void tst_FrameGeometry::dragRestoresMaximisedUnderThePointer()
{
    QFETCH(QPoint, press);
    QFETCH(int, availableWidth);
    QFETCH(int, offset);
    QFETCH(QPoint, position);
    QCOMPARE(restoreOffsetX(2258, press.x(), availableWidth), offset);
    // The expected offset is passed on, not the computed one, so each function is checked
    // separately.
    QCOMPARE(restoredDragPosition(press, offset), position);
}

void tst_FrameGeometry::dragKeepsTheTopBarOnTheScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("position");

    // With this screen and a 2258 px window at scale 1, the lowest allowed y is 1400 - 60 = 1340,
    // and x may run from 100 - 2258 = -2158 to 2560 - 100 = 2460.
    const QRect screen(0, 0, 2560, 1400);
    QTest::newRow("inside stays") << kWindow << screen << 1.0f << QPoint(100, 50);
    // The window starts at y -50 here and is brought down to 0; x is left alone, as the two
    // directions are limited independently.
    QTest::newRow("50 above the top") << kWindow.translated(0, -100) << screen << 1.0f << QPoint(100, 0);
    QTest::newRow("under a top panel") << kWindow.translated(0, -40) << QRect(0, 30, 2560, 1370) << 1.0f
                                       << QPoint(100, 30);
    // The whole 60 px title band stays above the bottom (and a bottom panel).
    QTest::newRow("bar on the bottom edge") << kWindow.translated(0, 1290) << screen << 1.0f << QPoint(100, 1340);
    QTest::newRow("bar below the bottom") << kWindow.translated(0, 1330) << screen << 1.0f << QPoint(100, 1340);
    // The limit comes from the available area, not the full screen: 1360 - 60 = 1300.
    QTest::newRow("over a bottom panel") << kWindow.translated(0, 1300) << QRect(0, 0, 2560, 1360) << 1.0f
                                         << QPoint(100, 1300);
    // Sideways the window may leave the screen but for a 100 px grip.
    QTest::newRow("mostly off the left stays") << kWindow.translated(-2200, 0) << screen << 1.0f
                                               << QPoint(-2100, 50);
    QTest::newRow("off the left") << kWindow.translated(-2300, 0) << screen << 1.0f << QPoint(-2158, 50);
    QTest::newRow("off the right") << kWindow.translated(2450, 0) << screen << 1.0f << QPoint(2460, 50);
    QTest::newRow("up and right at once") << kWindow.translated(2450, -80) << screen << 1.0f << QPoint(2460, 0);
    QTest::newRow("second screen at 0.75") << QRect(2600, -40, 1693, 991) << QRect(2560, 0, 1920, 1080) << 0.75f
                                           << QPoint(2600, 0);
    // At 0.75 the band is 45 px, which gives 1080 - 45 = 1035.
    QTest::newRow("second screen, bottom at 0.75") << QRect(2600, 1060, 1693, 991) << QRect(2560, 0, 1920, 1080)
                                                   << 0.75f << QPoint(2600, 1035);
    // The top limit is the area's own top, which can be negative; clamping to 0 would throw the
    // window onto the screen below.
    QTest::newRow("screen above the primary") << QRect(0, -1500, 1693, 991) << QRect(0, -1080, 1920, 1080) << 0.75f
                                              << QPoint(0, -1080);
    // The band and the grip scale with the window.
    QTest::newRow("off the left at 0.75") << QRect(-2000, 50, 1693, 991) << screen << 0.75f << QPoint(-1618, 50);
    QTest::newRow("off the right at 0.75") << QRect(2550, 50, 1693, 991) << screen << 0.75f << QPoint(2485, 50);
    // At 0.55 the grip is 55 px and the band 33 px: 55 - 1242 = -1187, 2560 - 55 = 2505, and 1400
    // - 33 = 1367 in the rows that follow.
    QTest::newRow("off the left at 0.55") << QRect(-2000, 50, 1242, 727) << screen << 0.55f << QPoint(-1187, 50);
    QTest::newRow("off the right at 0.55") << QRect(2550, 50, 1242, 727) << screen << 0.55f << QPoint(2505, 50);
    QTest::newRow("below the bottom at 0.55") << QRect(100, 1390, 1242, 727) << screen << 0.55f << QPoint(100, 1367);
    // The grip can't be wider than the window. With 60 px the left limit is 0, so the window comes
    // back whole.
    QTest::newRow("narrower than the grip keeps all") << QRect(-10, 10, 60, 40) << screen << 1.0f << QPoint(0, 10);
    // A null area means no screen is known, and the position comes back untouched, even above 0.
    QTest::newRow("no screen leaves it") << kWindow.translated(0, -100) << QRect() << 1.0f << QPoint(100, -50);
}

void tst_FrameGeometry::dragKeepsTheTopBarOnTheScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(float, scale);
    QFETCH(QPoint, position);
    QCOMPARE(reachableDragPosition(window, available, scale), position);
}

void tst_FrameGeometry::initialPlacement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QRect>("result");
    // Centred, the window would be at (151, 39). It is then lifted by 35 px times the scale, here
    // to y 4.
    QTest::newRow("room to lift") << QRect(0, 0, 2560, 1400) << 1.0f << QRect(151, 4, 2258, 1322);
    // 1057 px high in 1080: centred at 11, the 28 px lift would cut the top bar.
    QTest::newRow("lift stops at the top") << QRect(0, 0, 1920, 1080) << 0.8f << QRect(57, 0, 1806, 1057);
    // Centring and lifting work from the area's origin: 30 + 29 = 59, less 26 px of lift, gives
    // 33.
    QTest::newRow("second screen, below a panel") << QRect(1920, 30, 1920, 1050) << 0.75f
                                                  << QRect(2033, 33, 1693, 991);
    // A scale made for another screen: the top band and the close button on this one.
    QTest::newRow("design larger than the area") << QRect(0, 0, 1366, 768) << 0.8f << QRect(-440, 0, 1806, 1057);
}

void tst_FrameGeometry::initialPlacement()
{
    QFETCH(QRect, available);
    QFETCH(float, scale);
    QFETCH(QRect, result);
    // Cut to whole pixels in the same way as the sizes expected from designSize.
    const QSize design(int(2258 * scale), int(1322 * scale));
    QCOMPARE(initialGeometry(available, design, scale), result);
}

void tst_FrameGeometry::placement_data()
{
    QTest::addColumn<QRect>("restored");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("result");

    const QRect screen(0, 0, 2560, 1400);
    const QRect centred(151, 39, 2258, 1322);
    // The saved size is dropped and the design size used; the saved top-left stays if the larger
    // window still fits. Here 200 + 2258 = 2458 and 20 + 1322 = 1342 are within the screen.
    QTest::newRow("inside keeps its top-left") << QRect(200, 20, 2000, 1200) << screen << QRect(200, 20, 2258, 1322);
    // A saved rectangle that isn't wholly inside the area is centred afresh, not pushed back: 400
    // + 2258 = 2658 is past 2560.
    QTest::newRow("partly outside") << QRect(400, 100, 2258, 1322) << screen << centred;
    QTest::newRow("on a screen that is gone") << QRect(5000, 5000, 2258, 1322) << screen << centred;
    QTest::newRow("negative, far away") << QRect(-30000, -30000, 2258, 1322) << screen << centred;
    QTest::newRow("nothing restored") << QRect() << screen << centred;
    QTest::newRow("second screen") << QRect(2700, 50, 2258, 1322) << QRect(2560, 0, 2560, 1400)
                                   << QRect(2700, 50, 2258, 1322);
    // Centred, its top band would stand 141 px above the screen.
    QTest::newRow("screen smaller than the design") << QRect(0, 0, 2258, 1322) << QRect(0, 0, 1920, 1040)
                                                    << QRect(-338, 0, 2258, 1322);
    // The saved rectangle itself fits, so the window isn't centred but slid back just far enough
    // for the design size: 2560 - 2258 = 302 and 1400 - 1322 = 78.
    QTest::newRow("restored smaller, the design size runs past") << QRect(1000, 200, 1000, 600) << screen
                                                                 << QRect(302, 78, 2258, 1322);
}

void tst_FrameGeometry::placement()
{
    QFETCH(QRect, restored);
    QFETCH(QRect, available);
    QFETCH(QRect, result);
    QCOMPARE(settledGeometry(restored, available, QSize(2258, 1322)), result);
}

// Every place the program gives its window on a desk of screens: after a
// restore on the screen it came back on, when its screen is removed, and
// after a cancelled restart question. Each keeps the top band and the close
// button on a screen.
void tst_FrameGeometry::placementOnScreens_data()
{
    // For the restore and cancel events the screen index names the window's screen; for remove it
    // names the entry taken out of the list.
    QTest::addColumn<QList<QRect>>("screens"); // available areas
    QTest::addColumn<QString>("event");        // restore, remove or cancel
    QTest::addColumn<int>("screen");           // the window's screen, or the one removed
    QTest::addColumn<float>("scale");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("result");

    // 1920x1080 beside 1366x768; the scale made for the larger, 1806x1057.
    const QRect a(0, 0, 1920, 1080), b(1920, 0, 1366, 768);
    const QList<QRect> desk{a, b};
    const QSize d(1806, 1057);

    // Restored onto the smaller monitor while the stored index chose the
    // larger: centred alone it would stand at y = -144.
    QTest::newRow("restore, on the smaller monitor") << desk << "restore" << 1 << 0.8f << QRect(QPoint(1950, 20), d)
                                                     << QRect(QPoint(1480, 0), d);
    QTest::newRow("restore, inside keeps its place") << desk << "restore" << 0 << 0.8f << QRect(QPoint(40, 10), d)
                                                     << QRect(QPoint(40, 10), d);
    QTest::newRow("restore, saved smaller") << desk << "restore" << 0 << 0.8f << QRect(1000, 100, 900, 500)
                                            << QRect(QPoint(114, 23), d);
    QTest::newRow("restore, far off every screen") << desk << "restore" << 0 << 0.8f << QRect(QPoint(5000, 5000), d)
                                                   << QRect(QPoint(57, 11), d);
    QTest::newRow("restore, above the screen") << QList<QRect>{a} << "restore" << 0 << 0.8f
                                               << QRect(QPoint(100, -400), d) << QRect(QPoint(57, 11), d);

    // The window keeps its size and slides in by the shortest way: 1920 - 1806 = 114.
    QTest::newRow("remove the right one, back on the left") << desk << "remove" << 1 << 0.8f
                                                            << QRect(QPoint(1704, 0), d) << QRect(QPoint(114, 0), d);
    QTest::newRow("remove, a small window comes whole") << desk << "remove" << 1 << 0.8f << QRect(2300, 200, 800, 500)
                                                        << QRect(1120, 200, 800, 500);
    const QRect left(-1366, 0, 1366, 768);
    // The bottom is held too: 50 + 1057 would end at 1107, so y becomes 1080 - 1057 = 23.
    QTest::newRow("remove the one left of the primary") << QList<QRect>{left, a} << "remove" << 0 << 0.8f
                                                        << QRect(QPoint(-1300, 50), d) << QRect(QPoint(0, 23), d);
    QTest::newRow("remove, the one left is smaller") << desk << "remove" << 0 << 0.8f << QRect(QPoint(57, 11), d)
                                                     << QRect(QPoint(1480, 0), d);
    const QRect below(0, 1080, 1920, 1080);
    // The window touches neither remaining screen. The nearer one, beside it, takes it, and x
    // becomes 1920 - 1000 = 920 while y is kept.
    QTest::newRow("remove, overlapping none, the nearest") << QList<QRect>{a, b, below} << "remove" << 1 << 0.8f
                                                           << QRect(1950, 100, 1000, 600) << QRect(920, 100, 1000, 600);
    const QRect underB(1920, 768, 1366, 768);
    // Rows 768 to 1099 of the window already lie on the lower screen, and nothing on the left one,
    // so it moves down to y 768 with x unchanged.
    QTest::newRow("remove, the one it overlaps most") << QList<QRect>{a, b, underB} << "remove" << 1 << 0.8f
                                                      << QRect(1950, 500, 1000, 600) << QRect(1950, 768, 1000, 600);
    QTest::newRow("remove the last, left where it is") << QList<QRect>{a} << "remove" << 0 << 0.8f
                                                       << QRect(QPoint(57, 11), d) << QRect(QPoint(57, 11), d);
    const QList<QRect> panelAndMonitor{QRect(0, 0, 3840, 2160), QRect(3840, 0, 1920, 1080)};
    // Removal does not rescale. The window stays 2258 px wide on a 1920 px screen and is aligned
    // right: 3840 + 1920 - 2258 = 3502.
    QTest::newRow("remove the 4K panel, onto the 1080p") << panelAndMonitor << "remove" << 0 << 1.0f
                                                         << QRect(791, 419, 2258, 1322) << QRect(3502, 0, 2258, 1322);

    // Cancelling corrects only what hides the band or the close button. x moves to 3286 - 1806 =
    // 1480, while y 5 stays although the window's bottom is off the screen.
    QTest::newRow("cancel, larger than its screen") << desk << "cancel" << 1 << 0.8f << QRect(QPoint(1954, 5), d)
                                                    << QRect(QPoint(1480, 5), d);
    QTest::newRow("cancel, top band above the screen") << desk << "cancel" << 1 << 0.8f
                                                       << QRect(QPoint(1480, -144), d) << QRect(QPoint(1480, 0), d);
    // The right edge is at 1305, so the close button is on the screen and the hidden left part is
    // accepted.
    QTest::newRow("cancel, partly off the left stays") << desk << "cancel" << 0 << 0.8f << QRect(QPoint(-500, 100), d)
                                                       << QRect(QPoint(-500, 100), d);
    QTest::newRow("cancel, close button past the right") << QList<QRect>{a} << "cancel" << 0 << 0.8f
                                                         << QRect(QPoint(300, 100), d) << QRect(QPoint(114, 100), d);
    QTest::newRow("cancel, top band below the bottom") << QList<QRect>{QRect(0, 0, 2560, 1400)} << "cancel" << 0 << 1.0f
                                                       << QRect(100, 1380, 2258, 1322) << QRect(100, 1340, 2258, 1322);
}

void tst_FrameGeometry::placementOnScreens()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QString, event);
    QFETCH(int, screen);
    QFETCH(float, scale);
    QFETCH(QRect, window);
    QFETCH(QRect, result);

    // The screens that remain after the event. It is a copy, so that a removal leaves the fetched
    // list as it was.
    QList<QRect> left = screens;
    QRect placed;
    if (event == "restore") {
        placed = settledGeometry(window, screens.at(screen), designSize(scale));
    } else if (event == "remove") {
        left.removeAt(screen);
        // The index refers to the shortened list, not to the original one. It is negative when no
        // screen is left, and the window then stays where it is.
        const int to = areaTakingWindow(window, left);
        placed = to < 0 ? window : placedOn(window, left.at(to));
    } else {
        // This function gives back a position alone; the size is never changed by a cancel.
        placed = QRect(topBandAndCloseButtonOn(window, screens.at(screen), scale), window.size());
    }
    QCOMPARE(placed, result);
    // Checks the rule on the actual result, apart from the expected numbers, so a mistaken
    // expected value can't hide a lost title bar. With no screens left there is nothing to check.
    if (!left.isEmpty())
        QVERIFY2(topBandAndCloseButtonOnAScreen(placed, left, scale), qPrintable(describe(placed)));
}

void tst_FrameGeometry::managerMoveOver_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<QPoint>("lastPointer");
    QTest::addColumn<QPoint>("lastWindowPos");
    QTest::addColumn<bool>("over");

    // Taken at (300, 20) on the window.
    QTest::newRow("carried since the last look") << QPoint(1310, 530) << QPoint(1010, 510) << QPoint(1300, 520)
                                                 << QPoint(1000, 500) << false;
    // The difference is now (350, 60), no longer the grab point: the window has stopped following
    // the pointer.
    QTest::newRow("let go, then the pointer moved on") << QPoint(1350, 560) << QPoint(1000, 500) << QPoint(1300, 520)
                                                       << QPoint(1000, 500) << true;
    // The grab point still matches, but nothing has moved since the last look, and that too counts
    // as over.
    QTest::newRow("let go, nothing moved since") << QPoint(1300, 520) << QPoint(1000, 500) << QPoint(1300, 520)
                                                 << QPoint(1000, 500) << true;
}

void tst_FrameGeometry::managerMoveOver()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, windowPos);
    QFETCH(QPoint, lastPointer);
    QFETCH(QPoint, lastWindowPos);
    QFETCH(bool, over);
    // The qualifier is needed: inside this class the plain name finds the test slot of the same
    // name, which takes no arguments.
    QCOMPARE(FrameGeometry::managerMoveOver(QPoint(300, 20), pointer, windowPos, lastPointer, lastWindowPos), over);
}

void tst_FrameGeometry::displayChange_data()
{
    QTest::addColumn<int>("newDpi");
    QTest::addColumn<QRect>("newArea");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same") << 96 << QRect(0, 0, 2560, 1400) << false;
    // The origin of the area is ignored. A window of the same size and dpi on another screen needs
    // no new layout.
    QTest::newRow("moved only") << 96 << QRect(2560, 0, 2560, 1400) << false;
    QTest::newRow("other dpi") << 144 << QRect(0, 0, 2560, 1400) << true;
    QTest::newRow("other width") << 96 << QRect(0, 0, 1920, 1400) << true;
    QTest::newRow("other height") << 96 << QRect(0, 0, 2560, 1040) << true;
}

void tst_FrameGeometry::displayChange()
{
    QFETCH(int, newDpi);
    QFETCH(QRect, newArea);
    QFETCH(bool, changed);
    // The old display is fixed at 96 dpi and 2560 x 1400; the rows vary one property at a time, so
    // a failure points to the property that was missed.
    QCOMPARE(displayDiffers(96, QRect(0, 0, 2560, 1400), newDpi, newArea), changed);
}

// Runs with a QCoreApplication, so no display is needed. The cursor checks compare enum values and
// create no QCursor. The moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(tst_FrameGeometry)
#include "tst_FrameGeometry.moc"
