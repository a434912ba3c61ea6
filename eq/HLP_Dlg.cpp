/*
 * Edits one side, high-pass or low-pass, of the current output's crossover, with a spin and a dial
 * for the frequency and boxes for type and slope. Edits are written to the work image, spread or
 * set through the shared edit functions, and announced with hlpChanged; while the device is locked
 * the default image is shown instead. setSide picks the side, and the handlers compare with the
 * stored value first, so a control that is merely being refreshed to that value causes no new
 * edit. m_suppressed makes the type and slope boxes ignore changes for a while.
 */
#include "eq/HLP_Dlg.h"

#include "ui_HLP_Dlg.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/Units.h"
#include "device/UndoHistory.h"
#include "widgets/PopupLineEdit.h"

#include <QTimer>

namespace {

// Derived from the last type code, so a type added after Bessel has to be counted here or showCode
// leaves its box blank.
constexpr int kTypeCount = Bessel + 1;
constexpr int kSlopeCount = kSlopeOff + 1; // 6..48 dB/oct and off
constexpr int kLockedSuppressMs = 500;
constexpr int kLanguageSuppressMs = 1000;

int current()
{
    // The clamp keeps the image and history indexes valid: a channel of -1 gives output 0, and one
    // past the end gives the last output.
    return qBound(0, g_currentOutputChannel, kOutputCount - 1);
}

CrossoverEntry &crossoverOf(ParameterImage &image, int output)
{
    return image.outputs[output].crossover;
}

// Returns a copy, so changing the result stores nothing; the edit methods go to the work image
// through crossoverOf.
CrossoverEntry shownCrossover()
{
    return crossoverOf(g_deviceLocked ? g_defaultImage : g_workImage, current());
}

} // namespace

HLP_Dlg::HLP_Dlg(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HLP_Dlg)
{
    ui->setupUi(this);
    // Runs before the spins and dials are connected, so a value moved by setting limits or ranges
    // does not reach the edit slots and alter the image.
    initControls();
    connect(ui->QSP_Hi_Freq, &NumSpin::spinValue_Changed, this, [this](int v) { SLOT_HiFreq_SpinChanged(v); });
    connect(ui->QSP_Lo_Freq, &NumSpin::spinValue_Changed, this, [this](int v) { SLOT_LoFreq_SpinChanged(v); });
    connect(ui->QDial_Hi_Freq, &PixmapSlider::valueChanged, this, &HLP_Dlg::SLOT_HiDialFreq_Changed);
    connect(ui->QDial_Lo_Freq, &PixmapSlider::valueChanged, this, &HLP_Dlg::SLOT_LoDialFreq_Changed);
    // A choice the suppress flag drops is not left on show: the stored code returns.
    for (ComBoxBtn *box : {ui->QComBox_HiType, ui->QComBox_LoType, ui->QComBox_HiOct, ui->QComBox_LoOct})
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this] {
            if (m_suppressed)
                refresh();
        });
    // A typed frequency becomes one undo step when the spin is left.
    for (NumSpin *spin : {ui->QSP_Hi_Freq, ui->QSP_Lo_Freq})
        connect(spin, &NumSpin::spinFocusOut, this, [] {
            pushOutputHistory(current());
        });
}

HLP_Dlg::~HLP_Dlg()
{
    // Hiding the children on the way out commits a focused spin: it must
    // not reach this half-destroyed panel.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete ui;
}

