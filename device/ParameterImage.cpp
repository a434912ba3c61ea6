/*
 * Defines the global parameter images, system blocks and side tables, and fills them with
 * defaults. initParameterImage() builds the work image from two byte tables, then sets crossover
 * and mixer levels of each output by its channel type, read from the system blocks. The finished
 * work image is copied to the default, shadow and both bypass images, so a step that changes it
 * has to stand before step 12. The two per-type writers work on the raw bytes of one output
 * record, which lets them serve later type changes as well.
 */
#include "device/ParameterImage.h"

#include "device/ChannelModel.h"
#include "device/PageState.h"

#include <cstring>

// Globals without an initialiser start as zero, and initialisation leaves some bytes that way: in
// the head of this image it writes only bytes 32..95 and 184..255, so the preset name in bytes
// 0..15 stays zero.
ParameterImage g_workImage;
ParameterImage g_shadowImage;
ParameterImage g_defaultImage;
ParameterImage g_bypassImage;
ParameterImage g_bypassAllImage;
ParameterImage g_presetStore[2][kPresetSlots];

SystemBlock g_systemBlocks[2];
SystemBlock g_shadowSystemBlocks[2];

int g_outputLinkGroup[kOutputCount];
int g_inputEqLinkGroup[kInputCount];
int g_inputLinkGroup[kInputCount];
int g_outputDelayLinkGroup[kOutputCount];
int g_outputSolo[kOutputCount];
quint8 g_linkKindEnabled[6];
int g_outputBandOrder[kOutputCount][kOutputEqBands];
int g_inputBandOrder[kInputCount][kInputEqBands];
quint8 g_outputCurveVisible[kOutputCount];
quint8 g_outputCurveVisibleAlt[kOutputCount];
quint8 g_inputCurveVisible[kInputCount];
QList<int> g_pairedOutputs;
ChannelHistory g_outputHistory[kOutputCount];
ChannelHistory g_inputHistory[kInputCount];

char g_enteredPresetName[kPresetNameSize] = {};
quint8 g_requestReadAllGroups = 0;
quint8 g_requestPresetFileComplete = 0;
quint8 g_requestPresetFileSingle = 0;
quint8 g_requestStoreUpload = 0;
quint8 g_requestRestart = 0;
quint8 g_requestStoreDownload = 0;
quint8 g_requestNameSend = 0;
quint8 g_requestBulkPending = 0;
int g_groupToDelete = 0;
int g_storeRequestGroup = 0;

int g_statusWords[kStatusWordCount];
quint8 g_statusOlderThanMainWrite = 0;
int g_secondUnitModel = 0;
bool g_cascadePresent = false;
quint8 g_showMasterUnit = 1;

quint8 g_lampStatus[2 * kLampBytesPerUnit] = {};
quint8 g_cascadeLinked = 0;
quint8 g_cascadeLinked2 = 0;
quint8 g_versionAccepted = 0;
quint8 g_parametersChanged = 0;

quint8 g_requestTemplate[kRequestTemplateSize];

// Flags and group numbers go down together. A request flag added later needs a line here too, or
// it would stay raised into the next connection.
void dropLinkRequests()
{
    g_requestReadAllGroups = g_requestPresetFileComplete = g_requestPresetFileSingle = 0;
    g_requestStoreUpload = g_requestRestart = g_requestStoreDownload = 0;
    g_requestNameSend = g_requestBulkPending = 0;
    g_groupToDelete = 0;
    g_storeRequestGroup = 0;
}

namespace {

// Little-endian helpers for building the default tables at compile time.
constexpr quint8 lo(int v) { return quint8(v & 0xFF); }
constexpr quint8 hi(int v) { return quint8((v >> 8) & 0xFF); }

// One band entry in the field order of EqBandEntry, low byte first. It is a macro because it has
// to expand to eight separate initialisers: a gain of 600 (0x0258) becomes 0x58, 0x02.
#define BAND(f, g, bw, t) lo(f), hi(f), lo(g), hi(g), lo(bw), hi(bw), 0, t

} // namespace

const quint8 g_defaultInputRecord[kInputRecordSize] = {
    BAND(40, 600, 95, 0), BAND(125, 600, 95, 0), BAND(400, 600, 95, 0),
    BAND(1200, 600, 95, 0), BAND(4000, 600, 95, 0), BAND(12500, 600, 95, 0),
    BAND(12200, 600, 95, 0), BAND(4000, 600, 52, 0), BAND(8000, 600, 52, 0),
    BAND(16000, 600, 52, 0),
    // entry 10: unused byte, phase, unused u16, delay, eq mode, reserved
    1, 0, lo(400), hi(400), 0, 0, 0, 0,
    // entry 11: crossover
    lo(20), hi(20), 0, 0, lo(20000), hi(20000), 0, 0,
    // entry 12
    0, 0, 0, 0, 0, 0, 0, 0,
    // entry 13: seven blanks and a zero
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0,
};

