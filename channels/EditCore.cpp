/*
 * Applies channel edits to g_workImage and to the link, solo and bridge state, then reports what
 * changed. An output edit reaches the edited output n, its bridge partner, and the linked outputs
 * with their partners; several band edits go through editOverLink, which copies to n's partner
 * last. Simple fields are marked as they are written, while band and crossover edits compare the
 * records with a snapshot that has to be taken first. Input value edits answer with a list of
 * inputs in place of OutputChanges. Bypassed gains wait in g_bypassImage and g_bypassAllImage
 * until a restore.
 */
#include "channels/EditCore.h"

#include "device/ChannelModel.h"

#include <algorithm>
#include <cstring>

// Group 0 means unlinked, so it gives an empty list, as do a null table and an n out of range. A
// bridged pair is represented by its first output: with pair 4/5 and only 5 in n's group, the list
// holds 4, and the callers then bring 5 along as its partner.
QVector<int> linkedOutputsIn(const int *groups, int n)
{
    QVector<int> out;
    if (!groups || n < 0 || n >= kOutputCount || groups[n] == 0)
        return out;
    for (int i = 0; i < kOutputCount; ++i) {
        if (i == n || groups[i] != groups[n])
            continue;
        const int member = isBridged(i, true) ? i - 1 : i;
        if (member == n || out.contains(member))
            continue;
        out.append(member);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QVector<int> linkedOutputs(int n)
{
    return linkedOutputsIn(g_outputLinkGroup, n);
}

// --- OutputChanges -------------------------------------------------------------

void OutputChanges::mark(int output, quint8 field)
{
    if (output >= 0 && output < kOutputCount)
        fields[output] |= field;
}

bool OutputChanges::has(int output, quint8 field) const
{
    return output >= 0 && output < kOutputCount && (fields[output] & field);
}

bool OutputChanges::any() const
{
    return std::any_of(std::begin(fields), std::end(fields), [](quint8 f) { return f != 0; });
}

QVector<int> OutputChanges::outputs(quint8 field) const
{
    QVector<int> out;
    for (int o = 0; o < kOutputCount; ++o)
        if (fields[o] & field)
            out.append(o);
    return out;
}

bool OutputChanges::touchesSubVolume() const
{
    return !outputs(FieldOn | FieldGain | FieldSolo | FieldRecord).isEmpty();
}

OutputChanges &OutputChanges::operator|=(const OutputChanges &other)
{
    for (int o = 0; o < kOutputCount; ++o)
        fields[o] |= other.fields[o];
    return *this;
}

bool OutputChanges::operator==(const OutputChanges &other) const
{
    return std::equal(std::begin(fields), std::end(fields), std::begin(other.fields));
}

// --- Edits -----------------------------------------------------------------------

namespace {

bool validOutput(int n) { return n >= 0 && n < kOutputCount; }

OutputChannelRecord &workOutput(int o) { return g_workImage.outputs[o]; }

bool kindOn(const LinkScope &scope, LinkKind kind) { return scope.kinds && scope.kinds[kind]; }

// field := value, marking bit of output o in c when that changed it.
template <typename T>
void setAndMark(OutputChanges &c, int o, T &field, int value, quint8 bit)
{
    // Compared after conversion to the field's own type, so the test is against what would be
    // stored. An equal value leaves no mark.
    if (field != T(value)) {
        field = T(value);
        c.mark(o, bit);
    }
}

// Sets the on byte to 1 when it is 0; for a pair start the partner as well.
void unmute(OutputChanges &c, int o)
{
    if (workOutput(o).on == 0)
        setAndMark(c, o, workOutput(o).on, 1, FieldOn);
    if (startsBridgedPair(o) && workOutput(o + 1).on == 0)
        setAndMark(c, o + 1, workOutput(o + 1).on, 1, FieldOn);
}

} // namespace

// Both outputs of the pair are range-checked here, so callers may index n + 1 once this is true.
bool startsBridgedPair(int n)
{
    return validOutput(n) && validOutput(n + 1) && isBridged(n, false);
}

OutputChanges setOutputGain(int n, int code, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    // Clamped before the difference is taken, so linked outputs move by what n really moved.
    code = qBound(0, code, kGainCodeMax);
    const int delta = code - workOutput(n).gain;
    // Setting the gain it already has does nothing at all: a muted output stays muted and the link
    // is not followed.
    if (delta == 0)
        return c;
    setAndMark(c, n, workOutput(n).gain, code, FieldGain);
    unmute(c, n);
    if (startsBridgedPair(n))
        setAndMark(c, n + 1, workOutput(n + 1).gain, code, FieldGain);
    if (!kindOn(scope, LinkKindGain))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        // Each member is clamped on its own, and what is cut off is lost: a member 10 below the
        // top moved by 30 stops at the top, and moving back by 30 leaves it 20 below where it
        // began.
        setAndMark(c, i, workOutput(i).gain, qBound(0, workOutput(i).gain + delta, kGainCodeMax), FieldGain);
        unmute(c, i);
        // The partner copies the member's clamped result instead of moving by delta, so the pair
        // ends equal even if it was not before.
        if (startsBridgedPair(i))
            setAndMark(c, i + 1, workOutput(i + 1).gain, workOutput(i).gain, FieldGain);
    }
    return c;
}

// n is set to the given state, but linked outputs flip their own, so a mixed group stays mixed.
// There is no early return when n already has that state: calling twice with the same value flips
// the linked outputs twice.
OutputChanges setOutputMuted(int n, bool muted, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    const int on = muted ? 0 : 1;
    setAndMark(c, n, workOutput(n).on, on, FieldOn);
    if (startsBridgedPair(n))
        setAndMark(c, n + 1, workOutput(n + 1).on, on, FieldOn);
    if (!kindOn(scope, LinkKindMute))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        setAndMark(c, i, workOutput(i).on, workOutput(i).on ? 0 : 1, FieldOn);
        if (startsBridgedPair(i))
            setAndMark(c, i + 1, workOutput(i + 1).on, workOutput(i).on, FieldOn);
    }
    return c;
}

