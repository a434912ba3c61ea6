#pragma once
// The device data lock dialog: locks the data with a six-character password
// while unlocked; unlocks with the stored or the service password, or clears
// all channel data to the defaults, while locked.

#include "dialogs/TitleDrag.h"

#include <QDialog>

namespace Ui {
class EncryPwd_Dlg;
}

class EncryPwd_Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncryPwd_Dlg(QWidget *parent = nullptr);
    ~EncryPwd_Dlg() override;

    bool dataCleared() const { return m_cleared; }

public slots:
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();
    void UpdateKeyStatus_TRUE();
    void UpdateKeyStatus_FALSE();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void clearChannelData();

    bool m_cleared = false;
    Ui::EncryPwd_Dlg *m_ui;
    TitleDrag m_drag;
};
