// The graph's geometry for the bound channel: the 241 curve points, the
// handle squares and the information texts. s is the display scale; W and H
// are the plot's size and (kPlotLeft s, kPlotTop s) its top-left corner in
// the widget.
#include "eq/EQFilter.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinPlotSide = 3;

// Values from the device or a file may lie anywhere in a u16; the positions
// hold them to the axis so that no logarithm of 0 reaches a cast.
double positionHertz(int hertz)
{
    return std::clamp(double(hertz), 20.0, 20000.0);
}

// std::clamp needs lo <= hi; a plot lower than a handle has no room at all.
int clampRange(int value, int lo, int hi)
{
    // The lower limit is applied last and so wins: with a plot 8 high and a handle of 12, hi is -4
    // and the result 0.
    return std::max(lo, std::min(value, hi));
}

int boundedBandwidth(int index)
{
    return std::clamp(index, 0, kBandwidthSteps - 1);
}

} // namespace

// Binds the graph to a channel and computes everything that depends on the plot's size. On failure
// it unbinds the channel and sets the size to 0, which the update methods take as their sign to do
// nothing. setChannel takes the mode first, the reverse of the order here.
bool EQFilter::setGeometry(const QRect &plot, int channel, int mode)
{
    m_scale = g_uiScale;
    m_points.clear();
    if (plot.width() < kMinPlotSide || plot.height() < kMinPlotSide || !setChannel(mode, channel)) {
        setChannel(0, -1);
        m_plotWidth = m_plotHeight = 0;
        return false;
    }
    m_plotWidth = plot.width();
    m_plotHeight = plot.height();
    const double s = m_scale;
    // Set before reload(), since curvePoint falls back on this row.
    m_zeroLineY = int(dbToY(0, m_plotHeight) + kPlotTop * s);
    for (int j = 0; j < kPoints; ++j)
        m_pointX[j] = kPlotLeft * s + (freqToXF(g_frequencyStepTable[j], m_plotWidth) + 0.5);
    // The last point is put exactly on the right edge, so the curve ends there whatever the
    // table's last frequency rounds to.
    m_pointX[kPoints - 1] = kPlotLeft * s + m_plotWidth;
    reload();
    return true;
}

// Takes the values from the image first; handles and curve are computed from the members it fills.
void EQFilter::reload()
{
    if (!isBound())
        return;
    loadFromImage();
    for (int i = 0; i < m_bandCount; ++i) {
        updateBandHandle(i);
        updateQHandles(i);
    }
    updateCrossoverHandles();
    updateCurve(kAllItems);
}

// A response that is not finite, such as the logarithm of 0, is drawn on the zero line instead of
// giving the painter an unusable coordinate.
QPointF EQFilter::curvePoint(int j, double totalDb) const
{
    const int p = std::clamp(j, 0, kPoints - 1);
    const double y = std::isfinite(totalDb) ? dbToYF(totalDb, m_plotHeight) + kPlotTop * m_scale : m_zeroLineY;
    return QPointF(m_pointX[p], y);
}

// Needs m_totalResponse to be filled; it only converts those decibels to positions.
void EQFilter::mapTotalToPoints()
{
    if (m_plotWidth == 0)
        return;
    m_points.resize(kPoints);
    for (int j = 0; j < kPoints; ++j)
        m_points[j] = curvePoint(j, m_totalResponse[j]);
}

void EQFilter::updateBandHandle(int band)
{
    if (!isBand(band) || m_plotWidth == 0)
        return;
    const double s = m_scale;
    const int d = m_handleSize;
    const Band &b = m_bands[band];
    // The left edge may stand half a handle outside the plot, so that the centre can reach its
    // left border. Vertically the whole square stays inside: with height 300 and d 16, top runs
    // from 0 to 284.
    const int x = std::max(freqToX(positionHertz(b.frequency), m_plotWidth) - d / 2, -(d / 2));
    const int top = clampRange(dbToY(gainToDb(b.gain), m_plotHeight) - d / 2, 0, m_plotHeight - d);
    const QRectF square(QPointF(int(x + kPlotLeft * s), int(top + kPlotTop * s)),
                        QPointF(int(x + d + kPlotLeft * s), int(top + d + kPlotTop * s)));
    m_bandSquare[band] = square;

    const double boxWidth = 230 * s;
    // The text goes to the other side of the zero line, away from the handle: from -5 dB downwards
    // for a boost or 0 dB, from +7 dB for a cut.
    const int boxTop = b.gain >= kGainZero ? dbToY(-5, m_plotHeight) : dbToY(7, m_plotHeight);
    const int c = (int(square.left()) + int(square.right())) / 2;
    const double plotRight = m_plotWidth + kPlotLeft * s;
    double left;
    // The box is centred on the handle unless it would leave the plot. At scale 1 with plotRight
    // 1000 and c 900, 900 + 115 passes the edge, so left becomes 770.
    if (c + 115 * s > plotRight)
        left = plotRight - boxWidth;
    else if (c - 125 * s < kPlotLeft * s)
        left = 45 * s;
    else
        left = c - 115 * s;
    m_bandTextBox[band] = QRectF(left, boxTop + 13 * s, boxWidth, 45 * s);
}

