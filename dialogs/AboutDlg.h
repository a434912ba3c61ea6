#pragma once
// The about box (least form; the firmware work fills it in).

#include <QDialog>

class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget *parent = nullptr);

signals:
    void sig_Upgrade();
    // 4 software update, 5 online firmware update.
    void sig_SoftwareUpgrade(int command);
};
