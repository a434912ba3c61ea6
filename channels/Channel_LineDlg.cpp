/*
 * Builds a row of toggle buttons, one for each output, that choose which extra output curves are
 * drawn. A click flips the button, writes 1 or 0 to g_outputCurveVisible and then emits
 * updateEQMap, so the redraw it asks for finds the flag stored. updateVisibleChannels has to be
 * called again when the set of shown outputs or their labels change.
 */
#include "channels/Channel_LineDlg.h"

#include "ui_Channel_LineDlg.h"

#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/LineButton.h"

#include <QHBoxLayout>

Channel_LineDlg::Channel_LineDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::Channel_LineDlg)
{
    m_ui->setupUi(this);
    // The page's background shows through the row.
    m_ui->scrollArea->viewport()->setAutoFillBackground(false);
    m_ui->scrollAreaWidgetContents->setAutoFillBackground(false);
    const float s = g_uiScale;
    QWidget *contents = m_ui->scrollAreaWidgetContents;
    contents->setMaximumHeight(int(35 * s));
    auto *row = new QHBoxLayout(contents);
    row->setMargin(0);
    row->setSpacing(int(3 * s));
    row->setContentsMargins(0, int(5 * s), 0, 0);
    for (int o = 0; o < kOutputCount; ++o) {
        auto *b = new LineButton(contents);
        b->setProperty("channel", o);
        const QColor colour(g_channelColours.value(o));
        b->setCurveRowColours(colour);
        b->setLabel(channelLabel(o));
        b->show();
        connect(b, &QPushButton::clicked, this, &Channel_LineDlg::SLOT_Btn_Clicked);
        row->addWidget(b);
        // Slot and "channel" property both hold the output number; button() uses the slot, the
        // click and the theme change use the property.
        m_buttons[o] = b;
    }
}

void Channel_LineDlg::applyTheme()
{
    for (LineButton *b : m_buttons)
        if (b)
            b->setCurveRowColours(QColor(g_channelColours.value(b->property("channel").toInt())));
}

Channel_LineDlg::~Channel_LineDlg()
{
    delete m_ui;
}

LineButton *Channel_LineDlg::button(int output) const
{
    return output >= 0 && output < kOutputCount ? m_buttons[output] : nullptr;
}

void Channel_LineDlg::SLOT_Btn_Clicked()
{
    auto *b = qobject_cast<LineButton *>(sender());
    if (!b)
        return;
    const int o = b->property("channel").toInt();
    // The property is checked before it indexes g_outputCurveVisible.
    if (o < 0 || o >= kOutputCount)
        return;
    const bool on = !b->isSelected();
    b->setSelected(on);
    g_outputCurveVisible[o] = on ? 1 : 0;
    emit updateEQMap();
}

void Channel_LineDlg::updateVisibleChannels()
{
    // The second unit's numbering depends on its model, which may have
    // changed since the row was built: the labels follow the strips.
    for (int o = 0; o < kOutputCount; ++o)
        m_buttons[o]->setLabel(channelLabel(o));
    // Outputs 0 to 9 are not touched here and stay as the constructor showed them; from 10 on
    // isChannelShown decides.
    for (int o = 10; o < kOutputCount; ++o)
        m_buttons[o]->setVisible(isChannelShown(o, true));
}
