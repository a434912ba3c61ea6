#include "dialogs/PopupClickRelay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

PopupClickRelay::PopupClickRelay(QWidget *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

void PopupClickRelay::install(QWidget *popup)
{
    if (!popup || popup->findChild<PopupClickRelay *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Qt replays the press itself on some platforms: one replay only.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    // Filters run last-installed first: this one sees the press before the
    // completer's own filter, which would hide the popup and drop the press.
    popup->installEventFilter(new PopupClickRelay(popup));
}

bool PopupClickRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_popup && m_popup->isVisible()) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (m_popup->rect().contains(m_popup->mapFromGlobal(press->globalPos())))
            return false;
        m_popup->hide();
        m_pending = true;
        m_pressAt = press->globalPos();
        m_button = press->button();
        m_modifiers = press->modifiers();
        // The release may reach any window first (the popup had the grab).
        qApp->installEventFilter(this);
        return true;
    }
    if (m_pending && event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) {
        m_pending = false;
        qApp->removeEventFilter(this);
        replayClick(static_cast<QMouseEvent *>(event)->globalPos());
        return true;
    }
    return false;
}

// Press and release together, in order, to the window under the pointer.
void PopupClickRelay::replayClick(const QPoint &releaseAt)
{
    QWidget *under = QApplication::widgetAt(m_pressAt);
    QWindow *window = under ? under->window()->windowHandle() : nullptr;
    if (!window)
        return;
    const QPoint pressLocal = window->mapFromGlobal(m_pressAt);
    QMouseEvent press(QEvent::MouseButtonPress, pressLocal, pressLocal, m_pressAt, m_button, m_button, m_modifiers);
    QCoreApplication::sendEvent(window, &press);
    const QPoint releaseLocal = window->mapFromGlobal(releaseAt);
    QMouseEvent release(QEvent::MouseButtonRelease, releaseLocal, releaseLocal, releaseAt, m_button, Qt::NoButton,
                        m_modifiers);
    QCoreApplication::sendEvent(window, &release);
}
