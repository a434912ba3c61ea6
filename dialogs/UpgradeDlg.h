#pragma once
// The local firmware-update dialog (least form; the firmware work fills it in).

#include <QDialog>

class UpgradeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeDlg(QWidget *parent = nullptr);
};
