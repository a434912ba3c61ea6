#pragma once
// The edit core: rules over the parameter image that strips and pages share
// (link spreading, bridged partners, solo). Plain functions without widgets;
// each caller refreshes only what the functions say they changed. Callers
// hold the link data lock (device/LinkDataLock.h).

#include "device/FilterTypes.h"
#include "device/ParameterImage.h"

#include <QVector>

// Outputs other than n that share n's non-zero group in `groups` (one entry
// per output), ascending. A member that is the second of a bridged pair
// stands for its pair's first output (left out when that is n or already
// listed), so a spread never moves a pair twice and the partner copy keeps
// the pair equal.
QVector<int> linkedOutputsIn(const int *groups, int n);

// The one meaning of "linked" for outputs: linkedOutputsIn(g_outputLinkGroup, n).
// With the equaliser kind (g_linkKindEnabled[0]) on these are the EQ-linked outputs.
QVector<int> linkedOutputs(int n);

constexpr int kGainCodeMax = 720;
constexpr int kOutputDelayMax = 1920;

// Kinds of g_linkKindEnabled the channel edits consult.
enum LinkKind { LinkKindEq = 0, LinkKindCrossover = 1, LinkKindMute = 2, LinkKindPhase = 3,
                LinkKindGain = 4, LinkKindDelay = 5 };

// Fields of an output an edit can change.
enum OutputField : quint8 {
    FieldOn = 1 << 0,
    FieldPhase = 1 << 1,
    FieldGain = 1 << 2,
    FieldDelay = 1 << 3,
    FieldSolo = 1 << 4,
    FieldRecord = 1 << 5, // the whole record (type defaults, partner copy)
    FieldEq = 1 << 6,     // an equaliser band or the equaliser mode
    FieldCrossover = 1 << 7,
};

// Which outputs an edit changed, by field.
struct OutputChanges {
    quint8 fields[kOutputCount] = {};

    void mark(int output, quint8 field);
    bool has(int output, quint8 field) const;
    bool any() const;
    // The outputs with any of `field`'s bits set, ascending.
    QVector<int> outputs(quint8 field) const;
    // Gain, mute and solo changes move the subwoofer level's inputs.
    bool touchesSubVolume() const;
    OutputChanges &operator|=(const OutputChanges &other);
    bool operator==(const OutputChanges &other) const;
};

// Who an edit spreads to. Strips use the link groups; the delay page passes
// its own groups. Delay always spreads; mute, phase and gain by their kinds.
struct LinkScope {
    const int *groups = g_outputLinkGroup;
    const quint8 *kinds = g_linkKindEnabled;
};

// Output n starts a bridged pair (its partner is n + 1).
bool startsBridgedPair(int n);

// Gain code of n := code (0..720). Nothing when it is the stored code.
// Un-mutes n (and its bridged partner), copies the gain to the partner and,
// with the gain kind on, adds the same difference to each linked output,
// clamped, un-muting it and its partner as well.
OutputChanges setOutputGain(int n, int code, const LinkScope &scope = LinkScope());

// Mutes or un-mutes n (on byte 0 or 1); the partner copies it; with the mute
// kind on each linked output's own state is inverted (its partner copies).
OutputChanges setOutputMuted(int n, bool muted, const LinkScope &scope = LinkScope());

// Phase byte of n := inverted; the partner copies it; with the phase kind on
// each linked output's phase is inverted (its partner copies).
OutputChanges setOutputPhase(int n, bool inverted, const LinkScope &scope = LinkScope());

// Delay of n := delay (0..1920). Nothing when it is the stored delay. The
// partner copies it; every linked output moves by the same difference,
// clamped, whatever the kind switches.
OutputChanges setOutputDelay(int n, int delay, const LinkScope &scope = LinkScope());

// Distance mode of the delay page: distance of n in `distances` (one per
// output, in delay steps) := distance (0..1920). Spreads as a delay does: the
// partner copies it, every linked output moves by the same difference,
// clamped, whatever the kind switches. Marks FieldDelay.
OutputChanges setOutputDistance(int *distances, int n, int distance, const LinkScope &scope = LinkScope());

