#pragma once
// The system ids a frame carries in byte 8 of a block-9 request, the size of
// the item such an id names in a unit's SystemBlock, and which of the two
// units' copies a frame's unit byte picks.

// Ids with an 8-byte item (Sources .. CurrentPreset) are where
// DeviceFrame::systemItemOffset puts them; the others are requests of their own.
enum SystemId : int {
    IdName = 0,            // the preset name of a group (16 bytes on the wire)
    IdSources = 2,         // main input source and main volumes
    IdStatus = 3,          // the status poll
    IdVersion = 4,         // the firmware identifier
    IdMain = 5,            // power and main settings, main output on/off
    IdTypesA = 6,          // channel types of outputs 0..7
    IdTypesB = 7,          // channel types of outputs 8..11
    IdSettings = 8,        // protection, bridge bits, mixer source, attenuation
    IdSourcePresets = 10,  // source-dependent presets
    IdReadOnly = 18,       // the read-only area with the serial number
    IdCurrentPreset = 52,  // the current preset group (unit 1's)
    IdUpgradeOption = 54,  // the upgrade option byte
    IdRestart = 96,        // factory reset; the unit restarts
};

constexpr int kItemSize = 8;

// Index into two-unit tables (g_systemBlocks, g_presetStore ...) of the
// unit byte of a frame: 2 is the second unit, anything else the first.
inline int unitIndex(int unit) { return unit == 2 ? 1 : 0; }
