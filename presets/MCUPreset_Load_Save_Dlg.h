#pragma once
// The device preset slots as a stand-alone dialog whose title names the
// operation; the same slot operations as the top bar's row. Only the
// device-preset panel (MCUPresetDlg), which nothing builds, creates it.

#include "presets/PresetSlotButtons.h"

#include <QDialog>

namespace Ui {
class MCUPreset_Load_Save_Dlg;
}

class MCUPreset_Load_Save_Dlg : public QDialog, public PresetSlotButtons
{
    Q_OBJECT
public:
    explicit MCUPreset_Load_Save_Dlg(QWidget *parent = nullptr);
    ~MCUPreset_Load_Save_Dlg() override;

    void buildButtons();
    // 1 load, 2 save, 3 delete: the title of the next retranslate.
    void setOperation(int operation);
    void retranslate();

signals:
    void closeDlg();

public slots:
    void OnClickPresetBtn();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    QString slotText(Text text) const override;
    bool captionsFollowLink() const override { return false; }

private:
    Ui::MCUPreset_Load_Save_Dlg *m_ui;
};
