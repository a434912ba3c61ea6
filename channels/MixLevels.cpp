/*
 * Keeps mixer levels in two images at the same output and input byte: the working image and the
 * mirror in g_bypassAllImage. A cell write sets both, while switchMixGroup moves whole ranges from
 * one to the other and back. work() and mirror() index without a check, so their callers test the
 * range first.
 */
#include "channels/MixLevels.h"

#include "channels/EditCore.h"
#include "device/ChannelModel.h"

#include <algorithm>

const MixLevelMirror g_mixLevelMirror{};
int g_mixRememberedLevel[kOutputCount * kMixRememberedStride] = {};

namespace {

// The mixer bytes run 264..283; input bytes past 19 would reach the next fields.
constexpr int kMixBytes = int(sizeof(OutputChannelRecord::mix));

bool inImage(int n, int b)
{
    return n >= 0 && n < kOutputCount && b >= 0 && b < kMixBytes;
}

quint8 &work(int n, int b)
{
    return g_workImage.outputs[n].mix[b];
}

quint8 &mirror(int n, int b)
{
    return g_bypassAllImage.outputs[n].mix[b];
}

// Clamps before narrowing, so 300 becomes 255 rather than wrapping to 44.
quint8 levelByte(int level)
{
    return quint8(qBound(0, level, 255));
}

} // namespace

quint8 MixLevelMirror::level(int output, int inputByte) const
{
    return inImage(output, inputByte) ? mirror(output, inputByte) : 0;
}

void MixLevelMirror::setLevel(int output, int inputByte, int level) const
{
    if (inImage(output, inputByte))
        mirror(output, inputByte) = levelByte(level);
}

int mixLevel(int n, int b)
{
    return inImage(n, b) ? work(n, b) : 0;
}

bool writeMixLevel(int n, int b, int level)
{
    if (!inImage(n, b))
        return false;
    work(n, b) = levelByte(level);
    mirror(n, b) = levelByte(level);
    return true;
}

int copyMixLevelToPartner(int n, int b, int level)
{
    if (!inImage(n, b) || !startsBridgedPair(n))
        return -1;
    writeMixLevel(n + 1, b, level);
    return n + 1;
}

QVector<int> switchMixGroup(const QVector<int> &outputs, int first, int count, bool off)
{
    QVector<int> changed;
    // Output 0 always exists, so these two tests check only the first and last input byte of the
    // range.
    if (count <= 0 || !inImage(0, first) || !inImage(0, first + count - 1))
        return changed;
    QVector<int> own; // outputs switched from their own levels
    for (int n : outputs) {
        if (n >= 0 && n < kOutputCount && !isBridged(n, true))
            own.append(n);
    }
    if (!off) {
        bool any = false;
        // One remembered level above 0 in any of these outputs is enough to restore them all,
        // zeros included.
        for (int n : own)
            for (int b = first; b < first + count; ++b)
                any = any || mirror(n, b) != 0;
        if (!any)
            return changed;
    }
    for (int n : own) {
        for (int b = first; b < first + count; ++b) {
            if (off) {
                // Order matters: clearing the working byte first would lose the level.
                mirror(n, b) = work(n, b);
                work(n, b) = 0;
            } else {
                work(n, b) = mirror(n, b);
            }
        }
        changed.append(n);
    }
    // A bridged second follows its first; one whose first is not switched
    // here is left alone rather than driven by itself.
    for (int n : outputs) {
        if (n < 1 || n >= kOutputCount || !isBridged(n, true) || !own.contains(n - 1))
            continue;
        for (int b = first; b < first + count; ++b) {
            // The first has been switched by now, so with off its partner gets work 0 and the
            // first's saved level in the mirror.
            work(n, b) = work(n - 1, b);
            mirror(n, b) = mirror(n - 1, b);
        }
        changed.append(n);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

// Bytes outside the image read as 0 through mixLevel and so count as silent; an empty list gives
// true.
bool isMixGroupSilent(const QVector<int> &outputs, int first, int count)
{
    for (int n : outputs)
        for (int b = first; b < first + count; ++b)
            if (mixLevel(n, b) != 0)
                return false;
    return true;
}
