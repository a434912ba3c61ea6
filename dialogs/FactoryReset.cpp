#include "dialogs/FactoryReset.h"

#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"

#include <QCoreApplication>

// The texts keep the options menu's translations.
bool askForFactoryReset()
{
    if (!showMsgBox(QCoreApplication::translate("OptionsMenuBtn", "确定恢复出厂设置？"), MsgBoxKind::Warning,
                    MsgBoxButtonMode::OkCancel, 0))
        return false;
    // The link may have ended while the question was open.
    if (g_linkActive) {
        g_requestRestart = 1;
        return true;
    }
    showMsgBox(QCoreApplication::translate("OptionsMenuBtn", "未连接设备"), MsgBoxKind::Tip,
               MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    return true;
}
