/*
 * Turns the edits of one output EQ band into writes to the working image and keeps slider, spins
 * and buttons in step with it. An edit runs from a slot to an apply method, which drops it if the
 * strip is unbound or the value is unchanged, lets the undo history take the state before the
 * edit, calls the setter and then emits a signal for the page. Channel and band must be set before
 * refreshFromRecord, which pulls the stored values back into the controls. Gain edits coming from
 * the slider or the spin share applyGain, so both follow one path.
 */
#include "eq/OutEQControls.h"

#include "ui_OutEQControls.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "dialogs/AdvDlg.h"
#include "eq/EqStripControls.h"

namespace {

// Does no range check: each caller tests bound() first, since m_channel and m_band index the image
// arrays directly. The callers here read through the reference and leave the writing to the
// setOutputBand functions.
EqBandEntry &bandOf(ParameterImage &image, int output, int band)
{
    return image.outputs[output].bands[band];
}


} // namespace

OutEQControls::OutEQControls(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OutEQControls)
{
    // The widgets must exist before bind() takes them, and binding must come before the theme,
    // range and connection steps, which work through m_controls. Connecting last keeps the range
    // setup from reaching the slots.
    ui->setupUi(this);
    m_controls.bind(ui);
    // Band 0 with the default channel 0 is in range, so a new strip already counts as bound to the
    // first band of output 0 until setChannel and setBand say otherwise.
    m_band = 0;
    applyTheme();
    m_controls.setupRanges(kBandGainMin, kBandGainMax);
    m_controls.connectTo(this);
}

OutEQControls::~OutEQControls()
{
    // Hiding the children on the way out commits a focused spin: it must
    // not reach this half-destroyed panel.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Frees the struct of pointers; the widgets themselves are children of this panel and go with
    // its QWidget base.
    delete ui;
}

bool OutEQControls::bound() const
{
    // The band comes from the band order of the image: never trust it blindly.
    return m_channel >= 0 && m_channel < kOutputCount && m_band >= 0 && m_band < kOutputEqBands;
}

// The mode belongs to the whole output, so all its bands share the answer. An unbound strip
// reports false.
bool OutEQControls::geqMode() const
{
    return bound() && g_workImage.outputs[m_channel].eqMode != 0;
}

bool OutEQControls::isAllpass() const
{
    return bound() && bandOf(g_workImage, m_channel, m_band).type == BandAllPass;
}

// band is the index in the image, position the place in the row: setBand(7, 0) shows "1" but edits
// entry 7. The values on screen stay those of the old band until refreshFromRecord runs.
void OutEQControls::setBand(int band, int position)
{
    m_band = band;
    ui->QLabel_EQ_Number->setText(QString::number(position + 1));
}

// --- Reload and control states -------------------------------------------------

void OutEQControls::refreshFromRecord()
{
    if (!bound())
        return;
    if (g_deviceLocked) {
        // Locked data shows the defaults; the buttons tell nothing.
        EqBandEntry band = bandOf(g_defaultImage, m_channel, m_band);
        ui->QSpin_EQBW->setValue(band.bandwidth);
        ui->QSpin_EQDB->setValue(band.gain);
        ui->QSpin_Freq->setValue(band.frequency);
        ui->QSlider_DB->setValue(band.gain, false);
        ui->QB_ByPass->setSelected(false);
        ui->QB_allpass->setSelected(false);
        return;
    }
    // Works on a copy, so a signal raised by one setter cannot change the values the later ones
    // show.
    EqBandEntry band = bandOf(g_workImage, m_channel, m_band);
    ui->QSpin_EQBW->setValueChecked(band.bandwidth);
    ui->QSpin_EQDB->setValueChecked(band.gain);
    ui->QSpin_Freq->setValueChecked(band.frequency);
    ui->QSlider_DB->setValue(band.gain, false);
    updateBypassButton();
    refreshControlState();
}

// Lit means the band has a gain other than kGainZero. The state is derived from the image each
// time, so it has to be refreshed after every gain change.
void OutEQControls::updateBypassButton()
{
    if (!bound())
        return;
    ui->QB_ByPass->setSelected(bandOf(g_workImage, m_channel, m_band).gain != kGainZero);
}

void OutEQControls::refreshControlState()
{
    if (!bound())
        return;
    quint8 type;
    bool geq;
    type = bandOf(g_workImage, m_channel, m_band).type;
    geq = g_workImage.outputs[m_channel].eqMode != 0;
    // GEQ mode overrides the type: the allpass button goes dark and disabled even if the stored
    // type is still BandAllPass, and lights again once the mode is left.
    if (geq) {
        ui->QB_allpass->setSelected(false);
        setGeqMode(true);
    } else {
        const bool allpass = type == BandAllPass;
        m_controls.enableControls(false, allpass);
        ui->QB_allpass->setSelected(allpass);
        paintSpins(false);
    }
    // A shelf has no allpass form.
    ui->QB_allpass->setEnabled(!geq && (type == BandPeaking || type == BandAllPass));
}

void OutEQControls::setGeqMode(bool geq)
{
    // An allpass band's gain is not applied by the device, so it is not
    // editable on any band (the last band included).
    const bool allpass = isAllpass();
    m_controls.enableControls(geq, allpass);
    // paintSpins takes the mode from the image, not from geq, so eqMode must already hold the new
    // mode when this is called or the colours will not match the enabled state.
    paintSpins(false);
}

void OutEQControls::paintSpins(bool highlighted)
{
    m_controls.paintSpins(highlighted, geqMode());
}