OutputChanges setOutputPhase(int n, bool inverted, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    const int phase = inverted ? 1 : 0;
    setAndMark(c, n, workOutput(n).phase, phase, FieldPhase);
    if (startsBridgedPair(n))
        setAndMark(c, n + 1, workOutput(n + 1).phase, phase, FieldPhase);
    if (!kindOn(scope, LinkKindPhase))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        setAndMark(c, i, workOutput(i).phase, workOutput(i).phase ? 0 : 1, FieldPhase);
        if (startsBridgedPair(i))
            setAndMark(c, i + 1, workOutput(i + 1).phase, workOutput(i).phase, FieldPhase);
    }
    return c;
}

namespace {

// One value per output read and written through `at`: n := value, the
// partner copies it, linked outputs move by the difference, clamped.
template <typename At>
OutputChanges spreadByDifference(int n, int value, const LinkScope &scope, At at)
{
    // `at` has to return a reference, because the same expression reads the old value and receives
    // the new one; it lets delays in the records and distances in a caller's array share these
    // rules.
    OutputChanges c;
    if (!validOutput(n))
        return c;
    value = qBound(0, value, kOutputDelayMax);
    const int delta = value - int(at(n));
    if (delta == 0)
        return c;
    setAndMark(c, n, at(n), value, FieldDelay);
    if (startsBridgedPair(n))
        setAndMark(c, n + 1, at(n + 1), value, FieldDelay);
    for (int i : linkedOutputsIn(scope.groups, n)) {
        // Moving n from 100 to 40 gives a delta of -60, and a member at 20 stops at 0 rather than
        // going to -40.
        setAndMark(c, i, at(i), qBound(0, int(at(i)) + delta, kOutputDelayMax), FieldDelay);
        if (startsBridgedPair(i))
            setAndMark(c, i + 1, at(i + 1), int(at(i)), FieldDelay);
    }
    return c;
}

} // namespace

OutputChanges setOutputDelay(int n, int delay, const LinkScope &scope)
{
    return spreadByDifference(n, delay, scope, [](int o) -> quint16 & { return workOutput(o).delay; });
}

OutputChanges setOutputDistance(int *distances, int n, int distance, const LinkScope &scope)
{
    if (!distances)
        return OutputChanges();
    return spreadByDifference(n, distance, scope, [distances](int o) -> int & { return distances[o]; });
}

namespace {

// One output's own reset or restore; false when `agree` and its state does not.
bool resetOne(OutputChanges &c, int o, bool reset, bool agree, int *distances, int *backups)
{
    OutputChannelRecord &saved = g_bypassImage.outputs[o];
    const int shown = distances ? distances[o] : workOutput(o).delay;
    const bool holdsValue = shown != 0 || workOutput(o).gain != kGainZero;
    // holdsValue has to equal reset: a reset skips a member that is already at zero delay and
    // kGainZero, which keeps its earlier save, and a restore skips one that holds something, which
    // keeps its current values.
    if (agree && holdsValue != reset)
        return false;
    if (reset) {
        if (distances) {
            backups[o] = distances[o];
            setAndMark(c, o, distances[o], 0, FieldDelay);
        } else {
            saved.delay = workOutput(o).delay;
            setAndMark(c, o, workOutput(o).delay, 0, FieldDelay);
        }
        saved.gain = workOutput(o).gain;
        setAndMark(c, o, workOutput(o).gain, kGainZero, FieldGain);
    } else {
        if (distances)
            setAndMark(c, o, distances[o], backups[o], FieldDelay);
        else
            setAndMark(c, o, workOutput(o).delay, saved.delay, FieldDelay);
        setAndMark(c, o, workOutput(o).gain, saved.gain, FieldGain);
    }
    return true;
}

void copyDelayAndGain(OutputChanges &c, int o, int *distances)
{
    // The second output has no save of its own written here; on a restore it takes the first
    // output's restored values.
    if (!startsBridgedPair(o))
        return;
    if (distances)
        setAndMark(c, o + 1, distances[o + 1], distances[o], FieldDelay);
    else
        setAndMark(c, o + 1, workOutput(o + 1).delay, workOutput(o).delay, FieldDelay);
    setAndMark(c, o + 1, workOutput(o + 1).gain, workOutput(o).gain, FieldGain);
}

} // namespace