void HLP_Dlg::initControls()
{
    m_suppressed = false;
    m_highPass = false;
    const QString dir = g_themeOutputDir;
    const struct {
        PixmapSlider *dial;
        NumSpin *spin;
    } sides[] = {{ui->QDial_Hi_Freq, ui->QSP_Hi_Freq}, {ui->QDial_Lo_Freq, ui->QSP_Lo_Freq}};
    for (const auto &side : sides) {
        side.dial->setGroovePixmaps(dir + QStringLiteral("HLP_Freq_BK"), dir + QStringLiteral("HLP_Freq_BK"));
        side.dial->setThumbPixmaps(dir + QStringLiteral("Out_Gain_Thumb"), dir + QStringLiteral("Out_GainFocus_Thumb"));
        // A dial position is an index into g_crossoverDialTable, not a frequency, so the last
        // valid position is one below the count.
        side.dial->setRange(0, kCrossoverDialDetents - 1);
        side.dial->setMargins(3, 0, 0, 0);
        side.dial->setBuddy(side.spin, true);
    }
    applyTheme();
    for (NumSpin *spin : {ui->QSP_Hi_Freq, ui->QSP_Lo_Freq}) {
        spin->setLimits(kCrossoverFrequencyMin, kCrossoverFrequencyMax);
        spin->setMode(SpinCrossoverHz);
        spin->setFixedSize(int(140 * g_uiScale), int(46 * g_uiScale));
    }
}

void HLP_Dlg::setSide(bool highPass)
{
    m_highPass = highPass;
    // The high-pass side keeps the form's own layout, and nothing here undoes the move below, so a
    // panel turned to low-pass does not turn back.
    if (highPass)
        return;
    ui->QComBox_LoOct->setGeometry(ui->QComBox_HiOct->geometry());
    ui->QComBox_LoType->setGeometry(ui->QComBox_HiType->geometry());
    ui->QDial_Lo_Freq->setGeometry(ui->QDial_Hi_Freq->geometry());
    ui->QSP_Lo_Freq->setGeometry(ui->QSP_Hi_Freq->geometry());
    ui->QComBox_HiOct->hide();
    ui->QComBox_HiType->hide();
    ui->QDial_Hi_Freq->hide();
    ui->QSP_Hi_Freq->hide();
    // The captions named for the high side serve the low side too, since its controls now stand in
    // the same places.
    ui->Qlabel_HiType_Text->setText(tr("类型"));
    ui->Qlabel_HiOct_Text->setText(tr("斜率"));
    ui->Qlabel_HiFreq_Text->setText(tr("频率"));
}

void HLP_Dlg::suppressFor(int ms)
{
    m_suppressed = true;
    // The panel is the timer's context object, so a timer still pending when the panel is
    // destroyed does not fire into it.
    QTimer::singleShot(ms, this, [this] { m_suppressed = false; });
}

// --- Refresh --------------------------------------------------------------------

// A code the boxes have no item for shows no item; nothing is written until
// the user chooses one.
void HLP_Dlg::showCode(ComBoxBtn *box, int code, int itemCount)
{
    // Index -1 is the empty choice of a combo box; chooseCode ignores it, which keeps the unknown
    // code in the image.
    box->setCurrentIndex(code < itemCount ? code : -1);
}

void HLP_Dlg::refresh()
{
    const CrossoverEntry x = shownCrossover();
    if (g_deviceLocked) {
        // The defaults are shown, not stored: the box handlers keep still.
        suppressFor(kLockedSuppressMs);
        ui->QSP_Hi_Freq->setValue(x.highPassFrequency);
        ui->QSP_Lo_Freq->setValue(x.lowPassFrequency);
        showCode(ui->QComBox_HiOct, x.highPassSlope, kSlopeCount);
        showCode(ui->QComBox_LoOct, x.lowPassSlope, kSlopeCount);
        showCode(ui->QComBox_HiType, x.highPassType, kTypeCount);
        showCode(ui->QComBox_LoType, x.lowPassType, kTypeCount);
        ui->QDial_Hi_Freq->setValue(crossoverDialIndex(x.highPassFrequency), false);
        ui->QDial_Lo_Freq->setValue(crossoverDialIndex(x.lowPassFrequency), false);
        return;
    }
    // Only the side being edited is loaded; the other side's controls keep their old values.
    if (m_highPass) {
        ui->QSP_Hi_Freq->setValueChecked(x.highPassFrequency);
        showCode(ui->QComBox_HiOct, x.highPassSlope, kSlopeCount);
        ui->QDial_Hi_Freq->setValue(crossoverDialIndex(x.highPassFrequency), false);
    } else {
        ui->QSP_Lo_Freq->setValueChecked(x.lowPassFrequency);
        showCode(ui->QComBox_LoOct, x.lowPassSlope, kSlopeCount);
        ui->QDial_Lo_Freq->setValue(crossoverDialIndex(x.lowPassFrequency), false);
    }
    refreshTypeBox();
}

