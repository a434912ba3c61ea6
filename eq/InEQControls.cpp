/*
 * Shows and edits one equaliser band of one input, held in g_workImage. A user change enters
 * through a slot, passes to an apply method that drops unchanged values, and reaches the image
 * through the edit core; signals then tell the page what to redraw. Reloading runs the other way,
 * from the image into the controls. The input and band, set through m_channel and setBand, must be
 * valid, because reads and edits do nothing while bound() is false.
 */
#include "eq/InEQControls.h"

#include "ui_InEQControls.h"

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

// Indexes the image without a range check, so callers test bound() first. It returns a reference
// into the image, not a copy.
EqBandEntry &bandOf(ParameterImage &image, int input, int band)
{
    return image.inputs[input].bands[band];
}

// The frequency spin's value as the band takes it.
int thirdArgumentB(int hertz)
{
    return hertz;
}

} // namespace

InEQControls::InEQControls(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InEQControls)
{
    ui->setupUi(this);
    m_controls.bind(ui);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    m_band = 0;
    applyTheme();
    m_controls.setupRanges(kBandGainMin, kBandGainMax);
    // Connected after the ranges are set, so that value changes caused by the setup do not arrive
    // as user edits.
    m_controls.connectTo(this);
}

InEQControls::~InEQControls()
{
    // Hiding the children on the way out commits a focused spin: it must
    // not reach this half-destroyed strip.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete ui;
}

bool InEQControls::bound() const
{
    // The band comes from the band order of the image: never trust it blindly.
    return m_channel >= 0 && m_channel < kInputCount && m_band >= 0 && m_band < kInputEqBands;
}

// An unbound strip counts as parametric, because bound() is tested before the image is indexed.
bool InEQControls::geqMode() const
{
    return bound() && g_workImage.inputs[m_channel].eqMode != 0;
}

bool InEQControls::isAllpass() const
{
    return bound() && bandOf(g_workImage, m_channel, m_band).type == BandAllPass;
}

// The band is the index in the image, the position is the place in the row. Band 4 at position 0
// edits bands[4] but shows the number 1. The controls keep their old values until
// refreshFromRecord runs.
void InEQControls::setBand(int band, int position)
{
    m_band = band;
    ui->QLabel_EQ_Number->setText(QString::number(position + 1));
}

// --- Reload and control states -------------------------------------------------

void InEQControls::refreshFromRecord()
{
    if (!bound())
        return;
    const bool locked = g_deviceLocked;
    // Taken by value, so the setters below all show the same reading even if the image changes
    // meanwhile.
    EqBandEntry band = bandOf(locked ? g_defaultImage : g_workImage, m_channel, m_band);
    ui->QSpin_Freq->setValueChecked(band.frequency);
    ui->QSpin_EQBW->setValueChecked(band.bandwidth);
    ui->QSpin_EQDB->setValueChecked(band.gain);
    ui->QSlider_DB->setValue(band.gain, false);
    if (locked) {
        // Locked data shows the defaults; the buttons tell nothing.
        ui->QB_ByPass->setSelected(false);
        ui->QB_allpass->setSelected(false);
        return;
    }
    updateBypassButton();
    refreshControlState();
}

void InEQControls::updateBypassButton()
{
    if (!bound())
        return;
    // A lit button means that the band has a gain that can be bypassed; on_QB_ByPass_clicked
    // relies on this meaning.
    ui->QB_ByPass->setSelected(bandOf(g_workImage, m_channel, m_band).gain != kGainZero);
}

void InEQControls::refreshControlState()
{
    if (!bound())
        return;
    quint8 type;
    int mode;
    type = bandOf(g_workImage, m_channel, m_band).type;
    mode = g_workImage.inputs[m_channel].eqMode;
    // All-pass is offered in parametric mode alone: in graphic mode the button is cleared here and
    // disabled at the end.
    if (mode != 0) {
        ui->QB_allpass->setSelected(false);
        setGeqMode(mode);
    } else {
        const bool allpass = type == BandAllPass;
        m_controls.enableControls(false, allpass);
        paintSpins(false);
        ui->QB_allpass->setSelected(type != 0);
    }
    ui->QB_allpass->setEnabled(mode == 0);
}

void InEQControls::setGeqMode(int mode)
{
    const bool geq = mode != 0;
    const bool allpass = isAllpass();
    m_controls.enableControls(geq, allpass);
    // The colours follow eqMode in the image, not the argument, so the image must hold the new
    // mode before this method is called.
    paintSpins(false);
}

void InEQControls::paintSpins(bool highlighted)
{
    m_controls.paintSpins(highlighted, geqMode());
}

// --- Edits --------------------------------------------------------------------

void InEQControls::On_Change_EditDB(int m_dB)
{
    // The image is written first, then the slider follows the spin. Should the slider signal the
    // same code back, applyGain finds it already stored and stops.
    applyGain(m_dB);
    ui->QSlider_DB->setValue(m_dB, false);
}

void InEQControls::On_ChangeSliderDB(int m_dB)
{
    applyGain(m_dB);
    ui->QSpin_EQDB->setValueChecked(m_dB);
}

