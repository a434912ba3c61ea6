#include "dialogs/EncryPwd_Dlg.h"

EncryPwd_Dlg::EncryPwd_Dlg(QWidget *parent)
    : QDialog(parent)
{
}
