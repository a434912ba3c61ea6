// Writes the demo's complete preset file: two units, tuned equalisers and
// crossovers on several outputs, delays, mixer levels and named slots; the
// slots left empty hold what a factory unit's empty slots hold.
// scripts/run.sh starts the simulator from it; regenerate with the target
// demo_state after a change here.
//
//   harlo_demostate OUT.qxah

#include "device/ParameterImage.h"
#include "presets/PresetFileCodec.h"
#include "sim/SimulatedUnit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

namespace {

// A gain in dB as the device's code.
quint16 gainCode(double dB) { return quint16(kGainZero + dB * 10.0 + (dB < 0 ? -0.5 : 0.5)); }

quint16 delaySteps(double ms) { return quint16(ms * 96.0 + 0.5); }

void setName(quint8 *head, const char *name)
{
    std::memset(head, 0, kPresetNameSize);
    std::memcpy(head, name, std::strlen(name));
}

void band(OutputChannelRecord &r, int b, int hz, double dB, int bandwidth, int type = 0)
{
    r.bands[b].frequency = quint16(hz);
    r.bands[b].gain = gainCode(dB);
    r.bands[b].bandwidth = quint16(bandwidth);
    r.bands[b].type = quint8(type);
}

void crossover(OutputChannelRecord &r, int highPassHz, int highPassSlope, int lowPassHz, int lowPassSlope)
{
    r.crossover.highPassFrequency = quint16(highPassHz);
    r.crossover.highPassType = 0;   // Linkwitz-Riley
    r.crossover.highPassSlope = quint8(highPassSlope);
    r.crossover.lowPassFrequency = quint16(lowPassHz);
    r.crossover.lowPassType = 0;
    r.crossover.lowPassSlope = quint8(lowPassSlope);
}

constexpr int kOff = 8;   // slope index of a filter switched off

// A front stage on outputs base..base+5 (tweeter, mid, woofer left and
// right) and two subwoofers on base+10, base+11, tuned a little differently
// per unit so the two can be told apart.
void tuneUnit(ParameterImage &image, int base, double tilt)
{
    for (int side = 0; side < 2; ++side) {
        OutputChannelRecord &tweeter = image.outputs[base + side];
        crossover(tweeter, 3500, 3, 20000, kOff);
        band(tweeter, 7, 4000, -2.5 + tilt, 80);
        band(tweeter, 9, 16000, 3.0, 60, 2);
        tweeter.delay = delaySteps(side ? 1.25 : 2.10);
        tweeter.gain = gainCode(-3.0);

        OutputChannelRecord &mid = image.outputs[base + 2 + side];
        crossover(mid, 400, 3, 3500, 3);
        band(mid, 4, 500, 2.0, 90);
        band(mid, 5, 1000, -4.0 + tilt, 70);
        band(mid, 6, 2000, -1.5, 110);
        mid.delay = delaySteps(side ? 0.85 : 1.60);

        OutputChannelRecord &woofer = image.outputs[base + 4 + side];
        crossover(woofer, 60, 2, 400, 3);
        band(woofer, 1, 63, 3.5 + tilt, 50, 1);
        band(woofer, 3, 250, -3.0, 90);
        woofer.delay = delaySteps(side ? 0.40 : 1.05);
    }
    for (int k = 10; k < 12; ++k) {
        OutputChannelRecord &sub = image.outputs[base + k];
        crossover(sub, 25, 1, 80, 5);
        band(sub, 0, 32, 4.0 + tilt, 60);
        band(sub, 2, 125, -2.0, 80);
        sub.delay = delaySteps(2.60);
        // Both front sides and the low-level pair feed the subwoofers.
        std::memset(sub.mix, 0, sizeof sub.mix);
        sub.mix[0] = sub.mix[1] = 70;
        sub.mix[12] = sub.mix[13] = 55;
    }
    // The left woofer also takes some of the right side.
    image.outputs[base + 4].mix[1] = 30;
    // The unit's last record is the whole-unit equaliser, whose page keeps
    // its crossover open: other corners would be rewritten at every connect.
    OutputChannelRecord &wholeUnit = image.outputs[base + kUnitOutputs - 1];
    wholeUnit.crossover.highPassFrequency = 20;
    wholeUnit.crossover.lowPassFrequency = 20000;
}

void tuneInputs(ParameterImage &image)
{
    for (int i = 0; i < 4; ++i) {
        InputChannelRecord &r = image.inputs[i];
        r.bands[1].gain = gainCode(2.0);
        r.bands[4].gain = gainCode(-1.5);
        r.delay = delaySteps(i * 0.5);
    }
}

// A slot: the live group with a few changes, as a second setting would be.
void storeSlot(int slot, const char *name, double bassLift)
{
    ParameterImage(&store)[2][kPresetSlots] = g_presetStore;
    for (int unit = 0; unit < 2; ++unit) {
        ParameterImage &image = store[unit][slot - 1];
        for (int i = 0; i < kUnitInputs; ++i)
            std::memcpy(image.inputBytes(i), g_workImage.inputBytes(unit * kUnitInputs + i), kInputRecordSize);
        for (int k = 0; k < kUnitOutputs; ++k)
            std::memcpy(image.outputBytes(k), g_workImage.outputBytes(unit * kUnitOutputs + k), kOutputRecordSize);
        for (int k = 10; k < 12; ++k)
            image.outputs[k].bands[0].gain = gainCode(4.0 + bassLift);
    }
    setName(store[0][slot - 1].head, name);
}

// A slot nothing was saved to: what a factory unit's empty slots hold.
void leaveSlotEmpty(int slot)
{
    for (int unit = 0; unit < 2; ++unit) {
        SimulatedUnit factory;
        factory.reset(unit + 1);
        const SimulatedSlot &from = factory.presets[slot - 1];
        ParameterImage &image = g_presetStore[unit][slot - 1];
        for (int i = 0; i < kUnitInputs; ++i)
            std::memcpy(image.inputBytes(i), from.inputs[i], kInputRecordSize);
        for (int k = 0; k < kUnitOutputs; ++k)
            std::memcpy(image.outputBytes(k), from.outputs[k], kOutputRecordSize);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: harlo_demostate OUT.qxah\n";
        return 2;
    }
    initParameterImage();
    g_cascadePresent = true;

    tuneUnit(g_workImage, 0, 0.0);
    tuneUnit(g_workImage, kUnitOutputs, 1.0);
    tuneInputs(g_workImage);
    setName(g_workImage.head, "Demo Stage");

    g_systemBlocks[0][SystemByte::CurrentPreset] = 0;
    g_systemBlocks[0][SystemByte::MainVolume] = 52;
    // Unit 2 as a copy of unit 1's settings with its own channel types (the
    // program keeps unit 2's sources and volumes equal to unit 1's).
    std::memcpy(g_systemBlocks[1].bytes, g_systemBlocks[0].bytes, SystemByte::ChannelTypes);
    std::memcpy(g_systemBlocks[1].bytes + SystemByte::TemperatureProtection,
                g_systemBlocks[0].bytes + SystemByte::TemperatureProtection,
                SystemByte::ReadOnlyArea - SystemByte::TemperatureProtection);
    std::memcpy(g_shadowSystemBlocks, g_systemBlocks, sizeof g_shadowSystemBlocks);

    storeSlot(1, "Daily", 0.0);
    storeSlot(2, "Bass Boost", 4.0);
    storeSlot(3, "Night", -3.0);
    for (int slot = 4; slot <= kPresetSlots; ++slot)
        leaveSlotEmpty(slot);

    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!PresetFileCodec().saveFile(path, false)) {
        QTextStream(stderr) << "harlo_demostate: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
