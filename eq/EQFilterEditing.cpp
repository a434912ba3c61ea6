// The edits made by dragging the graph's handles and the bulk edits of the
// shown channel: written into g_workImage at once through the edit core,
// which spreads them over the link group and copies bridged partners. Each
// edit takes a short scoped guard of the link data and never waits for the
// worker.
#include "eq/EQFilter.h"

#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/FilterTypes.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/UndoHistory.h"

#include <algorithm>
#include <cmath>

namespace {

// In output mode the low shelf on band 0 stays at or below this frequency and the high shelf on
// the last band at or above it, so the two cannot cross.
constexpr int kShelfLimitHz = 2000;
constexpr double kMaxOctaves = 3.0;
constexpr double kMinOctaves = 0.05;

// Gives a reference into the work image without checking the indices; callers test isBound() first
// and loop below m_bandCount.
EqBandEntry &workBand(int mode, int channel, int band)
{
    return mode == EQFilter::kOutputMode ? g_workImage.outputs[channel].bands[band]
                                         : g_workImage.inputs[channel].bands[band];
}

} // namespace

void EQFilter::clearHistories() const
{
    if (m_mode == kOutputMode)
        clearOutputHistory();
    else
        clearInputHistory();
}

// Maps a plot row to a gain code: row 0 is +12 dB, the bottom row -12 dB. The rounding counts
// whole steps from kGainZero, so 0 dB can be reached with any step. With height 240, gy 61 and
// step 5: 59 tenths, 11.8 steps, rounded to 12, gives kGainZero + 60.
int EQFilter::gainCodeForRow(int gy, int height)
{
    if (height <= 0)
        return kGainZero;
    const int step = g_eqGainStep > 0 ? g_eqGainStep : 1;
    const double tenths = 10.0 * (12.0 - 24.0 * gy / height);
    const int code = kGainZero + int(std::lround(tenths / step)) * step;
    return std::clamp(code, kBandGainMin, kBandGainMax);
}

// Called at the press. Keeps the distance between pointer and handle centre, which the drags
// subtract so that the handle does not jump, and the values held at that moment.
void EQFilter::setGrabOffset(int x, int y, int item)
{
    m_grabX = m_grabY = 0;
    m_pressed = (isBand(item) || isCrossover(item)) && m_plotWidth != 0;
    if (!m_pressed)
        return;
    const double s = m_scale;
    m_pressX = x;
    m_pressY = y;
    if (isBand(item)) {
        m_pressFrequency = m_bands[item].frequency;
        m_pressGain = m_bands[item].gain;
        m_grabY = y - (dbToY(gainToDb(m_pressGain), m_plotHeight) + kPlotTop * s);
    } else {
        m_pressFrequency = (item == m_highPassItem ? m_highPass : m_lowPass).frequency;
        m_pressGain = 0;
    }
    // The clamp serves the position alone; m_pressFrequency keeps the unclamped value, so a drag
    // back to the press column restores it exactly.
    const double hertz = std::clamp(double(m_pressFrequency), 20.0, 20000.0);
    m_grabX = x - (freqToX(hertz, m_plotWidth) + kPlotLeft * s);
}

// Turns a pointer position into frequency and gain, stores them in the band and passes them to the
// edit core. Returns false when nothing was written.
bool EQFilter::dragBand(int x, int y, int band)
{
    if (!isBand(band) || m_plotWidth == 0)
        return false;
    const double s = m_scale;
    const int gx = std::clamp(int(x - m_grabX - kPlotLeft * s), 0, m_plotWidth);
    const int gy = std::clamp(int(y - m_grabY - kPlotTop * s), 0, m_plotHeight);
    Band &b = m_bands[band];
    const int oldGain = b.gain;
    // Converting a pixel back to a value rounds. In the column or row of the press the stored
    // value is used instead, so a purely vertical drag leaves the frequency alone and a horizontal
    // one the gain.
    const bool keepFrequency = m_pressed && x == m_pressX;
    const bool keepGain = m_pressed && y == m_pressY;
    int frequency = m_graphicLock ? b.frequency : (keepFrequency ? m_pressFrequency : xToFreq(gx, m_plotWidth));
    const int code = keepGain ? m_pressGain : gainCodeForRow(gy, m_plotHeight);
    m_allFlat = code == kGainZero ? 1 : 0;
    if (frequency == b.frequency && gy >= 1 && oldGain == code)
        return false;
    // An all-pass band keeps its gain; its frequency still follows the drag.
    if (b.type != BandAllPass)
        b.gain = code;

    // A low shelf on band 0 dragged to 3000 Hz is stored at 2000 Hz. Inputs have no such limit.
    if (m_mode == kOutputMode) {
        if (band == 0 && b.type == BandLowShelf)
            frequency = std::min(frequency, kShelfLimitHz);
        if (band == m_bandCount - 1 && b.type == BandHighShelf)
            frequency = std::max(frequency, kShelfLimitHz);
    }
    b.frequency = frequency;
    if (m_mode == kOutputMode)
        dragOutputBand(m_channel, band, b.frequency, b.gain);
    else
        dragInputBand(m_channel, band, b.frequency, b.gain);
    updateBandHandle(band);
    updateQHandles(band);
    updateCurve(band);
    return true;
}

