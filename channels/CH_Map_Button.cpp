/*
 * Lets the user pick the speaker position of one output from a popup menu and shows the stored one
 * as the button's text. A click runs popupmenu, which ticks the stored type and opens the menu;
 * the pick comes back through the triggered signal to CH_Map_Changed, which stores it, refreshes
 * the text and then emits eqChanged. The type code ties this together: it indexes m_actions and
 * g_channelTypeNames and travels as the action's data. setOutput has to bind an output first.
 */
#include "channels/CH_Map_Button.h"

#include "channels/EditCore.h"
#include "channels/MyMenuItem.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

QString g_channelTypeNames[kChannelTypeCount];
QString g_inputChannelNames[36];

namespace {

QAction *execMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu->exec(globalPos);
}

QString fontSizeSheet(int pixels)
{
    return QStringLiteral("font-size:%1px").arg(pixels);
}

} // namespace

// popupmenu ignores the returned action, because the choice arrives through the menu's triggered
// signal; a replacement has to trigger an action to make a change.
QAction *(*CH_Map_Button::menuExecHook)(QMenu *, const QPoint &) = &execMenu;

CH_Map_Button::CH_Map_Button(QWidget *parent)
    : QPushButton(parent)
{
    // The sheet the first updateTypeText sets, given before the menu exists:
    // set later it re-polishes the whole menu tree under the button.
    setStyleSheet(fontSizeSheet(fontPixelSize()));
    buildTypeMenu(true);
}

QAction *CH_Map_Button::typeAction(int code) const
{
    return code >= 0 && code < kChannelTypeCount ? m_actions[code] : nullptr;
}

int CH_Map_Button::fontPixelSize() const
{
    return scaledFontPixels(g_languageCode == 2 ? 17 : 15, g_uiScale);
}

QAction *CH_Map_Button::addCode(QMenu *menu, int code, const QString &text)
{
    m_actions[code]->setText(text);
    menu->addAction(m_actions[code]);
    return m_actions[code];
}

// The header action owns its default widget and is a child of the menu, so deleting the menu frees
// both. Being disabled, it can't be picked as a type.
QWidgetAction *CH_Map_Button::addHeader(QMenu *menu, int index)
{
    auto *header = new QWidgetAction(menu);
    header->setDefaultWidget(m_headerWidgets[index]);
    header->setEnabled(false);
    m_headers[index] = header;
    menu->addAction(header);
    return header;
}

// connectClick is true just for the first build: the clicked connection belongs to the button and
// outlives the menu, so connecting again would open the menu twice per click.
void CH_Map_Button::buildTypeMenu(bool connectClick)
{
    m_tweeter = tr("高频");
    m_midrange = tr("中频");
    m_woofer3w = tr("低频(3w)");
    m_woofer2w = tr("低频(2w)");
    m_full = tr("全频");
    m_left = tr("左");
    m_right = tr("右");

    const QString titles[4] = {m_left, m_right, m_left, m_right};
    for (int i = 0; i < 4; ++i) {
        m_headerWidgets[i] = new MyMenuItem(titles[i]);
        m_headerWidgets[i]->setMinimumHeight(30);
    }

    m_menu = new QMenu(this);
    // The actions are children of the button, not of the menu. Codes that no menu offers, such as
    // 36, get one too, so m_actions has no gaps.
    for (int code = 0; code < kChannelTypeCount; ++code) {
        m_actions[code] = new QAction(this);
        m_actions[code]->setCheckable(true);
        m_actions[code]->setData(code);
    }
    addCode(m_menu, 0, tr("空"));
    m_front = m_menu->addMenu(tr("前置"));
    m_rear = m_menu->addMenu(tr("后置"));
    m_centre = m_menu->addMenu(tr("中置"));
    m_top = m_menu->addMenu(tr("顶置"));
    m_sub = m_menu->addMenu(tr("超低"));
    m_surround = m_menu->addMenu(tr("环绕"));

    const QString shortTexts[5] = {m_tweeter, m_midrange, m_woofer3w, m_woofer2w, m_full};
    // Codes must follow the order of shortTexts: in the first front group 44 comes fourth and is
    // captioned m_woofer2w. The header tells left from right.
    auto addSide = [&](QMenu *menu, int header, std::initializer_list<int> codes) {
        addHeader(menu, header);
        int i = 0;
        for (int code : codes)
            addCode(menu, code, shortTexts[i++]);
    };
    addSide(m_front, 0, {1, 2, 3, 44, 6});
    addSide(m_front, 1, {7, 8, 9, 45, 12});
    addSide(m_rear, 2, {13, 25, 14, 46, 15});
    addSide(m_rear, 3, {16, 26, 17, 47, 18});
    // Captions are taken from g_channelTypeNames at build time, so the table must be filled
    // before, and a language change needs rebuildMenu.
    auto addNamed = [&](QMenu *menu, std::initializer_list<int> codes) {
        for (int code : codes)
            addCode(menu, code, g_channelTypeNames[code]);
    };
    addNamed(m_centre, {19, 20, 42, 21, 29, 43});
    addNamed(m_top, {32, 33, 34, 35});
    addNamed(m_sub, {24, 22, 23});
    addNamed(m_surround, {27, 38, 40, 28, 39, 41});

    m_menu->setStyleSheet(fontSizeSheet(fontPixelSize()));
    // A pick in a submenu is also reported by the menu above it, so one connection is enough.
    connect(m_menu, &QMenu::triggered, this, &CH_Map_Button::CH_Map_Changed);
    if (connectClick)
        connect(this, &QPushButton::clicked, this, &CH_Map_Button::popupmenu);
}

