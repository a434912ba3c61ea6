/*
 * Passes each message to the installed hook and reduces the outcome to one int, taken from either
 * the choice code or the accepted flag depending on the button mode. The area travels beside the
 * hook's arguments, and the hook fetches it through msgBoxArea() while it runs.
 */
#include "device/MessageHelper.h"

#include <QtGlobal>

namespace {

MsgBoxHook &hook()
{
    static MsgBoxHook h;
    return h;
}

QRect &area()
{
    static QRect a;
    return a;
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

QRect msgBoxArea()
{
    return area();
}

int showMsgBoxOn(const QRect &on, const QString &text, int kind, int buttonMode, int ms)
{
    if (!hook()) {
        qWarning("message box (kind %d, mode %d) with no box installed: %s", kind, buttonMode, qPrintable(text));
        return 0;
    }
    // Kept for the box's modal run only: a box asked for meanwhile has its own.
    const QRect outer = area();
    area() = on;
    const MsgBoxOutcome outcome = hook()(text, kind, buttonMode, ms);
    area() = outer;
    // In these modes the accepted flag is ignored, so 0 means cancelled or closed.
    if (returnsChoice(buttonMode))
        return outcome.choice;
    return outcome.accepted ? 1 : 0;
}

int showMsgBox(const QString &text, int kind, int buttonMode, int ms)
{
    return showMsgBoxOn(QRect(), text, kind, buttonMode, ms);
}