void InEQControls::applyGain(int code)
{
    if (!bound())
        return;
    if (code == bandOf(g_workImage, m_channel, m_band).gain)
        return;
    // Must come before the write: an empty history then receives the state from before the edit,
    // which undo needs to return to.
    pushInputHistoryIfEmpty(m_channel);
    setInputBandGain(m_channel, m_band, code);
    updateBypassButton();
    // Gain edits use updateEQMap instead of eqChanged, so the page redraws the curve without
    // changing its selected band.
    emit updateEQMap(m_band);
}

void InEQControls::On_Change_EQFreq(int m_Freq)
{
    const int hertz = thirdArgumentB(m_Freq);
    applyFrequency(hertz);
    ui->QSpin_Freq->setValueChecked(hertz);
}

void InEQControls::applyFrequency(int hertz)
{
    if (!bound())
        return;
    if (hertz == bandOf(g_workImage, m_channel, m_band).frequency)
        return;
    pushInputHistoryIfEmpty(m_channel);
    setInputBandFrequency(m_channel, m_band, hertz);
    // The order matters: eqChanged makes this the page's selected band, and freqChanged then
    // starts the delayed sort, after which the page moves the focus to wherever the selected band
    // went.
    emit eqChanged(m_band);
    emit freqChanged();
}

void InEQControls::On_Change_EQBW(int m_BW)
{
    applyBandwidth(m_BW);
}

void InEQControls::applyBandwidth(int index)
{
    if (!bound())
        return;
    if (index == bandOf(g_workImage, m_channel, m_band).bandwidth)
        return;
    pushInputHistoryIfEmpty(m_channel);
    setInputBandBandwidth(m_channel, m_band, index);
    emit eqChanged(m_band);
    // The advanced dialog is told about band 0 alone. Both the main window and the dialog may be
    // absent.
    if (m_band == 0)
        if (Zentor *w = mainWindow())
            if (w->advancedDialog())
                w->advancedDialog()->refreshInputQValue();
}

void InEQControls::submit_EQ_Changed()
{
    emit eqChanged(m_band);
}

void InEQControls::on_QB_ByPass_clicked()
{
    if (!bound())
        return;
    // The button still shows the state from before the click: lit, with a gain present, asks for
    // bypass; unlit asks for the gain back.
    const bool bypass = ui->QB_ByPass->isSelected();
    int gain;
    pushInputHistoryIfEmpty(m_channel);
    bypassInputBand(m_channel, m_band, bypass);
    // A click is a complete undo step, so the result is pushed at once instead of waiting for
    // ClearBGCol.
    pushInputHistory(m_channel);
    // Read back from the image, because bypassInputBand decides the resulting gain.
    gain = bandOf(g_workImage, m_channel, m_band).gain;
    ui->QSpin_EQDB->setValueChecked(gain);
    ui->QSlider_DB->setValue(gain, false);
    updateBypassButton();
    emit eqChanged(m_band);
}

void InEQControls::Slot_Allpass_Clicked()
{
    if (!bound())
        return;
    // The click asks for the opposite of what the button shows; refreshControlState below updates
    // the button from the image.
    const bool toAllpass = !ui->QB_allpass->isSelected();
    int gain;
    pushInputHistoryIfEmpty(m_channel);
    setInputBandAllpass(m_channel, m_band, toAllpass);
    gain = bandOf(g_workImage, m_channel, m_band).gain;
    if (toAllpass) {
        ui->QSpin_EQDB->setValueChecked(gain);
        ui->QSlider_DB->setValue(gain, false);
        updateBypassButton();
    }
    refreshControlState();
    emit eqChanged(m_band);
    if (Zentor *w = mainWindow())
        w->updateFocusList(); // an all-pass gain leaves the keyboard list
}

// --- Highlight ------------------------------------------------------------------

void InEQControls::ChangeBGCol(bool mflag)
{
    if (mflag) {
        // Sent before eqChanged, while the page still remembers the previously selected strip. In
        // the other order the page would clear this strip and push history for the wrong moment.
        emit clearLastBGCol();
        emit eqChanged(m_band);
    }
    paintSpins(true);
    update();
}

void InEQControls::ClearBGCol(bool mflag)
{
    paintSpins(false);
    // Gain, frequency and Q edits push no result of their own. The state they leave is pushed
    // here, when the highlight goes, so a run of edits on one band can form one undo step.
    if (mflag && bound()) {
        pushInputHistory(m_channel);
    }
    update();
}

// --- Look -----------------------------------------------------------------------

void InEQControls::applyTheme()
{
    m_controls.applyTheme(QStringLiteral("#2e2e2e"));
    paintSpins(false);
}

void InEQControls::setNumberHighlight(bool on)
{
    m_controls.setNumberHighlight(on);
}

void InEQControls::setSliderDisabledColor(const QString &colour)
{
    ui->QSlider_DB->setDisabledColor(colour);
}

void InEQControls::focusGainSpin()
{
    ui->QSpin_EQDB->setFocus(Qt::OtherFocusReason);
}

void InEQControls::focusFrequencySpin()
{
    ui->QSpin_Freq->setFocus(Qt::OtherFocusReason);
}