// n is reset or restored without looking at its state, linked outputs only where it agrees. A
// linked pair's second output is copied only after the first really took part, so a skipped pair
// is left whole.
OutputChanges resetDelayAndGain(int n, bool reset, int *distances, int *backups, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n) || (distances && !backups))
        return c;
    resetOne(c, n, reset, false, distances, backups);
    copyDelayAndGain(c, n, distances);
    for (int i : linkedOutputsIn(scope.groups, n))
        if (resetOne(c, i, reset, true, distances, backups))
            copyDelayAndGain(c, i, distances);
    return c;
}

namespace {

// Copies of the on bytes and solo flags from before an operation. toggleSolo writes these
// directly, without marks, so the changes are found by comparison afterwards.
struct SoloState {
    quint8 on[kOutputCount];
    int solo[kOutputCount];
    SoloState()
    {
        for (int o = 0; o < kOutputCount; ++o) {
            on[o] = workOutput(o).on;
            solo[o] = g_outputSolo[o];
        }
    }
    OutputChanges changesSince() const
    {
        OutputChanges c;
        for (int o = 0; o < kOutputCount; ++o) {
            if (on[o] != workOutput(o).on)
                c.mark(o, FieldOn);
            if (solo[o] != g_outputSolo[o])
                c.mark(o, FieldSolo);
        }
        return c;
    }
};

} // namespace

OutputChanges clearSolo()
{
    // Has to be taken before endSolo, or the comparison would find nothing.
    const SoloState before;
    endSolo();
    return before.changesSince();
}

void holdSoloForRelink()
{
    holdSoloMutesForRelink(g_cascadePresent);
}

void holdSoloForUnit2Return()
{
    holdSoloMutesOfUnit2();
}

bool keepSoloThroughRead(int unit)
{
    // What was clicked while no link was up is dropped like every such edit.
    if (unit == 1)
        restoreSoloHeldAtUnlink();
    // Kept bytes of a unit that reads back otherwise belong to the replaced
    // records; those of a unit back as it was left stay, and when the solo
    // ended meanwhile the next clearSolo gives them to it.
    if (!unitReadsBackAsHeld(unit))
        forgetSoloMutesOfUnit(unit);
    // A solo stays while a unit holds its mutes or may still bring them back.
    const bool kept = soloFlagged() && soloMutesKept();
    // Decided last, after the two steps above may have changed what is kept. releaseSoloAfterRead
    // takes the pin off when the read is over.
    pinSolo(kept);
    return kept;
}

void releaseSoloAfterRead()
{
    pinSolo(false);
}

OutputChanges toggleSolo(int n)
{
    if (!validOutput(n))
        return OutputChanges();
    // A second press on the soloed output ends the solo; a press on another output moves the solo
    // there through the code below, without ending the first.
    if (g_outputSolo[n])
        return clearSolo();
    const SoloState before;
    keepSoloMutes();
    for (int i = 0; i < kOutputCount; ++i) {
        if (i == n)
            continue;
        // Also the flag of an output not shown now (its unit away): one solo.
        g_outputSolo[i] = 0;
        if (isChannelShown(i, true))
            workOutput(i).on = 0;
    }
    g_outputSolo[n] = 1;
    workOutput(n).on = 1;
    // The loop may just have muted the partner as well, so it is switched back on; its flag stays
    // 0, which leaves n as the only flagged output.
    if (startsBridgedPair(n)) {
        g_outputSolo[n + 1] = 0;
        workOutput(n + 1).on = 1;
    }
    return before.changesSince();
}

OutputChanges chooseChannelType(int n, int type)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    // The type goes in first because the crossover and mix defaults are chosen for it. n is marked
    // even when the type is the same as before, since the defaults may have replaced edited
    // values.
    setChannelType(n, type);
    applyDefaultCrossoverForType(n);
    applyDefaultMixForType(n);
    c.mark(n, FieldRecord);
    if (copyToBridgePartner(n))
        c.mark(n + 1, FieldRecord);
    return c;
}

bool setLinkGroupFromMenu(bool output, int n, int g)
{
    if (g < 0 || g > kLinkGroupMax)
        return false;
    if (output) {
        if (n < 0 || n >= kOutputCount)
            return false;
        g_outputLinkGroup[n] = g;
        quint8 &stored = g_workImage.outputs[n].reserved255;
        // Only the low four bits take the group and the high four are kept: 0x35 with g = 2
        // becomes 0x32.
        stored = quint8((stored & 0xF0) | (g & 0x0F));
        return true;
    }
    if (n < 0 || n >= kInputCount)
        return false;
    g_inputEqLinkGroup[n] = g;
    g_workImage.inputs[n].reserved87 = quint8(g);
    return true;
}

// --- Inputs ------------------------------------------------------------------------

namespace {

bool validInput(int n) { return n >= 0 && n < kInputCount; }
bool validInputBand(int n, int band) { return validInput(n) && band >= 0 && band < kInputEqBands; }

InputChannelRecord &workInput(int i) { return g_workImage.inputs[i]; }
EqBandEntry &inBand(ParameterImage &image, int i, int band) { return image.inputs[i].bands[band]; }

QVector<int> sameGroup(const int *groups, int n, bool presentOnly)
{
    QVector<int> out;
    if (!validInput(n) || groups[n] == 0 || (presentOnly && !inputPresent(n)))
        return out;
    for (int i = 0; i < kInputCount; ++i)
        if (i != n && groups[i] == groups[n] && (!presentOnly || inputPresent(i)))
            out.append(i);
    return out;
}

void addSorted(QVector<int> &list, int i)
{
    if (!list.contains(i)) {
        list.append(i);
        std::sort(list.begin(), list.end());
    }
}

quint16 clampedBandGain(int code) { return quint16(qBound(kBandGainMin, code, kBandGainMax)); }

} // namespace

