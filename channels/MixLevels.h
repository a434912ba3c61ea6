#pragma once
// The edit core's mixer rules: the remembered-level stores that the mixer
// cells and the input-group switches share, a cell's level write with its
// bridged partner, and the group switch over a page's outputs. Plain
// functions over the image; the widgets refresh what they say they changed.
// Callers hold the link data lock (device/LinkDataLock.h).

#include "device/ParameterImage.h"

#include <QVector>

constexpr int kMixInputBytes = 18;   // input bytes of a unit a level exists for
constexpr int kMixLevelMax = 108;    // +6 dB; 96 is 0 dB, 0 off
constexpr int kMixLevelZeroDb = 96;
constexpr int kMixRememberedStride = 30;

// The levels the input-group switches (and every cell edit) remember: the
// mixer bytes of g_bypassAllImage's output records, addressed like the
// working image. A view, not a copy: it reads and writes those bytes.
class MixLevelMirror
{
public:
    // 0 for an output or input byte outside the image.
    quint8 level(int output, int inputByte) const;
    // Nothing for an output or input byte outside the image.
    void setLevel(int output, int inputByte, int level) const;
};
extern const MixLevelMirror g_mixLevelMirror;

// Per output and input byte, [output * 30 + inputByte]: the level a cell had
// when its on/off switch turned it off; 0 none. Never cleared.
extern int g_mixRememberedLevel[kOutputCount * kMixRememberedStride];

// The working-image level of output n for input byte b; 0 outside the image.
int mixLevel(int n, int b);

// A cell's write: the working byte and the mirror byte of (n, b) := level.
// False (nothing written) when n or b is outside the image.
bool writeMixLevel(int n, int b, int level);

// When n starts a bridged pair, its partner takes the same level, in the
// working image and in the mirror, so a later group switch keeps the pair
// equal. Returns the partner, or -1 when there is none.
int copyMixLevelToPartner(int n, int b, int level);

// The input-group switch over `outputs` for input bytes first..first+count-1.
// off: each level goes into the mirror and becomes 0. Restore: each level
// comes back from the mirror, unless the mirror holds 0 for all of them
// (then nothing changes). A bridged second among the outputs takes its
// first's levels (working and mirror), never its own. Returns the outputs
// whose levels were written, ascending.
QVector<int> switchMixGroup(const QVector<int> &outputs, int first, int count, bool off);

// True when every working level of `outputs` for first..first+count-1 is 0.
bool isMixGroupSilent(const QVector<int> &outputs, int first, int count);