// 37 entries of 8 bytes. Entry 31 starts the channel unmuted (any non-zero "on" byte) at gain 600,
// which is 0 dB. The lock marker starts as 118, which equals neither kLockMarkerLocked nor
// kLockMarkerUnlocked.
const quint8 g_defaultOutputRecord[kOutputRecordSize] = {
    BAND(32, 600, 64, 0), BAND(63, 600, 64, 0), BAND(125, 600, 64, 0),
    BAND(250, 600, 64, 0), BAND(500, 600, 64, 0), BAND(1000, 600, 64, 0),
    BAND(2000, 600, 64, 0), BAND(4000, 600, 64, 0), BAND(8000, 600, 64, 0),
    BAND(16000, 600, 64, 0),
    BAND(2500, 600, 64, 0), BAND(4000, 600, 64, 0), BAND(6288, 600, 64, 0),
    BAND(10000, 600, 64, 0), BAND(16000, 600, 64, 0),
    // entry 15
    lo(118), hi(118), lo(600), hi(600), 0, 0, 0, 0,
    // entry 16, crossover-shaped
    lo(20), hi(20), 1, 1, lo(20000), hi(20000), 1, 1,
    // entry 17
    96, 0, 0, 0, 0, 0, 96, 0,
    // entries 18, 19
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    BAND(2000, 600, 31, 0), BAND(25, 600, 31, 0), BAND(40, 600, 31, 0),
    BAND(63, 600, 31, 0), BAND(100, 600, 31, 0), BAND(160, 600, 31, 0),
    BAND(250, 600, 31, 0), BAND(400, 600, 31, 0), BAND(630, 600, 31, 0),
    BAND(1000, 600, 31, 0),
    // entry 30: phase all-pass band
    BAND(1600, 600, 31, 0),
    // entry 31: on, phase, gain, delay, eq mode, reserved
    196, 0, lo(600), hi(600), 0, 0, 0, 0,
    // entry 32: crossover, set by channel type
    0, 0, 0, 0, 0, 0, 0, 0,
    // entries 33..35: mixer levels (by type), largest distance, sensitivity, reserved
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0,
    // entry 36: same pattern as entry 15; byte 288 is the lock marker
    lo(118), hi(118), lo(600), hi(600), 0, 0, 0, 0,
};

#undef BAND

namespace {

// Writes low byte first whatever the host's byte order; bits above the sixteenth are lost.
void putU16(quint8 *p, int v)
{
    p[0] = lo(v);
    p[1] = hi(v);
}

bool typeIn(int type, std::initializer_list<int> set)
{
    for (int t : set)
        if (t == type)
            return true;
    return false;
}

} // namespace

// Types 0 to 47 each fall into exactly one branch. Both filters get type 0 and slope 3, which is
// 24 dB/oct. Type 7, for example, takes 4500 and 20000 Hz and leaves the bytes 94 11 00 03 20 4E
// 00 03 at offset 256.
void writeDefaultCrossoverForType(quint8 *record, int type)
{
    int highPass = 0;
    int lowPass = 0;
    if (typeIn(type, {0, 36, 37})) {
        highPass = 20; lowPass = 20000;
    } else if (typeIn(type, {1, 7, 13, 16})) {
        highPass = 4500; lowPass = 20000;
    } else if (typeIn(type, {2, 8, 25, 26})) {
        highPass = 350; lowPass = 4500;
    } else if (typeIn(type, {3, 5, 9, 11, 14, 17, 30, 31})) {
        highPass = 80; lowPass = 350;
    } else if (typeIn(type, {4, 10})) {
        highPass = 600; lowPass = 20000;
    } else if (typeIn(type, {6, 12, 15, 18})) {
        highPass = 80; lowPass = 20000;
    } else if (typeIn(type, {19, 20, 21, 27, 28, 29, 32, 33, 34, 35, 38, 39, 40, 41, 42, 43})) {
        highPass = 350; lowPass = 20000;
    } else if (typeIn(type, {22, 23, 24})) {
        highPass = 20; lowPass = 80;
    } else if (typeIn(type, {44, 45, 46, 47})) {
        highPass = 80; lowPass = 4500;
    } else {
        return; // 48 and above: unchanged
    }
    quint8 *x = record + OutputOffset::Crossover;
    putU16(x, highPass);
    x[2] = 0;
    x[3] = 3;
    putU16(x + 4, lowPass);
    x[6] = 0;
    x[7] = 3;
}

