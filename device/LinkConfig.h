#pragma once
// Fixed values of the USB link: the product's ids, the report size and the
// fixed times of the transfer cycle. Kept beside Config.h so the link's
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

// Pause at the end of every cycle; not adjustable, the device relies on it.
// The cycle's time limits are LinkTimings.
constexpr int cyclePauseMs = 20;

// More writes left than this (about a second of sending) and the loading
// veil shows them going out.
constexpr int veilBacklogWrites = 10;

// The enter pattern goes out every 20 ms for this long.
constexpr int upgradeEnterMs = 1000;
constexpr int upgradeEnterRepeatMs = 20;
}
