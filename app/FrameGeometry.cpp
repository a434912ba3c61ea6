/*
 * Works out edge hits, resize and drag rectangles, screen placement and saved geometry from
 * arguments and constants alone, keeping no state. Placement goes in stages: centredOn gives a
 * rectangle and placedOn then moves it onto the area, as in initialGeometry and settledGeometry.
 * QRect's right() and bottom() are the last pixels inside, one less than left plus width or top
 * plus height, hence the + 1 and - 1 in the arithmetic.
 */
#include "app/FrameGeometry.h"

#include "device/DisplayScale.h"

#include <QDataStream>

#include <cstdlib>

namespace FrameGeometry {

QSize designSize(float s)
{
    return QSize(int(kDesignWidth * s), int(kDesignHeight * s));
}

int resizeEdgeAt(const QRect &window, const QPoint &p, float s)
{
    const int x1 = window.left();
    const int y1 = window.top();
    const int x2 = window.right();
    const int y2 = window.bottom();
    const double side = 4.0 * s;
    const double corner = 6.0 * s;

    // Tested first because the corner overlaps the right and bottom bands. At scale 1 a window
    // ending at (999, 699) has its corner from (993, 693), so (996, 695) gives Corner although it
    // also lies in the right band.
    if (x2 - corner <= p.x() && p.x() <= x2 && y2 - corner <= p.y() && p.y() <= y2)
        return ResizeEdge::Corner;
    if (x1 <= p.x() && p.x() <= x1 + side)
        return ResizeEdge::Left;
    if (x2 - side <= p.x() && p.x() <= x2)
        return ResizeEdge::Right;
    if (y1 <= p.y() && p.y() <= y1 + side)
        return ResizeEdge::Top;
    if (y2 - side <= p.y() && p.y() <= y2)
        return ResizeEdge::Bottom;
    return ResizeEdge::None;
}

Qt::CursorShape cursorForEdge(int edge)
{
    switch (edge) {
    case ResizeEdge::Corner:
        return Qt::SizeFDiagCursor;
    case ResizeEdge::Left:
    case ResizeEdge::Right:
        return Qt::SizeHorCursor;
    case ResizeEdge::Top:
    case ResizeEdge::Bottom:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

bool inTitleBand(const QPoint &local, int windowWidth, float s)
{
    // The strict comparisons leave the outer pixels to resizing: at scale 1 the band covers rows 5
    // to 59, while the top resize band takes rows 0 to 4.
    return inDoubleClickBand(local.y(), s) && 4.0 * s < local.x() && local.x() < windowWidth - 4.0 * s;
}

bool inDoubleClickBand(int localY, float s)
{
    return 4.0 * s < localY && localY < 60.0 * s;
}

QRect resizedGeometry(const QRect &window, int edge, const QPoint &pointer, const QSize &minimum)
{
    int x1 = window.left();
    int y1 = window.top();
    int x2 = window.right();
    int y2 = window.bottom();
    switch (edge) {
    case ResizeEdge::Top:
        // Once the pointer comes too close to the opposite edge, the moving edge keeps the place
        // it has in the passed rectangle, so the window does not shrink further or turn inside
        // out.
        if (y2 - pointer.y() > minimum.height())
            y1 = pointer.y();
        break;
    case ResizeEdge::Left:
        if (x2 - pointer.x() > minimum.width())
            x1 = pointer.x();
        break;
    case ResizeEdge::Bottom:
        // The bottom row is inclusive, so the window ends just before the pointer: top 100 and
        // pointer 500 give rows 100 to 499, a height of 400.
        y2 = pointer.y() - 1;
        break;
    case ResizeEdge::Right:
        x2 = pointer.x() - 1;
        break;
    case ResizeEdge::Corner:
        x2 = pointer.x() - 1;
        y2 = pointer.y() - 1;
        break;
    default:
        break;
    }
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

int restoreOffsetX(int minimumWidth, int pressGlobalX, int availableWidth)
{
    if (availableWidth <= 0)
        return 0;
    // Keeps the pointer's share of the width: a press at 960 of 1920 on a window 1000 wide gives
    // 500. The product is taken in 64 bits so it cannot overflow, and abs covers the negative
    // global x of a screen left of the primary one.
    return std::abs(int(qint64(minimumWidth) * pressGlobalX / availableWidth));
}

QPoint restoredDragPosition(const QPoint &pressGlobal, int restoreOffsetX)
{
    return QPoint(pressGlobal.x() - restoreOffsetX, pressGlobal.y() - 2);
}

namespace {

int titleBandHeight(float s)
{
    return int(60 * s);
}

int gripWidth(const QRect &window, float s)
{
    return qMin(window.width(), int(100 * s));
}

// The title band's height inside the area; bottom first, so on an area
// lower than the band the top edge wins.
int bandTopOn(int y, const QRect &available, float s)
{
    return qMax(qMin(y, available.bottom() + 1 - titleBandHeight(s)), available.top());
}

} // namespace

QPoint reachableDragPosition(const QRect &window, const QRect &available, float s)
{
    if (!available.isValid() || !window.isValid())
        return window.topLeft();
    const int grip = gripWidth(window, s);
    int x = window.x();
    // With a grip of 100, a window 1000 wide and an area from 0 to 1919, x stays between -900 and
    // 1820, so 100 px remain inside at either side.
    x = qMin(x, available.right() + 1 - grip);
    x = qMax(x, available.left() + grip - window.width());
    return QPoint(x, bandTopOn(window.y(), available, s));
}

QRect placedOn(const QRect &window, const QRect &available)
{
    if (!available.isValid())
        return window;
    const int rightmost = available.right() + 1 - window.width();
    const int lowest = available.bottom() + 1 - window.height();
    // qBound needs its lower limit not above its upper one, which holds only when the window fits.
    // A window 2000 wide on an area 1920 wide goes to x = -80, its right end on the area's edge.
    const int x = window.width() <= available.width() ? qBound(available.left(), window.x(), rightmost) : rightmost;
    const int y = window.height() <= available.height() ? qBound(available.top(), window.y(), lowest) : available.top();
    return QRect(QPoint(x, y), window.size());
}

QPoint topBandAndCloseButtonOn(const QRect &window, const QRect &available, float s)
{
    if (!available.isValid() || !window.isValid())
        return window.topLeft();
    int x = window.x();
    // The left limit is applied last, so it wins over the right one. A window already within both
    // limits keeps its x.
    x = qMax(qMin(x, available.right() + 1 - window.width()), available.left() + gripWidth(window, s) - window.width());
    return QPoint(x, bandTopOn(window.y(), available, s));
}

int areaTakingWindow(const QRect &window, const QList<QRect> &areas)
{
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < areas.size(); ++i) {
        // Rectangles that do not meet intersect to an empty one of area 0, which never beats the
        // starting 0, so best stays -1 unless something really overlaps.
        const QRect common = areas.at(i).intersected(window);
        const qint64 overlap = qint64(common.width()) * common.height();
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best >= 0)
        return best;
    const QPoint c = window.center();
    qint64 bestDistance = -1;
    for (int i = 0; i < areas.size(); ++i) {
        const QRect &a = areas.at(i);
        // Zero while the centre lies within the area's horizontal span, else the gap to its nearer
        // side. Squared distances are enough for comparing, and 64 bits hold them.
        const qint64 dx = qMax(qMax(a.left() - c.x(), c.x() - a.right()), 0);
        const qint64 dy = qMax(qMax(a.top() - c.y(), c.y() - a.bottom()), 0);
        const qint64 distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {
QRect centredOn(const QRect &available, const QSize &size)
{
    return QRect(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2, size.width(), size.height());
}
} // namespace

// At scale 0.8 a window 1057 high on an area 1080 high is centred at y 11, lifted by 28 to -17,
// and brought back to 0 by placedOn.
QRect initialGeometry(const QRect &available, const QSize &design, float s)
{
    // The lift must not push the top bar above the screen: the scale leaves
    // little room, e.g. 11 px above a 0.8-scaled window on 1920 x 1080.
    return placedOn(centredOn(available, design).translated(0, -int(35 * s)), available);
}

QRect savedGeometry(const QByteArray &blob)
{
    QDataStream stream(blob);
    // The pinned version keeps the decoding the same whichever Qt release runs the program.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    stream >> magic >> major >> minor;
    if (magic != 0x1D9D0CB || major < 1 || major > 3)
        return QRect();
    QRect frame, normal, widget;
    qint32 screen = 0, screenWidth = 0;
    quint8 maximised = 0, fullScreen = 0;
    stream >> frame >> normal >> screen >> maximised >> fullScreen;
    // Fields must be read in the order they were written. Older blobs end earlier, so asking them
    // for a later field would run past the end and fail the status check below, losing a usable
    // rectangle.
    if (major >= 2)
        stream >> screenWidth;
    if (major >= 3)
        stream >> widget;
    if (stream.status() != QDataStream::Ok)
        return QRect();
    // Before the widget's own rectangle was kept, the normal one stood for it.
    return major >= 3 ? widget : normal;
}

QRect settledGeometry(const QRect &restored, const QRect &available, const QSize &design)
{
    // Restored smaller than the design (saved at another scale), the design
    // size at its place may run past the area.
    if (restored.isValid() && available.contains(restored))
        return placedOn(QRect(restored.topLeft(), design), available);
    // Centred alone, a design larger than the area (restored onto a screen
    // smaller than the one the scale was made for) has its top band above it.
    return placedOn(centredOn(available, design), available);
}

bool managerMoveOver(const QPoint &grip, const QPoint &pointer, const QPoint &windowPos, const QPoint &lastPointer,
                     const QPoint &lastWindowPos)
{
    // While the window is held, pointer minus position stays equal to grip: pointer (550, 210) on
    // a window at (500, 200) matches grip (50, 10). The second test also ends a move when the user
    // merely holds still between two looks.
    return pointer - windowPos != grip || (pointer == lastPointer && windowPos == lastWindowPos);
}

bool displayDiffers(int oldDpi, const QRect &oldArea, int newDpi, const QRect &newArea)
{
    // Only the area's size counts, so a screen that just changed its position in the layout is no
    // difference.
    return oldDpi != newDpi || oldArea.size() != newArea.size();
}

} // namespace FrameGeometry
