/*
 * Runs one output strip: it shows gain, delay, phase, mute, solo and type of its channel and turns
 * edits of them into changes of the stored outputs. An edit handler compares the new value with
 * the stored one or flips a button, calls a setter such as setOutputGain, and hands the returned
 * OutputChanges to refreshChanged, which updates the strips of the outputs marked there, not just
 * the edited one. Refreshes read g_workImage and g_outputSolo, so the store has to come before the
 * refresh. setChannel binds the strip, and painting tracks g_currentOutputChannel.
 */
#include "channels/CH_OutRoute.h"

#include "ui_CH_OutRoute.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/PageState.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Every output switch reloads all 24 strips: a spin set to the value and
// text it shows would repaint itself and the strip behind it all the same.
void loadSpin(NumSpin *spin, int value)
{
    if (spin->value() != value || spin->text() != spin->textFromValue(value))
        spin->setValueChecked(value);
}

// How long the clip lamp stays lit after the last reported level above 0.
constexpr int kClipHoldMs = 3000;
constexpr int kEqMapDelayMs = 500;
int s_subVolumeRefreshes = 0;

// Gives null while the output page doesn't exist or the number is out of range, so callers have to
// test the result.
CH_OutRoute *stripOf(int output)
{
    if (!g_outputEqPage || output < 0 || output >= kOutputCount)
        return nullptr;
    return g_outputEqPage->m_outputStrips[output];
}

// Doesn't check the index; strips pass m_channel, which starts at 0 and which setChannel changes
// only to a valid output.
const OutputChannelRecord &record(int output)
{
    return g_workImage.outputs[output];
}

// One field of the output.
template <typename F>
int readField(int output, F field)
{
    return int(field(record(output)));
}

} // namespace

CH_OutRoute::CH_OutRoute(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CH_OutRoute)
{
    m_ui->setupUi(this);
    m_channel = 0;
    // Runs before m_clipTimer and m_overlay are created, which is why applyTheme tests both for
    // null.
    applyTheme();
    m_pressed = false;

    m_ui->QCH_B_Pharse->setTexts(tr("正相"), tr("反相"));
    m_ui->QCH_B_Pharse->setTextTopOffset(-1);
    m_ui->QBtn_Solo->setTexts(tr("独奏"), QString());
    m_ui->QBtn_Solo->setTextTopOffset(-1);
    m_ui->QCH_B_Mute->setTexts(QString());

    NumSpin *gain = m_ui->QSpin_CH_Gain;
    gain->setMode(SpinChannelGain);
    gain->setLimits(0, kGainCodeMax);
    gain->setStep(10);
    gain->setZeroPoint(kGainZero);
    gain->setSpecialValueText(tr("关闭"));

    PixmapSlider *slider = m_ui->QSlider_Gain;
    slider->setRange(0, kGainCodeMax);
    slider->setMargins(13, 6, 0, 0);
    slider->setBuddy(gain, true);

    NumSpin *delay = m_ui->QSpin_CH_Delay;
    delay->setLimits(0, kOutputDelayMax);
    delay->setMode(g_delayUnit);

    m_ui->QButton_CH->setFontPixelSize(20);
    m_ui->QButton_CH->setTextTopOffset(-1);

    NumSpin *phase = m_ui->QSP_Phase;
    phase->setMode(SpinPhase);
    phase->setLimits(20, 200);
    phase->setZeroPoint(20);
    phase->hide();
    connect(phase, qOverload<int, int>(&NumSpin::spinValue_Changed), this,
            [this](int value, int) { SLOT_PhaseSpinvalueChanged(value); });

    // Each start rearms the single shot, so a run of calls less than 500 ms apart ends in one
    // updateEQMap.
    m_eqMapTimer = new QTimer(this);
    m_eqMapTimer->setSingleShot(true);
    m_eqMapTimer->setInterval(kEqMapDelayMs);
    connect(m_eqMapTimer, &QTimer::timeout, this, &CH_OutRoute::Slot_UpdateEQMap);

    // Sizes are given for scale 1 and truncated: at 1.5 the strip is 240 wide and the clip area 52
    // high (52.5 cut down).
    const float s = g_uiScale;
    m_ui->widget->setFixedWidth(int(160 * s));
    m_ui->QB_CH_TypeName->setFixedSize(int(140 * s), int(46 * s));
    gain->setFixedSize(int(60 * s), int(30 * s));
    m_ui->widget_clip->setFixedHeight(int(35 * s));

    if (!g_clipIcons.isEmpty())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    m_clipTimer = new QTimer(this);
    // This timer repeats by default, so the handler stops it itself. That also makes isActive tell
    // whether the lamp is lit.
    connect(m_clipTimer, &QTimer::timeout, this, [this] {
        m_clipTimer->stop();
        if (!g_clipIcons.isEmpty())
            m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    });

    // Spin and slider feed each other. The loop ends because both handlers return once the value
    // equals the stored gain.
    connect(gain, qOverload<int, int>(&NumSpin::spinValue_Changed), this,
            [this](int value, int) { On_Change_GainToSlider(value); });
    connect(slider, &PixmapSlider::valueChanged, this, &CH_OutRoute::On_Change_GainToSpin);
    connect(delay, qOverload<int, int>(&NumSpin::spinValue_Changed), this,
            [this](int value, int) { On_SPDelay_Changed(value); });
    connect(m_ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &CH_OutRoute::On_CHType_Changed);
}

