/*
 * Builds a scrolling row of toggle buttons, one for each input, that choose which input curves are
 * drawn. A click flips the button, stores 1 or 0 in g_inputCurveVisible, scrolls the button
 * towards the middle and emits updateEQMap, so a listener sees the new flag already stored.
 * Buttons are placed in display order but looked up by input number, which each carries in its
 * "channel" property.
 */
#include "channels/Channel_InLineDlg.h"

#include "ui_Channel_InLineDlg.h"

#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/LineButton.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollBar>

Channel_InLineDlg::Channel_InLineDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::Channel_InLineDlg)
{
    m_ui->setupUi(this);
    // The page's background shows through the row.
    m_ui->scrollArea->viewport()->setAutoFillBackground(false);
    m_ui->scrollAreaWidgetContents->setAutoFillBackground(false);
    const float s = g_uiScale;
    QWidget *contents = m_ui->scrollAreaWidgetContents;
    contents->setMaximumHeight(int(40 * s));
    auto *row = new QHBoxLayout(contents);
    row->setMargin(0);
    row->setSpacing(int(8 * s));
    row->setContentsMargins(0, int(10 * s), 0, 0);
    for (int p = 0; p < kInputCount; ++p) {
        const int n = mapInputDisplayIndex(p);
        auto *b = new LineButton(contents);
        b->setProperty("channel", n);
        const QColor colour(g_channelColours.value(n));
        b->setCurveRowColours(colour);
        connect(b, &QPushButton::clicked, this, &Channel_InLineDlg::SLOT_Btn_Clicked);
        row->addWidget(b);
        // Indexed by input, not by position p. The label and visibility loops use the slots
        // without a null check, so mapInputDisplayIndex has to reach every input once.
        m_buttons[n] = b;
    }
    retranslateTexts();
}

void Channel_InLineDlg::applyTheme()
{
    for (LineButton *b : m_buttons)
        if (b)
            b->setCurveRowColours(QColor(g_channelColours.value(b->property("channel").toInt())));
}

Channel_InLineDlg::~Channel_InLineDlg()
{
    delete m_ui;
}

LineButton *Channel_InLineDlg::button(int input) const
{
    return input >= 0 && input < kInputCount ? m_buttons[input] : nullptr;
}

void Channel_InLineDlg::retranslateTexts()
{
    for (int n = 0; n < kInputCount; ++n) {
        QString label;
        if (n < kUnitInputs)
            label = g_inputChannelNames[n];
        else if (n <= 28)
            // The second unit's high-level inputs go on from 9 (input 28 reads
            // 高电平19; it is never shown).
            label = tr("高电平") + QString::number(n - 9);
        else
            label = g_inputChannelNames[n - kUnitInputs];
        m_buttons[n]->setLabel(label);
    }
}

void Channel_InLineDlg::SLOT_Btn_Clicked()
{
    auto *b = qobject_cast<LineButton *>(sender());
    if (!b)
        return;
    const int n = b->property("channel").toInt();
    if (n < 0 || n >= kInputCount)
        return;
    const bool on = !b->isSelected();
    b->setSelected(on);
    g_inputCurveVisible[n] = on ? 1 : 0;
    scrollIntoView(b);
    emit updateEQMap();
}

void Channel_InLineDlg::scrollIntoView(LineButton *button)
{
    QScrollBar *bar = m_ui->scrollArea->horizontalScrollBar();
    // Centres the button in the viewport, within the bar's range: x 400, width 60 and a viewport
    // of 300 give 400 + 30 - 150 = 280; a button near the left end gives a negative number and
    // stays at 0.
    const int target = qBound(0, button->x() + button->width() / 2 - m_ui->scrollArea->viewport()->width() / 2,
                              bar->maximum());
    // One animation at a time: two would fight over the scroll bar.
    if (m_scroll)
        m_scroll->stop();
    // DeleteWhenStopped makes the animation delete itself; m_scroll is a QPointer and then reads
    // null, so the stop above does not reach a deleted object.
    m_scroll = new QPropertyAnimation(bar, "sliderPosition", this);
    m_scroll->setDuration(500);
    m_scroll->setEasingCurve(QEasingCurve::BezierSpline);
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void Channel_InLineDlg::updateVisibleChannels()
{
    for (int n = 0; n < kInputCount; ++n)
        m_buttons[n]->setVisible(isRegularInput(n));
}
