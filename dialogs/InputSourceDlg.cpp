#include "dialogs/InputSourceDlg.h"

InputSourceDlg::InputSourceDlg(QWidget *parent)
    : QWidget(parent)
{
}

void InputSourceDlg::refreshFromData()
{
}

void InputSourceDlg::retranslate()
{
    refreshFromData();
}

void InputSourceDlg::applyThemeIcons()
{
}