bool inputPresent(int n)
{
    return validInput(n) && (n < kUnitInputs || g_cascadePresent);
}

QVector<int> delayLinkedInputs(int n)
{
    return sameGroup(g_inputLinkGroup, n, true);
}

QVector<int> inputEqGroup(int n)
{
    // The EQ link has its own group table and, unlike the delay link, includes inputs of an absent
    // second unit, so their bands are edited along.
    return sameGroup(g_inputEqLinkGroup, n, false);
}

QVector<int> eqLinkedInputs(int n)
{
    return g_linkKindEnabled[LinkKindEq] ? inputEqGroup(n) : QVector<int>();
}

QVector<int> setInputDelay(int n, int delay)
{
    QVector<int> changed;
    if (!validInput(n))
        return changed;
    delay = qBound(0, delay, kInputDelayMax);
    const int delta = delay - int(workInput(n).delay);
    if (delta == 0)
        return changed;
    workInput(n).delay = quint16(delay);
    changed.append(n);
    for (int i : delayLinkedInputs(n)) {
        // A member moves by n's difference, not to n's value: n from 10 to 25 takes a member from
        // 40 to 55. One already at the limit does not move and is not reported.
        const int moved = qBound(0, int(workInput(i).delay) + delta, kInputDelayMax);
        if (moved != workInput(i).delay) {
            workInput(i).delay = quint16(moved);
            addSorted(changed, i);
        }
    }
    return changed;
}

QVector<int> resetInputDelay(int n, bool reset)
{
    QVector<int> changed;
    if (!validInput(n))
        return changed;
    // n is saved and zeroed whatever it holds, while a linked input at 0 is passed over on a
    // reset. Restoring has no such test: each linked input takes its saved delay. Inputs are
    // listed when written, even if the number stayed the same.
    auto one = [&](int i, bool linked) {
        quint16 &delay = workInput(i).delay;
        quint16 &saved = g_bypassImage.inputs[i].delay;
        if (reset) {
            if (linked && delay == 0)
                return; // nothing to hide: its saved delay stays
            saved = delay;
            delay = 0;
        } else {
            delay = saved;
        }
        addSorted(changed, i);
    };
    one(n, false);
    for (int i : delayLinkedInputs(n))
        one(i, true);
    return changed;
}

int toggleInputDelayGroup(int n, int k)
{
    if (!validInput(n))
        return 0;
    if (k < 0 || k > 2)
        return g_inputLinkGroup[n];
    // k counts from 0 while group 0 means none, so the stored group is k + 1: k = 1 sets group 2,
    // and the same k again clears it to 0.
    g_inputLinkGroup[n] = g_inputLinkGroup[n] == k + 1 ? 0 : k + 1;
    return g_inputLinkGroup[n];
}

bool clearAbsentInputDelayGroups()
{
    bool changed = false;
    for (int i = 0; i < kInputCount; ++i) {
        if (!inputPresent(i) && g_inputLinkGroup[i] != 0) {
            g_inputLinkGroup[i] = 0;
            changed = true;
        }
    }
    return changed;
}

namespace {

// The bypass rule both bypasses share: going off, a band of a linked channel
// that is already flat keeps its save (it hides nothing); coming back, a
// linked band takes its save only while it is flat. False when a bypass left
// the band alone.
bool bypassGain(EqBandEntry &work, EqBandEntry &saved, quint16 flat, bool bypass, bool linked)
{
    // With flat at 600, a band at 640 saves 640 and goes to 600, and restoring gives 640 again. If
    // a linked band was edited to 620 in between, it keeps 620 and the save stays unused.
    const bool silent = work.gain == flat;
    if (bypass) {
        if (linked && silent)
            return false;
        saved.gain = work.gain;
        work.gain = flat;
    } else if (!linked || silent) {
        work.gain = saved.gain;
    }
    return true;
}

} // namespace

void bypassBandEntry(EqBandEntry &work, EqBandEntry &saved, EqBandEntry &savedAll, bool bypass, bool linked)
{
    // Once a single bypass has taken the band, the whole-channel save is set to flat, so a later
    // restore of all bands cannot bring back an older gain from it.
    if (bypassGain(work, saved, kGainZero, bypass, linked) && bypass)
        savedAll.gain = kGainZero;
}

void bypassAllBandEntry(EqBandEntry &work, EqBandEntry &savedAll, quint16 flat, bool bypass, bool linked)
{
    bypassGain(work, savedAll, flat, bypass, linked);
    // Cleared after each restore, also where a linked band kept its own gain, so a save is used at
    // most once.
    if (!bypass)
        savedAll.gain = flat;
}

