/*
 * Binds one column of widgets to one output and keeps the spin box, slider, button states and
 * stored values in step. A user's change reaches a slot, which compares it with the stored value,
 * updates the twin control and hands it to a setter together with the delay link groups. The
 * setter returns which outputs changed in which fields, and refreshChangedRows redraws those rows
 * of the page. Delay and distance share one spin box and slider, with g_delayDistanceMode choosing
 * the value shown and edited. setChannel must come first: until then m_output is -1 and edits are
 * ignored.
 */
#include "pages/SingleDelayForm.h"
#include "ui_SingleDelayForm.h"

#include "app/ThemeManager.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/NumSpinMode.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"

#include <QLabel>

namespace {

// There is no range check here. m_output starts at -1, so callers test it before they index, and
// setChannel lets in only 0 to kOutputCount - 1.
OutputChannelRecord &rec(int o)
{
    return g_workImage.outputs[o];
}

QString unitName(int unit)
{
    // Any unit other than the two lengths reads as ms.
    switch (unit) {
    case SpinDelayCm: return QStringLiteral("cm");
    case SpinDelayInch: return QStringLiteral("inch");
    default: return QStringLiteral("ms");
    }
}

QColor themeText()
{
    return QColor(g_themeIndex == 1 ? "#000" : "#fff");
}

} // namespace

SingleDelayForm::SingleDelayForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SingleDelayForm)
{
    // setupUi also connects the on_..._clicked slots by object name, which is why mute, phase and
    // reset have no connect call below. Renaming one of those widgets or slots breaks the link
    // without a compile error.
    m_ui->setupUi(this);
    m_imageDir = g_themeDir + QStringLiteral("Delay_Uint/");
    for (int j = 0; j < 4; ++j) {
        // The lookup goes by object name, so the form must hold QBtn_Groud_1 to QBtn_Groud_4. For
        // j = 2 it finds QBtn_Groud_3, which gets the letter C, the value 2 and list index 2; the
        // click slot relies on that index.
        auto *button = findChild<myPushButton *>(QStringLiteral("QBtn_Groud_%1").arg(j + 1));
        Q_ASSERT(button);
        button->setTexts(QString(QChar('A' + j)));
        button->m_value = j;
        connect(button, &QPushButton::clicked, this, &SingleDelayForm::Slot_GroundBtn_Clicked);
        m_groupButtons.append(button);
    }
    // Must follow the loop above, because it skins the group buttons through m_groupButtons.
    applyTheme();
    m_ui->QBtn_CH_DelayBTN->setFontPixelSize(20);
    retranslate();

    NumSpin *gain = m_ui->QSpin_CH_Gain;
    gain->setMode(SpinChannelGain);
    gain->setLimits(0, kGainCodeMax);
    gain->setStep(10);
    gain->setZeroPoint(kGainZero);
    gain->setSpecialValueText(tr("关闭"));
    PixmapSlider *gainSlider = m_ui->QSlider_Gain;
    gainSlider->setRange(0, kGainCodeMax);
    gainSlider->setMargins(4, 0, 0, 0);
    gainSlider->setBuddy(gain, true);

    NumSpin *delay = m_ui->QSpin_DelayMS;
    delay->setLimits(0, kOutputDelayMax);
    delay->setMode(g_delayUnit);
    PixmapSlider *delaySlider = m_ui->QSlider_Delay;
    delaySlider->setRange(0, kOutputDelayMax);
    delaySlider->setMargins(4, 0, 0, 0);

    // Connected after the ranges and modes are set, so a change signal from that setup reaches
    // none of the slots below.
    connect(m_ui->QBtn_CH_DelayBTN, &QPushButton::clicked, this, &SingleDelayForm::Click_CH_DelayBTN);
    connect(delay, &NumSpin::spinValue_Changed, this, &SingleDelayForm::SLOT_SpinMSDelayChanged);
    connect(delaySlider, &PixmapSlider::valueChanged, this, &SingleDelayForm::SLOT_SliderDelayChanged);
    connect(m_ui->QBtn_Delay_Add, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_DelayAdd);
    connect(m_ui->QBtn_Delay_Redu, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_DelayRedu);
    connect(m_ui->QBtn_Gain_Add, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_GainAdd);
    connect(m_ui->QBtn_Gain_Redu, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_GainRedu);
    connect(gain, &NumSpin::spinValue_Changed, this, &SingleDelayForm::On_Change_GainToSlider);
    connect(gainSlider, &PixmapSlider::valueChanged, this, &SingleDelayForm::On_Change_GainToSpin);

    // int() drops the fraction: at scale 0.75 the plus and minus buttons are 25 px a side (from
    // 25.5) and the panel is 191 by 354.
    const float s = g_uiScale;
    const QSize plusMinus(int(34 * s), int(34 * s));
    for (QWidget *w : {static_cast<QWidget *>(m_ui->QBtn_Delay_Add), static_cast<QWidget *>(m_ui->QBtn_Delay_Redu),
                       static_cast<QWidget *>(m_ui->QBtn_Gain_Add), static_cast<QWidget *>(m_ui->QBtn_Gain_Redu)})
        w->setFixedSize(plusMinus);
    // The controls keep their design places on the panel: the main window
    // scales every child's place once, and a second pass here would pull
    // the rows into each other below scale 1.
    m_ui->widget->setFixedSize(int(255 * s), int(472 * s));
}

