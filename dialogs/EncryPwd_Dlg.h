#pragma once
// The device data lock dialog.

#include <QDialog>

class EncryPwd_Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncryPwd_Dlg(QWidget *parent = nullptr);

};
