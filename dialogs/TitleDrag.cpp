/*
 * Scales a dialog's design geometry and drags its window: press keeps the pointer's offset from
 * the window corner, and move subtracts it.
 */
#include "dialogs/TitleDrag.h"

#include "device/DisplayScale.h"

#include <QMouseEvent>
#include <QWidget>

void scaleDesignGeometry(QWidget *root)
{
    const float s = g_uiScale;
    // The root is not in this list, so callers resize it themselves. Call it once per dialog,
    // since a second call scales the scaled sizes again.
    for (QWidget *child : root->findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->resize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
}

void TitleDrag::press(QWidget *window, QMouseEvent *event, bool insideBand)
{
    if (event->button() != Qt::LeftButton || !insideBand)
        return;
    m_dragging = true;
    m_offset = event->globalPos() - window->pos();
}

void TitleDrag::move(QWidget *window, QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::LeftButton)
        window->move(event->globalPos() - m_offset);
}
