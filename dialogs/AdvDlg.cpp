/*
 * Widget changes go straight into block 0 of g_systemBlocks or into g_workImage; there is no apply
 * step. The refresh methods carry the data the other way, from those globals to the widgets, so
 * code that changes the data elsewhere has to call them to bring the dialog up to date. A Q change
 * is spread over the bands of one side, inputs or outputs, and then asks the main window to redraw
 * its equalizer page.
 */
#include "dialogs/AdvDlg.h"
#include "ui_AdvDlg.h"

#include "app/FrameGeometry.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"
#include "widgets/SpinNavigation.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int kPhaseAllPassEntry = 30;

// Returns a reference, so callers both read and assign through it. The index is not checked and
// must lie inside the block.
quint8 &systemByte(int index)
{
    return g_systemBlocks[0][index];
}

// The paths are built from the theme folder at the time of the call, so a theme change shows only
// after applyTheme runs again.
void setSwitchImages(myPushButton *button)
{
    button->setPixmaps(g_themeButtonDir + QStringLiteral("switchOff"), g_themeButtonDir + QStringLiteral("switchOff"),
                       g_themeButtonDir + QStringLiteral("switchOn"), g_themeButtonDir + QStringLiteral("switchOn"),
                       QString(), QString());
}

// Without a main window only the redraw is skipped; the values already written to the image stay.
void refreshEqPage(bool outputSide)
{
    if (auto *window = mainWindow())
        window->refreshCurrentEqPage(outputSide);
}

} // namespace

AdvDlg::AdvDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::AdvDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();

    NumSpin *attenuation = m_ui->QSpin_MainSourceDec;
    attenuation->setMode(SpinPercent);
    attenuation->setLimits(0, 100);
    attenuation->setStep(1);
    attenuation->setZeroPoint(100);
    for (NumSpin *delay : {m_ui->QSpin_DelayOn, m_ui->QSpin_Delayoff}) {
        delay->setMode(SpinPlain);
        delay->setLimits(0, 255);
    }
    // The limits are the stored bandwidth numbers, 0 to 295; SpinQ mode only concerns the spin,
    // and the same raw number goes into the bands.
    for (NumSpin *q : {m_ui->QSpin_QValue, m_ui->QSpin_InQValue}) {
        q->setLimits(0, 295);
        q->setMode(SpinQ);
        q->setStep(1);
    }
    applyTheme();
    retranslate();

    // handleKey navigates over this list and the loop below sizes by it, so a new spin has to be
    // added here to get both.
    m_spins = {m_ui->QSpin_MainSourceDec, m_ui->QSpin_QValue, m_ui->QSpin_InQValue, m_ui->QSpin_DelayOn,
               m_ui->QSpin_Delayoff};
    // Runs before the connections below, so loading the stored values cannot call the slots and
    // write back. The two switches are different: their on_..._clicked slots are connected by name
    // inside setupUi, so renaming a widget or its slot breaks the link without a build error.
    refreshFromData();

    connect(m_ui->QSpin_MainSourceDec, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_MainSourceDec);
    connect(m_ui->QSpin_Delayoff, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_MixDelayOpen);
    connect(m_ui->QSpin_DelayOn, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_DelayOn_Click);
    connect(m_ui->QSpin_QValue, &NumSpin::spinValue_Changed, this, &AdvDlg::On_Change_EQBW);
    connect(m_ui->QSpin_InQValue, &NumSpin::spinValue_Changed, this, &AdvDlg::On_Change_InEQBW);

    const QSize spinSize(int(80 * g_uiScale), int(30 * g_uiScale));
    for (NumSpin *spin : qAsConst(m_spins))
        spin->setFixedSize(spinSize);
    scaleDesignGeometry(this);
    resize(int(420 * g_uiScale), int(380 * g_uiScale));
}

AdvDlg::~AdvDlg()
{
    // Closing hides the dialog, and a focused spin would commit into a
    // half-destroyed dialog: its children speak to nobody from here on.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Frees only the struct of pointers; the widgets are children of the dialog and go with its
    // base class.
    delete m_ui;
}

void AdvDlg::refreshFromData()
{
    m_ui->QSpin_MainSourceDec->setValueChecked(systemByte(SystemByte::SourceAttenuation));
    // Any value but 0 shows as on, while a click stores exactly 0 or 1. A stored 5 shows on, the
    // first click makes it 0 and the next one 1.
    m_ui->QBtn_Noise->setSelected(systemByte(SystemByte::NoiseGate) != 0);
    m_ui->QSpin_Delayoff->setValueChecked(systemByte(SystemByte::PowerOffDelay));
    m_ui->QSpin_DelayOn->setValueChecked(systemByte(SystemByte::PowerOnDelay));
    m_ui->QBtn_AMP->setSelected(systemByte(SystemByte::TemperatureProtection) != 0);
    refreshOutputQValue();
    refreshInputQValue();
}

// One band stands for the whole side: band 0 of output 0 is shown, as On_Change_EQBW gives every
// output band the same value.
void AdvDlg::refreshOutputQValue()
{
    m_ui->QSpin_QValue->setValueChecked(g_workImage.outputs[0].bands[0].bandwidth);
}

