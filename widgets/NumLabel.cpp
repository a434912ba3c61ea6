/*
 * Colours a label through its style sheet and turns hover and mouse events into signals. A click
 * counts on release and only while the label is clickable; a double click needs no such flag.
 */
#include "widgets/NumLabel.h"

#include <QMouseEvent>

NumLabel::NumLabel(QWidget *parent)
    : QLabel(parent)
{
}

void NumLabel::setTextColor(const QString &colour)
{
    m_currentColour = colour;
    // Every set re-polishes the label, also with the same text.
    const QString sheet = QStringLiteral("color:") + colour;
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

// Both go through setTextColor(), so textColor() reports the colour now shown.
void NumLabel::showFocusColor() { setTextColor(m_focusColour); }
void NumLabel::showNormalColor() { setTextColor(m_normalColour); }

void NumLabel::setClickable(bool on)
{
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_clickable = on;
}

void NumLabel::enterEvent(QEvent *event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void NumLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeaved();
}

void NumLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A double click has two releases, so a clickable label emits clicked() both before and after
    // doubleClicked().
    if (m_clickable && event->button() == Qt::LeftButton)
        emit clicked();
}

void NumLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
