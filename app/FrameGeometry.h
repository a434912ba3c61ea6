#pragma once
// Geometry of the frameless main window as plain functions of rectangles and
// points, so the window only feeds them its state. s is g_uiScale.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace ResizeEdge {
constexpr int Top = 0;
constexpr int Bottom = 1;
constexpr int Left = 2;
constexpr int Right = 3;
constexpr int Corner = 6; // bottom-right, the only corner with its own band
constexpr int None = 8;
}

namespace FrameGeometry {

// The design size 2258 x 1322 times s, each truncated.
QSize designSize(float s);

// Edge band under the global point p of a window whose global rectangle is
// window; the bands are tested in a fixed order, so at the other three
// corners the side tested first wins.
int resizeEdgeAt(const QRect &window, const QPoint &p, float s);
Qt::CursorShape cursorForEdge(int edge);

// A press in this band of the window drags it (local coordinates).
bool inTitleBand(const QPoint &local, int windowWidth, float s);
// A double click at this local height toggles maximise.
bool inDoubleClickBand(int localY, float s);

// The window rectangle while its edge follows the pointer. The top and left
// edges stop short of the minimum size; the bottom and right ones are left to
// the minimum size the window enforces.
QRect resizedGeometry(const QRect &window, int edge, const QPoint &pointer, const QSize &minimum);

// Where the pointer sits horizontally in the restored window when a drag
// pulls a maximised one off the screen edge.
int restoreOffsetX(int minimumWidth, int pressGlobalX, int availableWidth);
QPoint restoredDragPosition(const QPoint &pressGlobal, int restoreOffsetX);

// Where a drag may put the window (global rectangle): the title band stays
// on the available area of the screen it is dragged on, so it can always be
// grabbed again. Its top stays inside the area, its whole height above the
// area's bottom, and at least a grip of its width (all of it when narrower)
// inside the area horizontally.
QPoint reachableDragPosition(const QRect &window, const QRect &available, float s);

// Where the program puts its window on an available area: whole when it
// fits; a window wider than the area keeps its right end on it (the close
// and minimise buttons), one higher than the area its top (the top band).
QRect placedOn(const QRect &window, const QRect &available);

// The least move that brings the top band and the close button onto the
// area: the top band's height inside it, the right end no further right
// than its right edge and no less than a grip of the band left of it.
QPoint topBandAndCloseButtonOn(const QRect &window, const QRect &available, float s);

// Of the areas of the screens still there, the one that takes a window
// whose screen went away: the one it overlaps most, else the one nearest to
// its centre (the first of equals); -1 when there is none.
int areaTakingWindow(const QRect &window, const QList<QRect> &areas);

// Placement without a stored geometry: centred horizontally, 35 x s above
// the vertical centre of the screen's available area, and placed on it.
QRect initialGeometry(const QRect &available, const QSize &design, float s);
// The window rectangle a QWidget::saveGeometry blob holds, exactly as saved;
// a null rectangle when the blob is not one. Qt's own restore keeps a title
// bar's height free above the window, which a frameless window has not.
QRect savedGeometry(const QByteArray &blob);
// After a restore: the design size at the restored top-left when the
// restored rectangle lies wholly inside the available area, otherwise the
// design size centred on it; either placed on the area, so a window never
// comes back off-screen nor with its top band or close button off it.
QRect settledGeometry(const QRect &restored, const QRect &available, const QSize &design);

// A move handed to the window manager ends with a button release that only
// the manager sees. It is taken as over, looked at now and then, when the
// pointer no longer holds the window where it took it (grip, the pointer's
// place on the window) or when neither has moved since the last look.
bool managerMoveOver(const QPoint &grip, const QPoint &pointer, const QPoint &windowPos, const QPoint &lastPointer,
                     const QPoint &lastWindowPos);

// A screen change that calls for the restart question.
bool displayDiffers(int oldDpi, const QRect &oldArea, int newDpi, const QRect &newArea);

} // namespace FrameGeometry
