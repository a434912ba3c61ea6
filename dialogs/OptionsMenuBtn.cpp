/*
 * Pops up the options menu under a button and carries out or passes on the choice. The constructor
 * builds the actions once, has retranslate() label them and connects them to slots, which open a
 * dialog, send a signal or call the main window. Theme and language choices each set a global,
 * store it in the settings and then grey out the entry in use. The theme is applied after a short
 * delay, the language at once.
 */
#include "dialogs/OptionsMenuBtn.h"

#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/FactoryReset.h"
#include "dialogs/ResetDialog.h"
#include "dialogs/SetLinkDlg.h"
#include "dialogs/UpgradeDlg.h"
#include "eq/EQForm.h"
#include "pages/DelayOFFDlg.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Milliseconds between showing the switch overlay and applying the theme.
constexpr int kThemeApplyDelayMs = 300;
constexpr int kUpgradeDialogCloseMs = 1000;


} // namespace

OptionsMenuBtn::OptionsMenuBtn(QWidget *parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_menu = new QMenu(this);
    m_linkAction = new QAction(this);
    m_sourcePresetAction = new QAction(this);
    m_advancedAction = new QAction(this);
    m_factoryAction = new QAction(this);
    m_themeMenu = new QMenu(m_menu);
    m_darkAction = new QAction(this);
    m_grayAction = new QAction(this);
    m_languageMenu = new QMenu(m_menu);
    // The two language names are fixed and not translated, so users can find their own language
    // whichever one is active. retranslate() leaves them alone.
    m_chineseAction = new QAction(QStringLiteral("中文"), this);
    m_englishAction = new QAction(QStringLiteral("English"), this);
    m_aboutAction = new QAction(this);

    // The order of these calls is the order of the entries in the menu.
    m_menu->addAction(m_linkAction);
    m_menu->addAction(m_sourcePresetAction);
    m_menu->addAction(m_advancedAction);
    m_menu->addAction(m_factoryAction);
    m_themeMenu->addAction(m_darkAction);
    m_themeMenu->addAction(m_grayAction);
    m_menu->addMenu(m_themeMenu);
    m_languageMenu->addAction(m_chineseAction);
    m_languageMenu->addAction(m_englishAction);
    m_menu->addMenu(m_languageMenu);
    m_menu->addAction(m_aboutAction);
    // Most actions were created without text and get it here. The same call is needed after each
    // language change.
    retranslate();

    connect(m_linkAction, &QAction::triggered, this, &OptionsMenuBtn::On_Open_OutLinkSet_Dlg);
    connect(m_sourcePresetAction, &QAction::triggered, this, &OptionsMenuBtn::Slot_SourcePreset);
    connect(m_advancedAction, &QAction::triggered, this, &OptionsMenuBtn::On_Open_Advanced_Dlg);
    connect(m_factoryAction, &QAction::triggered, this, &OptionsMenuBtn::ResetFactoryFunc);
    connect(m_darkAction, &QAction::triggered, this, &OptionsMenuBtn::Slot_DarkTheme_Clicked);
    connect(m_grayAction, &QAction::triggered, this, &OptionsMenuBtn::Slot_GrayTheme_Clicked);
    connect(m_chineseAction, &QAction::triggered, this, &OptionsMenuBtn::On_Open_Language_CN_Dlg);
    connect(m_englishAction, &QAction::triggered, this, &OptionsMenuBtn::On_Open_Language_EN_Dlg);
    connect(m_aboutAction, &QAction::triggered, this, &OptionsMenuBtn::ShowAboutDlg);
    connect(this, &QPushButton::clicked, this, &OptionsMenuBtn::popupmenu);
}

void OptionsMenuBtn::popupmenu()
{
    // The menu opens at the button's lower left corner: for a button 30 pixels high, 30 pixels
    // below its top edge. exec() returns once the menu has closed.
    m_menu->exec(mapToGlobal(QPoint(0, height())));
}

void OptionsMenuBtn::retranslate()
{
    m_linkAction->setText(tr("联调设置"));
    m_sourcePresetAction->setText(tr("音源联动音效"));
    m_advancedAction->setText(tr("高级"));
    m_factoryAction->setText(tr("恢复出厂设置"));
    m_themeMenu->setTitle(tr("主题"));
    m_darkAction->setText(tr("深色主题"));
    m_grayAction->setText(tr("灰白主题"));
    m_languageMenu->setTitle(tr("语言"));
    m_aboutAction->setText(tr("关于"));
}

// Greys out the theme in use: index 1 leaves only the dark entry to choose. The constructor calls
// neither this nor updateLanguageActions(), so all entries are enabled until the first call.
void OptionsMenuBtn::updateThemeActions()
{
    m_grayAction->setEnabled(g_themeIndex != 1);
    m_darkAction->setEnabled(g_themeIndex != 0);
}

void OptionsMenuBtn::updateLanguageActions()
{
    // Code 2 leaves only English to choose and code 1 only Chinese. With code 3 both are enabled,
    // as neither entry stands for it.
    const bool chinese = g_languageCode == 2;
    const bool third = g_languageCode == 3;
    m_chineseAction->setEnabled(!chinese);
    m_englishAction->setEnabled(chinese || third);
}

void OptionsMenuBtn::On_Open_OutLinkSet_Dlg()
{
    SetLinkDlg dialog;
    dialog.exec();
}

void OptionsMenuBtn::Slot_SourcePreset()
{
    emit opensourcepresetDlg();
}

