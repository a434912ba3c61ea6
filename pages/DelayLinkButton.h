#pragma once
// Reserve: a checkable delay-link group button. A single left click opens a
// menu of the groups 220 ms later (a double click opens none); choosing an
// entry stores the group of the button's output in g_outputDelayLinkGroup.

#include <QPushButton>

class QAction;
class QMenu;
class QTimer;

class DelayLinkButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kGroupCount = 7;
    static const char *const kGroupColours[kGroupCount];

    explicit DelayLinkButton(int output, QWidget *parent = nullptr);

    int output() const { return m_output; }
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

    int m_output;
    QTimer *m_clickTimer; // tells a click from a double click
    QMenu *m_menu = nullptr;
};
