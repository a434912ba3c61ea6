/*
 * Edits two extra filters of one output, a shelf and an all-pass, directly in the working image.
 * setChannel binds the form and reload fills it from the image, or from the defaults while the
 * device is locked. A combo box picks each filter's type, and type 0 disables the spins of that
 * filter, so a type change also updates the button state and the keyboard focus list. Combo
 * changes made by code are kept from writing by a short hold, which must start before the combos
 * are touched. The reset button swaps the filter fields with the bypass image.
 */
#include "eq/SingleAdvanceForm.h"
#include "ui_SingleAdvanceForm.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/EditCore.h"
#include "device/DiagnosticLog.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"

#include <QDebug>
#include <QTimer>

namespace {

// Must match the number of items fillCombos adds; stored types from 0 to 2 are used as item
// indexes.
constexpr int kTypeCount = 3; // items of each combo box

// Like allPassOf, this does no range check, so callers make sure first that m_channel is not
// negative.
EqBandEntry &shelfOf(ParameterImage &image, int o)
{
    return image.outputs[o].extraBands[1]; // entry 11
}

EqBandEntry &allPassOf(ParameterImage &image, int o)
{
    return image.outputs[o].extraBands[2]; // entry 12
}

// A stored type the combo box has no item for shows no item.
int comboIndexOf(quint8 type)
{
    // Type 2 gives item 2, while 3 or more gives -1.
    return type < kTypeCount ? type : -1;
}

// The six fields the reset button swaps: both type bytes, both frequencies,
// the shelf gain and the all-pass bandwidth.
void copyFilterFields(ParameterImage &to, const ParameterImage &from, int o)
{
    // Copies field by field on purpose of scope: the shelf's bandwidth and the all-pass gain are
    // not among the six and keep their value in the target.
    EqBandEntry &shelf = shelfOf(to, o);
    EqBandEntry &allPass = allPassOf(to, o);
    const EqBandEntry &shelfFrom = from.outputs[o].extraBands[1];
    const EqBandEntry &allPassFrom = from.outputs[o].extraBands[2];
    shelf.type = shelfFrom.type;
    shelf.frequency = shelfFrom.frequency;
    shelf.gain = shelfFrom.gain;
    allPass.type = allPassFrom.type;
    allPass.frequency = allPassFrom.frequency;
    allPass.bandwidth = allPassFrom.bandwidth;
}

} // namespace

SingleAdvanceForm::SingleAdvanceForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SingleAdvanceForm)
{
    m_ui->setupUi(this);
    struct SpinSetUp {
        NumSpin *spin;
        int mode, minimum, maximum;
        double step;
        int zero;
        void (SingleAdvanceForm::*slot)(int);
    };
    // One row per spin: mode, limits, step, zero point and the slot that stores its value.
    const SpinSetUp spins[] = {
        {m_ui->QSpin_Freq, SpinBandFrequency, kBandFrequencyMin, kBandFrequencyMax, 1, 0,
         &SingleAdvanceForm::On_Change_EQFreq},
        {m_ui->QSpin_EQDB, SpinBandGain, kBandGainMin, kBandGainMax, 10, kGainZero,
         &SingleAdvanceForm::On_Change_EditDB},
        {m_ui->QSpin_Freq2, SpinBandFrequency, kBandFrequencyMin, kBandFrequencyMax, 1, 0,
         &SingleAdvanceForm::On_Change_EQFreq2},
        {m_ui->QSpin_EQBW, SpinQ, 0, 295, 1, 0, &SingleAdvanceForm::On_Change_EQBW},
    };
    const float s = g_uiScale;
    for (const SpinSetUp &u : spins) {
        u.spin->setLimits(u.minimum, u.maximum);
        u.spin->setStep(u.step);
        u.spin->setZeroPoint(u.zero);
        u.spin->setMode(u.mode);
        u.spin->setFixedSize(int(128 * s), int(38 * s));
        // Connected after limits, zero point and mode are set, so this setup cannot call the slots
        // and write to the image.
        connect(u.spin, &NumSpin::spinValue_Changed, this, u.slot);
    }
    for (QLabel *label : findChildren<QLabel *>())
        label->setStyleSheet(QStringLiteral("color:#636970;"));
    // Controls stand at design positions on the panel, scaled.
    for (QWidget *child : m_ui->widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Scales the geometry the designer file gave, so this may run only once per form; a second
        // pass would scale the scaled positions again.
        const QRect r = child->geometry();
        child->move(int(r.x() * s), int(r.y() * s));
        // Equal minimum and maximum mean a fixed size, as the spins got above already scaled, so
        // those are moved but not resized.
        if (child->minimumSize() != child->maximumSize())
            child->resize(int(r.width() * s), int(r.height() * s));
    }
    m_ui->widget->setMinimumSize(int(255 * s), int(472 * s));
    applyTheme();
    // Also fills the combo boxes, which hold no translated items before this.
    retranslate();
}

