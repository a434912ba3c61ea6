#include "dialogs/AboutDlg.h"

AboutDlg::AboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("关于"));
}
