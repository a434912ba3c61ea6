#pragma once
// Operations on the parameter image that strips, pages and dialogs share:
// channel types and their defaults, bridged pairs, left/right couples, link
// groups, the lock marker, band display order and the channel numbering.
//
// Every function that takes an index from outside ignores (or answers
// false / 0 for) an index outside the image instead of touching memory.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

constexpr int kBridgePairStartCount = 4;
constexpr int kLeftRightTypePairCount = 20;
constexpr int kOutputKind = 4; // the kind argument of hasEqGain for outputs

// Outputs that can start a bridged pair; the only list isBridgePairChannel
// consults. The second unit's pairs depend on its model; see
// setBridgePairStartsForModel (the main window sets it on every cascade change).
extern int g_bridgePairStarts[kBridgePairStartCount];
// {4, 6, 12, 14} for second-unit model 1, else {4, 6, 16, 18}.
void setBridgePairStartsForModel(int secondUnitModel);
// Channel types that form a left/right couple, in search order.
extern const int g_leftRightTypePairs[kLeftRightTypePairCount][2];

// --- Channel types -------------------------------------------------------------
quint8 channelTypeOf(int output);
void setChannelType(int output, int type);
void assignDefaultChannelTypes();
void applyDefaultCrossoverForType(int output);
void applyDefaultCrossovers();
void applyDefaultMixForType(int output);

// --- Bridged pairs ---------------------------------------------------------------
// Pair k of g_bridgePairStarts is bridged by a bit of byte 35 of a unit's
// system block: pairs 0 and 1 by unit 1's bits 2 and 3, pairs 2 and 3 by
// unit 2's. The one place that ties a pair to its unit and bit.
// k for pair start s, -1 when s starts no pair of the table.
int bridgePairIndex(int start);
int bridgePairUnit(int k);   // 0 unit 1, 1 unit 2
int bridgePairBit(int k);    // bit of byte 35
// No pair of either unit bridged; the other bits of byte 35 stay.
void clearBridgeBits();
// asPartner: the output is the second of the pair, so the pair starts one before.
bool isBridgePairChannel(int output, bool asPartner);
bool isBridged(int output, bool asPartner);
// Copies the whole record of a bridged pair's first output over its partner.
bool copyToBridgePartner(int output);

// --- Couples and link groups -------------------------------------------------------
bool hasLeftRightPair();
// With alsoDelayAndSolo the solo ends through endSolo, so its mutes come back.
void resetLinkGroups(bool alsoDelayAndSolo);
// Delay link groups by speaker position: mode 0 front, 1 rear, 4 subwoofer and
// 2 all put the matching outputs into group 1 (A) and every other output into
// 0; 3 clears every group. Outputs absent from the system get 0. Another mode
// changes nothing.
void assignDelayLinkGroups(int mode);

// --- Full resets of every output (the main window's parameter reset) ------------
// Bands 0..9 take the default frequency, gain and bandwidth (the same gain
// goes into both bypass images, so a later bypass restores no stale gain);
// their type bytes stay. The phase all-pass is switched off.
void resetOutputEqToDefaults();
// Every output's on byte from the defaults, its gain 0 dB.
void restoreOutputsOnAndGain();
void clearOutputDelays();
// The phase byte and the phase all-pass (frequency, bandwidth) from the
// defaults, the all-pass switched off.
void restorePhaseBands();

// The parameter reset by groups: one flag byte each for output EQ, output
// high and low pass, output channel gain, output delay, output phase, mixer
// and link settings, run in that order. Missing bytes count as 0, so a short
// or empty selection resets less or nothing. "Link settings" puts every output
// back into its own EQ link group. True when the mixer rows changed.
constexpr int kResetGroupCount = 7;
bool resetParameterGroups(const QByteArray &ids);

// --- Solo mutes --------------------------------------------------------------------
// A solo mutes the other shown outputs; their on bytes are kept here until the
// solo ends, however it ends, so the user's own mutes are not lost. The kept
// bytes live beside resetLinkGroups because that function and the image
// loaders (core code without the edit core) must reach them too.
// Keeps the on bytes of the outputs isChannelShown(o, true) admits that no
// solo kept yet (a second solo taking over keeps the first bytes).
void keepSoloMutes();
bool soloMutesKept();
// Whether any output's solo flag is set.
bool soloFlagged();
// Ends any solo: puts the kept on bytes back, forgets them and clears every
// solo flag. The one way the solo flags are cleared. The kept bytes of a
// second unit that is away stay until an endSolo after it is back: the
// worker sends it nothing meanwhile.
void endSolo();
// The image is being replaced: forget the kept bytes so endSolo writes no
// stale mute over new data. What the units were last given stays held.
void dropSoloMutes();
// A solo across a lost link or a second unit's leaving. The link ends: keep
// the solo as it stands (flags and kept bytes) and unit 1's on bytes as it
// was last given (the shadow), and with unit2 unit 2's as well; a hold that
// no read has answered yet stays as it is.
void holdSoloMutesForRelink(bool unit2);
// Unit 2 leaves a live link: keep its on bytes as it was last given.
void holdSoloMutesOfUnit2();
// At the link's first read end: the solo as it stood at the unlink comes
// back, whatever was clicked while no link was up.
void restoreSoloHeldAtUnlink();
// After a read of a unit's live records: whether the unit was held and its
// on bytes read back as held. Forgets that unit's hold.
bool unitReadsBackAsHeld(int unit);
// The read replaced the unit's records: its kept bytes go.
void forgetSoloMutesOfUnit(int unit);
// A new start: nothing is held for any unit.
void dropSoloHolds();
// While pinned, endSolo leaves the solo alone: the resets around a read that
// keeps the solo end nothing.
void pinSolo(bool pinned);

// --- Device lock marker ----------------------------------------------------------
bool isDeviceLocked();
void setLockMarker(bool lock);

// --- Equaliser presence and band order -------------------------------------------
bool hasEqGain(int channel, int kind);
bool hasSavedEqGain(int channel, int kind);
void sortBandsByFrequency(int channel, bool isOutput);
int bandDisplayPosition(int channel, int band, bool isOutput);

// --- Units, shown channels and numbering -----------------------------------------
bool isLastChannelOfUnit(int output);
int lastOutputIndex();
bool isSecondUnitModelA();
bool isChannelShown(int output, bool wholeSystem);
bool isRegularInput(int input);
int mapInputDisplayIndex(int input);
QString channelLabel(int output);
