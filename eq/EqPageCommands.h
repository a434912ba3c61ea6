#pragma once
// What the three equaliser pages (input, output, whole unit) do alike with
// their command row: the bypass-all state and its confirm-then-switch flow,
// the row's button images, and holding the status poll while many bands
// change at once. The pages keep their own slots and texts (translated in
// their own context) and call these.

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

    static void applyButtonImages(myPushButton *reset, myPushButton *bypass, myPushButton *geqPeq,
                                  myPushButton *undo, myPushButton *redo);
};
