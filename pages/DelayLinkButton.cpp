/*
 * Delays the reaction to a left press by a timer so that a double click can still cancel it. When
 * the timer runs out the menu pops up, and the chosen entry's number travels as action data to
 * SLOT_Link_Changed, which stores it before emitting mouseClicked. The menu can be replaced at run
 * time; the timer and the output number stay.
 */
#include "pages/DelayLinkButton.h"

#include "device/ParameterImage.h"
#include "pages/LinkMenuItem.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidgetAction>

const char *const DelayLinkButton::kGroupColours[kGroupCount] = {
    "#ffffff", "#57ee23", "#cef533", "#3adbe7", "#d667ff", "#fabd2a", "#3eb9ff"};

namespace {
constexpr int kSingleClickMs = 220;
}

DelayLinkButton::DelayLinkButton(int output, QWidget *parent)
    : QPushButton(parent)
    , m_output(output)
    , m_clickTimer(new QTimer(this))
{
    setCheckable(true);
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, &DelayLinkButton::slotTimerTimeOut);
    buildMenu();
}

void DelayLinkButton::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("QMenu_LinkBtn"));
    for (int n = 0; n < kGroupCount; ++n) {
        auto *action = new QWidgetAction(m_menu);
        action->setData(n);
        const QString text = n == 0 ? tr("取消联调") : tr("联调") + QString::number(n);
        action->setDefaultWidget(new LinkMenuItem(text, QLatin1String(kGroupColours[n])));
        m_menu->addAction(action);
    }
    connect(m_menu, &QMenu::triggered, this, &DelayLinkButton::SLOT_Link_Changed);
}

void DelayLinkButton::rebuildMenu()
{
    disconnect(m_menu, nullptr, this, nullptr);
    delete m_menu;
    buildMenu();
}

void DelayLinkButton::slotTimerTimeOut()
{
    m_clickTimer->stop();
    m_menu->popup(mapToGlobal(QPoint(-2, height() + 2)));
}

void DelayLinkButton::SLOT_Link_Changed(QAction *action)
{
    // A missing action becomes -1 and is dropped by the range check, like a number without a
    // colour in kGroupColours.
    const int n = action ? action->data().toInt() : -1;
    if (n < 0 || n >= kGroupCount)
        return;
    if (m_output >= 0 && m_output < kOutputCount)
        g_outputDelayLinkGroup[m_output] = n;
    const QString colour = QLatin1String(kGroupColours[n]);
    setStyleSheet(QStringLiteral("QPushButton#QBtn_CH_DelayBTN:checked{border:1px solid ") + colour
                  + QStringLiteral(";color:") + colour + QStringLiteral(";}"));
    emit mouseClicked();
}

void DelayLinkButton::mousePressEvent(QMouseEvent *event)
{
    // The base class does not see a left press, so the click neither pushes the button down nor
    // toggles its checked state.
    if (event->button() == Qt::LeftButton) {
        m_clickTimer->start(kSingleClickMs);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void DelayLinkButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler calls mousePressEvent, which starts the timer again. The stop has to come
    // after it, or the menu would open after a double click.
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_clickTimer->stop();
        emit doubleClicked();
    }
}

void DelayLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}
