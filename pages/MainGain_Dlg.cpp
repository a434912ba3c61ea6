#include "pages/MainGain_Dlg.h"

MainGain_Dlg::MainGain_Dlg(QWidget *parent)
    : QWidget(parent)
{
}

void MainGain_Dlg::setPageKind(int kind)
{
    m_kind = kind;
    applyTheme();
}

int MainGain_Dlg::pageKind() const
{
    return m_kind;
}

void MainGain_Dlg::updateMainVolume()
{
}

void MainGain_Dlg::updateSubVolume()
{
}

void MainGain_Dlg::updateUnitCombo()
{
}

void MainGain_Dlg::applyTheme()
{
}

void MainGain_Dlg::retranslate()
{
}
