#pragma once
// The program's boxes a user opens, built by name as the program builds
// them, for the checks that look at each of them.

#include "channels/Msg_LinkCH_Dlg.h"
#include "device/MessageHelper.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "dialogs/QMsgBox.h"
#include "dialogs/SetLinkDlg.h"
#include "dialogs/SourcePresetDialog.h"
#include "dialogs/UpgradeDlg.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "presets/SaveDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include <memory>

// "about", "firmware", "lock", "linkSettings", "sourcePresets", "slotName"
// (slot 1's naming box), "copy" (the left/right copy box), "transfer" (the
// firmware transfer window) or "choice" (the slot row's message box with its
// three buttons); null for any other name.
inline std::unique_ptr<QDialog> makeUserDialog(const QString &name)
{
    if (name == QLatin1String("about"))
        return std::make_unique<AboutDlg>();
    if (name == QLatin1String("firmware"))
        return std::make_unique<UpgradeDlg>();
    if (name == QLatin1String("lock"))
        return std::make_unique<EncryPwd_Dlg>();
    if (name == QLatin1String("linkSettings"))
        return std::make_unique<SetLinkDlg>();
    if (name == QLatin1String("sourcePresets"))
        return std::make_unique<SourcePresetDialog>();
    if (name == QLatin1String("slotName")) {
        auto naming = std::make_unique<SaveDlg>();
        naming->setSlot(1);
        return naming;
    }
    if (name == QLatin1String("copy"))
        return std::make_unique<Msg_LinkCH_Dlg>();
    if (name == QLatin1String("transfer"))
        return std::make_unique<UpgradeProcessDlg>();
    if (name == QLatin1String("choice"))
        return std::make_unique<QMsgBox>(nullptr, QCoreApplication::translate("PGForm", "请选择操作方式"), 2,
                                         MsgBoxButtonMode::RecallSaveDelete, 0);
    return nullptr;
}