// A handle stands half the bandwidth away from the centre, hence the factor 2. With the centre at
// 1000 Hz and the right handle at 1414 Hz, log2(1.414) is 0.5 and the width 1 octave. A handle
// pulled across the centre gives a negative width, which setBandwidth turns into index 0.
bool EQFilter::dragBandwidth(int x, int y, int band)
{
    Q_UNUSED(y)
    if (!isBand(band) || m_plotWidth == 0)
        return false;
    const double g = xToFreq(int(x - kPlotLeft * m_scale), m_plotWidth);
    const double f = std::max(1, m_bands[band].frequency);
    const double ratio = m_qDragLeft ? f / g : g / f;
    return setBandwidth(band, 2 * std::log2(ratio));
}

bool EQFilter::setBandwidth(int band, double octaves)
{
    if (!isBand(band))
        return false;
    // Index 0 is 0.05 octaves and a step is 0.01. The added 0.05 keeps a quotient such as 0.9999
    // from being cut to the step below; 1 octave gives 95.05 and so index 95.
    int index = 0;
    if (octaves > kMaxOctaves)
        index = kBandwidthSteps - 1;
    else if (octaves >= kMinOctaves) // also false for NaN
        index = std::clamp(int((octaves - kMinOctaves) / 0.01 + 0.05), 0, kBandwidthSteps - 1);
    Band &b = m_bands[band];
    const int old = b.bandwidth;
    // Under the graphic lock the old width is written again and the result is false.
    if (!m_graphicLock)
        b.bandwidth = index;

    // Linked inputs keep their own bandwidth.
    if (m_mode == kOutputMode)
        setOutputBandBandwidth(m_channel, band, b.bandwidth);
    else
        g_workImage.inputs[m_channel].bands[band].bandwidth = quint16(b.bandwidth);
    updateQHandles(band);
    updateCurve(band);
    return b.bandwidth != old;
}

// The caller passes in bound the frequency that a high-pass may not exceed and a low-pass may not
// fall below.
bool EQFilter::dragCrossover(int x, int y, int bound, int item)
{
    Q_UNUSED(y)
    if (!isCrossover(item) || m_plotWidth == 0)
        return false;
    const int gx = std::min(int(x - m_grabX - kPlotLeft * m_scale), m_plotWidth);
    int f = m_pressed && x == m_pressX ? m_pressFrequency : xToFreq(gx, m_plotWidth);
    const bool high = item == m_highPassItem;
    Crossover &c = high ? m_highPass : m_lowPass;
    if (f == c.frequency)
        return false;
    if (high && f > bound)
        f = bound;
    if (!high && f < bound)
        f = bound;
    // Held at the bound, f can equal the old value: it is written again, but the caller is told
    // that nothing changed.
    const int old = c.frequency;
    c.frequency = f;
    updateCrossoverHandles();
    updateCurve(item);
    writeCrossoverFrequency(item);
    return c.frequency != old;
}

void EQFilter::writeCrossoverFrequency(int item)
{
    if (!isCrossover(item))
        return;
    const bool high = item == m_highPassItem;
    if (m_mode == kInputMode) {
        CrossoverEntry &x = g_workImage.inputs[m_channel].crossover;
        (high ? x.highPassFrequency : x.lowPassFrequency) = quint16(high ? m_highPass.frequency
                                                                          : m_lowPass.frequency);
        return;
    }
    setOutputCrossoverFrequency(m_channel, high, high ? m_highPass.frequency : m_lowPass.frequency);
}

void EQFilter::setBandsActive(bool active)
{
    if (!isBound())
        return;
    if (m_mode == kOutputMode)
        bypassAllOutputBands(m_channel, !active);
    else
        bypassAllInputBands(m_channel, !active);
    // The edit core changed the image, not m_bands, so the gains are read back for the graph to
    // show them.
    for (int band = 0; band < m_bandCount; ++band)
        m_bands[band].gain = workBand(m_mode, m_channel, band).gain;
    m_allFlat = active ? 0 : 1;
    clearHistories();
}

// Resets the channel in the image and copies the result into m_bands. Handles and curve are not
// recomputed here; that takes a reload or redraw afterwards.
void EQFilter::resetBands()
{
    if (!isBound())
        return;
    const bool output = m_mode == kOutputMode;
    if (output)
        resetOutputBands(m_channel);
    else
        resetInputBands(m_channel);
    for (int band = 0; band < m_bandCount; ++band) {
        const EqBandEntry &work = workBand(m_mode, m_channel, band);
        Band &b = m_bands[band];
        b.frequency = work.frequency;
        b.gain = work.gain;
        b.bandwidth = work.bandwidth;
        b.type = work.type;
        if (output)
            b.shelfForm = work.reserved;
    }
    clearHistories();
}

// The lock freezes frequency and bandwidth in dragBand and setBandwidth, while gains stay movable.
void EQFilter::setGraphicMode(bool on, bool reset)
{
    m_graphicLock = on ? 1 : 0;
    if (reset)
        resetBands();
}
