#pragma once
// Reserve: a push button with a popup of the two load entries "4Ω" and
// "2Ω PSE". Every entry shows "4Ω" and reports 1; what "2Ω PSE" should
// report is open, so the value never changes.

#include <QPushButton>

class QMenu;

class AomuMenu : public QPushButton
{
    Q_OBJECT
public:
    explicit AomuMenu(QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    int value() const { return m_value; }

signals:
    void valueChanged(int value);

public slots:
    void popupmenu();
    void Slot_m4amAction();
    void Slot_m2amPseAction();
    void Slot_m2amAction();

private:
    QMenu *m_menu;
    int m_value = 1;
};
