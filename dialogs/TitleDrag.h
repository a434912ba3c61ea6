#pragma once
// Moving a dialog by its top band, and the design-size scaling the dialogs
// share.

#include <QPoint>

class QMouseEvent;
class QWidget;

// Every descendant widget gets its design size and position times g_uiScale,
// each product truncated toward zero.
void scaleDesignGeometry(QWidget *root);

class TitleDrag
{
public:
    // A left press inside the band starts the drag at the press offset.
    void press(QWidget *window, QMouseEvent *event, bool insideBand);
    // With exactly the left button held, the window follows the pointer.
    void move(QWidget *window, QMouseEvent *event);
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    QPoint m_offset;
};
