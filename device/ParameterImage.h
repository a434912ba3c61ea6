#pragma once
// The in-memory image of every device parameter, laid out byte for byte as
// the device stores it. These layouts are a wire and file format: offsets,
// widths and defaults are binding, hence the static_asserts below.

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstddef>

constexpr int kInputCount = 36;          // both units
constexpr int kOutputCount = 24;
constexpr int kUnitInputs = 18;
constexpr int kUnitOutputs = 12;
constexpr int kPresetSlots = 6;
constexpr int kOutputEqBands = 10;
constexpr int kInputEqBands = 6;
constexpr int kHeadSize = 296;
constexpr int kPresetNameSize = 16;
constexpr int kInputRecordSize = 112;
constexpr int kOutputRecordSize = 296;
constexpr int kImageSize = 11432;
constexpr int kSystemBlockSize = 128;
constexpr int kSystemBlockCopied = 106;  // what initialisation copies as a whole
constexpr int kStatusWordCount = 100;
constexpr int kRequestTemplateSize = 416;

constexpr int kGainZero = 600;           // gain code of 0 dB, 0.1 dB per step
constexpr quint8 kLockMarkerLocked = 0x21;
constexpr quint8 kLockMarkerUnlocked = 0x20;

#pragma pack(push, 1)

struct EqBandEntry {
    quint16 frequency;   // Hz
    quint16 gain;        // 600 = 0 dB
    quint16 bandwidth;   // index 0..295 into g_bandwidthQTable
    quint8 reserved;
    quint8 type;         // 0 peaking, 1 low shelf, 2 high shelf, 3 all-pass
};

struct CrossoverEntry {
    quint16 highPassFrequency;
    quint8 highPassType;     // 0 Linkwitz-Riley, 1 Butterworth, 2 Bessel
    quint8 highPassSlope;    // 0..7 = 6..48 dB/oct, 8 = off
    quint16 lowPassFrequency;
    quint8 lowPassType;
    quint8 lowPassSlope;
};

struct InputChannelRecord {
    EqBandEntry bands[kInputEqBands];   // entries 0..5
    EqBandEntry extraBands[4];          // entries 6..9, carried, never edited
    quint8 unused80;
    quint8 phase;                       // 1 inverted
    quint16 unused82;
    quint16 delay;                      // 1/96 ms steps, 0..480
    quint8 eqMode;
    quint8 reserved87;
    CrossoverEntry crossover;           // entry 11
    quint8 reserved96[8];               // entry 12
    quint8 tail[8];                     // entry 13
};

struct OutputChannelRecord {
    EqBandEntry bands[kOutputEqBands];  // entries 0..9
    EqBandEntry extraBands[5];          // entries 10..14
    quint8 entry15[8];
    quint8 entry16[8];
    quint8 entry17[8];
    quint8 entry18to19[16];
    EqBandEntry moreBands[10];          // entries 20..29
    EqBandEntry phaseBand;              // entry 30: the phase all-pass
    quint8 on;                          // 0 muted
    quint8 phase;
    quint16 gain;                       // 0..720
    quint16 delay;                      // 1/96 ms steps, 0..1920
    quint8 eqMode;
    quint8 reserved255;
    CrossoverEntry crossover;           // entry 32
    quint8 mix[20];                     // mixer input m at 264 + m
    quint16 largestDistance;            // record 0 only
    quint8 sensitivity;
    quint8 reserved287;
    quint8 lockMarker;                  // 0x21 locked
    quint8 reserved289;
    quint8 lockCode[6];                 // record 0 only
};

struct ParameterImage {
    quint8 head[kHeadSize];             // preset name in bytes 0..15
    InputChannelRecord inputs[kInputCount];
    OutputChannelRecord outputs[kOutputCount];

    quint8 *bytes() { return reinterpret_cast<quint8 *>(this); }
    const quint8 *bytes() const { return reinterpret_cast<const quint8 *>(this); }
    quint8 *inputBytes(int i) { return reinterpret_cast<quint8 *>(&inputs[i]); }
    quint8 *outputBytes(int o) { return reinterpret_cast<quint8 *>(&outputs[o]); }
    const quint8 *inputBytes(int i) const { return reinterpret_cast<const quint8 *>(&inputs[i]); }
    const quint8 *outputBytes(int o) const { return reinterpret_cast<const quint8 *>(&outputs[o]); }
};

