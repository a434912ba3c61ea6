#include "app/Zentor.h"

#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"

Zentor::Zentor(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(g_productName);
    resize(int(kDesignWidth * g_uiScale), int(kDesignHeight * g_uiScale));
}

bool Zentor::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void Zentor::SLOT_AutoConnectUSB()
{
}