SingleDelayForm::~SingleDelayForm()
{
    // Frees only the struct of pointers; the widgets in it are children of this form and are
    // destroyed by QWidget.
    delete m_ui;
}

NumSpin *SingleDelayForm::delaySpin() const { return m_ui->QSpin_DelayMS; }
NumSpin *SingleDelayForm::gainSpin() const { return m_ui->QSpin_CH_Gain; }
PixmapSlider *SingleDelayForm::delaySlider() const { return m_ui->QSlider_Delay; }
PixmapSlider *SingleDelayForm::gainSlider() const { return m_ui->QSlider_Gain; }
myPushButton *SingleDelayForm::channelButton() const { return m_ui->QBtn_CH_DelayBTN; }
myPushButton *SingleDelayForm::resetButton() const { return m_ui->QBtn_delaypass; }
myPushButton *SingleDelayForm::muteButton() const { return m_ui->QCH_B_Mute; }
myPushButton *SingleDelayForm::phaseButton() const { return m_ui->QCH_B_Pharse; }
QLabel *SingleDelayForm::unitLabel() const { return m_ui->label_Uint_ms; }

// --- Binding and refreshes ---------------------------------------------------

void SingleDelayForm::setChannel(int output)
{
    // An output out of range leaves the earlier binding as it was.
    if (output < 0 || output >= kOutputCount)
        return;
    m_output = output;
    const QString label = channelLabel(output);
    m_ui->QBtn_CH_DelayBTN->setTexts(label, label);
    if (output == g_currentOutputChannel)
        m_ui->QBtn_CH_DelayBTN->setSelected(true);
    refreshAll();
    // The veil is made at most once, only when the output passes this test, and starts hidden
    // until setBridgedOverlay shows it. In a column that never got one, m_veil stays null and the
    // overlay calls do nothing.
    if (isBridgePairChannel(output, true) && !m_veil) {
        m_veil = new QLabel(this);
        veilStyle();
        m_veil->setGeometry(rect());
        m_veil->raise();
        m_veil->hide();
    }
}

void SingleDelayForm::refreshAll()
{
    if (m_output < 0)
        return;
    refreshDelay();
    updatePhaseButton();
    updateMuteButton();
    updateGain();
    updateGroupButtons();
}

void SingleDelayForm::refreshDelay()
{
    if (m_output < 0)
        return;
    // The mode decides which of the two stored values the shared controls show; updateResetButton
    // and delayEdited make the same choice and must stay in line with it.
    const int value = g_delayDistanceMode ? g_outputDistance[m_output] : rec(m_output).delay;
    m_ui->QSpin_DelayMS->setValueChecked(value);
    m_ui->QSlider_Delay->setValue(value, false);
    updateResetButton();
}

void SingleDelayForm::updateGain()
{
    if (m_output < 0)
        return;
    const int gain = rec(m_output).gain;
    m_ui->QSpin_CH_Gain->setValueChecked(gain);
    m_ui->QSlider_Gain->setValue(gain, false);
}

void SingleDelayForm::updateResetButton()
{
    if (m_output < 0)
        return;
    const int shown = g_delayDistanceMode ? g_outputDistance[m_output] : rec(m_output).delay;
    // Selected means there is something to reset: delay 0 with gain at kGainZero clears the
    // button, while delay 0 with gain one code lower selects it. on_QBtn_delaypass_clicked reads
    // this state to choose its direction, so it must be kept current after every delay or gain
    // change.
    m_ui->QBtn_delaypass->setSelected(shown != 0 || rec(m_output).gain != kGainZero);
}

