/*
 * Turns a left press into a delayed menu of link groups, or into doubleClicked() when a second
 * press comes in time. The press starts m_clickTimer, slotTimerTimeOut opens the menu, and
 * SLOT_Link_Changed hands the chosen number to setLinkGroupFromMenu. The text changes and
 * mouseClicked() goes out only when that call returns true; otherwise the button keeps its old
 * number.
 */
#include "channels/SetLinkButton.h"

#include "channels/EditCore.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidgetAction>

namespace {
constexpr int kSingleClickMs = 220;
constexpr int kEntries = 5; // groups 1..4, then "cancel"
}

SetLinkButton::SetLinkButton(QWidget *parent)
    : QPushButton(parent)
    , m_clickTimer(new QTimer(this))
{
    setCheckable(true);
    connect(m_clickTimer, &QTimer::timeout, this, &SetLinkButton::slotTimerTimeOut);
    buildMenu();
}

void SetLinkButton::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("QMenu_LinkBtn"));
    for (int k = 1; k <= kEntries; ++k) {
        const bool cancel = k == kEntries;
        auto *label = new QLabel(cancel ? tr("取消联调") : tr("联调 ") + QString::number(k));
        label->setObjectName(QStringLiteral("LinkActLabel%1").arg(k));
        label->setFixedSize(80, 30);
        label->setAlignment(Qt::AlignCenter);
        const QString name = label->objectName();
        // %1 ties both rules to this label's own object name; %2 draws a dividing line above each
        // entry but the first.
        label->setStyleSheet(QStringLiteral("QLabel#%1{color:#010001;background:#c7cdd1;%2}"
                                            "QLabel#%1:hover{background:#58646e;color:#fff;}")
                                 .arg(name, k > 1 ? QStringLiteral("border-top:1px solid #8b969d;") : QString()));
        auto *action = new QWidgetAction(m_menu);
        // The action takes ownership of the label, which was made without a parent.
        action->setDefaultWidget(label);
        action->setData(cancel ? 0 : k);
        m_menu->addAction(action);
    }
    connect(m_menu, &QMenu::triggered, this, &SetLinkButton::SLOT_Link_Changed);
}

void SetLinkButton::rebuildMenu()
{
    disconnect(m_menu, nullptr, this, nullptr);
    delete m_menu;
    buildMenu();
}

void SetLinkButton::slotTimerTimeOut()
{
    // Needed because the timer is not single-shot and would fire again.
    m_clickTimer->stop();
    m_menu->popup(mapToGlobal(rect().topRight()));
}

void SetLinkButton::SLOT_Link_Changed(QAction *action)
{
    if (!action)
        return;
    const int g = action->data().toInt();
    if (!setLinkGroupFromMenu(m_kind == kOutputKind, m_channel, g))
        return;
    // Group 0 is the cancel entry and clears the text.
    setText(g == 0 ? QString() : QString::number(g));
    emit mouseClicked();
}

void SetLinkButton::mousePressEvent(QMouseEvent *event)
{
    // A left press only arms the menu; the button itself does not toggle.
    if (event->button() == Qt::LeftButton) {
        m_clickTimer->start(kSingleClickMs);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void SetLinkButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The first press of the double click started the timer; stopping it here keeps the menu
        // closed.
        m_clickTimer->stop();
        emit doubleClicked();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void SetLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}