CH_OutRoute::~CH_OutRoute()
{
    m_clipTimer->stop();
    delete m_ui;
}

// --- Binding and refreshes ------------------------------------------------------

void CH_OutRoute::setChannel(int n)
{
    if (n < 0 || n >= kOutputCount)
        return;
    m_channel = n;
    m_ui->QButton_CH->setTexts(channelLabel(n), QString());
    m_ui->QButton_CH->setSelected(n == g_currentOutputChannel);
    // The clip captions appear on the first strip only.
    m_ui->label_clip->setVisible(n == 0);
    m_ui->label_clip2->setVisible(n == 0);
    m_ui->QSpin_CH_Gain->Route = n;
    m_ui->QSpin_CH_Delay->Route = n;
    m_ui->QB_CH_TypeName->setOutput(n, kOutputBindingMode);
    // Only a strip that can belong to a bridge pair gets an overlay, and only once, so m_overlay
    // stays null elsewhere and setBridgedOverlay returns early there.
    if (isBridgePairChannel(n, true) && !m_overlay) {
        m_overlay = new QLabel(this);
        m_overlay->setObjectName(QStringLiteral("bridgedOverlay"));
        m_overlay->setStyleSheet(overlayStyle());
        m_overlay->setGeometry(geometry());
        m_overlay->raise();
        m_overlay->hide();
    }
}

void CH_OutRoute::setChannelSelected(bool selected)
{
    // The button repaints itself when its flag changes; the strip's own face
    // shows only whether it is the current output. A strip repainted with all
    // its children is what makes a switch slow.
    m_ui->QButton_CH->setSelected(selected);
    refreshCurrentMark();
}

// Compares the current state with the one paintEvent last drew. When the current output moves from
// 3 to 5, strips 3 and 5 differ and repaint, while strip 4 is left alone.
void CH_OutRoute::refreshCurrentMark()
{
    if ((m_channel == g_currentOutputChannel) != m_paintedCurrent)
        update();
}

// The solo flag comes from g_outputSolo, as it isn't read from the output record like the other
// values.
void CH_OutRoute::updateFromImage()
{
    updatePhaseButton();
    updateMuteButton();
    updateTypeText();
    updateGain();
    updateDelay();
    setSoloSelected(g_outputSolo[m_channel] != 0);
}

// Loading the stored gain can't turn into an edit: a change signal from either control finds its
// value equal to the stored one and is dropped.
void CH_OutRoute::updateGain()
{
    const int code = readField(m_channel, [](const OutputChannelRecord &r) { return r.gain; });
    loadSpin(m_ui->QSpin_CH_Gain, code);
    m_ui->QSlider_Gain->setValue(code, false);
}

