#include "channels/EditCore.h"

#include "device/ChannelModel.h"

#include <algorithm>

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

OutputChannelRecord &rec(int o) { return g_workImage.outputs[o]; }

bool kindOn(const LinkScope &scope, LinkKind kind) { return scope.kinds && scope.kinds[kind]; }

template <typename T>
void put(OutputChanges &c, int o, T &field, int value, quint8 bit)
{
    if (field != T(value)) {
        field = T(value);
        c.mark(o, bit);
    }
}

// Sets the on byte to 1 when it is 0; for a pair start the partner as well.
void unmute(OutputChanges &c, int o)
{
    if (rec(o).on == 0)
        put(c, o, rec(o).on, 1, FieldOn);
    if (startsBridgedPair(o) && rec(o + 1).on == 0)
        put(c, o + 1, rec(o + 1).on, 1, FieldOn);
}

} // namespace

bool startsBridgedPair(int n)
{
    return validOutput(n) && validOutput(n + 1) && isBridged(n, false);
}

OutputChanges setOutputGain(int n, int code, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    code = qBound(0, code, kGainCodeMax);
    const int delta = code - rec(n).gain;
    if (delta == 0)
        return c;
    put(c, n, rec(n).gain, code, FieldGain);
    unmute(c, n);
    if (startsBridgedPair(n))
        put(c, n + 1, rec(n + 1).gain, code, FieldGain);
    if (!kindOn(scope, LinkKindGain))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        put(c, i, rec(i).gain, qBound(0, rec(i).gain + delta, kGainCodeMax), FieldGain);
        unmute(c, i);
        if (startsBridgedPair(i))
            put(c, i + 1, rec(i + 1).gain, rec(i).gain, FieldGain);
    }
    return c;
}

OutputChanges setOutputMuted(int n, bool muted, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    const int on = muted ? 0 : 1;
    put(c, n, rec(n).on, on, FieldOn);
    if (startsBridgedPair(n))
        put(c, n + 1, rec(n + 1).on, on, FieldOn);
    if (!kindOn(scope, LinkKindMute))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        put(c, i, rec(i).on, rec(i).on ? 0 : 1, FieldOn);
        if (startsBridgedPair(i))
            put(c, i + 1, rec(i + 1).on, rec(i).on, FieldOn);
    }
    return c;
}

OutputChanges setOutputPhase(int n, bool inverted, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    const int phase = inverted ? 1 : 0;
    put(c, n, rec(n).phase, phase, FieldPhase);
    if (startsBridgedPair(n))
        put(c, n + 1, rec(n + 1).phase, phase, FieldPhase);
    if (!kindOn(scope, LinkKindPhase))
        return c;
    for (int i : linkedOutputsIn(scope.groups, n)) {
        put(c, i, rec(i).phase, rec(i).phase ? 0 : 1, FieldPhase);
        if (startsBridgedPair(i))
            put(c, i + 1, rec(i + 1).phase, rec(i).phase, FieldPhase);
    }
    return c;
}

OutputChanges setOutputDelay(int n, int delay, const LinkScope &scope)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    delay = qBound(0, delay, kOutputDelayMax);
    const int delta = delay - rec(n).delay;
    if (delta == 0)
        return c;
    put(c, n, rec(n).delay, delay, FieldDelay);
    if (startsBridgedPair(n))
        put(c, n + 1, rec(n + 1).delay, delay, FieldDelay);
    for (int i : linkedOutputsIn(scope.groups, n)) {
        put(c, i, rec(i).delay, qBound(0, rec(i).delay + delta, kOutputDelayMax), FieldDelay);
        if (startsBridgedPair(i))
            put(c, i + 1, rec(i + 1).delay, rec(i).delay, FieldDelay);
    }
    return c;
}

namespace {

struct SoloState {
    quint8 on[kOutputCount];
    int solo[kOutputCount];
    SoloState()
    {
        for (int o = 0; o < kOutputCount; ++o) {
            on[o] = rec(o).on;
            solo[o] = g_outputSolo[o];
        }
    }
    OutputChanges changesSince() const
    {
        OutputChanges c;
        for (int o = 0; o < kOutputCount; ++o) {
            if (on[o] != rec(o).on)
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
    const SoloState before;
    endSolo();
    return before.changesSince();
}

OutputChanges toggleSolo(int n)
{
    if (!validOutput(n))
        return OutputChanges();
    if (g_outputSolo[n])
        return clearSolo();
    const SoloState before;
    keepSoloMutes();
    for (int i = 0; i < kOutputCount; ++i) {
        if (i == n || !isChannelShown(i, true))
            continue;
        g_outputSolo[i] = 0;
        rec(i).on = 0;
    }
    g_outputSolo[n] = 1;
    rec(n).on = 1;
    if (startsBridgedPair(n)) {
        g_outputSolo[n + 1] = 0;
        rec(n + 1).on = 1;
    }
    return before.changesSince();
}

OutputChanges chooseChannelType(int n, int type)
{
    OutputChanges c;
    if (!validOutput(n))
        return c;
    setChannelType(n, type);
    applyDefaultCrossoverForType(n);
    applyDefaultMixForType(n);
    c.mark(n, FieldRecord);
    if (copyToBridgePartner(n))
        c.mark(n + 1, FieldRecord);
    return c;
}
