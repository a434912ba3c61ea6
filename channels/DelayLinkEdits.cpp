/*
 * Carries an edit already made on output n to its bridge partner and link group, writing
 * g_workImage or the caller's distances directly. For the spread functions the caller writes n
 * first and, for values that move, passes the difference, since the old value is gone by then.
 * Each of them copies n to its partner, then walks linkedOutputsIn and writes each member together
 * with its own partner. The reset functions write n themselves and use g_bypassImage or the
 * caller's backups as the save.
 */
#include "channels/DelayLinkEdits.h"

#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/ParameterImage.h"

#include <QtGlobal>
#include <algorithm>

namespace {

OutputChannelRecord &rec(int o)
{
    return g_workImage.outputs[o];
}

// The second of n's bridged pair, or -1.
int partnerOf(int n)
{
    return isBridged(n, false) && n + 1 < kOutputCount ? n + 1 : -1;
}

// Skips an output already listed, so one reached twice is reported once.
void note(QVector<int> &changed, int o)
{
    if (o >= 0 && !changed.contains(o))
        changed.append(o);
}

QVector<int> sorted(QVector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

bool valid(int n)
{
    return n >= 0 && n < kOutputCount;
}

// Writes one output's value and its partner's through `set`, noting both.
template <typename Set>
void writeWithPartner(QVector<int> &changed, int o, Set set)
{
    set(o);
    note(changed, o);
    const int p = partnerOf(o);
    if (p >= 0) {
        set(p);
        note(changed, p);
    }
}

} // namespace

QVector<int> spreadDelayEdit(const int *groups, int n, int delta)
{
    QVector<int> changed;
    if (!valid(n))
        return changed;
    const int p = partnerOf(n);
    if (p >= 0) {
        rec(p).delay = rec(n).delay;
        note(changed, p);
    }
    for (int i : linkedOutputsIn(groups, n)) {
        // Computed once from the member and given to its partner too, so a pair stays equal: 1900
        // with delta 50 becomes 1920 on both.
        const quint16 v = quint16(qBound(0, rec(i).delay + delta, kDelayMaximum));
        writeWithPartner(changed, i, [v](int o) { rec(o).delay = v; });
    }
    return sorted(changed);
}

QVector<int> spreadDistanceEdit(const int *groups, int *distances, int n, int delta)
{
    QVector<int> changed;
    if (!valid(n) || !distances)
        return changed;
    const int p = partnerOf(n);
    if (p >= 0) {
        distances[p] = distances[n];
        note(changed, p);
    }
    for (int i : linkedOutputsIn(groups, n)) {
        const int v = qBound(0, distances[i] + delta, kDelayMaximum);
        writeWithPartner(changed, i, [distances, v](int o) { distances[o] = v; });
    }
    return sorted(changed);
}

QVector<int> spreadGainEdit(const int *groups, int n, int delta, bool linkGain)
{
    QVector<int> changed;
    if (!valid(n))
        return changed;
    const int p = partnerOf(n);
    // A gain edit makes a muted output audible. Only the partner is noted below, as n is left out
    // of the result.
    if (rec(n).on == 0) {
        rec(n).on = 1;
        if (p >= 0)
            rec(p).on = 1;
    }
    if (p >= 0) {
        rec(p).gain = rec(n).gain;
        note(changed, p);
    }
    if (!linkGain)
        return sorted(changed);
    for (int i : linkedOutputsIn(groups, n)) {
        const quint16 v = quint16(qBound(0, rec(i).gain + delta, kGainMaximum));
        // Read before the write, which sets rec(i).on to 1 and would hide from the partner's turn
        // that the member was muted.
        const bool unmute = rec(i).on == 0;
        writeWithPartner(changed, i, [v, unmute](int o) {
            rec(o).gain = v;
            if (unmute)
                rec(o).on = 1;
        });
    }
    return sorted(changed);
}

QVector<int> spreadMuteEdit(const int *groups, int n, bool linkMute)
{
    QVector<int> changed;
    if (!valid(n))
        return changed;
    const int p = partnerOf(n);
    if (p >= 0) {
        rec(p).on = rec(n).on;
        note(changed, p);
    }
    if (!linkMute)
        return sorted(changed);
    for (int i : linkedOutputsIn(groups, n)) {
        // Members flip rather than copy n: with n just muted, a member that was muted comes on.
        // The partner gets the member's new value instead of flipping its own.
        const quint8 v = rec(i).on ? 0 : 1;
        writeWithPartner(changed, i, [v](int o) { rec(o).on = v; });
    }
    return sorted(changed);
}

QVector<int> spreadPhaseEdit(const int *groups, int n, bool linkPhase)
{
    QVector<int> changed;
    if (!valid(n))
        return changed;
    const int p = partnerOf(n);
    if (p >= 0) {
        rec(p).phase = rec(n).phase;
        note(changed, p);
    }
    if (!linkPhase)
        return sorted(changed);
    for (int i : linkedOutputsIn(groups, n)) {
        const quint8 v = rec(i).phase ? 0 : 1;
        writeWithPartner(changed, i, [v](int o) { rec(o).phase = v; });
    }
    return sorted(changed);
}

namespace {

// One output's own reset or restore; false when its state does not agree.
bool resetOne(int *distances, int *backups, int o, bool reset, bool force)
{
    OutputChannelRecord &saved = g_bypassImage.outputs[o];
    const int shown = distances ? distances[o] : rec(o).delay;
    const bool holdsValue = shown != 0 || rec(o).gain != kGainZero;
    // Keeps a linked member's save from being overwritten: at delay 0 and gain 600 a reset stops
    // here, as does a restore when the member holds, say, delay 40.
    if (!force && holdsValue != reset)
        return false;
    if (reset) {
        if (distances) {
            // The save is taken before the value is cleared.
            backups[o] = distances[o];
            distances[o] = 0;
        } else {
            saved.delay = rec(o).delay;
            rec(o).delay = 0;
        }
        saved.gain = rec(o).gain;
        rec(o).gain = kGainZero;
    } else {
        if (distances)
            distances[o] = backups[o];
        else
            rec(o).delay = saved.delay;
        rec(o).gain = saved.gain;
    }
    return true;
}

void copyToPartner(QVector<int> &changed, int *distances, int o)
{
    // The partner's own save is not written; on a restore it takes the first output's restored
    // values.
    const int p = partnerOf(o);
    if (p < 0)
        return;
    if (distances)
        distances[p] = distances[o];
    else
        rec(p).delay = rec(o).delay;
    rec(p).gain = rec(o).gain;
    note(changed, p);
}

} // namespace

QVector<int> resetDelayAndGain(const int *groups, int *distances, int *backups, int n, bool reset)
{
    QVector<int> changed;
    if (!valid(n) || (distances && !backups))
        return changed;
    // n itself is forced, whatever it holds, so a second reset in a row saves 0 and 600 over the
    // earlier save.
    resetOne(distances, backups, n, reset, true);
    copyToPartner(changed, distances, n);
    for (int i : linkedOutputsIn(groups, n)) {
        if (!resetOne(distances, backups, i, reset, false))
            continue;
        note(changed, i);
        copyToPartner(changed, distances, i);
    }
    return sorted(changed);
}
