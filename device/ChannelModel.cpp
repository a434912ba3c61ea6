/*
 * Applies the rules that hang on an output's channel type, bridge partner, link group and solo
 * state to the shared images, system blocks and link arrays. Outputs are numbered across both
 * units, so the helpers first turn a number into a unit and a place within it. Types come first:
 * the default crossover, the default mix and the delay groups are worked out from whatever type is
 * set at that moment. Solo has private state here: on bytes are kept before a solo changes them,
 * put back by endSolo, and copied into a hold at an unlink, to be checked against what the device
 * reads back.
 */
#include "device/ChannelModel.h"

#include "device/DiagnosticLog.h"
#include "device/ParameterImage.h"
#include "device/SystemId.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <numeric>

// First output of each bridgeable pair; the partner is the next output. The first half of the
// table belongs to unit 1 and the second half to unit 2, which bridgePairUnit relies on, so the
// order matters.
int g_bridgePairStarts[kBridgePairStartCount] = {4, 6, 16, 18};

void setBridgePairStartsForModel(int secondUnitModel)
{
    const bool modelA = secondUnitModel == 1;
    g_bridgePairStarts[2] = modelA ? 12 : 16;
    g_bridgePairStarts[3] = modelA ? 14 : 18;
}

// Pairs of channel types that belong together as left and right. Types missing here, such as 19 or
// 24, never count in hasLeftRightPair.
const int g_leftRightTypePairs[kLeftRightTypePairCount][2] = {
    {1, 7}, {2, 8}, {3, 9}, {44, 45}, {4, 10}, {5, 11}, {6, 12}, {13, 16}, {14, 17}, {46, 47},
    {15, 18}, {22, 23}, {25, 26}, {27, 28}, {38, 39}, {40, 41}, {32, 33}, {34, 35}, {36, 37}, {30, 31},
};

namespace {

constexpr int kBridgePairsPerUnit = kBridgePairStartCount / 2;
constexpr int kFirstBridgeBit = 2;

bool validOutput(int output) { return output >= 0 && output < kOutputCount; }
bool validInput(int input) { return input >= 0 && input < kInputCount; }
bool validChannel(int channel, bool isOutput) { return isOutput ? validOutput(channel) : validInput(channel); }

// Returns a reference into the system block of the output's unit. There is no range check, so
// callers test validOutput first.
quint8 &typeByte(int output)
{
    return g_systemBlocks[output < kUnitOutputs ? 0 : 1][SystemByte::ChannelTypes + output % kUnitOutputs];
}

const EqBandEntry *bandsOf(const ParameterImage &image, int channel, bool isOutput)
{
    return isOutput ? image.outputs[channel].bands : image.inputs[channel].bands;
}

int bandCount(bool isOutput) { return isOutput ? kOutputEqBands : kInputEqBands; }

int *bandOrderOf(int channel, bool isOutput)
{
    return isOutput ? g_outputBandOrder[channel] : g_inputBandOrder[channel];
}

bool anyBandGain(const ParameterImage &image, int channel, int kind)
{
    const bool isOutput = kind == kOutputKind;
    if (!validChannel(channel, isOutput))
        return false;
    const EqBandEntry *bands = bandsOf(image, channel, isOutput);
    for (int b = 0; b < bandCount(isOutput); ++b)
        if (bands[b].gain != kGainZero)
            return true;
    return false;
}

// Outputs the lock marker covers: unit 1, and unit 2 while it is chained.
int lockedOutputCount() { return g_cascadePresent ? kOutputCount : kUnitOutputs; }

} // namespace

quint8 channelTypeOf(int output)
{
    return validOutput(output) ? typeByte(output) : 0;
}

// A type that does not fit a byte is refused rather than cut down, so the old type stays.
void setChannelType(int output, int type)
{
    if (!validOutput(output) || type < 0 || type > 0xFF)
        return;
    typeByte(output) = quint8(type);
}

void assignDefaultChannelTypes()
{
    for (int unit = 0; unit < 2; ++unit) {
        // Cleared first, so that an entry the defaults do not fill reads as type 0 instead of
        // keeping its old type.
        std::memset(g_systemBlocks[unit].bytes + SystemByte::ChannelTypes, 0, 16);
        defaultChannelTypes(unit + 1, g_secondUnitModel, g_systemBlocks[unit].bytes + SystemByte::ChannelTypes);
    }
}

