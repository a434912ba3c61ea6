#pragma once
// Reserve: a checkable EQ link-group button. A single left click opens a menu
// of groups 1..4 and "cancel" 220 ms later (a double click opens none);
// choosing an entry stores the group of the button's output or input and
// shows its number.

#include <QPushButton>

class QAction;
class QMenu;
class QTimer;

class SetLinkButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kOutputKind = 4; // any other kind is an input

    explicit SetLinkButton(QWidget *parent = nullptr);

    void setChannel(int channel) { m_channel = channel; }
    int channel() const { return m_channel; }
    void setChannelKind(int kind) { m_kind = kind; }
    int channelKind() const { return m_kind; }
    QMenu *menu() const { return m_menu; }
    QTimer *clickTimer() const { return m_clickTimer; }
    // For a language change: the old menu goes, a new one is built.
    void rebuildMenu();

signals:
    void mouseClicked();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_Link_Changed(QAction *action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildMenu();

    QTimer *m_clickTimer; // tells a click from a double click
    QMenu *m_menu = nullptr;
    int m_channel = 0;
    int m_kind = kOutputKind;
};
