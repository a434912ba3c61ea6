/*
 * Owns at most one slot dialog, made anew for each button press. SLOT_DeleteDlg is the single
 * place that destroys it, reached from the dialog's closeDlg signal, before a new one opens and
 * from the destructor.
 */
#include "presets/MCUPresetDlg.h"
#include "ui_MCUPresetDlg.h"

#include "presets/MCUPreset_Load_Save_Dlg.h"

MCUPresetDlg::MCUPresetDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MCUPresetDlg)
{
    m_ui->setupUi(this);
}

MCUPresetDlg::~MCUPresetDlg()
{
    // The dialog is created without a parent, so Qt would not delete it along with this panel.
    SLOT_DeleteDlg();
    delete m_ui;
}

void MCUPresetDlg::on_QB_Read_MCUPreset_clicked()
{
    openSlotDialog(1);
}

// The panel passes 0 here, which names none of the dialog's operations.
void MCUPresetDlg::on_QB_Write_MCUPreset_clicked()
{
    openSlotDialog(0);
}

void MCUPresetDlg::openSlotDialog(int operation)
{
    SLOT_DeleteDlg();
    m_slotDialog = new MCUPreset_Load_Save_Dlg;
    connect(m_slotDialog, &MCUPreset_Load_Save_Dlg::closeDlg, this, &MCUPresetDlg::SLOT_DeleteDlg);
    m_slotDialog->setOperation(operation);
    m_slotDialog->show();
}

void MCUPresetDlg::SLOT_DeleteDlg()
{
    if (!m_slotDialog)
        return;
    m_slotDialog->close();
    delete m_slotDialog;
    // The null pointer makes a second call return at once and lets retranslate and
    // refreshSlotDialog skip the dialog.
    m_slotDialog = nullptr;
}

void MCUPresetDlg::retranslate()
{
    m_ui->MCUPresetlabel->setText(tr("预置"));
    m_ui->QB_Read_MCUPreset->setText(tr("调用"));
    m_ui->QB_Write_MCUPreset->setText(tr("保存"));
    if (m_slotDialog)
        m_slotDialog->retranslate();
}

void MCUPresetDlg::refreshSlotDialog()
{
    if (m_slotDialog)
        m_slotDialog->refreshSlotButtons();
}
