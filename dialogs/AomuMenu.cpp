/*
 * A click on the button opens the popup; each entry's slot ends in Slot_m4amAction, which sets the
 * text before it emits valueChanged.
 */
#include "dialogs/AomuMenu.h"

#include <QMenu>

AomuMenu::AomuMenu(QWidget *parent)
    : QPushButton(parent)
    , m_menu(new QMenu(this))
{
    QAction *four = m_menu->addAction(QStringLiteral("4Ω"));
    QAction *twoPse = m_menu->addAction(QStringLiteral("2Ω PSE"));
    connect(four, &QAction::triggered, this, &AomuMenu::Slot_m4amAction);
    connect(twoPse, &QAction::triggered, this, &AomuMenu::Slot_m2amPseAction);
    connect(this, &QPushButton::clicked, this, &AomuMenu::popupmenu);
}

void AomuMenu::popupmenu()
{
    // Opens at the button's top right corner; exec returns only after the popup has closed.
    m_menu->exec(mapToGlobal(QPoint(width(), 0)));
}

void AomuMenu::Slot_m4amAction()
{
    setText(QStringLiteral("4Ω"));
    emit valueChanged(m_value);
}

void AomuMenu::Slot_m2amPseAction()
{
    Slot_m4amAction();
}

void AomuMenu::Slot_m2amAction()
{
    Slot_m4amAction();
}
