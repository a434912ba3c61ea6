#pragma once
// The options menu button of the top bar.

#include <QPushButton>

class OptionsMenuBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit OptionsMenuBtn(QWidget *parent = nullptr);

    void updateLanguageActions();
    void updateThemeActions();
    void retranslate();
    void closeUpgradeDlg();
    void ResetFactoryFunc();

signals:
    void themeChanged();
    void opensourcepresetDlg();

public slots:
    void On_Open_Upgrade_Dlg();
    void SLOT_Show_UpgradeProcess();
};
