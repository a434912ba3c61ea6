#pragma once
// Mouse events with any buttons held, which QTest's mouse functions cannot
// send (a move with a button down, a second button pressed during a drag).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void sendMouse(QWidget &w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    sendMouse(&w, type, pos, button, held);
}