// Finds the one row that lists the type and sets its mixer inputs to the row's level, all others
// to zero. Type 13 gives 96 to inputs 2, 12, 14 and 16, which are record bytes 266, 276, 278 and
// 280. Type 0 has a row without inputs, so its mix is cleared, whereas a type with no row keeps
// the levels it had.
void writeDefaultMixForType(quint8 *record, int type)
{
    struct Row {
        std::initializer_list<int> types;
        std::initializer_list<int> inputs;
        quint8 level;
    };
    static const Row rows[] = {
        {{0}, {}, 0},
        {{1, 2, 3, 4, 5, 6, 22, 27, 38, 40, 44}, {0, 12, 14, 16}, 96},
        {{7, 8, 9, 10, 11, 12, 23, 28, 39, 41, 45}, {1, 13, 15, 17}, 96},
        {{13, 14, 15, 25, 30, 46}, {2, 12, 14, 16}, 96},
        {{16, 17, 18, 26, 31, 47}, {3, 13, 15, 17}, 96},
        {{19, 20, 32, 33, 42}, {0, 1, 12, 13, 14, 15, 16, 17}, 50},
        {{21, 29, 34, 35, 43}, {2, 3, 12, 13, 14, 15, 16, 17}, 50},
        {{24}, {0, 1, 12, 13, 14, 15, 16, 17}, 96},
    };
    quint8 *mix = record + OutputOffset::Mix;
    for (const Row &row : rows) {
        if (!typeIn(type, row.types))
            continue;
        // Clears the levels of a former type before the new ones go in. The 20 bytes end at 283,
        // just before the largest distance at 284.
        std::memset(mix, 0, 20);
        for (int m : row.inputs)
            mix[m] = row.level;
        return;
    }
    // 36, 37, 48 and above: left as they are
}

// The array parameter is really a pointer, so the caller must provide room for 12 bytes. The model
// matters only for unit 2: 2 and 3 give ten typed outputs, and any other value, 0 included, gives
// six. The remaining outputs get type 0, which means a 20 to 20000 Hz crossover and an empty mix.
void defaultChannelTypes(int unit, int model, quint8 types[kUnitOutputs])
{
    static const quint8 unit1[kUnitOutputs] = {1, 7, 2, 8, 3, 9, 15, 18, 22, 23, 0, 0};
    static const quint8 unit2Full[kUnitOutputs] = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 0, 0};
    static const quint8 unit2Small[kUnitOutputs] = {6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0};
    const quint8 *src = unit == 1 ? unit1 : (model == 2 || model == 3) ? unit2Full : unit2Small;
    std::memcpy(types, src, kUnitOutputs);
}

