/*
 * Holds input back from all windows but the innermost message box, with one event filter on the
 * application object. open() and close() keep the list of boxes, newest last, and the filter is
 * installed only while that list has entries. eventFilter() asks innermost() for the box and then
 * lets the event through, swallows it, or raises the box when another window is activated.
 */
#include "dialogs/MsgBoxInputHold.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QShortcut>

MsgBoxInputHold *MsgBoxInputHold::instance()
{
    // Goes with the application object.
    static QPointer<MsgBoxInputHold> hold;
    // The pointer turns null when the application object deletes its child, so no call gets a
    // dangling filter.
    if (!hold)
        hold = new MsgBoxInputHold(qApp);
    return hold;
}

MsgBoxInputHold::MsgBoxInputHold(QObject *parent)
    : QObject(parent)
{
}

void MsgBoxInputHold::setWayOut(WayOut wayOut)
{
    instance()->m_wayOut = std::move(wayOut);
}

bool MsgBoxInputHold::hasWayOut()
{
    return bool(instance()->m_wayOut);
}

void MsgBoxInputHold::open(QDialog *box)
{
    MsgBoxInputHold *hold = instance();
    // The first box alone installs the filter; nested boxes share it.
    if (hold->m_boxes.isEmpty())
        qApp->installEventFilter(hold);
    hold->m_boxes.append(box);
}

void MsgBoxInputHold::close(QDialog *box)
{
    MsgBoxInputHold *hold = instance();
    hold->m_boxes.removeAll(box);
    // A box destroyed without close() leaves a null entry. Dropping these lets the list run empty,
    // which is what removes the filter.
    hold->m_boxes.removeAll(nullptr);
    if (hold->m_boxes.isEmpty())
        qApp->removeEventFilter(hold);
}

QDialog *MsgBoxInputHold::innermost()
{
    const MsgBoxInputHold *hold = instance();
    // Null entries are skipped: with a live box followed by a destroyed one, the live box is
    // returned.
    for (int k = hold->m_boxes.size() - 1; k >= 0; --k)
        if (QDialog *box = hold->m_boxes.at(k))
            return box;
    return nullptr;
}

bool MsgBoxInputHold::isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool MsgBoxInputHold::eventFilter(QObject *watched, QEvent *event)
{
    QDialog *box = innermost();
    if (!box)
        return false;
    // A shortcut's event goes to the shortcut, which belongs to its widget.
    QObject *target = watched;
    if (auto *shortcut = qobject_cast<QShortcut *>(watched))
        target = shortcut->parentWidget();
    auto *widget = qobject_cast<QWidget *>(target);
    // Objects that are no widgets pass, as does everything inside the box's own window.
    if (!widget || widget->window() == box)
        return false;
    if (event->type() == QEvent::WindowActivate && widget->isWindow()) {
        // A click on a held window brings the box back to the front.
        box->raise();
        box->activateWindow();
        return false;
    }
    // The way out is asked only about input events, and before anything is refused.
    if (!isInput(event) || (m_wayOut && m_wayOut(watched, event)))
        return false;
    // The program's own closes are no input; the window system's are.
    if (event->type() == QEvent::Close && !event->spontaneous())
        return false;
    // A taken override keeps a shortcut from firing; a close refused keeps
    // the window.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    else
        event->ignore();
    // True ends the delivery here, so the watched object never sees the event.
    return true;
}