void CH_Map_Button::setOutput(int output, int mode)
{
    m_output = output >= 0 && output < kOutputCount ? output : -1;
    m_mode = mode;
}

void CH_Map_Button::popupmenu()
{
    if (m_locked)
        return;
    // The actions are checkable without an exclusive group, so old ticks stay until cleared here.
    // Type 0 shows no tick.
    for (QAction *action : m_actions) {
        action->setChecked(false);
        action->setEnabled(true);
    }
    if (m_output >= 0) {
        const int code = channelTypeOf(m_output);
        if (code >= 1 && code < kChannelTypeCount)
            m_actions[code]->setChecked(true);
    }
    m_menu->setMinimumWidth(width());
    menuExecHook(m_menu, mapToGlobal(QPoint(0, height())));
}

void CH_Map_Button::CH_Map_Changed(QAction *action)
{
    if (!action || m_output < 0)
        return;
    bool ok = false;
    const int code = action->data().toInt(&ok);
    if (!ok || code < 0 || code >= kChannelTypeCount)
        return;
    // The type is stored before the signal goes out, because the receiver reloads its strip from
    // the stored record.
    chooseChannelType(m_output, code);
    updateTypeText();
    emit eqChanged();
}

void CH_Map_Button::updateTypeText()
{
    // Setting a sheet re-polishes the button even when it is the same one,
    // and every output switch refreshes all 24 strips.
    const QString sheet = fontSizeSheet(fontPixelSize());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    if (m_output < 0)
        return;
    // A stored type of 48 or more would index past the name table, so it is written back as 0.
    if (channelTypeOf(m_output) >= kChannelTypeCount)
        setChannelType(m_output, 0);
    m_shownCode = channelTypeOf(m_output);
    setText(g_channelTypeNames[m_shownCode]);
}

// Deleting the menu leaves the button's own actions alive, so they are deleted one by one before
// buildTypeMenu creates new ones.
void CH_Map_Button::rebuildMenu()
{
    disconnect(m_menu, &QMenu::triggered, this, &CH_Map_Button::CH_Map_Changed);
    delete m_menu; // with its submenus, header actions and header widgets
    m_menu = nullptr;
    for (QAction *&action : m_actions) {
        delete action;
        action = nullptr;
    }
    buildTypeMenu(false);
    updateTypeText();
}

void CH_Map_Button::setLocked(bool locked)
{
    m_locked = locked;
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setEnabled(!locked);
    update();
}

void CH_Map_Button::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}

void CH_Map_Button::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