struct SystemBlock {
    quint8 bytes[kSystemBlockSize];
    quint8 &operator[](int i) { return bytes[i]; }
    quint8 operator[](int i) const { return bytes[i]; }
};

#pragma pack(pop)

static_assert(sizeof(EqBandEntry) == 8, "band entry");
static_assert(offsetof(EqBandEntry, gain) == 2 && offsetof(EqBandEntry, bandwidth) == 4
              && offsetof(EqBandEntry, reserved) == 6 && offsetof(EqBandEntry, type) == 7, "band fields");
static_assert(sizeof(CrossoverEntry) == 8, "crossover entry");
static_assert(offsetof(CrossoverEntry, lowPassFrequency) == 4 && offsetof(CrossoverEntry, lowPassSlope) == 7, "crossover fields");
static_assert(sizeof(InputChannelRecord) == kInputRecordSize, "input record");
static_assert(offsetof(InputChannelRecord, extraBands) == 48, "input extra bands");
static_assert(offsetof(InputChannelRecord, unused80) == 80 && offsetof(InputChannelRecord, phase) == 81
              && offsetof(InputChannelRecord, unused82) == 82 && offsetof(InputChannelRecord, delay) == 84
              && offsetof(InputChannelRecord, eqMode) == 86 && offsetof(InputChannelRecord, crossover) == 88
              && offsetof(InputChannelRecord, reserved96) == 96 && offsetof(InputChannelRecord, tail) == 104,
              "input record fields");
static_assert(sizeof(OutputChannelRecord) == kOutputRecordSize, "output record");
static_assert(offsetof(OutputChannelRecord, extraBands) == 80 && offsetof(OutputChannelRecord, entry15) == 120
              && offsetof(OutputChannelRecord, entry16) == 128 && offsetof(OutputChannelRecord, entry17) == 136
              && offsetof(OutputChannelRecord, entry18to19) == 144 && offsetof(OutputChannelRecord, moreBands) == 160
              && offsetof(OutputChannelRecord, phaseBand) == 240, "output band entries");
static_assert(offsetof(OutputChannelRecord, on) == 248 && offsetof(OutputChannelRecord, phase) == 249
              && offsetof(OutputChannelRecord, gain) == 250 && offsetof(OutputChannelRecord, delay) == 252
              && offsetof(OutputChannelRecord, eqMode) == 254 && offsetof(OutputChannelRecord, crossover) == 256
              && offsetof(OutputChannelRecord, mix) == 264 && offsetof(OutputChannelRecord, largestDistance) == 284
              && offsetof(OutputChannelRecord, sensitivity) == 286 && offsetof(OutputChannelRecord, lockMarker) == 288
              && offsetof(OutputChannelRecord, lockCode) == 290, "output record fields");
static_assert(sizeof(ParameterImage) == kImageSize, "parameter image");
static_assert(offsetof(ParameterImage, inputs) == 296 && offsetof(ParameterImage, outputs) == 4328, "image layout");
static_assert(sizeof(SystemBlock) == kSystemBlockSize, "system block");

// Byte offsets inside a record, for code that addresses entries by number.
namespace OutputOffset {
constexpr int PhaseBand = 240, On = 248, Phase = 249, Gain = 250, Delay = 252, EqMode = 254,
              Crossover = 256, Mix = 264, LargestDistance = 284, Sensitivity = 286,
              LockMarker = 288, LockCode = 290;
}
namespace InputOffset {
constexpr int Phase = 81, Delay = 84, EqMode = 86, Crossover = 88;
}

// Byte offsets inside a SystemBlock.
namespace SystemByte {
constexpr int MainSource = 0, MainVolume = 2, MainVolumeSource6 = 7, DialVolume = 8,
              TweeterGuard = 10, NoiseGate = 11, PowerOnDelay = 12, MainOn = 14, PowerOffDelay = 15,
              ChannelTypes = 16, TemperatureProtection = 34, BridgeBits = 35, MixerSource = 36,
              MixerStart = 37, SourceAttenuation = 38, CurrentPreset = 40, SourcePresetsOn = 48,
              SourcePresets = 49, ReactionTime = 55, ReadOnlyArea = 56, SerialNumber = 64,
              SerialNumberEnd = 104;
}

// Undo history of one channel: a position and up to 50 record snapshots.
struct ChannelHistory {
    int position = 0;
    QList<QByteArray> snapshots;
};