void SingleDelayForm::updateGroupButtons()
{
    if (m_output < 0)
        return;
    // Groups are stored from 1: a stored 3 selects the button at index 2, C, and 0 means no group
    // and matches no button.
    for (int j = 0; j < m_groupButtons.size(); ++j)
        m_groupButtons[j]->setSelected(g_outputDelayLinkGroup[m_output] == j + 1);
}

void SingleDelayForm::updateMuteButton()
{
    if (m_output >= 0)
        m_ui->QCH_B_Mute->setSelected(rec(m_output).on == 0);
}

void SingleDelayForm::updatePhaseButton()
{
    if (m_output >= 0)
        m_ui->QCH_B_Pharse->setSelected(rec(m_output).phase != 0);
}

void SingleDelayForm::setChannelSelected(bool selected)
{
    m_ui->QBtn_CH_DelayBTN->setSelected(selected);
}

void SingleDelayForm::setBridgedOverlay(bool on)
{
    if (!m_veil)
        return;
    if (on) {
        // Measured again at each showing, since the column may have been resized after setChannel.
        // One pixel stays free on either side: a column 191 wide gets a veil 189 wide from x = 1.
        m_veil->setGeometry(1, 0, width() - 2, height());
        m_veil->raise();
        m_veil->show();
    } else {
        m_veil->hide();
    }
}

void SingleDelayForm::updateDelayUnit()
{
    // The mode changes before refreshDelay, so the stored value is put into a spin box that
    // already uses the new unit.
    m_ui->QSpin_DelayMS->setMode(g_delayUnit, false);
    m_ui->label_Uint_ms->setText(unitName(g_delayUnit));
    refreshDelay();
}

// --- Slots ---------------------------------------------------------------------

void SingleDelayForm::Click_CH_DelayBTN()
{
    if (m_output < 0)
        return;
    if (g_outputEqPage)
        g_outputEqPage->setCurrentChannel(m_output);
    if (g_delayForm)
        g_delayForm->highlightLinkedRows();
}

void SingleDelayForm::SLOT_SpinMSDelayChanged(int value)
{
    delayEdited(value, false);
}

void SingleDelayForm::SLOT_SliderDelayChanged(int value)
{
    delayEdited(value, true);
}

// Common path of the spin box and the slider. With a stored delay of 120 and the slider moved to
// 150, the spin box is set to 150 and applyDelayChange gets 150; in distance mode the same numbers
// are a distance and go to applyDistanceChange.
void SingleDelayForm::delayEdited(int value, bool fromSlider)
{
    if (m_output < 0)
        return;
    const bool distance = g_delayDistanceMode != 0;
    const int old = distance ? g_outputDistance[m_output] : rec(m_output).delay;
    // A refresh puts the stored value into the controls, so a change signal it might cause ends
    // here instead of starting another edit.
    if (value == old)
        return;
    m_delayDelta = value - old;
    // Only the control that did not start the edit is set, so the one in the user's hand is left
    // alone.
    if (fromSlider)
        m_ui->QSpin_DelayMS->setValueChecked(value);
    else
        m_ui->QSlider_Delay->setValue(value, false);
    if (distance)
        applyDistanceChange(value);
    else
        applyDelayChange(value);
}

namespace {

// Who the delay page's edits spread to: its own delay link groups.
LinkScope delayScope()
{
    // Built anew for each edit, so a group chosen a moment ago already counts.
    LinkScope scope;
    scope.groups = g_outputDelayLinkGroup;
    return scope;
}

// Every row whose output an edit changed shows the new values.
void refreshChangedRows(const OutputChanges &c)
{
    if (!g_delayForm)
        return;
    for (int o = 0; o < kOutputCount; ++o) {
        // A page may have no row for an output, and a zero field mask means the edit left that
        // output alone.
        SingleDelayForm *row = g_delayForm->row(o);
        if (!row || !c.fields[o])
            continue;
        // Rows are redrawn field by field, so a change of gain alone leaves mute and phase
        // untouched. refreshDelay brings the reset button along, but updateGain does not, hence
        // the extra call in the gain branch.
        if (c.has(o, FieldDelay))
            row->refreshDelay();
        if (c.has(o, FieldGain)) {
            row->updateGain();
            row->updateResetButton();
        }
        if (c.has(o, FieldOn))
            row->updateMuteButton();
        if (c.has(o, FieldPhase))
            row->updatePhaseButton();
    }
}

} // namespace