// Works from the type stored now, so a new type has to be set before this is called.
void applyDefaultCrossoverForType(int output)
{
    if (validOutput(output))
        writeDefaultCrossoverForType(g_workImage.outputBytes(output), channelTypeOf(output));
}

void applyDefaultCrossovers()
{
    for (int o = 0; o < kOutputCount; ++o)
        applyDefaultCrossoverForType(o);
}

void applyDefaultMixForType(int output)
{
    if (validOutput(output))
        writeDefaultMixForType(g_workImage.outputBytes(output), channelTypeOf(output));
}

int bridgePairIndex(int start)
{
    const int *at = std::find(std::begin(g_bridgePairStarts), std::end(g_bridgePairStarts), start);
    return at == std::end(g_bridgePairStarts) ? -1 : int(at - std::begin(g_bridgePairStarts));
}

int bridgePairUnit(int k)
{
    return k / kBridgePairsPerUnit;
}

// Both units use the same bits of their own block: pair 0 is bit 2 of unit 1, pair 3 is bit 3 of
// unit 2.
int bridgePairBit(int k)
{
    return kFirstBridgeBit + k % kBridgePairsPerUnit;
}

void clearBridgeBits()
{
    // Masks out just the pair bits; the other bits of the byte keep their value.
    for (int k = 0; k < kBridgePairStartCount; ++k)
        g_systemBlocks[bridgePairUnit(k)][SystemByte::BridgeBits] &= quint8(~(1 << bridgePairBit(k)));
}

bool isBridgePairChannel(int output, bool asPartner)
{
    if (!validOutput(output))
        return false;
    // A partner is looked up through its start: with a start at 4, output 5 asked as partner
    // searches for 4 and is found.
    return bridgePairIndex(asPartner ? output - 1 : output) >= 0;
}

bool isBridged(int output, bool asPartner)
{
    if (!isBridgePairChannel(output, asPartner))
        return false;
    const int k = bridgePairIndex(asPartner ? output - 1 : output);
    return g_systemBlocks[bridgePairUnit(k)][SystemByte::BridgeBits] >> bridgePairBit(k) & 1;
}

bool copyToBridgePartner(int output)
{
    if (!isBridged(output, false) || !validOutput(output + 1))
        return false;
    // Copies the whole record, one way. Called with the partner's number it changes nothing,
    // because that output is not a pair start.
    g_workImage.outputs[output + 1] = g_workImage.outputs[output];
    return true;
}

bool hasLeftRightPair()
{
    bool anyTyped = false;
    for (int o = 0; o < kOutputCount && !anyTyped; ++o)
        anyTyped = channelTypeOf(o) != 0;
    if (!anyTyped)
        return false;
    auto inPair = [](int type, const int *pair) { return type == pair[0] || type == pair[1]; };
    for (const auto &pair : g_leftRightTypePairs) {
        for (int k = 0; k < kOutputCount; ++k) {
            if (!inPair(channelTypeOf(k), pair))
                continue;
            for (int j = 0; j < kOutputCount; ++j)
                if (j != k && inPair(channelTypeOf(j), pair))
                    return true;
        }
    }
    return false;
}

// An output whose link group is its own index is linked to no other; for delay groups 0 means
// none.
void resetLinkGroups(bool alsoDelayAndSolo)
{
    for (int o = 0; o < kOutputCount; ++o) {
        g_outputLinkGroup[o] = o;
        if (alsoDelayAndSolo)
            g_outputDelayLinkGroup[o] = 0;
    }
    if (alsoDelayAndSolo)
        endSolo();
    g_pairedOutputs.clear();
}

void resetOutputEqToDefaults()
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &out = g_workImage.outputs[o];
        const OutputChannelRecord &def = g_defaultImage.outputs[o];
        for (int b = 0; b < kOutputEqBands; ++b) {
            out.bands[b].frequency = def.bands[b].frequency;
            out.bands[b].gain = def.bands[b].gain;
            out.bands[b].bandwidth = def.bands[b].bandwidth;
            // Both bypass images get the default gains too; otherwise hasSavedEqGain would go on
            // answering from the gains before the reset.
            g_bypassImage.outputs[o].bands[b].gain = def.bands[b].gain;
            g_bypassAllImage.outputs[o].bands[b].gain = def.bands[b].gain;
        }
        out.phaseBand.type = 0;
    }
}

