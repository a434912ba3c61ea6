#pragma once
// The factory reset, one rule for every place that offers it (the options
// menu, the data-error warning's "恢复出厂"): the user is asked first; a
// confirmed reset with a link raises the request (the unit resets and
// restarts), without one the user is told that no device is connected.

// Whether the user confirmed.
bool askForFactoryReset();
