/*
 * Maps a band to its place in the strip row and back, and swaps an order entry outside the
 * channel's band count for a value the row can show.
 */
#include "eq/EqBandRow.h"

#include "device/ChannelModel.h"

namespace EqBandRow {

int bandAt(int channel, int position, bool isOutput)
{
    const int count = isOutput ? kOutputEqBands : kInputEqBands;
    const int band = isOutput ? g_outputBandOrder[channel][position] : g_inputBandOrder[channel][position];
    return band >= 0 && band < count ? band : position;
}

int positionOf(int channel, int band, bool isOutput)
{
    const int count = isOutput ? kOutputEqBands : kInputEqBands;
    return qBound(0, bandDisplayPosition(channel, band, isOutput), count - 1);
}

} // namespace EqBandRow
