#pragma once
// What the three equaliser pages (input, output, whole unit) do alike with
// their command row: the bypass-all state and its confirm-then-switch flow,
// undo and redo over the shown channel's history, the row's button images,
// and holding the status poll while many bands change at once. The pages
// keep their own slots and texts (translated in their own context) and call
// these.

#include <QString>

#include <functional>

class CCFStatic;
class myPushButton;

class EqPageCommands
{
public:
    // Keeps the status poll from overwriting bands the page is rewriting.
    static void holdStatus();

    // Shows whether the channel's EQ carries gain (map flat look and bypass
    // button); returns 1 when bypass-all can do anything (gain now or saved).
    static quint8 checkBypass(int channel, int kind, CCFStatic *map, myPushButton *button);

    // The bypass-all button's click: nothing to switch unselects it; else the
    // user confirms (bypassText when the bands are active, restoreText when
    // they are bypassed), the map switches the bands and every strip reloads
    // through refreshStrips. Returns whether the bands were switched.
    static bool confirmBypassAll(myPushButton *button, bool possible, const QString &bypassText,
                                 const QString &restoreText, CCFStatic *map,
                                 const std::function<void()> &refreshStrips);

    // One undo (forward false) or redo step of the shown channel's history
    // (an output's when isOutput, else an input's), under the link data
    // guard. An edit whose control still has the focus is recorded before an
    // undo, so the undo takes back that edit and not the one before it.
    // Returns whether the channel moved; the page then reloads it.
    static bool stepHistory(bool isOutput, int channel, bool forward);

    // Undo and redo clickable only when there is a step to take: undo while
    // the history stands past its first state or holds an edit not recorded
    // yet, redo while later states follow and nothing is unrecorded (the
    // edit, once recorded, drops them).
    static void updateUndoButtons(bool isOutput, int channel, myPushButton *undo, myPushButton *redo);

    static void applyButtonImages(myPushButton *reset, myPushButton *bypass, myPushButton *geqPeq,
                                  myPushButton *undo, myPushButton *redo);
};
