#pragma once
// A message box that blocks no other window for the window system, so that
// the main window's close button and the window manager's close still reach
// it, while this holds every other input as a modal box would: clicks, keys,
// the wheel and closes of the other windows go nowhere but for the way out
// the main window names. A quit asked under a notice is then never lost.
// Boxes nest: only the innermost one takes input.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

class MsgBoxInputHold : public QObject
{
public:
    // Whether an event for another window is the way out (it passes).
    using WayOut = std::function<bool(QObject *watched, QEvent *event)>;
    // Set by the main window; without one boxes block as modal ones do.
    static void setWayOut(WayOut wayOut);
    static bool hasWayOut();
    // A box opens under the hold, or closes.
    static void open(QDialog *box);
    static void close(QDialog *box);
    // The innermost box open under the hold, or null.
    static QDialog *innermost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MsgBoxInputHold(QObject *parent);
    static MsgBoxInputHold *instance();
    // An input event a modal box keeps from the windows it blocks.
    static bool isInput(const QEvent *event);

    WayOut m_wayOut;
    QList<QPointer<QDialog>> m_boxes;
};
