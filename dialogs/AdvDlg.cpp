#include "dialogs/AdvDlg.h"

#include "widgets/NumSpin.h"

AdvDlg::AdvDlg(QWidget *parent)
    : QDialog(parent)
{
}

void AdvDlg::refreshFromData()
{
}

void AdvDlg::refreshOutputQValue()
{
}

void AdvDlg::refreshInputQValue()
{
}

void AdvDlg::retranslate()
{
}

bool AdvDlg::handleKey(QKeyEvent *event)
{
    Q_UNUSED(event)
    return false;
}

QList<NumSpin *> AdvDlg::spinBoxes() const
{
    return findChildren<NumSpin *>();
}
