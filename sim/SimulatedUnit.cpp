/*
 * Fills one unit's memory with its factory contents and finds the record that a request addresses.
 * The reset builds the live records first and then copies them into the slots, so its steps depend
 * on their order. The lookup returns pointers into those same arrays, so a write through one
 * changes the unit itself.
 */
#include "sim/SimulatedUnit.h"

#include "device/DeviceFrame.h"

#include <cstring>

void SimulatedUnit::reset(int unitNumber)
{
    for (auto &r : inputs) {
        std::memcpy(r, g_defaultInputRecord, kInputRecordSize);
        // A factory input passes everything, as the program's defaults say.
        reinterpret_cast<InputChannelRecord *>(r)->crossover.lowPassFrequency = 20000;
    }
    for (auto &r : outputs)
        std::memcpy(r, g_defaultOutputRecord, kOutputRecordSize);
    std::memset(system, 0, sizeof system);
    system[SystemByte::MainOn] = 1;
    defaultChannelTypes(unitNumber, 0, system + SystemByte::ChannelTypes);
    // Crossover and mixer row follow each output's type, as on a real unit.
    for (int o = 0; o < kUnitOutputs; ++o) {
        // Reads the type bytes just written to the system block, so it must follow
        // defaultChannelTypes.
        writeDefaultCrossoverForType(outputs[o], system[SystemByte::ChannelTypes + o]);
        writeDefaultMixForType(outputs[o], system[SystemByte::ChannelTypes + o]);
    }
    const QByteArray serial = "SIM-HARLO-000" + QByteArray::number(unitNumber);
    std::memcpy(system + SystemByte::SerialNumber, serial.constData(), size_t(serial.size()));
    std::memset(liveName, 0, sizeof liveName);
    std::memcpy(liveName, "Custom", 6);
    for (SimulatedSlot &s : presets) {
        // Slots take the finished live records, crossovers and mixer rows included; copying
        // earlier would leave them with the plain defaults.
        std::memcpy(s.inputs, inputs, sizeof inputs);
        std::memcpy(s.outputs, outputs, sizeof outputs);
        std::memset(s.name, ' ', sizeof s.name - 1);
        s.name[sizeof s.name - 1] = 0;
    }
    std::memset(lamps, 0, sizeof lamps);
    temperature = 38;
}

quint8 *SimulatedUnit::record(int block, int group, int channel, int *size)
{
    // The upper bound is inclusive because slots count from 1: group 3 is presets[2]. On nullptr
    // *size stays unwritten.
    if (group < 0 || group > kPresetSlots)
        return nullptr;
    if (block == DeviceFrame::BlockInput && channel < kUnitInputs) {
        *size = kInputRecordSize;
        return group == 0 ? inputs[channel] : presets[group - 1].inputs[channel];
    }
    if (block == DeviceFrame::BlockOutput && channel < kUnitOutputs) {
        *size = kOutputRecordSize;
        return group == 0 ? outputs[channel] : presets[group - 1].outputs[channel];
    }
    return nullptr;
}
