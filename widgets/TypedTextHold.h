#pragma once
// While a hold is open, what the link brings on its own (a status poll, a
// read that follows no new link) does not take the text a user is typing:
// the number box that had the focus and typed text when the hold opened
// takes no commit from a focus loss the refresh causes (a layout pass that
// hides it for a moment), and when the hold ends it has the focus and its
// typed text back over the new value, so that its commit takes what was
// typed. Holds nest; the outermost one acts.

#include "widgets/NumSpin.h"

#include <QPointer>

class TypedTextHold
{
public:
    TypedTextHold();
    ~TypedTextHold();
    TypedTextHold(const TypedTextHold &) = delete;
    TypedTextHold &operator=(const TypedTextHold &) = delete;

    // Whether the open hold keeps this box's typed text.
    static bool keeps(const NumSpin *spin);

private:
    static int s_depth;
    static QPointer<NumSpin> s_spin;
    static NumSpin::TypedText s_typed;
};
