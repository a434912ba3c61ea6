#include "device/MessageHelper.h"

#include <QtGlobal>

namespace {

MsgBoxHook &hook()
{
    static MsgBoxHook h;
    return h;
}

bool returnsChoice(int mode)
{
    return mode == MsgBoxButtonMode::ConfirmClearCancel || mode == MsgBoxButtonMode::RecallSaveDelete
        || mode == MsgBoxButtonMode::MuteChoice;
}

} // namespace

void setMsgBoxHook(MsgBoxHook h)
{
    hook() = std::move(h);
}

int showMsgBox(const QString &text, int kind, int buttonMode, int ms)
{
    if (!hook()) {
        qWarning("message box (kind %d, mode %d) with no box installed: %s", kind, buttonMode, qPrintable(text));
        return 0;
    }
    const MsgBoxOutcome outcome = hook()(text, kind, buttonMode, ms);
    if (returnsChoice(buttonMode))
        return outcome.choice;
    return outcome.accepted ? 1 : 0;
}
