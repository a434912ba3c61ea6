#include "widgets/CustomButton.h"

#include <QMouseEvent>

CustomButton::CustomButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(&m_firstStepTimer, &QTimer::timeout, this, &CustomButton::slotTimerTimeOut);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CustomButton::SLOT_PressTimeOut);
}

void CustomButton::slotTimerTimeOut()
{
    m_firstStepTimer.stop();
    emit mouseClicked();
}

void CustomButton::SLOT_PressTimeOut()
{
    emit mouseClicked();
}

void CustomButton::mousePressEvent(QMouseEvent *event)
{
    // The base handler is left out on purpose: the button never goes "down"
    // and never emits clicked().
    if (event->button() != Qt::LeftButton)
        return;
    if (m_toggleMode) {
        setChecked(!isChecked());
        emit btnClicked(isChecked());
        return;
    }
    m_firstStepTimer.start(100);
    m_repeatTimer.start(200);
}

void CustomButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(mapToGlobal(event->pos()));
    // The first step stays pending, so a short click still steps once.
    m_repeatTimer.stop();
}

void CustomButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    emit mouseEntered();
}

void CustomButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit mouseLeaved();
}
