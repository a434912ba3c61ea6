/*
 * Shows one of two pixmaps on a button by filtering its enter and leave events. apply is the way
 * in: it finds or creates the button's single helper, loads both images and shows the fitting one.
 * The helper is the button's child and is deleted with it.
 */
#include "app/HoverIcon.h"

#include "app/ThemeManager.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

HoverIcon::HoverIcon(QPushButton *button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
}

HoverIcon *HoverIcon::apply(QPushButton *button, const QString &normal, const QString &hover)
{
    HoverIcon *icon = button->findChild<HoverIcon *>(QString(), Qt::FindDirectChildrenOnly);
    if (!icon)
        icon = new HoverIcon(button);
    icon->m_normal = scalePixmap(normal);
    icon->m_hover = scalePixmap(hover, logicalSize(icon->m_normal));
    button->setIconSize(logicalSize(icon->m_normal));
    // The pointer may already be over the button, in which case no new enter event would come.
    icon->show(button->underMouse());
    return icon;
}

void HoverIcon::show(bool hovered)
{
    const QPixmap &pixmap = hovered && !m_hover.isNull() ? m_hover : m_normal;
    m_button->setIcon(QIcon(pixmap));
}

bool HoverIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button) {
        if (event->type() == QEvent::Enter)
            show(true);
        else if (event->type() == QEvent::Leave)
            show(false);
    }
    return QObject::eventFilter(watched, event);
}
