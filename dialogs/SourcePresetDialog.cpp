/*
 * Edits the source-linked presets directly in unit 1's system block: there is no OK step, so each
 * accepted change is in the block at once. The constructor raises the guard, fills the boxes,
 * shows the stored bytes and then scales the layout. Box choices arrive through the index slots
 * and pass storePreset, which drops them while the guard is up. The switch and the reaction time
 * bypass the guard.
 */
#include "dialogs/SourcePresetDialog.h"
#include "ui_SourcePresetDialog.h"

#include "app/ThemeManager.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kGuardMs = 1000;
// Index 0 is the "none" entry, so a stored preset choice runs from 0 to 6.
constexpr int kHighestSlot = 6;

// System bytes of the source presets.
constexpr int kOptical = 49, kHighLevel = 50, kBluetooth = 51, kAux = 52, kCoaxial = 53, kUsbDac = 54;

// Hands out a reference, so assigning to the result changes the block itself.
quint8 &systemByte(int index)
{
    return g_systemBlocks[0][index];
}

} // namespace

SourcePresetDialog::SourcePresetDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SourcePresetDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();

    // The switch keeps no state of its own beyond its selected flag, which line by line follows
    // the system byte.
    m_ui->QBtn_switch->setPixmaps(g_themeButtonDir + QStringLiteral("switchOff"),
                                  g_themeButtonDir + QStringLiteral("switchOff"),
                                  g_themeButtonDir + QStringLiteral("switchOn"),
                                  g_themeButtonDir + QStringLiteral("switchOn"), QString(), QString());
    NumSpin *spin = m_ui->QSP_DelayMem;
    spin->setLimits(0, 255);
    spin->setMode(SpinPlain);
    spin->setStep(1);
    connect(spin, &NumSpin::spinValue_Changed, this, &SourcePresetDialog::On_Spin_Changed);

    m_combos = findChildren<ComBoxBtn *>();
    // Must be up before the boxes are filled: adding items to an empty box makes index 0 current,
    // and the slots setupUi connected by name would store that 0 over the saved choice.
    m_guard = true;
    // With the dialog as context the callback is dropped if the dialog goes first.
    QTimer::singleShot(kGuardMs, this, [this] { m_guard = false; });

    // The position in the list is the value stored: "none" is 0 and slot n sits at n, while its
    // name comes from store entry n - 1. Slot 3 reads entry 2 and, if that name is empty, shows
    // the default caption followed by 3.
    QStringList items{tr("无")};
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        const QString name = textFromField(reinterpret_cast<const char *>(g_presetStore[0][slot - 1].head),
                                           kPresetNameSize);
        items << (name.isEmpty() ? tr("预置") + QString::number(slot) : name);
    }
    for (ComBoxBtn *combo : qAsConst(m_combos)) {
        combo->setPixmaps(g_themePublicDir + QStringLiteral("preset_normal"),
                          g_themePublicDir + QStringLiteral("preset_focus"));
        combo->addItems(items);
    }

    const struct {
        ComBoxBtn *combo;
        int byte;
    } rows[] = {{m_ui->comboBox_opt, kOptical},  {m_ui->comboBox_hilevel, kHighLevel}, {m_ui->comboBox_ble, kBluetooth},
                {m_ui->comboBox_aux, kAux},      {m_ui->comboBox_coa, kCoaxial},       {m_ui->comboBox_usbdac, kUsbDac}};
    for (const auto &row : rows) {
        // An out-of-range byte is corrected in the block, not just on show: 9 becomes 0. This
        // write goes past the guard.
        if (systemByte(row.byte) > kHighestSlot)
            systemByte(row.byte) = 0;
        row.combo->setCurrentIndex(systemByte(row.byte));
        // A choice the guard drops is not left on show: the box would name a
        // slot the unit never brings.
        ComBoxBtn *combo = row.combo;
        const int byte = row.byte;
        // activated comes only from a user's choice, so putting the index back here does not call
        // this lambda again. The box and byte are captured by value because the loop variables are
        // gone by then.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo, byte] {
            if (m_guard)
                combo->setCurrentIndex(systemByte(byte));
        });
    }
    m_ui->QBtn_switch->setSelected(systemByte(SystemByte::SourcePresetsOn) != 0);
    spin->setValueChecked(systemByte(SystemByte::ReactionTime));

    // Runs after setupUi, whose design geometry it reads. It leaves the dialog itself alone, hence
    // the separate resize: at a scale of 1.25 the window is 600 by 535.
    scaleDesignGeometry(this);
    resize(int(480 * g_uiScale), int(428 * g_uiScale));
}

SourcePresetDialog::~SourcePresetDialog()
{
    // A focused spin commits when the closing dialog hides it: not into a
    // half-destroyed dialog.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Frees only the struct of pointers; the widgets are the dialog's children and go with it.
    delete m_ui;
}

// A box without a current entry reports -1, which must not be stored as 255.
void SourcePresetDialog::storePreset(int byte, int index)
{
    if (!m_guard && index >= 0)
        systemByte(byte) = quint8(index);
}

// These slots are connected by setupUi through their names, so renaming a box or a slot breaks the
// link without a compile error.
void SourcePresetDialog::on_comboBox_hilevel_currentIndexChanged(int index) { storePreset(kHighLevel, index); }
void SourcePresetDialog::on_comboBox_aux_currentIndexChanged(int index) { storePreset(kAux, index); }
void SourcePresetDialog::on_comboBox_opt_currentIndexChanged(int index) { storePreset(kOptical, index); }
void SourcePresetDialog::on_comboBox_ble_currentIndexChanged(int index) { storePreset(kBluetooth, index); }
void SourcePresetDialog::on_comboBox_coa_currentIndexChanged(int index) { storePreset(kCoaxial, index); }
void SourcePresetDialog::on_comboBox_usbdac_currentIndexChanged(int index) { storePreset(kUsbDac, index); }

void SourcePresetDialog::on_QBtn_switch_clicked()
{
    const bool on = !m_ui->QBtn_switch->isSelected();
    systemByte(SystemByte::SourcePresetsOn) = on ? 1 : 0;
    m_ui->QBtn_switch->setSelected(on);
}

void SourcePresetDialog::on_QB_CloseDlg_clicked()
{
    close();
}

void SourcePresetDialog::On_Spin_Changed(int seconds)
{
    // The spin's limits of 0 to 255 keep the cast from losing anything.
    if (systemByte(SystemByte::ReactionTime) != seconds)
        systemByte(SystemByte::ReactionTime) = quint8(seconds);
}

void SourcePresetDialog::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(this, event, event->pos().y() <= 24);
}

void SourcePresetDialog::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void SourcePresetDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
