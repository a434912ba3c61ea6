#pragma once
// The memory of one simulated amplifier unit: live records, system block,
// six preset slots with their names, firmware identifier and status bytes.

#include "device/ParameterImage.h"

#include <QByteArray>

struct SimulatedSlot {
    quint8 inputs[kUnitInputs][kInputRecordSize];
    quint8 outputs[kUnitOutputs][kOutputRecordSize];
    quint8 name[kPresetNameSize];
};

struct SimulatedUnit {
    quint8 inputs[kUnitInputs][kInputRecordSize];
    quint8 outputs[kUnitOutputs][kOutputRecordSize];
    quint8 system[kSystemBlockSize];
    quint8 liveName[kPresetNameSize];
    SimulatedSlot presets[kPresetSlots];
    QByteArray firmwareId;
    quint8 lamps[12];
    quint8 temperature = 38;   // degrees C, as the status word carries it

    // Factory state: default records, blank names, a serial number.
    void reset(int unitNumber);
    // The record a request addresses (group 0 live, 1..6 a slot), or nullptr.
    quint8 *record(int block, int group, int channel, int *size);
};