void restoreOutputsOnAndGain()
{
    for (int o = 0; o < kOutputCount; ++o) {
        g_workImage.outputs[o].on = g_defaultImage.outputs[o].on;
        g_workImage.outputs[o].gain = kGainZero;
    }
}

void clearOutputDelays()
{
    for (OutputChannelRecord &out : g_workImage.outputs)
        out.delay = 0;
}

void restorePhaseBands()
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &out = g_workImage.outputs[o];
        const OutputChannelRecord &def = g_defaultImage.outputs[o];
        out.phaseBand.frequency = def.phaseBand.frequency;
        out.phaseBand.bandwidth = def.phaseBand.bandwidth;
        out.phaseBand.type = 0;
        out.phase = def.phase;
    }
}

bool resetParameterGroups(const QByteArray &ids)
{
    // The position in ids is the group and a nonzero byte selects it; a short array leaves the
    // later groups alone. Bytes 0, 1, 0, 1 restore the crossovers, clear the delays and return
    // false, since the result only tells whether the mix was reset.
    const auto chosen = [&ids](int group) { return group < ids.size() && ids.at(group) != 0; };
    if (chosen(0))
        resetOutputEqToDefaults();
    if (chosen(1))
        applyDefaultCrossovers();
    if (chosen(2))
        restoreOutputsOnAndGain();
    if (chosen(3))
        clearOutputDelays();
    if (chosen(4))
        restorePhaseBands();
    if (chosen(5))
        for (int o = 0; o < kOutputCount; ++o)
            applyDefaultMixForType(o);
    if (chosen(6))
        resetLinkGroups(false);
    return chosen(5);
}

namespace {
struct SoloMutes {
    // An entry in on means something only while its kept flag is set. While pinned is set, endSolo
    // does nothing.
    bool kept[kOutputCount] = {};
    quint8 on[kOutputCount] = {};
    bool pinned = false;
};
SoloMutes s_soloMutes;

// What a relink or a second unit's return is checked against.
struct SoloHold {
    bool unit[2] = {};             // per unit: held, its read not yet ended
    quint8 on[kOutputCount] = {};  // the on bytes each unit was last given
    bool atUnlink = false;         // the solo below waits for the first read
    int solo[kOutputCount] = {};
    SoloMutes mutes;
};
SoloHold s_soloHold;

int unitOfOutput(int o)
{
    return o < kUnitOutputs ? 0 : 1;
}

// Reads the shadow image, into which the scanner copies differences as it requests their writes;
// the working image may already hold changes not yet asked for.
void holdUnitAsLastGiven(int u)
{
    s_soloHold.unit[u] = true;
    for (int o = u * kUnitOutputs; o < (u + 1) * kUnitOutputs; ++o)
        s_soloHold.on[o] = g_shadowImage.outputs[o].on;
}
} // namespace

void keepSoloMutes()
{
    for (int o = 0; o < kOutputCount; ++o) {
        // An output already kept is skipped, or a second solo would save the muted state as the
        // original. With on at 1 kept and then muted to 0, the next call still leaves 1 to be
        // restored.
        if (s_soloMutes.kept[o] || !isChannelShown(o, true))
            continue;
        s_soloMutes.kept[o] = true;
        s_soloMutes.on[o] = g_workImage.outputs[o].on;
    }
}

bool soloMutesKept()
{
    return std::any_of(std::begin(s_soloMutes.kept), std::end(s_soloMutes.kept), [](bool k) { return k; });
}

bool soloFlagged()
{
    return std::any_of(std::begin(g_outputSolo), std::end(g_outputSolo), [](int s) { return s != 0; });
}

void endSolo()
{
    // A pinned solo keeps its flags as well as its mutes.
    if (s_soloMutes.pinned)
        return;
    for (int o = 0; o < kOutputCount; ++o) {
        // Mutes of an absent unit 2 stay kept, although the solo flags below are cleared for both
        // units.
        if (!s_soloMutes.kept[o] || (unitOfOutput(o) == 1 && !g_cascadePresent))
            continue;
        g_workImage.outputs[o].on = s_soloMutes.on[o];
        s_soloMutes.kept[o] = false;
    }
    for (int &solo : g_outputSolo)
        solo = 0;
}