void CH_OutRoute::updateMuteButton()
{
    // The record stores "on", the button shows "muted", so the test is reversed: on == 0 selects
    // the button.
    m_ui->QCH_B_Mute->setSelected(readField(m_channel, [](const OutputChannelRecord &r) { return r.on; }) == 0);
}

void CH_OutRoute::updatePhaseButton()
{
    m_ui->QCH_B_Pharse->setSelected(readField(m_channel, [](const OutputChannelRecord &r) { return r.phase; }) != 0);
}

void CH_OutRoute::setSoloSelected(bool selected)
{
    m_ui->QBtn_Solo->setSelected(selected);
}

void CH_OutRoute::updateDelay()
{
    loadSpin(m_ui->QSpin_CH_Delay, readField(m_channel, [](const OutputChannelRecord &r) { return r.delay; }));
}

// The mode has to change first. The value stays the same, so loadSpin can only notice the stale
// text by comparing it with the text in the new unit.
void CH_OutRoute::updateDelayUnit()
{
    m_ui->QSpin_CH_Delay->setMode(g_delayUnit);
    updateDelay();
}

// Shows the phase band's frequency if that band is an all-pass of at most 200, otherwise 20, the
// spin's lower limit. An all-pass at 90 gives 90, one at 250 gives 20, and a locked device gives
// 20 whatever the band holds.
void CH_OutRoute::updatePhaseSpin()
{
    int value = 20;
    if (!g_deviceLocked) {
        const EqBandEntry &band = record(m_channel).phaseBand;
        if (band.type == BandAllPass && band.frequency <= 200)
            value = band.frequency;
    }
    loadSpin(m_ui->QSP_Phase, value);
}

void CH_OutRoute::updateTypeText()
{
    m_ui->QB_CH_TypeName->updateTypeText();
}

void CH_OutRoute::setTypeButtonLocked(bool locked)
{
    m_ui->QB_CH_TypeName->setLocked(locked);
}

void CH_OutRoute::refreshSubVolume()
{
    // Counts requests, including those made while there is no volume panel to update.
    ++s_subVolumeRefreshes;
    if (g_outputEqPage && g_outputEqPage->volumePanel())
        g_outputEqPage->volumePanel()->updateSubVolume();
}

int CH_OutRoute::subVolumeRefreshes()
{
    return s_subVolumeRefreshes;
}

// Each output has a bit mask of changed fields, and only the controls named by it are reloaded.
// subVolume asks for the subwoofer level as well, which the edits of gain, mute, solo and type do
// and those of phase and delay don't.
void CH_OutRoute::refreshChanged(const OutputChanges &changes, bool subVolume)
{
    for (int o = 0; o < kOutputCount; ++o) {
        const quint8 f = changes.fields[o];
        if (!f)
            continue;
        CH_OutRoute *strip = stripOf(o);
        // Done before the strip is tested, so the delay page's row follows even when the output
        // has no strip.
        if (f & FieldGain && g_delayForm)
            g_delayForm->updateRowGain(o);
        if (!strip)
            continue;
        // A changed record means a full reload, which already covers the single fields below.
        if (f & FieldRecord) {
            strip->updateFromImage();
            continue;
        }
        if (f & FieldOn)
            strip->updateMuteButton();
        if (f & FieldPhase)
            strip->updatePhaseButton();
        if (f & FieldGain)
            strip->updateGain();
        if (f & FieldDelay)
            strip->updateDelay();
        if (f & FieldSolo)
            strip->setSoloSelected(g_outputSolo[o] != 0);
    }
    if (subVolume)
        refreshSubVolume();
}

// --- Edits ----------------------------------------------------------------------

void CH_OutRoute::gainEdited(int code)
{
    const int stored = readField(m_channel, [](const OutputChannelRecord &r) { return r.gain; });
    if (code == stored)
        return;
    m_gainDelta = code - stored;
    applyGainChange();
}

