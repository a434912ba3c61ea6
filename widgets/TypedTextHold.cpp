/*
 * Counts nested holds in static state: the first constructor records the focused box's typed text,
 * the last destructor puts it back.
 */
#include "widgets/TypedTextHold.h"

#include "widgets/SpinNavigation.h"

int TypedTextHold::s_depth = 0;
QPointer<NumSpin> TypedTextHold::s_spin;
NumSpin::TypedText TypedTextHold::s_typed;

TypedTextHold::TypedTextHold()
{
    if (s_depth++ > 0)
        return;
    NumSpin *spin = focusedSpin();
    if (spin && spin->hasTypedText()) {
        s_spin = spin;
        s_typed = spin->typedText();
    }
}

TypedTextHold::~TypedTextHold()
{
    if (--s_depth > 0)
        return;
    // A box deleted during the hold reads null here, so nothing is restored.
    QPointer<NumSpin> spin = s_spin;
    s_spin = nullptr;
    if (spin)
        spin->restoreTypedText(s_typed);
}

bool TypedTextHold::keeps(const NumSpin *spin)
{
    return s_depth > 0 && spin && s_spin == spin;
}
