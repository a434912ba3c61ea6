/*
 * Puts one title label flush into a widget, without margin or spacing, under an object name that
 * style sheets can select.
 */
#include "channels/MyMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>

MyMenuItem::MyMenuItem(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setMargin(0);
    layout->setSpacing(0);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("MyQMenuTitle"));
    layout->addWidget(label);
}