void OptionsMenuBtn::On_Open_Advanced_Dlg()
{
    if (Zentor *window = mainWindow())
        window->SLOT_Show_AdvDlg();
}

void OptionsMenuBtn::ResetFactoryFunc()
{
    askForFactoryReset();
}

void OptionsMenuBtn::Slot_DarkTheme_Clicked()
{
    switchTheme(0);
}

void OptionsMenuBtn::Slot_GrayTheme_Clicked()
{
    switchTheme(1);
}

void OptionsMenuBtn::switchTheme(int theme)
{
    // The overlay comes first and the theme waits 300 ms, which gives the event loop time to paint
    // the overlay. The index changes at once and is read again when the timer fires, so after two
    // quick switches both timers apply the last choice.
    if (Zentor *window = mainWindow())
        window->showThemeSwitchOverlay();
    g_themeIndex = theme;
    QTimer::singleShot(kThemeApplyDelayMs, this, &OptionsMenuBtn::applyAndStoreTheme);
}

void OptionsMenuBtn::applyAndStoreTheme()
{
    SettingsStore(g_keySetting).settings().setValue(g_keyTheme, g_themeIndex);
    updateThemeActions();
    applyTheme(g_themeIndex);
    // Sent last, so listeners that reload their pictures find the new theme already applied.
    emit themeChanged();
}

void OptionsMenuBtn::On_Open_Language_CN_Dlg()
{
    switchLanguage(2);
}

void OptionsMenuBtn::On_Open_Language_EN_Dlg()
{
    switchLanguage(1);
}

void OptionsMenuBtn::On_Open_Language_SP_Dlg()
{
    switchLanguage(3);
}

void OptionsMenuBtn::switchLanguage(int code)
{
    SetLanguage *language = SetLanguage::instance();
    // Set before setLanguage(), so code that runs during the switch already reads the new code.
    g_languageCode = code;
    language->setLanguage(code);
    SettingsStore(g_keySetting).settings().setValue(g_keyLang, code);
    updateLanguageActions();
}

void OptionsMenuBtn::ShowAboutDlg()
{
    AboutDlg dialog;
    // Queued, so the signal returns to the about dialog before the upgrade dialog starts its own
    // event loop.
    connect(&dialog, &AboutDlg::sig_Upgrade, this, &OptionsMenuBtn::On_Open_Upgrade_Dlg, Qt::QueuedConnection);
    if (Zentor *window = mainWindow())
        connect(&dialog, &AboutDlg::sig_SoftwareUpgrade, window, &Zentor::SLOT_CloseWindows);
    dialog.exec();
}

void OptionsMenuBtn::On_Open_Upgrade_Dlg()
{
    // The dialog may be closed (and deleted later) while exec runs.
    QPointer<UpgradeDlg> dialog = new UpgradeDlg;
    // Lets closeUpgradeDlg() reach the dialog while exec() is still running here.
    m_upgradeDialog = dialog;
    dialog->exec();
    if (dialog)
        dialog->deleteLater();
    m_upgradeDialog = nullptr;
}

void OptionsMenuBtn::closeUpgradeDlg()
{
    if (m_upgradeDialog)
        m_upgradeDialog->close();
}

void OptionsMenuBtn::On_Open_LMD_Dlg()
{
    // While the device is locked the user gets only the notice, and openLimT is not sent.
    if (g_deviceLocked) {
        showMsgBox(tr("数据已加密!"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    emit openLimT();
}

void OptionsMenuBtn::On_Open_Reset_Dlg()
{
    // Made anew for each use. The signal is connected before exec(), since the ids arrive while
    // the dialog is running.
    QPointer<ResetDialog> dialog = new ResetDialog;
    m_resetDialog = dialog;
    connect(dialog, &ResetDialog::resetID, this, &OptionsMenuBtn::Slot_Reset_MacData);
    dialog->exec();
    if (dialog)
        dialog->deleteLater();
    m_resetDialog = nullptr;
}

void OptionsMenuBtn::Slot_Reset_MacData(const QByteArray &ids)
{
    // Without a main window the ids are dropped and nothing is reset.
    if (Zentor *window = mainWindow())
        window->resetParameters(ids);
}

void OptionsMenuBtn::On_Open_HighProtect_Dlg()
{
    showMsgBox(tr("DSP高音保护设置\n保护选择"), MsgBoxKind::Tip, MsgBoxButtonMode::TweeterGuard, 0);
    // The box's return value is not used: the choice is read from unit 1's system block once the
    // box has closed. The curve is retargeted only if the byte is 0 and the output EQ page exists.
    if (g_systemBlocks[0][SystemByte::TweeterGuard] == 0 && g_outputEqPage)
        g_outputEqPage->retargetCurve();
}

void OptionsMenuBtn::SLOT_Show_UpgradeProcess()
{
    // The dialog stays for another second while the progress view opens. closeUpgradeDlg() tests
    // the pointer when the timer fires, so a dialog that has already ended does no harm.
    QTimer::singleShot(kUpgradeDialogCloseMs, this, &OptionsMenuBtn::closeUpgradeDlg);
    if (Zentor *window = mainWindow())
        window->openUpgradeProgress();
}

void OptionsMenuBtn::On_Open_DefaultSource_Dlg()
{
    DelayOFFDlg dialog;
    dialog.exec();
}

void OptionsMenuBtn::Slot_XOver_Clicked()
{
}

void OptionsMenuBtn::Slot_Open_AMPDlg()
{
}

void OptionsMenuBtn::Slot_Open_ZoneDlg()
{
}
