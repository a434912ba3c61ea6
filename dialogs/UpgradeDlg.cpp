#include "dialogs/UpgradeDlg.h"

UpgradeDlg::UpgradeDlg(QWidget *parent)
    : QDialog(parent)
{
}
