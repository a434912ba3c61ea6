/*
 * Keeps undo and redo of the equaliser state as one snapshot list and position per channel.
 * Pushing, stepping, applying and clearing are written once against a HistoryKind table, and the
 * public functions pick the output or the input table. A push copies the channel's record out of
 * g_workImage; a step moves the position and writes part of that snapshot back into g_workImage.
 * An edit needs the IfEmpty push before its first change and a normal push after it, or there is
 * no earlier state to return to.
 */
#include "device/UndoHistory.h"

#include "device/ChannelModel.h"
#include "device/DiagnosticLog.h"
#include "device/ParameterImage.h"

#include <QDebug>

#include <cstring>
#include <iterator>

namespace {

// Offset and length in bytes, counted from the start of a channel record.
struct ByteRange {
    int offset;
    int length;
};

// Bands, crossover entry and mode byte: what a snapshot compares and restores.
constexpr ByteRange kOutputEqRanges[] = {
    {0, kOutputEqBands * 8}, {OutputOffset::Crossover, 8}, {OutputOffset::EqMode, 1}};
constexpr ByteRange kInputEqRanges[] = {
    {0, kInputEqBands * 8}, {InputOffset::Crossover, 8}, {InputOffset::EqMode, 1}};

// What differs between outputs and inputs. The histories, link groups and records are pointed to,
// not copied, so the shared functions work on the live globals. Every range must end within
// recordSize, because snapshots are exactly that long.
struct HistoryKind {
    ChannelHistory *histories;
    const int *linkGroups;
    int count;
    int recordSize;
    const ByteRange *ranges;
    int rangeCount;
    quint8 *(*record)(int channel);
    void (*afterApply)(int channel); // keeps a bridged partner equal

    bool valid(int channel) const { return channel >= 0 && channel < count; }

    bool sameState(const quint8 *a, const quint8 *b) const
    {
        // Bytes outside the ranges are ignored, so a change there alone makes no new undo step.
        for (int r = 0; r < rangeCount; ++r)
            if (std::memcmp(a + ranges[r].offset, b + ranges[r].offset, size_t(ranges[r].length)) != 0)
                return false;
        return true;
    }
};

const HistoryKind &outputs()
{
    static const HistoryKind kind{g_outputHistory, g_outputLinkGroup, kOutputCount, kOutputRecordSize,
                                  kOutputEqRanges, int(std::size(kOutputEqRanges)),
                                  [](int o) { return g_workImage.outputBytes(o); },
                                  [](int o) { copyToBridgePartner(o); }};
    return kind;
}

const HistoryKind &inputs()
{
    // Inputs have no hook after a step, so step tests afterApply for null.
    static const HistoryKind kind{g_inputHistory, g_inputEqLinkGroup, kInputCount, kInputRecordSize,
                                  kInputEqRanges, int(std::size(kInputEqRanges)),
                                  [](int i) { return g_workImage.inputBytes(i); },
                                  nullptr};
    return kind;
}

// A view into the snapshot, valid only while that byte array lives unchanged.
const quint8 *snapshotBytes(const QByteArray &snapshot)
{
    return reinterpret_cast<const quint8 *>(snapshot.constData());
}

// Adds the channel's present state behind its position. With 5 snapshots and position 2, a changed
// state drops entries 3 and 4, is appended as entry 3, and the position becomes 3.
void pushOne(const HistoryKind &kind, int channel)
{
    ChannelHistory &h = kind.histories[channel];
    const quint8 *current = kind.record(channel);
    const bool positioned = h.position >= 0 && h.position < h.snapshots.size();
    // Only the state shown now counts as "unchanged": an earlier state
    // reached again by edits is a new step, so undo returns to this one.
    if (positioned && kind.sameState(snapshotBytes(h.snapshots.at(h.position)), current))
        return;
    // A new state after some undo steps replaces the undone future.
    if (positioned)
        while (h.snapshots.size() > h.position + 1)
            h.snapshots.removeLast();
    // At 50 snapshots the oldest goes first, so the list never grows past kHistoryDepth and the
    // position ends at 49.
    if (h.snapshots.size() >= kHistoryDepth)
        h.snapshots.removeFirst();
    // This constructor makes a deep copy, so later edits of the work image leave the snapshot
    // alone.
    h.snapshots.append(QByteArray(reinterpret_cast<const char *>(current), kind.recordSize));
    h.position = h.snapshots.size() - 1;
}

// Writes the snapshot at the position into the work image without moving the position or touching
// bytes outside the ranges.
void apply(const HistoryKind &kind, int channel)
{
    if (!kind.valid(channel))
        return;
    const ChannelHistory &h = kind.histories[channel];
    // An empty or stale position has nothing to restore.
    if (h.position < 0 || h.position >= h.snapshots.size())
        return;
    const QByteArray &snapshot = h.snapshots.at(h.position);
    // The copies below read at fixed offsets, so a snapshot of another length would be read out of
    // bounds.
    if (snapshot.size() != kind.recordSize)
        return;
    quint8 *target = kind.record(channel);
    for (int r = 0; r < kind.rangeCount; ++r) {
        const ByteRange &range = kind.ranges[r];
        std::memcpy(target + range.offset, snapshotBytes(snapshot) + range.offset, size_t(range.length));
    }
}

// On an empty history both directions fail: redo asks 0 < -1 and undo asks 0 > 0.
bool canStep(const ChannelHistory &h, bool forward)
{
    return forward ? h.position < h.snapshots.size() - 1 : h.position > 0;
}

void push(const HistoryKind &kind, int channel)
{
    if (!kind.valid(channel))
        return;
    pushOne(kind, channel);
    for (int other = 0; other < kind.count; ++other)
        if (other != channel && kind.linkGroups[other] == kind.linkGroups[channel])
            pushOne(kind, other);
}

// Histories that already hold a snapshot are left alone, so repeated calls during one edit add
// nothing.
void pushIfEmpty(const HistoryKind &kind, int channel)
{
    if (!kind.valid(channel))
        return;
    for (int c = 0; c < kind.count; ++c) {
        if (c != channel && kind.linkGroups[c] != kind.linkGroups[channel])
            continue;
        if (kind.histories[c].snapshots.isEmpty())
            pushOne(kind, c);
    }
}

// The named channel decides: if it cannot move, no channel of its group does. Once it moves, a
// linked channel at the end of its own history stays put, and the result is still true.
bool step(const HistoryKind &kind, int channel, bool forward)
{
    if (!kind.valid(channel) || !canStep(kind.histories[channel], forward))
        return false;
    const int delta = forward ? 1 : -1;
    ChannelHistory &h = kind.histories[channel];
    h.position += delta;
    // The position has to move first because apply reads it, and the hook comes last because it
    // passes on the state just restored.
    apply(kind, channel);
    if (kind.afterApply)
        kind.afterApply(channel);
    if (forward)
        qCDebug(lcHarlo) << "~~~~~~~向前~~~~~~~" << h.position << h.snapshots.size();
    for (int other = 0; other < kind.count; ++other) {
        if (other == channel || kind.linkGroups[other] != kind.linkGroups[channel])
            continue;
        if (!canStep(kind.histories[other], forward))
            continue;
        kind.histories[other].position += delta;
        apply(kind, other);
        if (kind.afterApply)
            kind.afterApply(other);
    }
    return true;
}

// Position 0 in an empty list counts as no position, so the next push records without comparing
// and lands at index 0.
void clear(const HistoryKind &kind)
{
    for (int c = 0; c < kind.count; ++c) {
        kind.histories[c].snapshots.clear();
        kind.histories[c].position = 0;
    }
}

} // namespace