void CH_OutRoute::On_Change_GainToSlider(int m_Gain)
{
    const int stored = readField(m_channel, [](const OutputChannelRecord &r) { return r.gain; });
    if (m_Gain == stored)
        return;
    // The slider is moved before the gain is stored; gainEdited does the store and refreshes the
    // affected strips.
    m_ui->QSlider_Gain->setValue(m_Gain, false);
    gainEdited(m_Gain);
}

void CH_OutRoute::On_Change_GainToSpin(int m_Gain)
{
    const int stored = readField(m_channel, [](const OutputChannelRecord &r) { return r.gain; });
    if (m_Gain == stored)
        return;
    // If setting the spin signals a change, On_Change_GainToSlider stores the gain first, and the
    // gainEdited below finds it equal and returns, so the edit isn't applied twice.
    m_ui->QSpin_CH_Gain->setValue(m_Gain);
    gainEdited(m_Gain);
}

// Adds the step to the gain the record holds now, so m_gainDelta must have been set against that
// same record. Calling this again without a new delta would move the gain by the old step once
// more.
void CH_OutRoute::applyGainChange()
{
    OutputChanges changes;
    {
        const int code = record(m_channel).gain + m_gainDelta;
        changes = setOutputGain(m_channel, code);
    }
    refreshChanged(changes, true);
}

void CH_OutRoute::on_QCH_B_Mute_clicked()
{
    // The button's face is the state being toggled, so it has to match the record before the
    // click; updateMuteButton keeps it so.
    const bool wasMuted = m_ui->QCH_B_Mute->isSelected();
    OutputChanges changes = setOutputMuted(m_channel, !wasMuted);
    m_ui->QCH_B_Mute->setSelected(!wasMuted);
    refreshChanged(changes, true);
}

void CH_OutRoute::on_QCH_B_Pharse_clicked()
{
    const bool inverted = !m_ui->QCH_B_Pharse->isSelected();
    OutputChanges changes = setOutputPhase(m_channel, inverted);
    m_ui->QCH_B_Pharse->setSelected(inverted);
    refreshChanged(changes, false);
}

void CH_OutRoute::on_QBtn_Solo_clicked()
{
    OutputChanges changes = toggleSolo(m_channel);
    refreshChanged(changes, true);
    // Solo and mute are read back from the stored state rather than flipped, so this strip is
    // right even for a field the change set doesn't mark.
    setSoloSelected(g_outputSolo[m_channel] != 0);
    updateMuteButton();
}

// Same scheme as the gain: the difference to the stored delay goes into m_delayDelta and
// applyDelayChange adds it to the record. A spin that was merely loaded matches the record and
// stops here.
void CH_OutRoute::On_SPDelay_Changed(int nDelay)
{
    const int stored = readField(m_channel, [](const OutputChannelRecord &r) { return r.delay; });
    if (nDelay == stored)
        return;
    m_delayDelta = nDelay - stored;
    applyDelayChange();
}

void CH_OutRoute::applyDelayChange()
{
    OutputChanges changes = setOutputDelay(m_channel, record(m_channel).delay + m_delayDelta);
    refreshChanged(changes, false);
}

void CH_OutRoute::SLOT_PhaseSpinvalueChanged(int mphase)
{
    // The all-pass spin is never shown, so no user edit arrives here.
    Q_UNUSED(mphase)
    m_eqMapTimer->start();
}

// The picker has already stored the type when this runs, so no setter returns a change set and one
// is built by hand. Marking the whole record reloads the strip, as a new type also resets
// crossover and mixer row.
void CH_OutRoute::On_CHType_Changed()
{
    // The partner took the first output's record when it is bridged.
    OutputChanges changes;
    changes.mark(m_channel, FieldRecord);
    if (startsBridgedPair(m_channel))
        changes.mark(m_channel + 1, FieldRecord);
    // The other pages are refreshed only if the changed output is the current one.
    if (m_channel == g_currentOutputChannel) {
        if (auto *main = mainWindow()) {
            main->refreshAllPages(true);
        }
    }
    // Every type change moves the subwoofer level's inputs (a former
    // subwoofer must lose it too).
    refreshChanged(changes, true);
}

