#pragma once
// Spreading of the delay page's edits: after output n's own value has been
// written, its bridge partner takes it and the members of n's delay link
// group (linkedOutputsIn over `groups`) follow by the page's rules. Each
// function returns the outputs other than n whose values it wrote, ascending,
// so the page refreshes exactly their rows.

#include <QVector>

constexpr int kDelayMaximum = 1920;
constexpr int kGainMaximum = 720;

// Delay edits follow the group whatever the kind switches say; members move
// by delta, clamped to 0..1920, and the clamped amount is lost.
QVector<int> spreadDelayEdit(const int *groups, int n, int delta);
// The same on the distance-mode distances (one per output, in delay steps).
QVector<int> spreadDistanceEdit(const int *groups, int *distances, int n, int delta);
// Gain: a muted n (and its partner) is switched on; with linkGain members
// move by delta (0..720) and muted members are switched on.
QVector<int> spreadGainEdit(const int *groups, int n, int delta, bool linkGain);
// Mute and phase: the partner copies n; with the kind on each member toggles
// its own state, its partner following.
QVector<int> spreadMuteEdit(const int *groups, int n, bool linkMute);
QVector<int> spreadPhaseEdit(const int *groups, int n, bool linkPhase);

// Reset (true) saves n's delay (or distance) and gain and sets 0 and 600;
// restore brings the saved values back. Members do the same, but only where
// their own state agrees: a reset only touches a member that holds a delay,
// distance or gain, a restore only a member at 0 and 600; the others keep
// their values and their saved values. Gains and delays are saved in
// g_bypassImage, distances in `backups`. distances null: delay mode.
QVector<int> resetDelayAndGain(const int *groups, int *distances, int *backups, int n, bool reset);
