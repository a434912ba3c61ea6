#pragma once
// Keyboard navigation among a list of number boxes, one rule for the main
// window's pages and the dialogs. A key never drops what the user typed:
// Return and Enter commit the typed text and select it; Left and Right (and
// Tab where the caller lets it move the focus) commit typed text first, then
// move to the previous or next box, wrapping, and select the text of the box
// that has the focus then; Up and Down step the box.

#include <QList>
#include <QPointer>

class NumSpin;

// The box of the list that has the keyboard focus, or null.
NumSpin *focusedSpin(const QList<NumSpin *> &spins);

// The number box that has the application's keyboard focus, or null.
NumSpin *focusedSpin();

// Handles `key` for the focused box of `spins`; false when no box of the
// list has the focus or the key is not one of the above. Tab is handled
// like Right only with tabMoves. The list is taken by value: a commit may
// make the caller rebuild its own.
bool navigateSpins(const QList<NumSpin *> spins, int key, bool tabMoves);

// Selects the text of the first of the boxes that has the focus, so typing
// replaces it; deleted boxes are skipped.
void selectFocusedText(const QList<QPointer<NumSpin>> &spins);