void CH_OutRoute::Slot_UpdateEQMap()
{
    m_eqMapTimer->stop();
    emit updateEQMap();
}

// Selects the output, then, with a cascade present, switches the shown unit if the output belongs
// to the other one. Outputs below kUnitOutputs are the master's: clicking one while
// g_showMasterUnit is 0 sets it to 1 and refreshes the unit buttons and routing pages.
void CH_OutRoute::on_QButton_CH_clicked()
{
    const int n = m_channel;
    if (n == g_currentOutputChannel)
        return;
    if (g_outputEqPage)
        g_outputEqPage->setCurrentChannel(n);
    if (!g_cascadePresent)
        return;
    const bool wrongUnit = (n >= kUnitOutputs && g_showMasterUnit) || (n < kUnitOutputs && !g_showMasterUnit);
    if (!wrongUnit)
        return;
    g_showMasterUnit = n < kUnitOutputs ? 1 : 0;
    if (auto *main = mainWindow()) {
        main->updateMasterSlaveButtons();
        main->refreshRoutingPages(0);
    }
}

// --- Clip lamp, overlay, theme, texts ----------------------------------------------

void CH_OutRoute::showClipLevel(int level)
{
    if (level <= 0)
        return;
    m_clipTimer->start(kClipHoldMs);
    if (level < g_clipIcons.size())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(level));
}

QString CH_OutRoute::overlayStyle() const
{
    // The colour is in Qt's #AARRGGBB form: the dark theme gives #95141414, an alpha of 149 out of
    // 255, so the strip shows through.
    return QStringLiteral("background-color:#95%1;")
        .arg(g_themeIndex == 0 ? QStringLiteral("141414") : QStringLiteral("e0e0e0"));
}

void CH_OutRoute::setBridgedOverlay(bool on)
{
    if (!m_overlay)
        return;
    // Every reload of the page repeats the pair's state: only a real change
    // of the bridge ends a solo here.
    const bool changed = on == m_overlay->isHidden();
    if (on) {
        m_overlay->setGeometry(1, 0, 2 * width(), m_ui->widget->height());
        m_overlay->raise();
        m_overlay->show();
    } else {
        m_overlay->hide();
    }
    if (!changed)
        return;
    // Only a solo held by this very output is ended; one on another output goes on.
    if (g_outputSolo[m_channel]) {
        // Clearing the solo flag of the soloed output ends the solo.
        OutputChanges changes = clearSolo();
        refreshChanged(changes, true);
    }
    m_ui->QBtn_Solo->setSelected(false);
}

// Can be called again at any time to take over a new theme; texts and values aren't touched.
void CH_OutRoute::applyTheme()
{
    const QString T = g_themeIndex == 0 ? QStringLiteral("#fff") : QStringLiteral("#000");
    const QString out = g_themeOutputDir;
    m_ui->QCH_B_Mute->setPixmaps(out + "MUTENormal", out + "MUTEFocus", out + "MUTESel", out + "MUTESel");
    // Selected under the pointer the face stays the amber one: white there.
    for (myPushButton *b : {m_ui->QCH_B_Pharse, m_ui->QBtn_Solo}) {
        b->setPixmaps(out + "PHASENORMAL", out + "PHASEFOCUS", out + "PHASESEL", out + "PHASESEL");
        b->setTextColors(QColor(T), lightHoverCaption(), QColor("#fff"), QColor("#fff"));
    }
    m_ui->QSlider_Gain->setGroovePixmaps(out + "SLGAINBack", out + "SLGAINBack");
    m_ui->QSlider_Gain->setThumbPixmaps(out + "Out_Gain_Thumb", out + "Out_Gain_Thumb");
    // A lit clip lamp keeps its icon; the timer puts the idle one back when the hold ends.
    if (!g_clipIcons.isEmpty() && !(m_clipTimer && m_clipTimer->isActive()))
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    const QString button = g_themeButtonDir;
    m_ui->QButton_CH->setPixmaps(button + "CHRouteNormal", button + "CHRouteFocus", button + "CHRouteSel",
                                 button + "CHRouteSel");
    m_ui->QButton_CH->setTextColors(QColor(T), QColor("#fff"), QColor("#fff"));
    if (m_overlay)
        m_overlay->setStyleSheet(overlayStyle());
    update();
}