// --- Edits --------------------------------------------------------------------

void OutEQControls::On_Change_EditDB(int code)
{
    applyGain(code);
    ui->QSlider_DB->setValue(code, false);
}

void OutEQControls::On_ChangeSliderDB(int code)
{
    applyGain(code);
    ui->QSpin_EQDB->setValue(code);
}

// An unchanged code returns before any history or signal, so an echo from the control that
// On_Change_EditDB or On_ChangeSliderDB updates afterwards ends here.
void OutEQControls::applyGain(int code)
{
    if (!bound())
        return;
    if (code == bandOf(g_workImage, m_channel, m_band).gain)
        return;
    // Has to come before the setter; afterwards the gain from before the edit would be gone.
    pushOutputHistoryIfEmpty(m_channel);
    setOutputBandGain(m_channel, m_band, code);
    updateBypassButton();
    emit updateEQMap(m_band);
}

void OutEQControls::On_Change_EQFreq(int hertz)
{
    applyFrequency(hertz);
    ui->QSpin_Freq->setValue(hertz);
}

void OutEQControls::applyFrequency(int hertz)
{
    if (!bound())
        return;
    if (hertz == bandOf(g_workImage, m_channel, m_band).frequency)
        return;
    pushOutputHistoryIfEmpty(m_channel);
    setOutputBandFrequency(m_channel, m_band, hertz);
    emit eqChanged(m_band);
    emit freqChanged();
}

void OutEQControls::On_Change_EQBW(int index)
{
    applyBandwidth(index);
}

void OutEQControls::applyBandwidth(int index)
{
    if (!bound())
        return;
    if (index == bandOf(g_workImage, m_channel, m_band).bandwidth)
        return;
    pushOutputHistoryIfEmpty(m_channel);
    setOutputBandBandwidth(m_channel, m_band, index);
    emit eqChanged(m_band);
    // The advanced dialog also shows a Q value that depends on band 0, so it is refreshed here,
    // provided both the main window and the dialog exist.
    if (m_band == 0)
        if (Zentor *w = mainWindow())
            if (w->advancedDialog())
                w->advancedDialog()->refreshOutputQValue();
}

void OutEQControls::submit_EQ_Changed()
{
    emit eqChanged(m_band);
}

void OutEQControls::on_QB_ByPass_clicked()
{
    if (!bound())
        return;
    // A lit button means there is gain to take out, so lit asks for bypass and dark asks for the
    // gain back. The new gain is then read from the image, as the setter decides it.
    const bool bypass = ui->QB_ByPass->isSelected();
    int gain;
    pushOutputHistoryIfEmpty(m_channel);
    bypassOutputBand(m_channel, m_band, bypass);
    // A click is a complete edit, so the state after it is pushed at once; slider and spin edits
    // wait for ClearBGCol.
    pushOutputHistory(m_channel);
    gain = bandOf(g_workImage, m_channel, m_band).gain;
    ui->QSpin_EQDB->setValue(gain);
    ui->QSlider_DB->setValue(gain, false);
    updateBypassButton();
    emit eqChanged(m_band);
}

void OutEQControls::Slot_Allpass_Clicked()
{
    if (!bound())
        return;
    // Read before refreshControlState, which sets the button anew from the stored type.
    const bool switchOff = ui->QB_allpass->isSelected();
    pushOutputHistoryIfEmpty(m_channel);
    setOutputBandAllpass(m_channel, m_band, !switchOff);
    if (!switchOff) {
        int gain = bandOf(g_workImage, m_channel, m_band).gain;
        ui->QSpin_EQDB->setValue(gain);
        ui->QSlider_DB->setValue(gain, false);
        updateBypassButton();
    }
    refreshControlState();
    emit eqChanged(m_band);
    if (Zentor *w = mainWindow())
        w->updateFocusList(); // an allpass gain leaves the keyboard list
}

// --- Highlight ------------------------------------------------------------------

void OutEQControls::ChangeBGCol(bool notify)
{
    // The old highlight is cleared before this strip paints its own; the other way round, a page
    // that clears this strip too would wipe the new colour.
    if (notify) {
        emit clearLastBGCol();
        emit eqChanged(m_band);
    }
    paintSpins(true);
}

// Ends a run of edits: the apply methods push history only if it is empty, so the result is
// recorded here. With snapshot false only the highlight goes.
void OutEQControls::ClearBGCol(bool snapshot)
{
    paintSpins(false);
    if (snapshot && bound()) {
        pushOutputHistory(m_channel);
    }
    update();
}

// --- Look -----------------------------------------------------------------------

void OutEQControls::applyTheme()
{
    m_controls.applyTheme(QStringLiteral("#141414"));
    // Repaints without highlight, so a theme change also drops the colour of a selected strip.
    paintSpins(false);
}

void OutEQControls::setNumberHighlight(bool on)
{
    m_controls.setNumberHighlight(on);
}

void OutEQControls::setAllpassHidden(bool hidden)
{
    ui->QB_allpass->setHidden(hidden);
}

void OutEQControls::focusGainSpin()
{
    ui->QSpin_EQDB->setFocus(Qt::OtherFocusReason);
}

void OutEQControls::focusFrequencySpin()
{
    ui->QSpin_Freq->setFocus(Qt::OtherFocusReason);
}

void OutEQControls::setSliderDisabledColor(const QString &colour)
{
    ui->QSlider_DB->setDisabledColor(colour);
}
