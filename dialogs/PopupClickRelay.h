#pragma once
// A click outside a completer's popup closes the popup and then reaches what
// lies under the pointer, as on Windows: on X11 the popup swallowed the
// press, so the first click on a file dialog's Open only closed the list.

#include <QObject>
#include <QPoint>

class QWidget;

class PopupClickRelay : public QObject
{
    Q_OBJECT
public:
    // Watches popup; the relay is its child and ends with it.
    static void install(QWidget *popup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PopupClickRelay(QWidget *popup);
    void replayClick(const QPoint &releaseAt);

    QWidget *m_popup;
    // The swallowed press, waiting for its release.
    bool m_pending = false;
    QPoint m_pressAt;
    Qt::MouseButton m_button = Qt::NoButton;
    Qt::KeyboardModifiers m_modifiers;
};