void dropSoloMutes()
{
    // The pin is carried over the reset; only pinSolo changes it.
    const bool pinned = s_soloMutes.pinned;
    s_soloMutes = SoloMutes();
    s_soloMutes.pinned = pinned;
}

void holdSoloMutesForRelink(bool unit2)
{
    // Only the first call saves the solo; repeated calls before the restore must not replace it
    // with a later state.
    if (!s_soloHold.atUnlink) {
        s_soloHold.atUnlink = true;
        std::copy(std::begin(g_outputSolo), std::end(g_outputSolo), std::begin(s_soloHold.solo));
        s_soloHold.mutes = s_soloMutes;
        s_soloHold.mutes.pinned = false;
    }
    if (!s_soloHold.unit[0])
        holdUnitAsLastGiven(0);
    if (unit2 && !s_soloHold.unit[1])
        holdUnitAsLastGiven(1);
}

// Takes the on bytes afresh even if unit 2 is already held, unlike holdSoloMutesForRelink.
void holdSoloMutesOfUnit2()
{
    holdUnitAsLastGiven(1);
}

void restoreSoloHeldAtUnlink()
{
    if (!s_soloHold.atUnlink)
        return;
    // Cleared so that the saved solo is put back once. The live pin survives, as the held copy
    // carries none.
    s_soloHold.atUnlink = false;
    std::copy(std::begin(s_soloHold.solo), std::end(s_soloHold.solo), std::begin(g_outputSolo));
    const bool pinned = s_soloMutes.pinned;
    s_soloMutes = s_soloHold.mutes;
    s_soloMutes.pinned = pinned;
}

bool unitReadsBackAsHeld(int unit)
{
    const int u = unitIndex(unit);
    if (!s_soloHold.unit[u])
        return false;
    // The hold is used up whatever the outcome, so a second call returns false until the unit is
    // held again. The unit's on bytes must already be in the working image, and a single
    // difference fails the check.
    s_soloHold.unit[u] = false;
    for (int o = u * kUnitOutputs; o < (u + 1) * kUnitOutputs; ++o)
        if (g_workImage.outputs[o].on != s_soloHold.on[o])
            return false;
    return true;
}

void forgetSoloMutesOfUnit(int unit)
{
    const int u = unitIndex(unit);
    for (int o = u * kUnitOutputs; o < (u + 1) * kUnitOutputs; ++o)
        s_soloMutes.kept[o] = false;
}

void dropSoloHolds()
{
    s_soloHold = SoloHold();
}

void pinSolo(bool pinned)
{
    s_soloMutes.pinned = pinned;
}

namespace {

// Modes 0, 1 and 4 share no type, while mode 2 takes in all of them. Type 22 is in modes 2 and 4;
// type 27 is in mode 2 alone.
bool typeInDelayGroupMode(int type, int mode)
{
    switch (mode) {
    case 0: // front
        return (type >= 1 && type <= 12) || type == 19 || type == 20 || type == 32 || type == 33
               || type == 42 || type == 44 || type == 45;
    case 1: // rear
        return (type >= 13 && type <= 18) || type == 21 || type == 25 || type == 26
               || (type >= 29 && type <= 31) || type == 34 || type == 35 || type == 43 || type == 46
               || type == 47;
    case 2: // all
        return type >= 1 && type <= 47;
    case 4: // subwoofer
        return type >= 22 && type <= 24;
    default: // 3 none
        return false;
    }
}

} // namespace

void assignDelayLinkGroups(int mode)
{
    // Mode 3 is accepted and clears every group, whereas a mode out of range leaves the groups as
    // they are.
    if (mode < 0 || mode > 4)
        return;
    for (int o = 0; o < kOutputCount; ++o)
        g_outputDelayLinkGroup[o] =
            isChannelShown(o, true) && typeInDelayGroupMode(channelTypeOf(o), mode) ? 1 : 0;
}

bool isDeviceLocked()
{
    for (int o = 0; o < lockedOutputCount(); ++o)
        if (g_workImage.outputs[o].lockMarker == kLockMarkerLocked)
            return true;
    return false;
}

