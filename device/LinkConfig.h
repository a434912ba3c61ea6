#pragma once
// Fixed values of the USB link: the product's ids, the report size and the
// time limits of the transfer cycle. Kept beside Config.h so the link's
// numbers are found in one place.

#include <QtGlobal>

namespace LinkConfig {
// The amplifier answers to these three ids only; a device reporting any
// other release (0x0201, say) is not this product.
constexpr quint16 vendorId = 0x0483;
constexpr quint16 productId = 0x5750;
constexpr quint16 releaseNumber = 0x0200;

// Report ID 0 and 64 data bytes, both ways.
constexpr int reportSize = 65;
constexpr int reportDataSize = 64;

// Time limits of one cycle (milliseconds).
constexpr int writeTimeoutMs = 100;
constexpr int receiveLimitMs = 8000;
// Pause at the end of every cycle; not adjustable, the device relies on it.
constexpr int cyclePauseMs = 20;

// A quit waits for the unit to take the edits still on their way, at most
// this long: both Q unifies of two units take about 50 s to send.
constexpr int quitWaitLimitMs = 90000;
// More writes left than this (about a second of sending) and the loading
// veil shows them going out.
constexpr int veilBacklogWrites = 10;

// Firmware transfer: reply limits are counted in steps of this length; the
// device restarts after every announcement and is reopened after the pause.
constexpr int upgradeSecondMs = 1000;
constexpr int upgradeRestartPauseMs = 9000;
// The enter pattern goes out every 20 ms for this long.
constexpr int upgradeEnterMs = 1000;
constexpr int upgradeEnterRepeatMs = 20;
}