QVector<int> setInputBandGain(int n, int band, int code)
{
    QVector<int> changed;
    if (!validInputBand(n, band))
        return changed;
    code = qBound(kBandGainMin, code, kBandGainMax);
    EqBandEntry &own = inBand(g_workImage, n, band);
    const int delta = code - int(own.gain);
    if (delta == 0)
        return changed;
    own.gain = quint16(code);
    changed.append(n);
    for (int i : eqLinkedInputs(n)) {
        EqBandEntry &e = inBand(g_workImage, i, band);
        const quint16 moved = clampedBandGain(int(e.gain) + delta);
        if (moved != e.gain) {
            e.gain = moved;
            addSorted(changed, i);
        }
    }
    return changed;
}

namespace {

// One field of n's band := value, the same value in every linked input.
template <typename Field>
QVector<int> setInputBandField(int n, int band, int value, Field field, const QVector<int> &linked)
{
    QVector<int> changed;
    if (!validInputBand(n, band))
        return changed;
    quint16 &own = field(inBand(g_workImage, n, band));
    // Nothing is spread when n already has the value, even if linked inputs differ. The value is
    // stored in 16 bits without a clamp, so callers have to pass one that is in range.
    if (own == value)
        return changed;
    own = quint16(value);
    changed.append(n);
    for (int i : linked) {
        quint16 &f = field(inBand(g_workImage, i, band));
        if (f != value) {
            f = quint16(value);
            addSorted(changed, i);
        }
    }
    return changed;
}

quint16 &frequencyOf(EqBandEntry &e) { return e.frequency; }
quint16 &bandwidthOf(EqBandEntry &e) { return e.bandwidth; }

} // namespace

QVector<int> setInputBandFrequency(int n, int band, int hertz)
{
    return setInputBandField(n, band, hertz, frequencyOf, eqLinkedInputs(n));
}

QVector<int> setInputBandBandwidth(int n, int band, int index)
{
    return setInputBandField(n, band, index, bandwidthOf, eqLinkedInputs(n));
}

QVector<int> bypassInputBand(int n, int band, bool bypass)
{
    QVector<int> changed;
    if (!validInputBand(n, band))
        return changed;
    auto one = [&](int i, bool linked) {
        const quint16 before = inBand(g_workImage, i, band).gain;
        bypassBandEntry(inBand(g_workImage, i, band), inBand(g_bypassImage, i, band),
                        inBand(g_bypassAllImage, i, band), bypass, linked);
        if (inBand(g_workImage, i, band).gain != before)
            addSorted(changed, i);
    };
    one(n, false);
    for (int i : eqLinkedInputs(n))
        one(i, true);
    return changed;
}

QVector<int> setInputBandAllpass(int n, int band, bool allpass)
{
    QVector<int> changed;
    if (!validInputBand(n, band))
        return changed;
    const quint8 type = allpass ? BandAllPass : BandPeaking;
    // n's default gain is used for the linked inputs too. It is written only when all-pass goes
    // on; going back to peaking keeps the gain the band has.
    const quint16 defaultGain = inBand(g_defaultImage, n, band).gain;
    QVector<int> members = eqLinkedInputs(n);
    members.prepend(n);
    for (int i : members) {
        EqBandEntry &e = inBand(g_workImage, i, band);
        const EqBandEntry before = e;
        e.type = type;
        if (allpass)
            e.gain = defaultGain;
        if (e.type != before.type || e.gain != before.gain)
            addSorted(changed, i);
    }
    return changed;
}

QVector<int> copyInputBandShape(int n, int band)
{
    QVector<int> changed;
    if (!validInputBand(n, band))
        return changed;
    const EqBandEntry &source = inBand(g_workImage, n, band);
    // Follows inputEqGroup directly, so the copy happens even while the EQ link kind is off. Gain
    // and type stay with each input, and n is not in the result.
    for (int i : inputEqGroup(n)) {
        EqBandEntry &e = inBand(g_workImage, i, band);
        if (e.frequency != source.frequency || e.bandwidth != source.bandwidth) {
            e.frequency = source.frequency;
            e.bandwidth = source.bandwidth;
            changed.append(i);
        }
    }
    return changed;
}

namespace {

// What an edit of input bands changed, told by comparing the records.
struct InputRecordsBefore {
    InputChannelRecord records[kInputCount];
    // The whole input array is copied, so create it before the first write. Byte comparison
    // afterwards catches a change to any field.
    InputRecordsBefore() { std::copy(std::begin(g_workImage.inputs), std::end(g_workImage.inputs), records); }
    QVector<int> changedSince() const
    {
        QVector<int> out;
        for (int i = 0; i < kInputCount; ++i)
            if (std::memcmp(&records[i], &workInput(i), sizeof(InputChannelRecord)) != 0)
                out.append(i);
        return out;
    }
};

} // namespace

QVector<int> dragInputBand(int n, int band, int hertz, int gain)
{
    if (!validInputBand(n, band))
        return {};
    const InputRecordsBefore before;
    EqBandEntry &own = inBand(g_workImage, n, band);
    const int difference = gain - own.gain;
    // n takes gain and frequency as given, with no clamp. Linked inputs move only in gain, by the
    // difference, and keep their frequencies.
    own.gain = quint16(gain);
    own.frequency = quint16(hertz);
    for (int i : eqLinkedInputs(n)) {
        EqBandEntry &e = inBand(g_workImage, i, band);
        e.gain = clampedBandGain(e.gain + difference);
    }
    return before.changedSince();
}

