#pragma once
// The scrolled row of channel strips under the input and output EQ pages:
// bringing a strip to the middle and wheel scrolling while the row has the
// focus. The pages keep the strips; the row keeps its running scroll.

#include <QPointer>

class QObject;
class QPropertyAnimation;
class QScrollArea;
class QWheelEvent;
class QWidget;

class EqChannelRow
{
public:
    // The row's content paints its own background from here on, so that a
    // scroll moves the pixels already painted and repaints only the strip
    // edge it brings in, instead of the whole row on every frame. Its
    // scrolls are children of owner (the page).
    EqChannelRow(QScrollArea *row, QObject *owner);

    // Scrolls the row so that strip stands in the middle. One scroll at a
    // time: a new target replaces the running one.
    void centreStrip(QWidget *strip);

    // Keeps strip in view and the row where it stands: a running or pending
    // scroll of the row is dropped (a hidden row's pending one goes to the
    // strip instead), and a strip not wholly in view is brought in at the
    // nearer end.
    void keepStripInView(QWidget *strip);

    // Returns whether the row took the wheel (only while it has the focus).
    bool wheelScroll(QWheelEvent *event);

    // Whether a scroll of centreStrip is under way.
    bool scrolling() const;

private:
    QScrollArea *m_row;
    QObject *m_owner;
    QPointer<QPropertyAnimation> m_running; // deletes itself when it stops
};