void SingleDelayForm::applyDelayChange(int value)
{
    refreshChangedRows(setOutputDelay(m_output, value, delayScope()));
    // Needed although the row refresh may have done it: refreshChangedRows does nothing when there
    // is no delay page and skips rows without a change.
    updateResetButton();
    if (g_delayForm)
        g_delayForm->delaysToDistances(true);
}

void SingleDelayForm::applyDistanceChange(int value)
{
    refreshChangedRows(setOutputDistance(g_outputDistance, m_output, value, delayScope()));
    updateResetButton();
    // The conversion runs opposite to applyDelayChange: here the distance was edited, so the
    // delays have to follow it.
    if (g_delayForm)
        g_delayForm->distancesToDelays();
}

void SingleDelayForm::SLOT_DelayAdd()
{
    // Nothing is stored here: the step is taken up as an edit when the slider reports it through
    // valueChanged, the same way as a drag. The three slots below work alike.
    m_ui->QSlider_Delay->stepUp();
}

void SingleDelayForm::SLOT_DelayRedu()
{
    m_ui->QSlider_Delay->stepDown();
}

void SingleDelayForm::SLOT_GainAdd()
{
    m_ui->QSlider_Gain->stepUp();
}

void SingleDelayForm::SLOT_GainRedu()
{
    m_ui->QSlider_Gain->stepDown();
}

void SingleDelayForm::On_Change_GainToSlider(int value)
{
    // This slot is connected to the spin box, so the slider is the control that has to follow.
    gainEdited(value, false);
}

void SingleDelayForm::On_Change_GainToSpin(int value)
{
    gainEdited(value, true);
}

void SingleDelayForm::gainEdited(int value, bool fromSlider)
{
    // The order of the test matters: with m_output at -1 the record must not be read. A value
    // equal to the stored gain ends here, as in delayEdited.
    if (m_output < 0 || value == rec(m_output).gain)
        return;
    m_gainDelta = value - rec(m_output).gain;
    if (fromSlider)
        m_ui->QSpin_CH_Gain->setValue(value);
    else
        m_ui->QSlider_Gain->setValue(value, false);
    applyGainChange(value);
}

void SingleDelayForm::applyGainChange(int value)
{
    // Gain has no distance counterpart, so no conversion of the page follows, unlike the two delay
    // paths.
    refreshChangedRows(setOutputGain(m_output, value, delayScope()));
    updateResetButton();
}

void SingleDelayForm::on_QCH_B_Mute_clicked()
{
    if (m_output < 0)
        return;
    // A muted output is switched on, a sounding one off.
    const bool wasMuted = m_ui->QCH_B_Mute->isSelected();
    // Set directly, because refreshChangedRows reaches this button only through the page. A
    // selected (muted) button is cleared and setOutputMuted gets false.
    m_ui->QCH_B_Mute->setSelected(!wasMuted);
    refreshChangedRows(setOutputMuted(m_output, !wasMuted, delayScope()));
}

void SingleDelayForm::on_QCH_B_Pharse_clicked()
{
    if (m_output < 0)
        return;
    // The shown state decides, not the record: an unselected button asks for inverted phase, a
    // selected one for normal.
    const bool inverted = !m_ui->QCH_B_Pharse->isSelected();
    m_ui->QCH_B_Pharse->setSelected(inverted);
    refreshChangedRows(setOutputPhase(m_output, inverted, delayScope()));
}

void SingleDelayForm::Slot_GroundBtn_Clicked()
{
    auto *sender = qobject_cast<myPushButton *>(this->sender());
    // A call that does not come from one of the four buttons gives -1, and the test below then
    // returns before sender is used.
    const int j = m_groupButtons.indexOf(sender);
    if (m_output < 0 || j < 0)
        return;
    // Taken before the loop changes the buttons. Clicking an unselected B (j = 1) stores 2 and
    // leaves B alone selected; clicking it again stores 0 and clears all four. This method itself
    // stores only the group number, which delayScope brings into the next edit.
    const bool wasSelected = sender->isSelected();
    g_outputDelayLinkGroup[m_output] = wasSelected ? 0 : j + 1;
    for (myPushButton *button : m_groupButtons)
        button->setSelected(button == sender && !wasSelected);
    if (g_delayForm)
        g_delayForm->highlightLinkedRows();
}