SingleAdvanceForm::~SingleAdvanceForm()
{
    delete m_ui;
}

NumSpin *SingleAdvanceForm::shelfFrequencySpin() const { return m_ui->QSpin_Freq; }
NumSpin *SingleAdvanceForm::shelfGainSpin() const { return m_ui->QSpin_EQDB; }
NumSpin *SingleAdvanceForm::allPassFrequencySpin() const { return m_ui->QSpin_Freq2; }
NumSpin *SingleAdvanceForm::allPassBandwidthSpin() const { return m_ui->QSpin_EQBW; }
ComBoxBtn *SingleAdvanceForm::shelfCombo() const { return m_ui->comboBox_shelf; }
ComBoxBtn *SingleAdvanceForm::filterCombo() const { return m_ui->comboBox_filter; }
myPushButton *SingleAdvanceForm::channelButton() const { return m_ui->QBtn_CH_DelayBTN; }
myPushButton *SingleAdvanceForm::resetButton() const { return m_ui->QBtn_delaypass; }

void SingleAdvanceForm::setChannel(int output)
{
    // An output out of range leaves the form on its previous channel.
    if (output < 0 || output >= kOutputCount)
        return;
    m_channel = output;
    const QString caption = QStringLiteral("CH") + QString::number(output + 1);
    m_ui->QBtn_CH_DelayBTN->setTexts(caption, caption);
    // Only the caption and its lit state change here; the filter values follow with reload().
    m_ui->QBtn_CH_DelayBTN->setSelected(output == g_currentOutputChannel);
}

void SingleAdvanceForm::setChannelSelected(bool selected)
{
    m_ui->QBtn_CH_DelayBTN->setSelected(selected);
}

// Setting or refilling a combo by code can report an index change just like a user's choice. While
// m_hold is set the two combo slots ignore it, so showing a channel does not write to its record.
void SingleAdvanceForm::holdComboChanges()
{
    m_hold = 1;
    // With this as context object the timer call is dropped if the form is destroyed first.
    QTimer::singleShot(kHoldMs, this, [this] { m_hold = 0; });
}

void SingleAdvanceForm::reload()
{
    if (m_channel < 0)
        return;
    // Comes before the first setCurrentIndex, or the combo slots would take the loaded types for
    // user edits.
    holdComboChanges();
    ParameterImage &source = g_deviceLocked ? g_defaultImage : g_workImage;
    const EqBandEntry &shelf = shelfOf(source, m_channel);
    const EqBandEntry &allPass = allPassOf(source, m_channel);
    m_ui->comboBox_shelf->setCurrentIndex(comboIndexOf(shelf.type));
    m_ui->comboBox_filter->setCurrentIndex(comboIndexOf(allPass.type));
    m_ui->QSpin_Freq->setValueChecked(shelf.frequency);
    m_ui->QSpin_EQDB->setValueChecked(shelf.gain);
    m_ui->QSpin_Freq2->setValueChecked(allPass.frequency);
    m_ui->QSpin_EQBW->setValueChecked(allPass.bandwidth);
    showFilterStates(shelf.type, allPass.type);
    updateFocusList();
}

