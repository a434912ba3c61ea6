#include "dialogs/OptionsMenuBtn.h"

OptionsMenuBtn::OptionsMenuBtn(QWidget *parent)
    : QPushButton(parent)
{
}

void OptionsMenuBtn::updateLanguageActions()
{
}

void OptionsMenuBtn::updateThemeActions()
{
}

void OptionsMenuBtn::retranslate()
{
}

void OptionsMenuBtn::closeUpgradeDlg()
{
}

void OptionsMenuBtn::ResetFactoryFunc()
{
}

void OptionsMenuBtn::On_Open_Upgrade_Dlg()
{
}

void OptionsMenuBtn::SLOT_Show_UpgradeProcess()
{
}