QVector<int> bypassAllInputBands(int n, bool bypass)
{
    if (!validInput(n))
        return {};
    const InputRecordsBefore before;
    QVector<int> members = eqLinkedInputs(n);
    members.prepend(n);
    // Flat here is each band's default gain rather than kGainZero, and i != n applies the linked
    // rule to the others: a flat band keeps its save, and a restore passes over an edited one.
    for (int i : members)
        for (int b = 0; b < kInputEqBands; ++b)
            bypassAllBandEntry(inBand(g_workImage, i, b), inBand(g_bypassAllImage, i, b),
                               inBand(g_defaultImage, i, b).gain, bypass, i != n);
    return before.changedSince();
}

QVector<int> resetInputBands(int n)
{
    if (!validInput(n))
        return {};
    const InputRecordsBefore before;
    QVector<int> members = eqLinkedInputs(n);
    members.prepend(n);
    for (int i : members) {
        for (int b = 0; b < kInputEqBands; ++b) {
            EqBandEntry &work = inBand(g_workImage, i, b);
            const EqBandEntry &def = inBand(g_defaultImage, i, b);
            work.frequency = def.frequency;
            work.gain = def.gain;
            work.bandwidth = def.bandwidth;
            // The whole-channel save is reset as well, or a restore after this reset would bring
            // an old gain back. Band type is not touched here.
            inBand(g_bypassAllImage, i, b).gain = def.gain;
        }
    }
    return before.changedSince();
}

// --- Output bands and crossover ------------------------------------------------

namespace {

bool validOutputBand(int n, int band) { return validOutput(n) && band >= 0 && band < kOutputEqBands; }

EqBandEntry &outBand(ParameterImage &image, int o, int band) { return image.outputs[o].bands[band]; }

// What an output band or crossover edit changed, told by comparing the
// records: the spreads and the partner copies write whole entries and records.
struct OutputRecordsBefore {
    OutputChannelRecord records[kOutputCount];
    OutputRecordsBefore() { std::copy(std::begin(g_workImage.outputs), std::end(g_workImage.outputs), records); }
    OutputChanges changesSince() const
    {
        OutputChanges c;
        for (int o = 0; o < kOutputCount; ++o) {
            const OutputChannelRecord &was = records[o];
            const OutputChannelRecord &now = workOutput(o);
            if (std::memcmp(&was, &now, sizeof now) == 0)
                continue;
            const bool eq = std::memcmp(was.bands, now.bands, sizeof now.bands) != 0 || was.eqMode != now.eqMode;
            const bool crossover = std::memcmp(&was.crossover, &now.crossover, sizeof now.crossover) != 0;
            // The old record gets the new bands, mode and crossover; if it still differs from the
            // new one, something else changed and FieldRecord is marked. A partner copy that also
            // carried a new gain thus shows as a record change, not as FieldGain.
            OutputChannelRecord rest = was;
            std::copy(std::begin(now.bands), std::end(now.bands), rest.bands);
            rest.eqMode = now.eqMode;
            rest.crossover = now.crossover;
            c.mark(o, quint8((eq ? FieldEq : 0) | (crossover ? FieldCrossover : 0)
                             | (std::memcmp(&rest, &now, sizeof now) != 0 ? FieldRecord : 0)));
        }
        return c;
    }
};

quint16 &crossoverFrequency(int o, bool highPass)
{
    CrossoverEntry &x = workOutput(o).crossover;
    return highPass ? x.highPassFrequency : x.lowPassFrequency;
}

// An output edit over its link: edit(o, linked) on n, then on each linked
// output followed by its bridge copy, n's bridge copy last (the order every
// page has always used; it decides what a linked bridge partner keeps).
template <typename Edit>
void editOverLink(int n, const QVector<int> &linked, Edit edit)
{
    // With pair 4/5, n = 5 and 4 in its group, 5 is edited first, then 4, and the copy from 4
    // lands on 5, so 4 decides the result.
    edit(n, false);
    for (int o : linked) {
        edit(o, true);
        copyToBridgePartner(o);
    }
    copyToBridgePartner(n);
}

void spreadCrossover(int n, bool highPass, int difference)
{
    for (int i : crossoverLinkedOutputs(n)) {
        CrossoverEntry &x = workOutput(i).crossover;
        if (highPass) {
            // The high-pass is held to the range first and to the low-pass last, so it cannot pass
            // above it: 80 moved by 100 with the low-pass at 150 gives 150.
            int h = qMin(x.highPassFrequency + difference, kCrossoverFrequencyMax);
            h = qMax(h, kCrossoverFrequencyMin);
            x.highPassFrequency = quint16(qMin(h, int(x.lowPassFrequency)));
        } else {
            const int l = qMin(x.lowPassFrequency + difference, kCrossoverFrequencyMax);
            // The mirror case: the low-pass stops at the high-pass, so 200 moved by -150 with the
            // high-pass at 80 gives 80, as long as the minimum is not higher.
            x.lowPassFrequency = quint16(qMax(l, qMax(int(x.highPassFrequency), kCrossoverFrequencyMin)));
        }
        copyToBridgePartner(i);
    }
    copyToBridgePartner(n);
}

} // namespace

