#include "eq/InEQControls.h"

#include "ui_InEQControls.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "dialogs/AdvDlg.h"

namespace {

constexpr quint8 kAllpass = 3;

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
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    m_band = 0;
    applyTheme();
    initControls();

    connect(ui->QSpin_Freq, &NumSpin::spinValue_Changed, this, [this](int v) { On_Change_EQFreq(v); });
    connect(ui->QSpin_EQBW, &NumSpin::spinValue_Changed, this, [this](int v) { On_Change_EQBW(v); });
    connect(ui->QSpin_EQDB, &NumSpin::spinValue_Changed, this, [this](int v) { On_Change_EditDB(v); });
    for (NumSpin *spin : {ui->QSpin_Freq, ui->QSpin_EQBW, ui->QSpin_EQDB}) {
        connect(spin, &NumSpin::spinClicked, this, [this] { ChangeBGCol(true); });
        connect(spin, &NumSpin::spinFocusOut, this, [this] { ClearBGCol(true); });
    }
    connect(ui->QB_allpass, &QPushButton::clicked, this, &InEQControls::Slot_Allpass_Clicked);
    connect(ui->QSlider_DB, &PixmapSlider::valueChanged, this, &InEQControls::On_ChangeSliderDB);
    connect(ui->QSlider_DB, &PixmapSlider::sliderFocusOut, this, [this] { ClearBGCol(true); });
}

InEQControls::~InEQControls()
{
    // Hiding the children on the way out commits a focused spin: it must
    // not reach this half-destroyed strip.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete ui;
}

void InEQControls::initControls()
{
    const int height = int(30 * g_uiScale);
    NumSpin *freq = ui->QSpin_Freq;
    freq->setMode(1);
    freq->setLimits(20, 20000);
    freq->setStep(1);
    freq->setFixedHeight(height);

    NumSpin *q = ui->QSpin_EQBW;
    q->setLimits(0, 295);
    q->setMode(0);
    q->setStep(1);
    q->setFixedHeight(height);

    NumSpin *gain = ui->QSpin_EQDB;
    gain->setMode(2);
    gain->setLimits(kInputBandGainMin, kInputBandGainMax);
    gain->setStep(10);
    gain->setZeroPoint(kGainZero);
    gain->setFixedHeight(height);

    PixmapSlider *slider = ui->QSlider_DB;
    slider->setRange(kInputBandGainMin, kInputBandGainMax);
    slider->setThumbPixmaps(g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"),
                            g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"));
    slider->setMargins(2, 0, 0, 0);
    slider->setBuddy(gain, true);

    ui->QB_ByPass->buddy = gain;
    ui->QLabel_EQ_Number->setTextColor(QStringLiteral("#727272"));
    ui->QLabel_EQ_Number->setFixedHeight(int(24 * g_uiScale));
}

bool InEQControls::bound() const
{
    // The band comes from the band order of the image: never trust it blindly.
    return m_channel >= 0 && m_channel < kInputCount && m_band >= 0 && m_band < kInputEqBands;
}

bool InEQControls::geqMode() const
{
    LinkDataGuard guard;
    return bound() && g_workImage.inputs[m_channel].eqMode != 0;
}

bool InEQControls::isAllpass() const
{
    LinkDataGuard guard;
    return bound() && bandOf(g_workImage, m_channel, m_band).type == kAllpass;
}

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
    EqBandEntry band;
    {
        LinkDataGuard guard;
        band = bandOf(locked ? g_defaultImage : g_workImage, m_channel, m_band);
    }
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
    LinkDataGuard guard;
    ui->QB_ByPass->setSelected(bandOf(g_workImage, m_channel, m_band).gain != kGainZero);
}

void InEQControls::refreshControlState()
{
    if (!bound())
        return;
    quint8 type;
    int mode;
    {
        LinkDataGuard guard;
        type = bandOf(g_workImage, m_channel, m_band).type;
        mode = g_workImage.inputs[m_channel].eqMode;
    }
    if (mode != 0) {
        ui->QB_allpass->setSelected(false);
        setGeqMode(mode);
    } else {
        const bool allpass = type == kAllpass;
        ui->QSpin_Freq->setEnabled(true);
        ui->QSpin_EQBW->setEnabled(true);
        ui->QSpin_EQDB->setEnabled(!allpass);
        ui->QSlider_DB->setEnabled(!allpass);
        ui->QB_ByPass->setEnabled(!allpass);
        paintSpins(false);
        ui->QB_allpass->setSelected(type != 0);
    }
    ui->QB_allpass->setEnabled(mode == 0);
}

void InEQControls::setGeqMode(int mode)
{
    const bool geq = mode != 0;
    const bool allpass = isAllpass();
    ui->QSpin_Freq->setEnabled(!geq);
    ui->QSpin_EQBW->setEnabled(!geq);
    ui->QSlider_DB->setEnabled(!allpass);
    ui->QSpin_EQDB->setEnabled(!allpass);
    ui->QB_ByPass->setEnabled(!allpass);
    paintSpins(false);
}