void CH_OutRoute::retranslateTexts()
{
    m_ui->QLabel_DelayUint->setText(tr("延时"));
    m_ui->label_Db->setText(tr("dB"));
    m_ui->label_clip->setText(tr("削波"));
    m_ui->label_clip2->setText(tr("削波"));
    // Setting a text drops the pixmap of a QLabel, so an idle lamp gets its icon again right
    // after.
    m_ui->label_CLIP_ICO->setText(QString());
    if (!g_clipIcons.isEmpty() && !m_clipTimer->isActive())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    // Rebuilding also sets the picker's own text, so the type name shown follows the language.
    m_ui->QB_CH_TypeName->rebuildMenu();
    m_ui->QCH_B_Pharse->setTexts(tr("正相"), tr("反相"));
    m_ui->QSpin_CH_Gain->setSpecialValueText(tr("关闭"));
    m_ui->QBtn_Solo->setTexts(tr("独奏"), QString());
}

// --- Painting and drag-scrolling --------------------------------------------------

void CH_OutRoute::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    const bool dark = g_themeIndex == 0;
    const int W = width();
    const int H = height();
    const int h = m_ui->widget->height();
    const QColor B = dark ? QColor("#141414") : QColor("#e0e0e0");
    p.setPen(Qt::NoPen);
    // A QRect built from two points includes both corners, hence the - 1.
    p.fillRect(QRect(QPoint(0, 0), QPoint(W - 1, h - 1)), B);
    if (dark && m_channel != 0) {
        p.setPen(QColor("#2f2f2f"));
        p.drawLine(0, 0, 0, h);
    }
    if (m_channel != kOutputCount - 1) {
        p.setPen(dark ? QColor("#000000") : QColor("#949494"));
        p.drawLine(W - 1, 0, W - 1, h);
    }
    // Remembered for refreshCurrentMark, which skips the repaint while this still holds.
    m_paintedCurrent = m_channel == g_currentOutputChannel;
    if (m_paintedCurrent) {
        p.fillRect(QRect(QPoint(1, 0), QPoint(W - 2, h - 1)), dark ? QColor("#2b2b2b") : QColor("#ababab"));
        QPen amber(QColor("#ffbe00"));
        amber.setWidthF(5 * g_uiScale);
        p.setPen(amber);
        // The pen is centred on y: at scale 1 and a height of 300 the 5 pixel line lies around
        // 296, just inside the lower edge.
        const int y = int(h - 4 * g_uiScale);
        p.drawLine(0, y, W, y);
    }
    // Covers whatever the mark or the edge lines drew into the clip area, so that part looks the
    // same on a current strip.
    p.fillRect(QRect(0, m_ui->widget_clip->y(), W, H), B);
}

// Starts a drag unless the output to the left is bridged. The position is taken on the screen, so
// it stays valid when the strip itself moves under the pointer during scrolling.
void CH_OutRoute::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isBridged(m_channel - 1, false))
        return;
    m_pressed = true;
    m_pressX = qRound(event->screenPos().x());
    event->accept();
    emit sig_Pressed();
}

void CH_OutRoute::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressed = false;
}

void CH_OutRoute::mouseMoveEvent(QMouseEvent *event)
{
    // Sends the whole distance since the press, not the step since the last move: pressed at 400
    // and now at 370 gives -30. Holding a second button pauses the signal.
    if (m_pressed && event->buttons() == Qt::LeftButton)
        emit mouseMove(qRound(event->screenPos().x()) - m_pressX);
}
