#pragma once
// The source-linked presets: a feature switch, per input source the device
// preset it recalls (or none) and the reaction time, all in unit 1's system
// block. Filling the boxes raises their index signals, so nothing is stored
// in the first second after opening; a choice made then is dropped and the
// box shows the stored one again.

#include "dialogs/TitleDrag.h"

#include <QDialog>
#include <QList>

class ComBoxBtn;

namespace Ui {
class SourcePresetDialog;
}

class SourcePresetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SourcePresetDialog(QWidget *parent = nullptr);
    ~SourcePresetDialog() override;

    bool guarded() const { return m_guard; }

public slots:
    void on_comboBox_hilevel_currentIndexChanged(int index);
    void on_comboBox_aux_currentIndexChanged(int index);
    void on_comboBox_opt_currentIndexChanged(int index);
    void on_comboBox_ble_currentIndexChanged(int index);
    void on_comboBox_coa_currentIndexChanged(int index);
    void on_comboBox_usbdac_currentIndexChanged(int index);
    void on_QBtn_switch_clicked();
    void on_QB_CloseDlg_clicked();
    void On_Spin_Changed(int seconds);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void storePreset(int systemByte, int index);

    Ui::SourcePresetDialog *m_ui;
    TitleDrag m_drag;
    bool m_guard = false;
    QList<ComBoxBtn *> m_combos;
};