// Frequency and Q look disabled in GEQ mode, the gain spin while disabled;
// highlighted only while one of the strip's spins has the focus.
void InEQControls::paintSpins(bool highlighted)
{
    const bool geq = geqMode();
    const bool lit = highlighted
        && (ui->QSpin_Freq->hasFocus() || ui->QSpin_EQBW->hasFocus() || ui->QSpin_EQDB->hasFocus());
    const QString &disabled = m_colors[DisabledText];
    for (NumSpin *spin : {ui->QSpin_Freq, ui->QSpin_EQBW}) {
        if (geq)
            spin->setColors(m_colors[SpinBackground], disabled);
        else if (lit)
            spin->setColors(m_colors[HighlightBackground], m_colors[HighlightText]);
        else
            spin->setColors(m_colors[SpinBackground], m_colors[NormalText]);
    }
    NumSpin *gain = ui->QSpin_EQDB;
    const bool enabled = gain->isEnabled();
    if (lit && enabled)
        gain->setColors(m_colors[HighlightBackground], m_colors[HighlightText]);
    else
        gain->setColors(m_colors[GainBackground], enabled ? m_colors[NormalText] : disabled);
}

// --- Edits --------------------------------------------------------------------

void InEQControls::On_Change_EditDB(int m_dB)
{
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
    {
        LinkDataGuard guard;
        if (code == bandOf(g_workImage, m_channel, m_band).gain)
            return;
        pushInputHistoryIfEmpty(m_channel);
        setInputBandGain(m_channel, m_band, code);
    }
    updateBypassButton();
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
    {
        LinkDataGuard guard;
        if (hertz == bandOf(g_workImage, m_channel, m_band).frequency)
            return;
        pushInputHistoryIfEmpty(m_channel);
        setInputBandFrequency(m_channel, m_band, hertz);
    }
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
    {
        LinkDataGuard guard;
        if (index == bandOf(g_workImage, m_channel, m_band).bandwidth)
            return;
        pushInputHistoryIfEmpty(m_channel);
        setInputBandBandwidth(m_channel, m_band, index);
    }
    emit eqChanged(m_band);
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
    const bool bypass = ui->QB_ByPass->isSelected();
    int gain;
    {
        LinkDataGuard guard;
        pushInputHistoryIfEmpty(m_channel);
        bypassInputBand(m_channel, m_band, bypass);
        pushInputHistory(m_channel);
        gain = bandOf(g_workImage, m_channel, m_band).gain;
    }
    ui->QSpin_EQDB->setValueChecked(gain);
    ui->QSlider_DB->setValue(gain, false);
    updateBypassButton();
    emit eqChanged(m_band);
}

void InEQControls::Slot_Allpass_Clicked()
{
    if (!bound())
        return;
    const bool toAllpass = !ui->QB_allpass->isSelected();
    int gain;
    {
        LinkDataGuard guard;
        pushInputHistoryIfEmpty(m_channel);
        setInputBandAllpass(m_channel, m_band, toAllpass);
        gain = bandOf(g_workImage, m_channel, m_band).gain;
    }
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
        emit clearLastBGCol();
        emit eqChanged(m_band);
    }
    paintSpins(true);
    update();
}

void InEQControls::ClearBGCol(bool mflag)
{
    paintSpins(false);
    if (mflag && bound()) {
        LinkDataGuard guard;
        pushInputHistory(m_channel);
    }
    update();
}

// --- Look -----------------------------------------------------------------------

void InEQControls::applyTheme()
{
    const bool gray = g_themeIndex != 0;
    m_colors[SpinBackground] = gray ? QStringLiteral("#fff") : QStringLiteral("#222222");
    m_colors[GainBackground] = m_colors[SpinBackground];
    m_colors[HighlightBackground] = gray ? QStringLiteral("#fff9e6") : QStringLiteral("#312817");
    m_colors[NormalText] = gray ? QStringLiteral("#181818") : QStringLiteral("#fff");
    m_colors[HighlightText] = gray ? QStringLiteral("#000") : QStringLiteral("#ce9a04");
    m_colors[DisabledText] = gray ? QStringLiteral("#8f8d8d") : QStringLiteral("#727272");
    m_colors[SpareBackground] = m_colors[SpinBackground];
    m_colors[SpareText] = m_colors[SpinBackground];

    const QString dir = g_themeOutputDir;
    ui->QSlider_DB->setGroovePixmaps(dir + QStringLiteral("EQ2"), dir + QStringLiteral("EQ"));
    ui->QSlider_DB->setDisabledColor(gray ? QStringLiteral("#eaeaea") : QStringLiteral("#2e2e2e"));
    for (myPushButton *b : {ui->QB_ByPass, ui->QB_allpass})
        b->setPixmaps(dir + QStringLiteral("EQByPass_Normal"), dir + QStringLiteral("EQByPass_Normal"),
                      dir + QStringLiteral("EQByPass_Sel"), dir + QStringLiteral("EQByPass_Sel"));
    paintSpins(false);
}

void InEQControls::setNumberHighlight(bool on)
{
    const QString lit = g_themeIndex != 0 ? QStringLiteral("#c08f02") : QStringLiteral("#ffbe00");
    ui->QLabel_EQ_Number->setTextColor(on ? lit : QStringLiteral("#727272"));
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