// The delay page's reset button. reset: n's delay (or, with `distances`, its
// distance) and gain are saved and become 0 and 600; otherwise the saved
// values come back. Delays and gains are saved in g_bypassImage, distances in
// `backups`. The partner copies n. Linked outputs do the same where their own
// state agrees: a reset only touches one holding a delay (distance) or gain,
// a restore only one at 0 and 600; the others keep their values and their
// saved values. Marks FieldDelay and FieldGain.
OutputChanges resetDelayAndGain(int n, bool reset, int *distances = nullptr, int *backups = nullptr,
                                const LinkScope &scope = LinkScope());

// Solo button of n: starts a solo of n (the other shown outputs are muted,
// n and its bridged partner sound) or, when n is soloed, ends it and gives
// every kept on byte back. Link groups play no part.
OutputChanges toggleSolo(int n);

// Ends any solo (endSolo of the channel model) and says what it changed.
OutputChanges clearSolo();

// A solo outlives a lost link, or unit 2's leaving, when the units still
// hold its mutes. The link ends: holdSoloForRelink keeps the solo as it stands
// and what the units linked now were last given; unit 2 leaves a live link:
// holdSoloForUnit2Return keeps what unit 2 was last given. The read of a
// unit's live records ends: keepSoloThroughRead brings back the solo held at
// the unlink (Solo clicks made while no link was up are dropped), keeps the
// unit's part of it when its on bytes read back as held, forgets that part
// otherwise, and answers true when the solo stays: a unit still holds its
// mutes or may still bring them back. The solo then stays, and nothing ends
// it until releaseSoloAfterRead, so the resets of the read keep it;
// otherwise the next clearSolo ends it (a solo that ended while unit 2 was
// away then gives unit 2 its on bytes back).
void holdSoloForRelink();
void holdSoloForUnit2Return();
bool keepSoloThroughRead(int unit);
void releaseSoloAfterRead();

// A chosen channel type: stores it, resets n's crossover and mixer row to
// the type's defaults and, when n starts a bridged pair, copies n's record
// over the partner. No test against the previous type.
OutputChanges chooseChannelType(int n, int type);

// A link menu's choice: group g (0 = none) for output or input n, kept in
// the side table and in the record byte the device stores it in (outputs:
// the low four bits of byte 255, the high four kept; inputs: byte 87). False
// and nothing written when n or g is out of range.
constexpr int kLinkGroupMax = 15;
bool setLinkGroupFromMenu(bool output, int n, int g);
// Gain codes a band strip offers and a spread band gain is clamped to, on
// inputs and outputs alike.
constexpr int kBandGainMin = 480; // -12 dB
constexpr int kBandGainMax = 720; // +12 dB

// --- Inputs ----------------------------------------------------------------------
// Input edits return the inputs they changed, ascending (the edited one
// included), so the strips refresh only those.

constexpr int kInputDelayMax = 480;

// Whether input n belongs to a unit that is there (the second unit's inputs
// only while it is chained).
bool inputPresent(int n);

// Inputs other than n in n's delay group A..C (g_inputLinkGroup), ascending.
// Inputs of an absent unit are never linked: nothing spreads to a unit that
// cannot receive it.
QVector<int> delayLinkedInputs(int n);

// Inputs other than n with n's non-zero g_inputEqLinkGroup value, ascending,
// whatever the kinds.
QVector<int> inputEqGroup(int n);

// The inputs a band edit of n spreads to: inputEqGroup(n) while the
// equaliser kind (g_linkKindEnabled[0]) is on, else none. The band strips and
// the curve's drags, reset and bypass-all all use it.
QVector<int> eqLinkedInputs(int n);

// Delay of n := delay (clamped to 0..480). Nothing when it is the stored
// delay. Every delay-linked input moves by the same difference, clamped;
// no kind switch is consulted.
QVector<int> setInputDelay(int n, int delay);

