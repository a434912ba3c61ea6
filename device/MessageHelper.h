#pragma once
// The one way to show a message. The device layer has no widgets, so the box
// itself sits behind a replaceable hook that the GUI installs; tests install
// a recorder instead, so nothing ever blocks on a modal window.

#include <QRect>
#include <QString>

#include <functional>

namespace MsgBoxKind {
constexpr int Warning = 1;
constexpr int Tip = 2;
constexpr int Error = 3;
constexpr int UpgradeFailed = 4;
constexpr int UpgradeSucceeded = 5;
constexpr int UsbDisconnected = 6;
constexpr int ConnectFailed = 7;
}

namespace MsgBoxButtonMode {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int OkCancelIgnore = 3;
constexpr int YesNo = 4;
constexpr int ConfirmClearCancel = 5; // choice 2 confirm, 1 clear, 0 cancel
constexpr int Quit = 6;
constexpr int NoButtons = 7;          // closes itself after the given time
constexpr int TweeterGuard = 8;
constexpr int RecallSaveDelete = 9;   // choice 2 recall, 1 save, 3 delete, 0 closed
constexpr int MuteChoice = 10;        // choice 2 unmute, 1 mute, 0 cancel
constexpr int OkCancelLocalised = 16;
}

// Usual auto-close time of notices.
constexpr int kMsgBoxNoticeMs = 2200;

// What the box reports when it ends: whether the confirm button or Return
// ended it, and the choice code of the three-way modes.
struct MsgBoxOutcome {
    bool accepted = false;
    int choice = 0;
};

using MsgBoxHook = std::function<MsgBoxOutcome(const QString &text, int kind, int mode, int ms)>;

// Installs the box; an empty hook removes it.
void setMsgBoxHook(MsgBoxHook hook);

// Shows the box modally. Modes 5, 9 and 10 return the choice code; every
// other mode returns 1 when the user confirmed and 0 otherwise. Without a
// hook the message is logged and 0 (a cancel) returned.
int showMsgBox(const QString &text, int kind, int buttonMode, int ms);

// The same, centred on area (a screen's available area in global
// coordinates) instead of where the platform puts a box, which is the
// screen under the pointer.
int showMsgBoxOn(const QRect &area, const QString &text, int kind, int buttonMode, int ms);

// For the hook: the area the box being asked for is centred on, or a null
// rectangle.
QRect msgBoxArea();