// The inverse of dragBandwidth: both must use the same 0.05 + 0.01 * index octaves, or the handle
// would drift from the pointer.
void EQFilter::updateQHandles(int band)
{
    if (!isBand(band) || m_plotWidth == 0)
        return;
    const double s = m_scale;
    const int q = m_qHandleSize;
    const Band &b = m_bands[band];
    // Half the width as a frequency ratio. Index 95 is 1 octave, half is 1.414, and a band at 1000
    // Hz gets its handles at 1414 and 707 Hz.
    const double half = std::pow(2.0, (0.05 + 0.01 * boundedBandwidth(b.bandwidth)) / 2);
    const double f = positionHertz(b.frequency);
    const int upper = int(half * f);
    const double lower = f / half;
    const int top = b.gain >= kGainZero ? dbToY(-5, m_plotHeight) : dbToY(7, m_plotHeight);
    m_rightQSquare[band] = QRect(int(freqToX(upper, m_plotWidth) + 65 * s) - q / 2, top, q, q);
    m_leftQSquare[band] = QRect(int(freqToX(lower, m_plotWidth) + 45 * s) + q / 2 - q, top, q, q);
}

void EQFilter::updateCrossoverHandles()
{
    if (!isBound() || m_plotWidth == 0)
        return;
    const double s = m_scale;
    const int d = m_handleSize;
    const double plotRight = m_plotWidth + kPlotLeft * s;
    auto square = [&](int hertz, int top, bool highPass) {
        int x = int(freqToX(positionHertz(hertz), m_plotWidth) - d / 2 - 5 * s);
        if (highPass)
            x = std::max(x, -(d / 2));
        int width = d;
        const int limit = int(m_plotWidth + 8 * s);
        // Near the right border the square is moved back and narrowed to end at the limit. At
        // scale 1 with width 1000 and d 20, an x of 990 would end at 1010, past 1008, so x becomes
        // 992 and the width 16.
        if (x + d > m_plotWidth + 8 * s) {
            x = int(limit - 16 * s);
            width = limit - x;
        }
        return QRectF(x + kPlotLeft * s, top + kPlotTop * s, width + 1, d + 1);
    };
    // With less than 80 scaled pixels free to the right of the square, the text box is aligned
    // with the plot's right edge instead of the square's left.
    auto textBox = [&](const QRectF &sq, double reach, double below) {
        const double top = sq.top() - 85 * s;
        if (sq.right() + 80 * s <= plotRight)
            return QRectF(QPointF(sq.left(), top), QPointF(sq.right() + reach, sq.bottom() + below));
        return QRectF(QPointF(plotRight - 90 * s, top), QPointF(plotRight, sq.bottom() + below));
    };
    // The two squares sit on different rows, which keeps them apart when the frequencies meet.
    m_highPassSquare = square(m_highPass.frequency, dbToY(-6, m_plotHeight), true);
    m_lowPassSquare = square(m_lowPass.frequency, dbToY(-9, m_plotHeight), false);
    m_highPassTextBox = textBox(m_highPassSquare, 70 * s, 35 * s);
    m_lowPassTextBox = textBox(m_lowPassSquare, 50 * s, 30 * s);
}

// Items that are neither band nor crossover give a null rectangle, which contains no point, so a
// hit test needs no check of its own.
QRectF EQFilter::itemSquare(int item) const
{
    if (isBand(item))
        return m_bandSquare[item];
    if (isCrossover(item))
        return item == m_highPassItem ? m_highPassSquare : m_lowPassSquare;
    return QRectF();
}

QRectF EQFilter::itemTextBox(int item) const
{
    if (isBand(item))
        return m_bandTextBox[item];
    if (isCrossover(item))
        return item == m_highPassItem ? m_highPassTextBox : m_lowPassTextBox;
    return QRectF();
}

QRect EQFilter::leftQSquare(int band) const
{
    return isBand(band) ? m_leftQSquare[band] : QRect();
}

QRect EQFilter::rightQSquare(int band) const
{
    return isBand(band) ? m_rightQSquare[band] : QRect();
}

// Bands 0 and 9 lose their bandwidth handles with types 1 and 2; the same types on another band
// keep them.
bool EQFilter::bandHasQHandles(int band) const
{
    if (!isBand(band))
        return false;
    const int type = m_bands[band].type;
    return !((band == 0 || band == 9) && (type == 1 || type == 2));
}

// Crossover texts are read from the work image, band texts from m_bands. A crossover whose slope
// is off shows the off text in place of its frequency.
QString EQFilter::itemInfoText(int item) const
{
    if (isCrossover(item)) {
        const CrossoverEntry &x = m_mode == kOutputMode ? g_workImage.outputs[m_channel].crossover
                                                        : g_workImage.inputs[m_channel].crossover;
        const bool high = item == m_highPassItem;
        if ((high ? x.highPassSlope : x.lowPassSlope) == kSlopeOff)
            return m_offText;
        return QString::number(high ? x.highPassFrequency : x.lowPassFrequency) + QStringLiteral("Hz");
    }
    if (!isBand(item))
        return QString();
    const Band &b = m_bands[item];
    // While m_allFlat is set the text shows 0.0, whatever gain the band still holds.
    const QString gain = m_allFlat ? QStringLiteral("0.0") : QString::number(gainToDb(b.gain), 'f', 1);
    return QStringLiteral("%1Hz  %2Q  %3dB")
        .arg(b.frequency)
        .arg(bandwidthQ(boundedBandwidth(b.bandwidth)), 0, 'f', 3)
        .arg(gain);
}
