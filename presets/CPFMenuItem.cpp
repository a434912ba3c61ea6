/*
 * Reports a row's use by its text: releasing the left button emits clicked and the small button
 * emits delItem, both with the string given at construction. Entering and leaving flip the hover
 * flag and request a repaint, and paintEvent fills the row only while that flag is set.
 */
#include "presets/CPFMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

CPFMenuItem::CPFMenuItem(QWidget *parent, const QString &text)
    : QWidget(parent)
    , m_text(text)
    , m_title(new QLabel(text, this))
    , m_delete(new QPushButton(this))
    , m_layout(new QHBoxLayout(this))
{
    setMinimumHeight(30);
    m_title->setObjectName(QStringLiteral("CFP_MenuTitle"));
    m_title->setWordWrap(true);
    m_delete->setObjectName(QStringLiteral("CFP_MenuDelBtn"));
    m_delete->setFixedSize(20, 20);
    m_delete->setCursor(Qt::PointingHandCursor);
    // The button is not in the layout, so it overlaps the title's left end; 5 + 20 + 5 centres it
    // in the minimum height of 30.
    m_delete->move(0, 5);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_title);
    connect(m_delete, &QPushButton::clicked, this, &CPFMenuItem::On_Del_Item_Func);
}

void CPFMenuItem::On_Del_Item_Func()
{
    emit delItem(m_text);
}

void CPFMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(m_text);
}

void CPFMenuItem::enterEvent(QEvent *)
{
    m_hover = true;
    update();
}

void CPFMenuItem::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void CPFMenuItem::paintEvent(QPaintEvent *)
{
    if (!m_hover)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QColor("#4fa5ff"));
}