void AdvDlg::refreshInputQValue()
{
    m_ui->QSpin_InQValue->setValueChecked(g_workImage.inputs[0].bands[0].bandwidth);
}

void AdvDlg::applyTheme()
{
    setSwitchImages(m_ui->QBtn_Noise);
    setSwitchImages(m_ui->QBtn_AMP);
}

// The suffixes are set in code, so each language change has to set them again along with the
// form's texts.
void AdvDlg::retranslate()
{
    m_ui->retranslateUi(this);
    m_ui->QSpin_DelayOn->setSuffix(tr("秒"));
    m_ui->QSpin_Delayoff->setSuffix(tr("秒"));
}

bool AdvDlg::handleKey(QKeyEvent *event)
{
    // Tab belongs to the main window (it steps the current output).
    return event && navigateSpins(m_spins, event->key(), false);
}

void AdvDlg::SLOT_MainSourceDec(int value)
{
    if (systemByte(SystemByte::SourceAttenuation) != value)
        systemByte(SystemByte::SourceAttenuation) = quint8(value);
}

// The spin's limits of 0 to 255 match the range of a byte, so the cast loses nothing; wider limits
// would wrap, 256 becoming 0.
void AdvDlg::SLOT_DelayOn_Click(int value)
{
    systemByte(SystemByte::PowerOnDelay) = quint8(value);
}

void AdvDlg::SLOT_MixDelayOpen(int value)
{
    systemByte(SystemByte::PowerOffDelay) = quint8(value);
}

void AdvDlg::On_Change_EQBW(int value)
{
    // Only band 0 of output 0 is compared. A refresh that reports the stored value back therefore
    // ends here, before any band or phase setting is touched.
    if (value == g_workImage.outputs[0].bands[0].bandwidth)
        return;
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &out = g_workImage.outputs[o];
        for (EqBandEntry &band : out.bands)
            band.bandwidth = quint16(value);
        // The phase all-pass off, as the strip's phase control does at its minimum.
        out.phaseBand.frequency = g_defaultImage.outputs[o].phaseBand.frequency;
        // Type 0 goes with the frequency from the same output's default record, so each output
        // returns to its own default and not to a common one.
        out.phaseBand.type = 0;
    }
    // Stops the build when phaseBand leaves entry 30, that is byte 30 * 8 = 240 of the record,
    // since the layout of the record must not shift.
    static_assert(offsetof(OutputChannelRecord, phaseBand) == kPhaseAllPassEntry * 8, "phase all-pass entry");
    refreshEqPage(true);
}

void AdvDlg::On_Change_InEQBW(int value)
{
    if (value == g_workImage.inputs[0].bands[0].bandwidth)
        return;
    for (InputChannelRecord &in : g_workImage.inputs)
        for (EqBandEntry &band : in.bands)
            band.bandwidth = quint16(value);
    refreshEqPage(false);
}

void AdvDlg::on_QBtn_Noise_clicked()
{
    // The new state is the opposite of what the button shows, so the button must have been
    // refreshed from the byte before.
    const bool on = !m_ui->QBtn_Noise->isSelected();
    systemByte(SystemByte::NoiseGate) = on ? 1 : 0;
    m_ui->QBtn_Noise->setSelected(on);
}

void AdvDlg::on_QBtn_AMP_clicked()
{
    const bool on = !m_ui->QBtn_AMP->isSelected();
    systemByte(SystemByte::TemperatureProtection) = on ? 1 : 0;
    m_ui->QBtn_AMP->setSelected(on);
}

void AdvDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void AdvDlg::SLOT_MixerStart(int value)
{
    if (systemByte(SystemByte::MixerStart) != value)
        systemByte(SystemByte::MixerStart) = quint8(value);
}

void AdvDlg::SLOT_InputNoiseFunc(int value)
{
    if (systemByte(SystemByte::NoiseGate) != value)
        systemByte(SystemByte::NoiseGate) = quint8(value);
}

void AdvDlg::mousePressEvent(QMouseEvent *event)
{
    // Only the top 25 design pixels count as the title band. At a scale of 1.5 the limit is 37.5,
    // so a press at y 37 counts and one at 38 does not.
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void AdvDlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
    if (!m_drag.dragging())
        return;
    // As the main window's: the top band stays on the screen to grab again.
    QScreen *screen = QGuiApplication::screenAt(event->globalPos());
    // No screen lies under the cursor in a gap between monitors; the dialog's own screen is used
    // then.
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    // Our own band, not the window system's frame around it.
    const QRect inside(mapToGlobal(QPoint(0, 0)), size());
    const QPoint kept = FrameGeometry::reachableDragPosition(inside, screen->availableGeometry(), g_uiScale);
    // pos() includes the window frame and inside does not, so only the difference is applied. If
    // the band's top is at -10 and kept says 0, the frame moves down by 10; moving to kept itself
    // would be off by the frame's size.
    if (kept != inside.topLeft())
        move(pos() + (kept - inside.topLeft()));
}

void AdvDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
