#pragma once
// Per-channel undo histories of the equaliser state (g_outputHistory,
// g_inputHistory). A snapshot is a whole record; only its bands, crossover
// and equaliser mode take part in comparing and are written back. Channels
// of one link group push and step together.

#include <functional>

constexpr int kHistoryDepth = 50;

// Records the current state of the channel and of every other channel of its
// link group, unless it is the state at that channel's position. A push after
// undo steps drops the undone snapshots first.
void pushOutputHistory(int output);
void pushInputHistory(int input);
// Call before the first change of an edit: channels of the group whose
// history is still empty record their unchanged state, so the first edit
// of a channel can be undone.
void pushOutputHistoryIfEmpty(int output);
void pushInputHistoryIfEmpty(int input);
// forward: redo, else undo. True when the channel itself moved. Every output
// that moved passes its state on to its bridged partner.
bool stepOutputHistory(int output, bool forward);
bool stepInputHistory(int input, bool forward);
void applyOutputSnapshot(int output);
void applyInputSnapshot(int input);
void clearOutputHistory();
void clearInputHistory();
// True when the output has a history whose snapshot at its position differs
// from the output's state now: an edit not recorded yet (it is when the
// edited control loses the focus).
bool outputHasUnrecordedEdit(int output);
bool inputHasUnrecordedEdit(int input);

// Every path that replaces the whole image (the read-all end, a preset-file
// load, a slot recall) calls this: the undo histories of both kinds are
// emptied and the band gains saved by the bypasses return to the defaults,
// so neither an undo nor a restore brings back a value of the old image.
// Mixer levels kept in the bypass-all image for switched-off groups stay.
void clearEditHistoriesForNewImage();

// Runs at the end of every clearEditHistoriesForNewImage, under the caller's
// guard: the whole-unit page starts its record's history there from the new
// data. One listener; an empty function removes it.
void setNewImageHistoryStart(std::function<void()> start);
