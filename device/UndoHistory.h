#pragma once
// Per-channel undo histories of the equaliser state (g_outputHistory,
// g_inputHistory). A snapshot is a whole record; only its bands, crossover
// and equaliser mode take part in comparing and are written back. Channels
// of one link group push and step together.

constexpr int kHistoryDepth = 50;

void pushOutputHistory(int output);
void pushInputHistory(int input);
// forward: redo, else undo. True when the channel itself moved.
bool stepOutputHistory(int output, bool forward);
bool stepInputHistory(int input, bool forward);
void applyOutputSnapshot(int output);
void applyInputSnapshot(int input);
void clearOutputHistory();
void clearInputHistory();

// Every path that replaces the whole image (the read-all end, a preset-file
// load, a slot recall) calls this: the undo histories of both kinds are
// emptied and the band gains saved by the bypasses return to the defaults,
// so neither an undo nor a restore brings back a value of the old image.
// Mixer levels kept in the bypass-all image for switched-off groups stay.
void clearEditHistoriesForNewImage();
