/*
 * Draws its own face over a normal push button: a frame, the delay and its unit. updateText
 * formats the value for the current g_delayUnit and stores it with the unit's text and width,
 * which paintEvent uses to split the face. The owner has to call it after a change of delay or
 * unit, as painting does not read either.
 */
#include "pages/DelayButton.h"

#include "app/ShellGlobals.h"
#include "device/NumSpinMode.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/Units.h"

#include <QPainter>

DelayButton::DelayButton(QWidget *parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    updateText();
    connect(this, &QWidget::customContextMenuRequested, this, &DelayButton::CustomRightButtonClicked);
}

void DelayButton::updateText()
{
    switch (g_delayUnit) {
    case SpinDelayMs:
        m_valueText = QString::number(delayInUnit(m_output, SpinDelayMs), 'f', 3);
        m_unitText = QStringLiteral("ms");
        m_unitWidth = 13;
        break;
    case SpinDelayCm:
        m_valueText = QString::number(delayInUnit(m_output, SpinDelayCm), 'g', 6);
        m_unitText = QStringLiteral("cm");
        m_unitWidth = 13;
        break;
    case SpinDelayInch:
        m_valueText = QString::number(delayInUnit(m_output, SpinDelayInch), 'g', 6);
        m_unitText = QStringLiteral("inch");
        m_unitWidth = 20;
        break;
    // An unknown unit keeps the previous texts and width, which still belong together.
    default:
        return;
    }
    update();
}

void DelayButton::CustomRightButtonClicked(const QPoint &point)
{
    emit rightButtonClicked(mapToGlobal(point));
}

void DelayButton::enterEvent(QEvent *event)
{
    if (isEnabled())
        m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void DelayButton::leaveEvent(QEvent *event)
{
    // Cleared without asking isEnabled, so a button disabled under the pointer does not stay
    // highlighted.
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void DelayButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setPen(QColor(m_hovered ? "#3599ff" : "#485e6e"));
    p.setBrush(QColor("#1e252d"));
    p.drawRect(0, 0, w - 1, h - 1);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    // A locked device shows 0.000 ms whatever the stored texts say.
    const bool locked = g_deviceLocked != 0;
    p.setPen(QColor(isEnabled() ? "#cdd6e1" : "#5c6c7b"));
    // With width 80 and a 13-pixel unit, the value is centred in the left 66 pixels and the unit
    // starts at 64.
    p.drawText(QRect(0, 0, w - m_unitWidth - 1, h), Qt::AlignCenter,
               locked ? QStringLiteral("0.000") : m_valueText);
    p.setPen(QColor("#5f707f"));
    if (locked)
        p.drawText(QRect(w - 16, 0, 13, h), Qt::AlignCenter, QStringLiteral("ms"));
    else
        p.drawText(QRect(w - m_unitWidth - 3, 0, m_unitWidth, h), Qt::AlignCenter, m_unitText);
}