// --- Image copies -----------------------------------------------------------
extern ParameterImage g_workImage;      // what every page edits
extern ParameterImage g_shadowImage;    // what the device holds; write payloads come from here
extern ParameterImage g_defaultImage;   // the image right after initialisation
extern ParameterImage g_bypassImage;    // values hidden by a single bypass
extern ParameterImage g_bypassAllImage; // gains hidden by bypass-all, mixer levels of groups switched off
extern ParameterImage g_presetStore[2][kPresetSlots]; // [unit][slot]; slot = group - 1

extern SystemBlock g_systemBlocks[2];        // unit 1, unit 2
extern SystemBlock g_shadowSystemBlocks[2];  // device-side copies

extern const quint8 g_defaultInputRecord[kInputRecordSize];
extern const quint8 g_defaultOutputRecord[kOutputRecordSize];

// --- Side tables -------------------------------------------------------------
extern int g_outputLinkGroup[kOutputCount];
extern int g_inputEqLinkGroup[kInputCount];
extern int g_inputLinkGroup[kInputCount];        // 0 none, 1..3 = A..C
extern int g_outputDelayLinkGroup[kOutputCount]; // 0 none, 1..4 = A..D
extern int g_outputSolo[kOutputCount];
extern quint8 g_linkKindEnabled[6];
extern int g_outputBandOrder[kOutputCount][kOutputEqBands];
extern int g_inputBandOrder[kInputCount][kInputEqBands];
extern quint8 g_outputCurveVisible[kOutputCount];
extern quint8 g_outputCurveVisibleAlt[kOutputCount];
extern quint8 g_inputCurveVisible[kInputCount];
extern QList<int> g_pairedOutputs;
extern ChannelHistory g_outputHistory[kOutputCount];
extern ChannelHistory g_inputHistory[kInputCount];

// --- Request flags (pages set them, the change scanner serves and clears them)
extern quint8 g_requestReadAllGroups;
extern quint8 g_requestPresetFileComplete;
extern quint8 g_requestPresetFileSingle;
extern quint8 g_requestStoreUpload;
extern quint8 g_requestRestart;
extern quint8 g_requestStoreDownload;
extern quint8 g_requestNameSend;
extern quint8 g_requestBulkPending;
extern int g_groupToDelete;
extern int g_storeRequestGroup;
// Lowers every request flag: what was asked of one connection is never
// served by the next. Called with the link lock held when the link stops.
void dropLinkRequests();
// The name the naming dialog confirmed last, for the slot save: GBK text and
// zeros in bytes 0..13; bytes 14 and 15 are never written.
extern char g_enteredPresetName[kPresetNameSize];

// --- Link and unit state (what the pages show is device/PageState.h) ---------
extern int g_statusWords[kStatusWordCount];
// 1 while the status words may be older than a write of unit 1's sources,
// volumes or main settings (system ids 2 and 5) that has not reached the
// unit yet: they are not what the unit holds then. Kept by the change
// scanner (BufDataProce, main writes).
extern quint8 g_statusOlderThanMainWrite;
extern int g_secondUnitModel;   // 0 none, 1..3 by the second unit's identifier
extern bool g_cascadePresent;
extern quint8 g_showMasterUnit; // non-zero: pages show unit 1

// --- Link status, written by the worker's reply storing ----------------------
constexpr int kLampBytesPerUnit = 12;
extern quint8 g_lampStatus[2 * kLampBytesPerUnit]; // level lamps, unit 1 then unit 2
extern quint8 g_cascadeLinked;      // link bits last seen in unit 1's status
extern quint8 g_cascadeLinked2;
extern quint8 g_versionAccepted;    // unit 1 named itself a supported model
extern quint8 g_parametersChanged;  // an edit that turns the preset into "Custom" went out

// The request header every outgoing frame is built from.
extern quint8 g_requestTemplate[kRequestTemplateSize];

// Fills every copy, block and side table with defaults. Called once at start-up.
void initParameterImage();

// Per-type defaults, shared by initialisation and the channel operations.
void writeDefaultCrossoverForType(quint8 *outputRecord, int channelType);
void writeDefaultMixForType(quint8 *outputRecord, int channelType);
// The default channel types of outputs 0..11 of a unit (1 or 2).
void defaultChannelTypes(int unit, int secondUnitModel, quint8 types[kUnitOutputs]);
