/*
 * Ties a slider, a number box and a switch to one mix level that is stored outside the widget,
 * addressed by output and input byte. setOutput() and setInput() only set that address, so
 * refreshFromImage() has to follow before the controls show the level. Edits arrive in
 * levelEdited() or in the switch slot. Both write the level, align the other controls, select the
 * cell's column on the mixer form and pass the level to the bridge partner.
 */
#include "pages/MixControl.h"
#include "ui_MixControl.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/MixLevels.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

MixControl::MixControl(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MixControl)
{
    m_ui->setupUi(this);
    PixmapSlider *slider = m_ui->QSlider_Mix;
    slider->setRange(0, kMixLevelMax);
    slider->setMargins(0, 2, 0, 0);
    NumSpin *spin = m_ui->QSP_MixEdit;
    spin->setMode(SpinMixLevel);
    spin->setLimits(0, kMixLevelMax);
    spin->setFixedSize(int(57 * g_uiScale), int(30 * g_uiScale));
    spin->setFrame(false);
    spin->setAlignment(Qt::AlignCenter);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setKeyboardTracking(false);
    spin->setContextMenuPolicy(Qt::NoContextMenu);
    m_ui->QBtn_mixoff->setTexts(QString());
    applyTheme();
    // Connected after the setup, so setting ranges and limits cannot reach the edit slots.
    connect(spin, &NumSpin::spinValue_Changed, this, &MixControl::On_SPMIXEdit_Changed);
    connect(slider, &PixmapSlider::valueChanged, this, &MixControl::On_SliderMix_Changed);
    connect(spin, &NumSpin::spinClicked, this, &MixControl::On_Spin_Clicked);
}

MixControl::~MixControl()
{
    delete m_ui;
}

NumSpin *MixControl::levelSpin() const { return m_ui->QSP_MixEdit; }
PixmapSlider *MixControl::levelSlider() const { return m_ui->QSlider_Mix; }
myPushButton *MixControl::onSwitch() const { return m_ui->QBtn_mixoff; }

void MixControl::setOutput(int output)
{
    m_output = output;
}

void MixControl::setInput(int inputByte, int column)
{
    m_inputByte = inputByte;
    m_column = column;
}

bool MixControl::bound() const
{
    // Both indexes start at -1, so a new cell ignores edits and refreshes until it has an address.
    // The check also keeps the index into g_mixRememberedLevel from being built out of unset
    // values.
    return m_output >= 0 && m_output < kOutputCount && m_inputByte >= 0 && m_inputByte < kMixInputBytes;
}

// The second output of a bridged pair follows its first; an edit of its own
// would split the pair.
bool MixControl::drivenByPartner() const
{
    return isBridged(m_output, true);
}

void MixControl::refreshFromImage()
{
    if (!bound())
        return;
    // A locked device shows level 0 and off; the stored level is not changed here.
    const int v = g_deviceLocked ? 0 : mixLevel(m_output, m_inputByte);
    // There is no separate on flag: the switch is derived from the level, so off and level 0 are
    // the same state.
    m_ui->QBtn_mixoff->setSelected(v != 0);
    m_ui->QSlider_Mix->setValue(qMin(v, kMixLevelMax), false);
    // Out-of-range data is reported by the box; it shows the upper limit.
    m_ui->QSP_MixEdit->setValueChecked(v);
}

void MixControl::applyTheme()
{
    const QString dir = g_themeDir + QStringLiteral("MixInput/");
    m_ui->QSlider_Mix->setGroovePixmaps(dir + QStringLiteral("Channel_Normal"), dir + QStringLiteral("Channel_Normal"));
    m_ui->QSlider_Mix->setThumbPixmaps(dir + QStringLiteral("Thumb"), dir + QStringLiteral("Thumb"));
    m_ui->QBtn_mixoff->setPixmaps(dir + QStringLiteral("switch_OFF"), dir + QStringLiteral("switch_Focus"),
                                  dir + QStringLiteral("switch_Sel"), dir + QStringLiteral("switch_Sel"));
}