// Linked only while the EQ kind is on; copyOutputBandShape and spreadOutputEqMode call
// linkedOutputs themselves and so ignore that switch.
QVector<int> eqLinkedOutputs(int n)
{
    return g_linkKindEnabled[LinkKindEq] ? linkedOutputs(n) : QVector<int>();
}

QVector<int> crossoverLinkedOutputs(int n)
{
    return g_linkKindEnabled[LinkKindCrossover] ? linkedOutputs(n) : QVector<int>();
}

OutputChanges setOutputBandGain(int n, int band, int code)
{
    if (!validOutputBand(n, band) || code == outBand(g_workImage, n, band).gain)
        return {};
    const OutputRecordsBefore before;
    const int delta = code - outBand(g_workImage, n, band).gain;
    editOverLink(n, eqLinkedOutputs(n), [band, code, delta](int o, bool linked) {
        EqBandEntry &e = outBand(g_workImage, o, band);
        if (!linked) {
            e.gain = quint16(code);
            return;
        }
        e.gain = clampedBandGain(e.gain + delta);
        // A linked band that takes a gain move becomes peaking; n's own band keeps its type.
        e.type = BandPeaking;
    });
    return before.changesSince();
}

OutputChanges setOutputBandFrequency(int n, int band, int hertz)
{
    if (!validOutputBand(n, band) || hertz == outBand(g_workImage, n, band).frequency)
        return {};
    const OutputRecordsBefore before;
    editOverLink(n, eqLinkedOutputs(n), [band, hertz](int o, bool) {
        outBand(g_workImage, o, band).frequency = quint16(hertz);
    });
    return before.changesSince();
}

OutputChanges setOutputBandBandwidth(int n, int band, int index)
{
    if (!validOutputBand(n, band))
        return {};
    const OutputRecordsBefore before;
    // No early return for an unchanged index: it is still written to the linked outputs, which
    // brings ones that differ into line.
    editOverLink(n, eqLinkedOutputs(n), [band, index](int o, bool) {
        outBand(g_workImage, o, band).bandwidth = quint16(index);
    });
    return before.changesSince();
}

OutputChanges bypassOutputBand(int n, int band, bool bypass)
{
    if (!validOutputBand(n, band))
        return {};
    const OutputRecordsBefore before;
    const auto one = [band, bypass](int o, bool linked) {
        bypassBandEntry(outBand(g_workImage, o, band), outBand(g_bypassImage, o, band),
                        outBand(g_bypassAllImage, o, band), bypass, linked);
        copyToBridgePartner(o);
    };
    one(n, false);
    for (int o : eqLinkedOutputs(n))
        one(o, true);
    return before.changesSince();
}

OutputChanges setOutputBandAllpass(int n, int band, bool allpass)
{
    if (!validOutputBand(n, band))
        return {};
    const OutputRecordsBefore before;
    const quint8 type = allpass ? BandAllPass : BandPeaking;
    // A stale boost is not kept on an all-pass band.
    const quint16 defaultGain = outBand(g_defaultImage, n, band).gain;
    const auto one = [band, type, allpass, defaultGain](int o) {
        EqBandEntry &e = outBand(g_workImage, o, band);
        e.type = type;
        if (allpass)
            e.gain = defaultGain;
        copyToBridgePartner(o);
    };
    one(n);
    for (int o : eqLinkedOutputs(n))
        one(o);
    return before.changesSince();
}

OutputChanges copyOutputBandShape(int n, int band)
{
    if (!validOutputBand(n, band))
        return {};
    const OutputRecordsBefore before;
    const EqBandEntry &source = outBand(g_workImage, n, band);
    // Runs for the group whatever the EQ switch says. Gain and type of the target band are not
    // taken from the source.
    for (int o : linkedOutputs(n)) {
        EqBandEntry &target = outBand(g_workImage, o, band);
        target.frequency = source.frequency;
        target.bandwidth = source.bandwidth;
        copyToBridgePartner(o);
    }
    return before.changesSince();
}

OutputChanges dragOutputBand(int n, int band, int hertz, int gain)
{
    if (!validOutputBand(n, band))
        return {};
    const OutputRecordsBefore before;
    const int difference = gain - outBand(g_workImage, n, band).gain;
    editOverLink(n, eqLinkedOutputs(n), [band, hertz, gain, difference](int o, bool linked) {
        EqBandEntry &e = outBand(g_workImage, o, band);
        // Unlike the input drag, linked outputs take the frequency too; their gains move by the
        // difference and are clamped, while n's gain is stored as given.
        e.frequency = quint16(hertz);
        e.gain = linked ? clampedBandGain(e.gain + difference) : quint16(gain);
    });
    return before.changesSince();
}

OutputChanges bypassAllOutputBands(int n, bool bypass)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    editOverLink(n, eqLinkedOutputs(n), [bypass](int o, bool linked) {
        for (int b = 0; b < kOutputEqBands; ++b) {
            EqBandEntry &work = outBand(g_workImage, o, b);
            const quint16 flat = outBand(g_defaultImage, o, b).gain;
            // A band already flat hides nothing: a single bypass saved
            // before keeps its value.
            if (bypass && work.gain != flat)
                outBand(g_bypassImage, o, b).gain = work.gain;
            // Comes after the single save above, because a bypass sets the working gain to flat.
            // From then on either kind of restore finds the gain.
            bypassAllBandEntry(work, outBand(g_bypassAllImage, o, b), flat, bypass, linked);
        }
    });
    return before.changesSince();
}

