/*
 * Offers five delay groupings as buttons of which one is selected, the position in m_buttons being
 * the mode number. refresh shows the mode held in g_delayGroupMode, while a click moves the
 * selection, stores the new mode there and passes it to assignDelayLinkGroups.
 */
#include "pages/SetDelayLinkForm.h"
#include "ui_SetDelayLinkForm.h"

#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"

#include <QPainter>
#include <QStyleOption>

SetDelayLinkForm::SetDelayLinkForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SetDelayLinkForm)
{
    m_ui->setupUi(this);
    // The order defines the modes 0..4 and must match the texts in retranslate.
    m_buttons = {m_ui->Qbtn_FrontDelayLink, m_ui->Qbtn_RearDelayLink, m_ui->Qbtn_AllDelayLink,
                 m_ui->Qbtn_NoDelayLink, m_ui->Qbtn_SubLink};
    const QString dir = g_themeDir + QStringLiteral("Delay_Uint/");
    for (myPushButton *button : m_buttons) {
        button->setPixmaps(dir + QStringLiteral("Delay_BTN_Normal"), dir + QStringLiteral("Delay_BTN_Normal"),
                           dir + QStringLiteral("Delay_BTN_Sel"), dir + QStringLiteral("Delay_BTN_Sel"));
        button->setTextColors(QColor("#cbd3db"), QColor("#cbd3db"), QColor("#fff"));
        connect(button, &QPushButton::clicked, this, &SetDelayLinkForm::SLOT_SetDelayLink);
    }
    retranslate();
    refresh();
}

SetDelayLinkForm::~SetDelayLinkForm()
{
    delete m_ui;
}

void SetDelayLinkForm::setCaptionFont()
{
    // Language code 3 gets a smaller caption, 10 instead of 12 before scaling.
    const int size = scaledFontPixels(g_languageCode == 3 ? 10 : 12, g_uiScale);
    m_ui->label_SetDelayLink->setStyleSheet(QStringLiteral("font-size:%1px").arg(size));
}

void SetDelayLinkForm::refresh()
{
    // A stored mode outside 0..4 leaves every button unselected.
    for (int mode = 0; mode < m_buttons.size(); ++mode)
        m_buttons[mode]->setSelected(mode == g_delayGroupMode);
}

void SetDelayLinkForm::retranslate()
{
    setWindowTitle(tr("Form"));
    m_ui->label_SetDelayLink->setText(tr("延时群组"));
    const char *const texts[] = {QT_TR_NOOP("前声场"), QT_TR_NOOP("后声场"), QT_TR_NOOP("全声场"),
                                 QT_TR_NOOP("无"), QT_TR_NOOP("超低音")};
    for (int mode = 0; mode < m_buttons.size(); ++mode)
        m_buttons[mode]->setTexts(tr(texts[mode]));
    setCaptionFont();
}

void SetDelayLinkForm::SLOT_SetDelayLink()
{
    const QObject *from = sender();
    if (!from)
        return;
    int chosen = -1;
    for (int mode = 0; mode < m_buttons.size(); ++mode) {
        // The sender is recognised by object name, so the names must stay distinct.
        const bool match = m_buttons[mode]->objectName() == from->objectName();
        m_buttons[mode]->setSelected(match);
        if (match)
            chosen = mode;
    }
    // A sender that is none of the buttons clears the selection but leaves the stored mode and the
    // groups unchanged.
    if (chosen < 0)
        return;
    g_delayGroupMode = chosen;
    assignDelayLinkGroups(chosen);
}

void SetDelayLinkForm::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass shows its style sheet background only if it draws PE_Widget itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}