// The strip's reset button. reset: n's delay is saved in g_bypassImage and
// becomes 0; otherwise the saved delay comes back. Delay-linked inputs do
// what n does, except that a reset leaves one already at 0 alone, so its
// saved delay is not overwritten with 0.
QVector<int> resetInputDelay(int n, bool reset);

// Group button k (0..2 = A..C) of n: n leaves its group when it was in
// group k + 1, otherwise joins it. Returns n's new group (0 none).
int toggleInputDelayGroup(int n, int k);

// Without a second unit its inputs' delay groups are cleared. True when a
// group changed.
bool clearAbsentInputDelayGroups();

// One band's single bypass on a band entry with its two save slots (the
// working gain is saved in `saved`, the bypass-all save is cleared). A band
// of a linked channel that is already at 0 dB hides nothing, so a bypass
// keeps its saves; a restore gives a band its save only while it is at 0 dB
// (a band that sounds keeps its live gain). `linked` false: the edited band
// itself, which always follows the button.
void bypassBandEntry(EqBandEntry &work, EqBandEntry &saved, EqBandEntry &savedAll, bool bypass, bool linked);

// One band's part of bypass-all (bypass true) or restore-all on a band entry
// with its bypass-all save; `flat` is the band's 0 dB gain. The same rule as
// the single bypass: a band of a linked channel that is already flat keeps
// the save it has (it may have been bypassed on its own before), and a
// restore gives a linked band its save only while it is flat. A restore
// clears the save, so a save that is not flat always stands for a hidden
// gain. `linked` false: the edited channel, which always follows the button.
void bypassAllBandEntry(EqBandEntry &work, EqBandEntry &savedAll, quint16 flat, bool bypass, bool linked);

// Band edits of input n (band 0..5). Each writes g_workImage and spreads to
// eqLinkedInputs(n). Gain: nothing when it is the stored code; linked gains
// move by the same difference, clamped to 480..720. Frequency and bandwidth:
// the linked inputs take the same value. All return the changed inputs.
QVector<int> setInputBandGain(int n, int band, int code);
QVector<int> setInputBandFrequency(int n, int band, int hertz);
QVector<int> setInputBandBandwidth(int n, int band, int index);
// Single bypass (true) or restore of the band (bypassBandEntry for n and
// each linked input).
QVector<int> bypassInputBand(int n, int band, bool bypass);
// All-pass on: type 3 and the default gain of n's band for n and the linked
// inputs; off: type 0 (peaking), gains unchanged.
QVector<int> setInputBandAllpass(int n, int band, bool allpass);
// After a gain edit on the input page: the band's frequency and bandwidth
// of n go to every input of inputEqGroup(n), whatever the kinds.
QVector<int> copyInputBandShape(int n, int band);

// A drag step of n's band handle on the curve: n's band takes the frequency
// and gain as they are (the curve has limited them); each linked input's
// gain moves by the difference to n's stored gain, clamped to 480..720, and
// keeps its own frequency.
QVector<int> dragInputBand(int n, int band, int hertz, int gain);
// The curve's bypass-all (bypass true) or restore-all of n's six bands
// (bypassAllBandEntry against the default gains, for n and each linked
// input), and its reset: frequency, gain and bandwidth of n's and the linked
// inputs' bands from the defaults, their bypass-all saves the default gains.
QVector<int> bypassAllInputBands(int n, bool bypass);
QVector<int> resetInputBands(int n);

// --- Output bands and crossover ---------------------------------------------------
// Edits of output n's bands 0..9 and its crossover, from the band strips,
// the curve and the crossover panels. Each writes g_workImage, spreads to
// the outputs its kind links and copies every output it wrote over its
// bridged partner. They mark FieldEq on the outputs whose bands or mode byte
// changed, FieldCrossover where the crossover did, FieldRecord where a
// partner copy changed anything else.

// The outputs a band edit of n spreads to: linkedOutputs(n) while the
// equaliser kind is on, else none.
QVector<int> eqLinkedOutputs(int n);
// The same for crossover edits and the crossover kind.
QVector<int> crossoverLinkedOutputs(int n);