void MixControl::setEditable(bool editable)
{
    m_ui->QSP_MixEdit->setEnabled(editable);
    if (!editable)
        refreshFromImage();
}

// --- Edits ---------------------------------------------------------------------

void MixControl::On_SPMIXEdit_Changed(int level)
{
    levelEdited(level, false);
}

void MixControl::On_SliderMix_Changed(int level)
{
    levelEdited(level, true);
}

void MixControl::levelEdited(int level, bool fromSlider)
{
    if (!bound())
        return;
    if (drivenByPartner()) {
        // The edited control already shows the new value, so it has to be set back to the stored
        // level.
        refreshFromImage();
        return;
    }
    // Once a level is stored, a signal caused by aligning the other control carries the same value
    // and ends here.
    if (level == mixLevel(m_output, m_inputByte))
        return;
    writeMixLevel(m_output, m_inputByte, level);
    m_ui->QBtn_mixoff->setSelected(level != 0);
    // Only the control that did not start the edit is set; the other one already shows the level.
    if (fromSlider)
        m_ui->QSP_MixEdit->setValueChecked(level);
    else
        m_ui->QSlider_Mix->setValue(level, false);
    On_Spin_Clicked();
    copyToBridgePartner(level);
}

void MixControl::on_QBtn_mixoff_clicked()
{
    if (!bound())
        return;
    if (drivenByPartner()) {
        refreshFromImage();
        return;
    }
    // One remembered level per output and input pair, held by reference so the assignments below
    // update the shared table. For example, switching off at level 40 remembers 40 and stores 0,
    // and the next click stores 40 again. Dragging the slider to 0 does not update the remembered
    // level.
    int &remembered = g_mixRememberedLevel[m_output * kMixRememberedStride + m_inputByte];
    if (m_ui->QBtn_mixoff->isSelected()) {
        // Must be read before the 0 is written, or the level to return to is lost.
        remembered = mixLevel(m_output, m_inputByte);
        m_ui->QSP_MixEdit->setValueChecked(0);
        writeMixLevel(m_output, m_inputByte, 0);
    } else {
        // Restoring a remembered 0 would leave the cell off although it was just switched on, so
        // kMixLevelZeroDb takes its place.
        if (remembered == 0)
            remembered = kMixLevelZeroDb;
        m_ui->QSP_MixEdit->setValueChecked(remembered);
        writeMixLevel(m_output, m_inputByte, remembered);
    }
    m_ui->QSP_MixEdit->setFocus(Qt::OtherFocusReason);
    m_ui->QBtn_mixoff->setSelected(!m_ui->QBtn_mixoff->isSelected());
    // Read back so that the slider and the bridge partner get the level that is actually stored.
    const int level = mixLevel(m_output, m_inputByte);
    m_ui->QSlider_Mix->setValue(level, false);
    On_Spin_Clicked();
    copyToBridgePartner(level);
}

// Also called after each accepted edit, so changing a cell selects its column just as clicking its
// box does. Without a mixer form only the column is recorded.
void MixControl::On_Spin_Clicked()
{
    g_mixerSelectedColumn = m_column;
    if (g_mixerForm) {
        g_mixerForm->refreshGroupSwitches();
        g_mixerForm->scrollToSelectedInput(m_ui->QSP_MixEdit);
    }
}

void MixControl::copyToBridgePartner(int level)
{
    const int partner = copyMixLevelToPartner(m_output, m_inputByte, level);
    // A negative result means there is no partner to redraw.
    if (partner < 0 || !g_mixerForm)
        return;
    // Strips are counted from 0 on the page, and with the first unit hidden output 12 is position
    // 0. Output 14 then has position 2, and its partner is the next strip, 3. Only the cell in the
    // same column is redrawn.
    const int position = g_showMasterUnit ? m_output : m_output - 12;
    if (MixRouteWidget *strip = g_mixerForm->strip(position + 1))
        strip->refreshCell(m_column);
}
