#include "dialogs/UpgradeProcessDlg.h"

UpgradeProcessDlg::UpgradeProcessDlg(QWidget *parent)
    : QDialog(parent)
{
}

void UpgradeProcessDlg::setProgress(int step)
{
    Q_UNUSED(step)
}

void UpgradeProcessDlg::setProgressText(const QString &text)
{
    Q_UNUSED(text)
}

void UpgradeProcessDlg::finish()
{
    done(QDialog::Accepted);
}