void pushOutputHistory(int output) { push(outputs(), output); }
void pushInputHistory(int input) { push(inputs(), input); }
void pushOutputHistoryIfEmpty(int output) { pushIfEmpty(outputs(), output); }
void pushInputHistoryIfEmpty(int input) { pushIfEmpty(inputs(), input); }
bool stepOutputHistory(int output, bool forward) { return step(outputs(), output, forward); }
bool stepInputHistory(int input, bool forward) { return step(inputs(), input, forward); }
void applyOutputSnapshot(int output) { apply(outputs(), output); }
void applyInputSnapshot(int input) { apply(inputs(), input); }
void clearOutputHistory() { clear(outputs()); }

void clearInputHistory() { clear(inputs()); }

namespace {

// An empty history gives false, since there is no recorded state to differ from.
bool hasUnrecordedEdit(const HistoryKind &kind, int channel)
{
    if (!kind.valid(channel))
        return false;
    const ChannelHistory &h = kind.histories[channel];
    if (h.position < 0 || h.position >= h.snapshots.size())
        return false;
    return !kind.sameState(snapshotBytes(h.snapshots.at(h.position)), kind.record(channel));
}

} // namespace

bool outputHasUnrecordedEdit(int output) { return hasUnrecordedEdit(outputs(), output); }
bool inputHasUnrecordedEdit(int input) { return hasUnrecordedEdit(inputs(), input); }

namespace {
// Empty until a listener is set; calling an empty std::function would throw, hence the test before
// the call.
std::function<void()> s_newImageHistoryStart;
} // namespace

void setNewImageHistoryStart(std::function<void()> start)
{
    s_newImageHistoryStart = std::move(start);
}

void clearEditHistoriesForNewImage()
{
    clearOutputHistory();
    clearInputHistory();
    // Only the band gains are reset; the other fields of both saved images keep their values.
    for (ParameterImage *saved : {&g_bypassImage, &g_bypassAllImage}) {
        for (int o = 0; o < kOutputCount; ++o)
            for (int b = 0; b < kOutputEqBands; ++b)
                saved->outputs[o].bands[b].gain = g_defaultImage.outputs[o].bands[b].gain;
        for (int i = 0; i < kInputCount; ++i)
            for (int b = 0; b < kInputEqBands; ++b)
                saved->inputs[i].bands[b].gain = g_defaultImage.inputs[i].bands[b].gain;
    }
    // The listener comes last, so it finds empty histories and default gains in the saved images.
    if (s_newImageHistoryStart)
        s_newImageHistoryStart();
}