// Covers the same outputs as isDeviceLocked, so unlocking also turns its answer to false. Markers
// of an unchained unit 2 are not touched.
void setLockMarker(bool lock)
{
    for (int o = 0; o < lockedOutputCount(); ++o)
        g_workImage.outputs[o].lockMarker = lock ? kLockMarkerLocked : kLockMarkerUnlocked;
}

bool hasEqGain(int channel, int kind)
{
    return anyBandGain(g_workImage, channel, kind);
}

bool hasSavedEqGain(int channel, int kind)
{
    return anyBandGain(g_bypassAllImage, channel, kind);
}

void sortBandsByFrequency(int channel, bool isOutput)
{
    if (!validChannel(channel, isOutput))
        return;
    const EqBandEntry *bands = bandsOf(g_workImage, channel, isOutput);
    const int count = bandCount(isOutput);
    int *order = bandOrderOf(channel, isOutput);
    // Sorts indices, not the bands themselves. The stable sort keeps bands of equal frequency in
    // band order: frequencies 100, 50, 100 give 1, 0, 2.
    std::iota(order, order + count, 0);
    std::stable_sort(order, order + count,
                     [bands](int a, int b) { return bands[a].frequency < bands[b].frequency; });
    QList<int> sorted;
    for (int p = 0; p < count; ++p)
        sorted.append(order[p]);
    qCDebug(lcHarlo) << "排序后的下标:" << channel << sorted;
}

int bandDisplayPosition(int channel, int band, bool isOutput)
{
    if (!validChannel(channel, isOutput))
        return band;
    // Inverts the order left by sortBandsByFrequency, so it is only as fresh as the last sort.
    // With order 1, 0, 2, band 0 is at position 1.
    const int *order = bandOrderOf(channel, isOutput);
    for (int p = 0; p < bandCount(isOutput); ++p)
        if (order[p] == band)
            return p;
    return band;
}

bool isLastChannelOfUnit(int output)
{
    return output == kUnitOutputs - 1 || output == kOutputCount - 1;
}

int lastOutputIndex()
{
    return g_showMasterUnit ? kUnitOutputs - 1 : kOutputCount - 1;
}

bool isSecondUnitModelA()
{
    return g_secondUnitModel == 1;
}

// With wholeSystem the answer depends on whether unit 2 is chained; without it, on which unit the
// view shows. Outputs 10 and 11 are never shown.
bool isChannelShown(int output, bool wholeSystem)
{
    auto in = [output](int from, int to) { return output >= from && output <= to; };
    const bool firstUnit = in(0, 9);
    if (wholeSystem && !g_cascadePresent)
        return firstUnit;
    if (!wholeSystem && g_showMasterUnit)
        return firstUnit;
    bool secondUnit = false;
    switch (g_secondUnitModel) {
    case 1:
        secondUnit = wholeSystem ? in(12, 19) : in(12, 20);
        break;
    case 3:
        secondUnit = in(12, 13) || in(16, 21);
        break;
    default:
        secondUnit = in(12, 21);
        break;
    }
    // The whole system adds unit 2 to unit 1; one unit shows unit 2 alone.
    return wholeSystem ? firstUnit || secondUnit : secondUnit;
}

bool isRegularInput(int input)
{
    if (!validInput(input))
        return false;
    switch (input) {
    case 8: case 9: case 10: case 11: case 28: case 29:
        return false;
    case 26: case 27:
        if (g_cascadePresent)
            return false;
        break;
    default:
        break;
    }
    return g_cascadePresent || input < kUnitInputs;
}

// Swaps 10 with 16, 11 with 17, 28 with 34 and 29 with 35. Applying it twice gives the input back,
// so it serves both directions.
int mapInputDisplayIndex(int input)
{
    switch (input) {
    case 10: return 16;
    case 11: return 17;
    case 16: return 10;
    case 17: return 11;
    case 28: return 34;
    case 29: return 35;
    case 34: return 28;
    case 35: return 29;
    default: return input;
    }
}

QString channelLabel(int output)
{
    // Unit 2 continues the count after the hidden outputs 10 and 11: output 9 is CH10 and output
    // 12 is CH11. Model 3 also skips 14 and 15, so output 13 is CH12 and output 16 is CH13.
    int number = output < kUnitOutputs ? output + 1 : output - 1;
    if (g_secondUnitModel == 3 && output > 13)
        number = output - 3;
    return QStringLiteral("CH%1").arg(number);
}
