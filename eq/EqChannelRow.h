#pragma once
// The scrolled row of channel strips under the input and output EQ pages:
// bringing a strip to the middle and wheel scrolling while the row has the
// focus. The pages keep the strips and the running animation.

#include <QPointer>

class QPropertyAnimation;
class QScrollArea;
class QWheelEvent;
class QWidget;

class EqChannelRow
{
public:
    // Scrolls the row so that strip stands in the middle. One scroll at a
    // time: a new target replaces the running one, kept in running.
    static void centreStrip(QScrollArea *row, QWidget *strip, QPointer<QPropertyAnimation> &running, QObject *owner);

    // The row's content paints its own background, so that a scroll moves
    // the pixels already painted and repaints only the strip edge it brings
    // in, instead of the whole row on every frame.
    static void makeOpaque(QScrollArea *row);

    // Keeps strip in view and the row where it stands: a running or pending
    // scroll of the row is dropped (a hidden row's pending one goes to the
    // strip instead), and a strip not wholly in view is brought in at the
    // nearer end.
    static void keepStripInView(QScrollArea *row, QWidget *strip, QPointer<QPropertyAnimation> &running);

    // Returns whether the row took the wheel (only while it has the focus).
    static bool wheelScroll(QScrollArea *row, QWheelEvent *event);
};
