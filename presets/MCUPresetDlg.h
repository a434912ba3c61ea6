#pragma once
// A compact "Preset" panel with "Call" and "Save", each opening the device
// preset slot dialog; one slot dialog at a time. Nothing in the program
// builds the panel.

#include <QPointer>
#include <QWidget>

class MCUPreset_Load_Save_Dlg;

namespace Ui {
class MCUPresetDlg;
}

class MCUPresetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit MCUPresetDlg(QWidget *parent = nullptr);
    ~MCUPresetDlg() override;

    void retranslate();
    void refreshSlotDialog();
    MCUPreset_Load_Save_Dlg *slotDialog() const { return m_slotDialog; }

public slots:
    void on_QB_Read_MCUPreset_clicked();
    void on_QB_Write_MCUPreset_clicked();
    void SLOT_DeleteDlg();

private:
    void openSlotDialog(int operation);

    Ui::MCUPresetDlg *m_ui;
    MCUPreset_Load_Save_Dlg *m_slotDialog = nullptr;
};
