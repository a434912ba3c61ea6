#pragma once
// The options button of the top bar and its menu: link settings,
// source-linked presets, advanced settings, factory reset, theme, language
// and the about box. It also opens and closes the firmware file dialog for
// the about box and the main window.

#include <QPushButton>

class QAction;
class QMenu;
class ResetDialog;
class UpgradeDlg;

class OptionsMenuBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit OptionsMenuBtn(QWidget *parent = nullptr);

    void updateLanguageActions();
    void updateThemeActions();
    void retranslate();
    void closeUpgradeDlg();

    QMenu *menu() const { return m_menu; }
    UpgradeDlg *upgradeDialog() const { return m_upgradeDialog; }

signals:
    void openMixInput_Dlg();
    void openUpgradeDlg();
    void openLimT();
    void themeChanged();
    void opensourcepresetDlg();

public slots:
    void popupmenu();
    void On_Open_OutLinkSet_Dlg();
    void Slot_SourcePreset();
    void On_Open_Advanced_Dlg();
    void ResetFactoryFunc();
    void Slot_DarkTheme_Clicked();
    void Slot_GrayTheme_Clicked();
    void On_Open_Language_CN_Dlg();
    void On_Open_Language_EN_Dlg();
    void ShowAboutDlg();
    void On_Open_Upgrade_Dlg();
    void applyAndStoreTheme();

    // Reserve slots: part of the interface, connected to nothing.
    void On_Open_LMD_Dlg();
    void On_Open_Reset_Dlg();
    void Slot_Reset_MacData(const QByteArray &ids);
    void On_Open_HighProtect_Dlg();
    void On_Open_Language_SP_Dlg();
    void SLOT_Show_UpgradeProcess();
    void On_Open_DefaultSource_Dlg();
    void Slot_XOver_Clicked();
    void Slot_Open_AMPDlg();
    void Slot_Open_ZoneDlg();

private:
    void switchTheme(int theme);
    void switchLanguage(int code);

    QMenu *m_menu = nullptr;
    QMenu *m_themeMenu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QAction *m_linkAction = nullptr;
    QAction *m_sourcePresetAction = nullptr;
    QAction *m_advancedAction = nullptr;
    QAction *m_factoryAction = nullptr;
    QAction *m_darkAction = nullptr;
    QAction *m_grayAction = nullptr;
    QAction *m_chineseAction = nullptr;
    QAction *m_englishAction = nullptr;
    QAction *m_aboutAction = nullptr;
    UpgradeDlg *m_upgradeDialog = nullptr;
    ResetDialog *m_resetDialog = nullptr;
};
