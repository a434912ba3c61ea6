/*
 * Checks whether a received reply's header addresses places that exist, with limits chosen by
 * block type, and holds the global copy of the last header.
 */
#include "device/ReplyHeader.h"

#include "device/DeviceFrame.h"
#include "device/ParameterImage.h"

ReplyHeader g_replyHeader;

namespace {

constexpr quint8 kStatusPollId = 3;

bool recordInBounds(const ReplyHeader &h, int channels, int entries, int recordSize)
{
    return h.id < channels && (h.entry < entries || h.entry == DeviceFrame::WholeRecord)
           && h.length <= recordSize;
}

} // namespace

bool replyHeaderInBounds(const ReplyHeader &h)
{
    if (h.unit < 1 || h.unit > 2 || h.group > kPresetSlots)
        return false;
    switch (h.block) {
    case DeviceFrame::BlockInput:
        return recordInBounds(h, kUnitInputs, kInputRecordSize / 8, kInputRecordSize);
    case DeviceFrame::BlockOutput:
        // 296 / 8 gives 37 entries, so entry numbers 0 to 36 pass, besides the whole-record mark.
        return recordInBounds(h, kUnitOutputs, kOutputRecordSize / 8, kOutputRecordSize);
    case DeviceFrame::BlockSystem:
        return h.id != kStatusPollId || h.length <= kStatusWordCount;
    default:
        return true;
    }
}