OutputChanges resetOutputBands(int n)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    editOverLink(n, eqLinkedOutputs(n), [](int o, bool) {
        for (int b = 0; b < kOutputEqBands; ++b) {
            EqBandEntry &work = outBand(g_workImage, o, b);
            const EqBandEntry &def = outBand(g_defaultImage, o, b);
            work.frequency = def.frequency;
            work.gain = def.gain;
            work.bandwidth = def.bandwidth;
            work.reserved = def.reserved;
            work.type = BandPeaking;
            // Both saves get the default too, so neither a single nor a whole-channel restore can
            // undo the reset. The type becomes peaking whatever the default image holds.
            outBand(g_bypassImage, o, b).gain = def.gain;
            outBand(g_bypassAllImage, o, b).gain = def.gain;
        }
    });
    return before.changesSince();
}

OutputChanges setOutputCrossoverFrequency(int n, bool highPass, int hertz)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    quint16 &stored = crossoverFrequency(n, highPass);
    // `stored` refers to n's record, so the difference has to be read before the line below
    // overwrites it. n's frequency is taken as given; only linked outputs are limited against
    // their other filter.
    const int difference = hertz - stored;
    stored = quint16(hertz);
    spreadCrossover(n, highPass, difference);
    return before.changesSince();
}

OutputChanges spreadCrossoverFrequency(int n, bool highPass, int difference)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    spreadCrossover(n, highPass, difference);
    return before.changesSince();
}

OutputChanges setOutputCrossoverCode(int n, bool highPass, CrossoverCode which, int code)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    const auto field = [highPass, which](int o) -> quint8 & {
        CrossoverEntry &x = workOutput(o).crossover;
        if (which == CrossoverCode::Slope)
            return highPass ? x.highPassSlope : x.lowPassSlope;
        return highPass ? x.highPassType : x.lowPassType;
    };
    editOverLink(n, crossoverLinkedOutputs(n), [&field, code](int o, bool) { field(o) = quint8(code); });
    return before.changesSince();
}

// --- Bridge pairs --------------------------------------------------------------

bool bridgeBitOf(int s, int *unit, int *bit)
{
    // unit and bit may be null for a caller that needs only the answer; on false neither is
    // written.
    const int k = bridgePairIndex(s);
    // Unit 2's pairs are pairs only while it is chained.
    if (k < 0 || (bridgePairUnit(k) != 0 && !g_cascadePresent))
        return false;
    if (unit)
        *unit = bridgePairUnit(k);
    if (bit)
        *bit = bridgePairBit(k);
    return true;
}

bool pairBridged(int s)
{
    int unit, bit;
    // unit and bit are read only after bridgeBitOf succeeded. With bits 0x05, bit 2 gives 1 and
    // bit 1 gives 0.
    return bridgeBitOf(s, &unit, &bit) && (g_systemBlocks[unit][SystemByte::BridgeBits] >> bit & 1);
}

OutputChanges setPairBridged(int s, bool on)
{
    OutputChanges c;
    int unit, bit;
    if (!bridgeBitOf(s, &unit, &bit))
        return c;
    quint8 &bits = g_systemBlocks[unit][SystemByte::BridgeBits];
    // Changes one bit and keeps those of the other pairs: 0x01 with bit 2 on becomes 0x05, and off
    // again 0x01. It is stored before the copy, which then finds the pair bridged.
    bits = quint8(on ? bits | (1 << bit) : bits & ~(1 << bit));
    // Unbridging copies nothing, so the second output keeps the values it last had and no mark is
    // set.
    if (on && copyToBridgePartner(s))
        c.mark(s + 1, FieldRecord);
    return c;
}

void settleBandsAfterEqModeSwitch(int channel, bool isOutput, bool graphic)
{
    if (channel < 0 || channel >= (isOutput ? kOutputCount : kInputCount))
        return;
    EqBandEntry *work = isOutput ? g_workImage.outputs[channel].bands : g_workImage.inputs[channel].bands;
    EqBandEntry *saved = isOutput ? g_bypassImage.outputs[channel].bands : g_bypassImage.inputs[channel].bands;
    const int count = isOutput ? kOutputEqBands : kInputEqBands;
    // The single-band save is dropped in either direction, so restoring a band after a switch
    // gives kGainZero instead of a gain from the other mode. Types are cleared only when going to
    // graphic.
    for (int i = 0; i < count; ++i) {
        if (graphic)
            work[i].type = 0;
        saved[i].gain = kGainZero;
    }
}

OutputChanges spreadOutputEqMode(int n, int mode)
{
    if (!validOutput(n))
        return {};
    const OutputRecordsBefore before;
    // n's own mode is left to the caller. The linked outputs follow whatever the EQ link switch
    // says, and any mode other than 0 counts as graphic.
    for (int o : linkedOutputs(n)) {
        workOutput(o).eqMode = quint8(mode);
        settleBandsAfterEqModeSwitch(o, true, mode != 0);
        copyToBridgePartner(o);
    }
    return before.changesSince();
}