// Band strip edits. Gain: nothing when it is the stored code; each linked
// output's gain moves by the difference, clamped to 480..720, and its band
// becomes a peaking band. Frequency: nothing when stored; the linked outputs
// take the same frequency.
OutputChanges setOutputBandGain(int n, int band, int code);
OutputChanges setOutputBandFrequency(int n, int band, int hertz);
// n's band takes the bandwidth index and so does each linked output, also
// when n's already held it: a curve drag step writes its value out whole.
// The strip calls it only for a new index.
OutputChanges setOutputBandBandwidth(int n, int band, int index);
// Single bypass (true) or restore (bypassBandEntry for n, then each linked
// output).
OutputChanges bypassOutputBand(int n, int band, bool bypass);
// All-pass on: type 3 and the default gain of n's band for n and each linked
// output; off: type 0 (peaking), gains unchanged.
OutputChanges setOutputBandAllpass(int n, int band, bool allpass);
// After a gain edit on the output page: the band's frequency and bandwidth
// of n go to every output of linkedOutputs(n), whatever the kinds.
OutputChanges copyOutputBandShape(int n, int band);

// A drag step of n's band handle on the curve: n's band takes the frequency
// and gain as they are (the curve has limited them); each linked output takes
// the same frequency and moves its gain by the difference to n's stored gain,
// clamped to 480..720; band types stay.
OutputChanges dragOutputBand(int n, int band, int hertz, int gain);
// The curve's bypass-all (bypass true) or restore-all of n's ten bands: a
// bypass saves each band's gain that is not the default one in g_bypassImage
// as well; then bypassAllBandEntry against the default gains, for n and each
// linked output.
OutputChanges bypassAllOutputBands(int n, bool bypass);
// The curve's reset of n's ten bands and those of each linked output:
// frequency, gain, bandwidth and byte 6 from the defaults, peaking, both
// bypass saves the default gains.
OutputChanges resetOutputBands(int n);

// A panel offers and a spread frequency is held in kCrossoverFrequencyMin ..
// kCrossoverFrequencyMax.

// n's high-pass (highPass) or low-pass frequency := hertz (the caller keeps
// it on its side of the other filter); spreadCrossoverFrequency moves the
// linked outputs by the difference to the stored frequency.
OutputChanges setOutputCrossoverFrequency(int n, bool highPass, int hertz);
// Moves each crossover-linked output's high-pass or low-pass by difference:
// a high-pass held in 20..20000 Hz and at most its own low-pass, a low-pass
// at most 20000 Hz and at least its own high-pass (itself at least 20). Then
// every partner copy, n's last.
OutputChanges spreadCrossoverFrequency(int n, bool highPass, int difference);
// The type or slope code of n's high-pass or low-pass := code, and the same
// code for each crossover-linked output. No test against the stored code.
enum class CrossoverCode { Type, Slope };
OutputChanges setOutputCrossoverCode(int n, bool highPass, CrossoverCode which, int code);

// --- Bridge pairs --------------------------------------------------------------
// The system block (0 unit 1, 1 unit 2) and bit of byte 35 that pair s's
// bridge is stored in, for the pairs of the current configuration (the
// channel model's pair table); false for any s that starts no pair now
// (unit 2's pairs without a second unit too).
bool bridgeBitOf(int s, int *unit, int *bit);
// Pair s of the current configuration is bridged.
bool pairBridged(int s);
// Bridges (on) or unbridges pair s. Bridging copies s's whole record over
// s + 1. Nothing for an s that starts no pair now. Types are not checked here.
OutputChanges setPairBridged(int s, bool on);

// After a GEQ/PEQ switch of a channel: in GEQ every band is peaking, and no
// band keeps a saved bypass gain (the switch drops every setting).
void settleBandsAfterEqModeSwitch(int channel, bool isOutput, bool graphic);

// After output n's GEQ/PEQ switch to mode: every output of linkedOutputs(n),
// whatever the kinds, takes the mode byte and settles its bands as n's did;
// each is copied over its bridged partner.
OutputChanges spreadOutputEqMode(int n, int mode);