// Type 0 is off in both filters. The reset button is lit when at least one filter is on, and
// on_QBtn_delaypass_clicked reads that state to choose its direction.
void SingleAdvanceForm::showFilterStates(quint8 shelf, quint8 filter)
{
    m_ui->QSpin_Freq->setEnabled(shelf != 0);
    m_ui->QSpin_EQDB->setEnabled(shelf != 0);
    m_ui->QSpin_Freq2->setEnabled(filter != 0);
    m_ui->QSpin_EQBW->setEnabled(filter != 0);
    m_ui->QBtn_delaypass->setSelected(shelf != 0 || filter != 0);
}

void SingleAdvanceForm::updateFocusList()
{
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

// Lists the spins of the filters that are on, shelf first: with the shelf off and the all-pass at
// type 2, the result is QSpin_Freq2 and QSpin_EQBW. The answer changes with the types, which is
// why each type change ends in updateFocusList().
QList<NumSpin *> SingleAdvanceForm::editableSpins() const
{
    QList<NumSpin *> spins;
    if (m_channel < 0)
        return spins;
    if (shelfOf(g_workImage, m_channel).type != 0)
        spins << m_ui->QSpin_Freq << m_ui->QSpin_EQDB;
    if (allPassOf(g_workImage, m_channel).type != 0)
        spins << m_ui->QSpin_Freq2 << m_ui->QSpin_EQBW;
    return spins;
}

// --- Slots ---------------------------------------------------------------------

void SingleAdvanceForm::on_QBtn_CH_DelayBTN_clicked()
{
    // The page does the switching; this form's own button is lit through setChannelSelected or
    // setChannel.
    if (m_channel >= 0 && g_outputEqPage)
        g_outputEqPage->setCurrentChannel(m_channel);
}

void SingleAdvanceForm::On_Change_EQFreq(int m_Freq)
{
    // A negative m_channel means no output is bound yet, and the value is dropped; the other three
    // spin slots do the same.
    if (m_channel >= 0)
        shelfOf(g_workImage, m_channel).frequency = quint16(m_Freq);
}

void SingleAdvanceForm::On_Change_EditDB(int m_dB)
{
    if (m_channel >= 0)
        shelfOf(g_workImage, m_channel).gain = quint16(m_dB);
}

void SingleAdvanceForm::On_Change_EQFreq2(int m_Freq)
{
    if (m_channel >= 0)
        allPassOf(g_workImage, m_channel).frequency = quint16(m_Freq);
}

void SingleAdvanceForm::On_Change_EQBW(int m_BW)
{
    if (m_channel >= 0)
        allPassOf(g_workImage, m_channel).bandwidth = quint16(m_BW);
}

void SingleAdvanceForm::on_comboBox_shelf_currentIndexChanged(int index)
{
    // Index -1 arrives when a combo is cleared or shows a type without an item, and must not be
    // stored as a type.
    if (m_hold || m_channel < 0 || index < 0 || index >= kTypeCount)
        return;
    // A reference into the working image: the assignment below is the write itself, and
    // showFilterStates then sees the new type.
    quint8 &type = shelfOf(g_workImage, m_channel).type;
    if (type == index)
        return;
    type = quint8(index);
    showFilterStates(type, allPassOf(g_workImage, m_channel).type);
    updateFocusList();
}

void SingleAdvanceForm::on_comboBox_filter_currentIndexChanged(int index)
{
    if (m_hold || m_channel < 0 || index < 0 || index >= kTypeCount)
        return;
    // Same scheme as the shelf combo, with the roles of the two types exchanged.
    quint8 &type = allPassOf(g_workImage, m_channel).type;
    if (type == index)
        return;
    type = quint8(index);
    qCDebug(lcHarlo) << "[===]" << index;
    showFilterStates(shelfOf(g_workImage, m_channel).type, type);
    updateFocusList();
}

void SingleAdvanceForm::on_QBtn_delaypass_clicked()
{
    if (m_channel < 0)
        return;
    // Lit: the current fields are saved to the bypass image first, then overwritten by the
    // defaults; in the reverse order the saved copy would hold the defaults. Dark: the saved
    // fields come back. If the defaults have both types at 0, a shelf of type 1 goes to the bypass
    // image, the button turns dark, and the next click restores type 1.
    if (m_ui->QBtn_delaypass->isSelected()) {
        copyFilterFields(g_bypassImage, g_workImage, m_channel);
        copyFilterFields(g_workImage, g_defaultImage, m_channel);
    } else {
        copyFilterFields(g_workImage, g_bypassImage, m_channel);
    }
    // Shows the swapped fields under the combo hold and sets the button for the next click.
    reload();
}

// --- Theme and texts -------------------------------------------------------------

void SingleAdvanceForm::applyTheme()
{
    const QColor text(g_themeIndex == 1 ? "#000" : "#fff");
    const QColor white("#fff");
    const QString delay = g_themeDir + QStringLiteral("Delay_Uint/");
    const QString hlp = g_themeDir + QStringLiteral("HLP/");
    m_ui->QBtn_CH_DelayBTN->setPixmaps(delay + QStringLiteral("Reset_Normal"), delay + QStringLiteral("Reset_Focus"),
                                       delay + QStringLiteral("Reset_Sel"));
    m_ui->QBtn_CH_DelayBTN->setTextColors(text, white, white);
    m_ui->QBtn_delaypass->setPixmaps(hlp + QStringLiteral("numbox_bk"), hlp + QStringLiteral("numbox_bk"),
                                     hlp + QStringLiteral("numbox_focus"));
    // Its hover face is the plain number box, light in the gray theme.
    m_ui->QBtn_delaypass->setTextColors(text, lightHoverCaption(), white, white);
    // Both combos share one look, and their text follows the theme's plain caption colour.
    for (ComBoxBtn *combo : {m_ui->comboBox_shelf, m_ui->comboBox_filter}) {
        combo->setPixmaps(g_themePublicDir + QStringLiteral("InputSource_Normal"),
                          g_themePublicDir + QStringLiteral("InputSource_Focus"));
        combo->setTextColor(text.name());
    }
}

// Item order is the stored type: 0 off, 1 high shelf, 2 low shelf, and 0 off, 1 first order, 2
// second order. Reordering the items would change the meaning of saved records. Clearing loses the
// selection, so the caller holds combo changes and restores the indexes.
void SingleAdvanceForm::fillCombos()
{
    m_ui->comboBox_shelf->clear();
    m_ui->comboBox_shelf->addItems({tr("关闭"), tr("高架"), tr("低架")});
    m_ui->comboBox_filter->clear();
    m_ui->comboBox_filter->addItems({tr("关闭"), tr("一阶"), tr("二阶")});
}

void SingleAdvanceForm::retranslate()
{
    // Needed before fillCombos, whose clearing and adding can move the current index.
    holdComboChanges();
    m_ui->retranslateUi(this);
    fillCombos();
    // The captions, "restore" and "reset", stand for the two directions of
    // on_QBtn_delaypass_clicked.
    m_ui->QBtn_delaypass->setTexts(tr("恢复"), tr("重置"));
    if (m_channel < 0)
        return;
    // Picks the same image as reload(), so a language change while locked still shows the default
    // types.
    ParameterImage &source = g_deviceLocked ? g_defaultImage : g_workImage;
    m_ui->comboBox_shelf->setCurrentIndex(comboIndexOf(shelfOf(source, m_channel).type));
    m_ui->comboBox_filter->setCurrentIndex(comboIndexOf(allPassOf(source, m_channel).type));
}
