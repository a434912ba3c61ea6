#pragma once
// The row of band strips the three equaliser pages share: which band a strip
// shows, a band chosen from a strip or on the curve, the band number's
// highlight that follows the choice, and the row's reloads. The pages keep
// their strips (input or output strips, which name their members alike) and
// call these.

#include "device/PageState.h"
#include "eq/CCFStatic.h"

#include <QtGlobal>

#include <cstddef>

namespace EqBandRow {

// The band shown at display position `position` of the channel, from its
// band order; an entry of the image that names no band shows the
// position's own band.
int bandAt(int channel, int position, bool isOutput);

// The display position band is shown at, held within the row.
int positionOf(int channel, int band, bool isOutput);

template <class Strip, std::size_t N>
Strip *stripAt(Strip *const (&strips)[N], int position)
{
    return strips[qBound(0, position, int(N) - 1)];
}

// The band number lights at position p alone, and p is the page's
// highlighted strip (g_selectedEqBand).
template <class Strip, std::size_t N>
void highlightNumber(Strip *const (&strips)[N], int p)
{
    stripAt(strips, g_selectedEqBand)->setNumberHighlight(false);
    stripAt(strips, p)->setNumberHighlight(true);
    g_selectedEqBand = p;
}

// Band `band`, shown at p, is chosen. From a strip the curve marks it; from
// the curve (a handle picked or dragged) strip p reloads, takes the focus on
// its gain and the strip highlight, which the last highlighted strip gives
// up without an undo snapshot. Then the number highlight moves to p.
template <class Strip, std::size_t N>
void selectBand(Strip *const (&strips)[N], CCFStatic *curve, int band, int p, bool fromStrip)
{
    if (fromStrip) {
        curve->refreshCurve(band);
    } else {
        stripAt(strips, p)->refreshFromRecord();
        stripAt(strips, p)->focusGainSpin();
        stripAt(strips, g_selectedEqBand)->ClearBGCol(false);
        stripAt(strips, p)->ChangeBGCol(false);
    }
    highlightNumber(strips, p);
}

// Each strip shows the band the channel's order puts at its position, reloaded.
template <class Strip, std::size_t N>
void rebind(Strip *const (&strips)[N], int channel, bool isOutput)
{
    for (std::size_t i = 0; i < N; ++i) {
        strips[i]->setBand(bandAt(channel, int(i), isOutput), int(i));
        strips[i]->refreshFromRecord();
    }
}

// Every strip reloaded from the image, the curve drawn again without a
// chosen item.
template <class Strip, std::size_t N>
void refresh(Strip *const (&strips)[N], CCFStatic *curve)
{
    for (Strip *strip : strips)
        strip->refreshFromRecord();
    curve->refreshCurve(-1);
}

// No strip highlighted (a page becomes the shown one).
template <class Strip, std::size_t N>
void clearSelection(Strip *const (&strips)[N])
{
    g_selectedEqBand = 0;
    for (Strip *strip : strips)
        strip->setNumberHighlight(false);
}

} // namespace EqBandRow