void SingleDelayForm::on_QBtn_delaypass_clicked()
{
    if (m_output < 0)
        return;
    // Selected asks for a reset of delay and gain, unselected passes false along with the distance
    // backup. The distance array is handed over only in distance mode, otherwise a null pointer
    // takes its place.
    const bool reset = m_ui->QBtn_delaypass->isSelected();
    const bool distance = g_delayDistanceMode != 0;
    refreshChangedRows(resetDelayAndGain(m_output, reset, distance ? g_outputDistance : nullptr,
                                         g_outputDistanceBackup, delayScope()));
    // This column is redrawn whatever the change report says, which also sets the button's state
    // for the next click.
    refreshDelay();
    updateGain();
    if (!g_delayForm)
        return;
    // The value the user works in leads: in distance mode the delays are derived from the
    // distances, otherwise the distances from the delays.
    if (distance)
        g_delayForm->distancesToDelays();
    else
        g_delayForm->delaysToDistances(true);
}

// --- Theme and texts -------------------------------------------------------------

void SingleDelayForm::veilStyle()
{
    // Qt reads eight hex digits as alpha first, so 95 is an alpha of 149 out of 255, about 58
    // percent, over a light or dark gray. Without a veil this does nothing, as when the
    // constructor applies the theme.
    if (m_veil)
        m_veil->setStyleSheet(QStringLiteral("background-color:#95%1;")
                                  .arg(g_themeIndex == 1 ? QStringLiteral("eaeaea") : QStringLiteral("2e2e2e")));
}

void SingleDelayForm::applyTheme()
{
    // Built again because g_themeDir may have changed since the constructor ran.
    m_imageDir = g_themeDir + QStringLiteral("Delay_Uint/");
    const QString dir = m_imageDir;
    const QString hlp = g_themeDir + QStringLiteral("HLP/");
    const QColor t = themeText();
    const QColor white("#fff");
    m_ui->QBtn_CH_DelayBTN->setPixmaps(dir + QStringLiteral("Reset_Normal"), dir + QStringLiteral("Reset_Focus"),
                                       dir + QStringLiteral("Reset_Sel"));
    m_ui->QBtn_CH_DelayBTN->setTextColors(t, white, white);
    m_ui->QBtn_delaypass->setPixmaps(hlp + QStringLiteral("numbox_bk"), hlp + QStringLiteral("numbox_bk"),
                                     hlp + QStringLiteral("numbox_focus"));
    // Its hover face is the plain number box, light in the gray theme.
    m_ui->QBtn_delaypass->setTextColors(t, lightHoverCaption(), white, white);
    m_ui->QCH_B_Mute->setPixmaps(g_themeOutputDir + QStringLiteral("MUTENormal"),
                                 g_themeOutputDir + QStringLiteral("MUTEFocus"),
                                 g_themeOutputDir + QStringLiteral("MUTESel"));
    m_ui->QCH_B_Pharse->setPixmaps(g_themeOutputDir + QStringLiteral("PHASENORMAL"),
                                   g_themeOutputDir + QStringLiteral("PHASEFOCUS"),
                                   g_themeOutputDir + QStringLiteral("PHASESEL"));
    m_ui->QCH_B_Pharse->setTextColors(t, lightHoverCaption(), white, white);
    for (myPushButton *button : m_groupButtons) {
        button->setPixmaps(dir + QStringLiteral("Ground_Normal"), dir + QStringLiteral("Ground_Focus"),
                           dir + QStringLiteral("Ground_Sel"));
        button->setTextColors(t, lightHoverCaption(), QColor("#FFF"), QColor("#FFF"));
    }
    for (PixmapSlider *slider : {m_ui->QSlider_Delay, m_ui->QSlider_Gain}) {
        slider->setGroovePixmaps(dir + QStringLiteral("Delay_SL_Normal"), dir + QStringLiteral("Delay_SL_Focus"));
        slider->setThumbPixmaps(g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"),
                                g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"));
    }
    veilStyle();
}

void SingleDelayForm::retranslate()
{
    // The channel caption is not renewed here; it comes from setChannel.
    m_ui->label_Uint_ms->setText(unitName(g_delayUnit));
    m_ui->label_Db->setText(QStringLiteral("dB"));
    m_ui->QBtn_delaypass->setTexts(tr("恢复"), tr("重置"));
    m_ui->QCH_B_Pharse->setTexts(tr("正相"), tr("反相"));
}