void HLP_Dlg::refreshSuppressed()
{
    suppressFor(kLanguageSuppressMs);
    refresh();
}

void HLP_Dlg::refreshTypeBox()
{
    const CrossoverEntry x = shownCrossover();
    ComBoxBtn *box = m_highPass ? ui->QComBox_HiType : ui->QComBox_LoType;
    const int slope = m_highPass ? x.highPassSlope : x.lowPassSlope;
    showCode(box, m_highPass ? x.highPassType : x.lowPassType, kTypeCount);
    // At 6 dB/oct the type means nothing; the stored type byte stays.
    if (slope == 0) {
        // This text has to come after showCode, since choosing an item would put the type's name
        // back on display.
        box->display()->setText(tr("空"));
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
}

void HLP_Dlg::retranslate()
{
    // The flag is up before the texts change, so a box signal sent during the change is not taken
    // for a user's choice.
    suppressFor(kLanguageSuppressMs);
    ui->retranslateUi(this);
    refreshSuppressed();
    // retranslateUi puts the form's own captions back, so the low-pass side has to set its
    // captions again.
    setSide(m_highPass);
    refreshTypeBox();
}

void HLP_Dlg::applyTheme()
{
    const QString normal = g_themeOutputDir + QStringLiteral("CH_Map_Normal");
    const QString focus = g_themeOutputDir + QStringLiteral("CH_Map_Focus");
    for (ComBoxBtn *box : {ui->QComBox_HiType, ui->QComBox_LoType, ui->QComBox_HiOct, ui->QComBox_LoOct})
        box->setPixmaps(normal, focus);
}

// --- Frequency edits -------------------------------------------------------------

void HLP_Dlg::storeHighPass(int hertz)
{
    const int o = current();
    CrossoverEntry &x = crossoverOf(g_workImage, o);
    // If the history is empty, the state before this edit is recorded first, so that undo has
    // something to return to. It must precede the write.
    pushOutputHistoryIfEmpty(o);
    // Taken before the old value is overwritten: going from 80 to 100 gives 20, and from 100 to 80
    // gives -20. The spread needs this difference, not the new frequency.
    m_lastDifference = hertz - x.highPassFrequency;
    x.highPassFrequency = quint16(hertz);
    spreadHighPass();
}

void HLP_Dlg::storeLowPass(int hertz)
{
    const int o = current();
    CrossoverEntry &x = crossoverOf(g_workImage, o);
    pushOutputHistoryIfEmpty(o);
    m_lastDifference = hertz - x.lowPassFrequency;
    x.lowPassFrequency = quint16(hertz);
    spreadLowPass();
}

void HLP_Dlg::spreadHighPass()
{
    // The difference is the one left by the latest store call, so this has to run right after it
    // and for the same output.
    spreadCrossoverFrequency(current(), true, m_lastDifference);
}

void HLP_Dlg::spreadLowPass()
{
    spreadCrossoverFrequency(current(), false, m_lastDifference);
}

void HLP_Dlg::SLOT_HiFreq_SpinChanged(int hertz)
{
    if (!m_highPass)
        return;
    {
        const CrossoverEntry &x = crossoverOf(g_workImage, current());
        // Ends the round trip between spin and dial: a value already stored is neither written nor
        // announced again.
        if (hertz == x.highPassFrequency)
            return;
        // High-pass may meet low-pass but not pass it. With low-pass at 2000, a typed 2500 becomes
        // 2000, and the spin is set back to show it.
        if (hertz > x.lowPassFrequency) {
            hertz = x.lowPassFrequency;
            ui->QSP_Hi_Freq->setValue(hertz);
        }
        storeHighPass(hertz);
    }
    ui->QDial_Hi_Freq->setValue(crossoverDialIndex(hertz), false);
    emit hlpChanged(kHighPassItem);
}

void HLP_Dlg::SLOT_LoFreq_SpinChanged(int hertz)
{
    if (m_highPass)
        return;
    {
        const CrossoverEntry &x = crossoverOf(g_workImage, current());
        if (hertz == x.lowPassFrequency)
            return;
        // The mirrored rule: with high-pass at 100, a typed 80 becomes 100.
        if (hertz < x.highPassFrequency) {
            hertz = x.highPassFrequency;
            ui->QSP_Lo_Freq->setValue(hertz);
        }
        storeLowPass(hertz);
    }
    ui->QDial_Lo_Freq->setValue(crossoverDialIndex(hertz), false);
    emit hlpChanged(kLowPassItem);
}

void HLP_Dlg::SLOT_HiDialFreq_Changed(int position)
{
    // Guards the table lookup below against a position outside the detents.
    if (position < 0 || position >= kCrossoverDialDetents)
        return;
    int f = g_crossoverDialTable[position];
    {
        const CrossoverEntry &x = crossoverOf(g_workImage, current());
        if (f == x.highPassFrequency)
            return;
        if (f > x.lowPassFrequency) {
            f = x.lowPassFrequency;
            // The dial goes back to the detent for the limit, while the exact limit is what gets
            // stored, even if it lies between detents.
            ui->QDial_Hi_Freq->setValue(crossoverDialIndex(f), false);
        }
        storeHighPass(f);
    }
    ui->QSP_Hi_Freq->setValueChecked(f);
    emit hlpChanged(kHighPassItem);
}

void HLP_Dlg::SLOT_LoDialFreq_Changed(int position)
{
    if (position < 0 || position >= kCrossoverDialDetents)
        return;
    // The dial reaches only the table's frequencies; values in between have to come from the spin
    // or from the high-pass limit below.
    int f = g_crossoverDialTable[position];
    {
        const CrossoverEntry &x = crossoverOf(g_workImage, current());
        if (f == x.lowPassFrequency)
            return;
        if (f < x.highPassFrequency) {
            f = x.highPassFrequency;
            ui->QDial_Lo_Freq->setValue(crossoverDialIndex(f), false);
        }
        storeLowPass(f);
    }
    ui->QSP_Lo_Freq->setValueChecked(f);
    emit hlpChanged(kLowPassItem);
}

// --- Type and slope ----------------------------------------------------------------

void HLP_Dlg::chooseCode(bool highPass, bool slope, int index)
{
    // Drops choices during suppression and the -1 that showCode sets for an unknown code, so
    // neither reaches the image.
    if (m_suppressed || index < 0)
        return;
    {
        const int o = current();
        const CrossoverEntry &x = crossoverOf(g_workImage, o);
        const int code = slope ? (highPass ? x.highPassSlope : x.lowPassSlope)
                               : (highPass ? x.highPassType : x.lowPassType);
        // Refreshing a box to its stored code ends here, without an undo step or a signal.
        if (index == code)
            return;
        pushOutputHistoryIfEmpty(o);
        setOutputCrossoverCode(o, highPass, slope ? CrossoverCode::Slope : CrossoverCode::Type, index);
    }
    // A move to or from slope 0 disables or enables the type box, and slope 0 also replaces its
    // text.
    if (slope)
        refreshTypeBox();
    // A choice is complete at once, so its snapshot is taken here, whereas a frequency waits until
    // its spin is left.
    pushOutputHistory(current());
    emit hlpChanged(highPass ? kHighPassItem : kLowPassItem);
}

// The four slots below follow Qt's on_object_signal naming, by which setupUi connects them;
// renaming a box in the form without its slot would silently cut the link.
void HLP_Dlg::on_QComBox_HiOct_currentIndexChanged(int index)
{
    chooseCode(true, true, index);
}

void HLP_Dlg::on_QComBox_LoOct_currentIndexChanged(int index)
{
    chooseCode(false, true, index);
}

// The two type slots pass false for slope, so the same index is compared with and stored as a type
// code.
void HLP_Dlg::on_QComBox_HiType_currentIndexChanged(int index)
{
    chooseCode(true, false, index);
}

void HLP_Dlg::on_QComBox_LoType_currentIndexChanged(int index)
{
    chooseCode(false, false, index);
}
