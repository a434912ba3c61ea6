/*
 * Paints a link button and turns left presses into either a delayed menu or a double-click signal.
 * A left press starts m_clickTimer; when it runs out, slotTimerTimeOut opens the menu, unless a
 * double click has stopped it first. A chosen entry reaches SLOT_Link_Changed, which hands the
 * group to setLinkGroupFromMenu and changes m_linked and m_letter only when that returns true.
 * paintEvent picks image, colour and letter from those two and m_hover, so a change to them needs
 * update().
 */
#include "channels/FreeLinkButton.h"

#include "app/ThemeManager.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidgetAction>

namespace {
constexpr int kSingleClickMs = 220;
}

FreeLinkButton::FreeLinkButton(QWidget *parent)
    : QPushButton(parent)
    , m_clickTimer(new QTimer(this))
{
    connect(m_clickTimer, &QTimer::timeout, this, &FreeLinkButton::slotTimerTimeOut);
    buildMenu();
    const QString dir = g_themePublicDir;
    m_normal = scalePixmap(dir + QStringLiteral("FreeLink_Normal"));
    const QSize size = logicalSize(m_normal);
    // The normal image sets the size for the other two, so all three cover the same area when
    // drawn at 0,0. If its size is empty, the others load unscaled and the button gets no fixed
    // size.
    auto sameSize = [size](const QString &path) {
        return size.isEmpty() ? QPixmap(path) : scalePixmap(path, size);
    };
    m_hoverPix = sameSize(dir + QStringLiteral("FreeLink_Focus"));
    m_linkedPix = sameSize(dir + QStringLiteral("FreeLink_Sel"));
    if (!size.isEmpty())
        setFixedSize(size);
    setStyleSheet(QStringLiteral("border: none;background: transparent;"));
}

QString FreeLinkButton::groupLetter(int group)
{
    return group >= 1 && group <= 6 ? QString(QChar('A' + group - 1)) : QString();
}

void FreeLinkButton::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("QMenu_LinkBtn"));
    const QSize entrySize(int(100 * g_uiScale), int(30 * g_uiScale));
    // One pass more than there are groups: 1 to 12 make the groups and 13 makes the cancel entry,
    // whose data is 0.
    for (int k = 1; k <= kGroupCount + 1; ++k) {
        const bool cancel = k > kGroupCount;
        auto *label = new QLabel(cancel ? tr("取消联调") : tr("联调 ") + groupLetter(k));
        label->setFixedSize(entrySize);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel{color:#d1d1d1;background:transparent;margin:0px 5px;}"
                                            "QLabel:hover{background:#06b7b2;color:#fff;}"));
        auto *action = new QWidgetAction(m_menu);
        action->setDefaultWidget(label);
        action->setData(cancel ? 0 : k);
        m_menu->addAction(action);
    }
    connect(m_menu, &QMenu::triggered, this, &FreeLinkButton::SLOT_Link_Changed);
}

void FreeLinkButton::rebuildMenu()
{
    disconnect(m_menu, nullptr, this, nullptr);
    // The menu's actions and their labels go with it, so pointers taken from menu() earlier are no
    // longer valid.
    delete m_menu;
    buildMenu();
}

void FreeLinkButton::slotTimerTimeOut()
{
    // The timer repeats, so without this stop the menu would pop up again every 220 ms.
    m_clickTimer->stop();
    m_menu->popup(mapToGlobal(rect().topRight()));
}

void FreeLinkButton::SLOT_Link_Changed(QAction *action)
{
    if (!action)
        return;
    const int g = action->data().toInt();
    if (g > kGroupCount || !setLinkGroupFromMenu(m_kind == kOutputKind, m_channel, g))
        return;
    m_linked = g != 0;
    m_letter = groupLetter(g);
    update();
    emit mouseClicked();
}

QFont FreeLinkButton::letterFont() const
{
    QFont letter = font();
    letter.setPixelSize(scaledFontPixels(m_fontPixelSize, g_uiScale));
    return letter;
}

void FreeLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Linked wins over hover: pointing at the button changes nothing while a group is set.
    const QPixmap &pix = m_linked ? m_linkedPix : (m_hover ? m_hoverPix : m_normal);
    if (!pix.isNull())
        p.drawPixmap(0, 0, pix);
    p.setFont(letterFont());
    p.setPen(m_linked ? m_linkedColor : (m_hover ? m_hoverColor : m_normalColor));
    p.drawText(rect(), Qt::AlignCenter, m_letter);
}

void FreeLinkButton::enterEvent(QEvent *event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void FreeLinkButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

void FreeLinkButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_clickTimer->start(kSingleClickMs);
        // Not passing the press on keeps the base class from going down and emitting clicked().
        return;
    }
    QPushButton::mousePressEvent(event);
}

void FreeLinkButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_clickTimer->stop();
        emit doubleClicked();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void FreeLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}