void initParameterImage()
{
    // 1. Head defaults: two runs of {1000, 600, 0, 0, 0} entries.
    auto headEntries = [](int from, int count) {
        for (int k = 0; k < count; ++k) {
            // Entry k starts 8 * k bytes after the run's start, so the runs cover head bytes
            // 32..95 and 184..255. The head has no struct fields for them, hence the raw offsets.
            quint8 *e = g_workImage.head + from + 8 * k;
            std::memset(e, 0, 8);
            putU16(e, 1000);
            putU16(e + 2, 600);
        }
    };
    headEntries(32, 8);
    headEntries(184, 9);

    // 2. Unit-1 slot names: fifteen blanks and a zero.
    for (int s = 0; s < kPresetSlots; ++s) {
        std::memset(g_presetStore[0][s].head, ' ', 15);
        g_presetStore[0][s].head[15] = 0;
    }

    // 3. Status area.
    std::memset(g_statusWords, 0, sizeof g_statusWords);
    g_statusOlderThanMainWrite = 0;

    // 4. Editing state.
    resetPageState();

    // 5. Unit-1 system block defaults.
    SystemBlock &sys = g_systemBlocks[0];
    sys[SystemByte::MainSource] = 1;
    for (int b = 2; b <= 7; ++b)
        sys[b] = 60;
    // Element k lands in byte 8 + k: the dial volume starts at 27, the noise gate in byte 11 at
    // 55, and MainOn in byte 14 at 1.
    const quint8 items5[8] = {27, 0, 0, 55, 0, 50, 1, 0};
    std::memcpy(sys.bytes + 8, items5, 8);
    sys[SystemByte::MixerSource] = 255;
    sys[SystemByte::MixerStart] = 0;
    sys[SystemByte::SourceAttenuation] = 0;
    sys[SystemByte::CurrentPreset] = 0;
    std::memset(sys.bytes + 48, 0, 7);
    // Clears bytes 56 to 104, up to and including SerialNumberEnd. Byte 55, the reaction time,
    // lies between the two cleared runs and is written by neither.
    std::memset(sys.bytes + 56, 0, 49);
    std::memset(g_linkKindEnabled, 0, sizeof g_linkKindEnabled);

    // 6. Fixed bytes of the request template.
    g_requestTemplate[0] = g_requestTemplate[1] = g_requestTemplate[2] = 0x6F;
    g_requestTemplate[3] = 0xEE;
    g_requestTemplate[kRequestTemplateSize - 1] = 0xAA;

    // 7. Inputs.
    for (int i = 0; i < kInputCount; ++i) {
        std::memcpy(g_workImage.inputBytes(i), g_defaultInputRecord, kInputRecordSize);
        g_inputLinkGroup[i] = 0;
        g_inputHistory[i].position = 0;
        g_inputCurveVisible[i] = 0;
        g_workImage.inputs[i].crossover.lowPassFrequency = 20000;
        for (int b = 0; b < kInputEqBands; ++b)
            g_inputBandOrder[i][b] = b;
    }

    // 8. Outputs.
    for (int o = 0; o < kOutputCount; ++o) {
        // Crossover and mixer levels are still zero in this table; step 10 fills them in, so it
        // must follow this copy.
        std::memcpy(g_workImage.outputBytes(o), g_defaultOutputRecord, kOutputRecordSize);
        g_outputHistory[o].position = 0;
    }

    // 9. Default channel types of both units.
    for (int unit = 0; unit < 2; ++unit) {
        // Clears 16 bytes although a unit has 12 outputs, so the last four type bytes end up zero.
        std::memset(g_systemBlocks[unit].bytes + SystemByte::ChannelTypes, 0, 16);
        defaultChannelTypes(unit + 1, g_secondUnitModel,
                            g_systemBlocks[unit].bytes + SystemByte::ChannelTypes);
    }

    // 10. Crossover and mixer rows by type.
    for (int o = 0; o < kOutputCount; ++o) {
        const int unit = o < kUnitOutputs ? 0 : 1;
        // Output 14 is slot 2 of unit 2. With second-unit model 0 its type is 15, so it gets an 80
        // to 20000 Hz crossover and level 96 on mixer inputs 2, 12, 14 and 16.
        const int type = g_systemBlocks[unit][SystemByte::ChannelTypes + o % kUnitOutputs];
        writeDefaultCrossoverForType(g_workImage.outputBytes(o), type);
        writeDefaultMixForType(g_workImage.outputBytes(o), type);
        g_outputCurveVisible[o] = 0;
        g_outputCurveVisibleAlt[o] = 0;
        for (int b = 0; b < kOutputEqBands; ++b)
            g_outputBandOrder[o][b] = b;
    }

    // 11. Link tables.
    for (int i = 0; i < kInputCount; ++i)
        g_inputEqLinkGroup[i] = i;
    // The output link and input EQ tables start with each channel's own index, so no two entries
    // match. The delay link table uses 0 for "none" instead, so the two kinds must not be reset
    // alike.
    for (int o = 0; o < kOutputCount; ++o) {
        g_outputLinkGroup[o] = o;
        g_outputDelayLinkGroup[o] = 0;
        g_outputSolo[o] = 0;
    }
    dropSoloMutes();
    dropSoloHolds();
    g_pairedOutputs.clear();

    // 12. Copies of the working image.
    g_defaultImage = g_workImage;
    // Assignment copies all 11432 bytes, as the struct holds plain arrays and no pointers; later
    // edits of one image leave the others alone.
    g_shadowImage = g_workImage;
    g_bypassAllImage = g_workImage;
    g_bypassImage = g_workImage;

    // 13. Unit 2's block leaves initialisation with unit 1's defaults.
    std::memcpy(g_shadowSystemBlocks[1].bytes, g_systemBlocks[0].bytes, kSystemBlockCopied);
    // The 106 bytes include the channel types, so unit 2's own types are replaced by unit 1's
    // here. Step 10 has to run before that, as it reads them; outputs 12 to 23 keep the crossover
    // and mixer rows it wrote. Bytes from 106 on are not touched.
    std::memcpy(g_systemBlocks[1].bytes, g_shadowSystemBlocks[1].bytes, kSystemBlockCopied);
}
