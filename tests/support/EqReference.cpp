/*
 * Turns one channel's settings in g_workImage into a curve in dB. Bands and crossover become
 * biquads once per call, then every section is evaluated at each point and the decibels added,
 * which equals multiplying the gains of sections in series.
 */
#include "tests/support/EqReference.h"

#include "device/ParameterImage.h"

#include <cmath>
#include <complex>

namespace EqReference {

double sectionDb(const EQFilter::Biquad &q, double omega)
{
    const std::complex<double> z1 = std::polar(1.0, -omega); // z^-1
    // Dividing by the whole denominator means a0 need not be 1. At omega 0, z1 is 1 and h is
    // (b0+b1+b2)/(a0+a1+a2).
    const std::complex<double> h = (q.b0 + q.b1 * z1 + q.b2 * z1 * z1)
        / (q.a0 + q.a1 * z1 + q.a2 * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

void channelTotal(int mode, int channel, double out[EQFilter::kPoints])
{
    // Any other mode is read as an input.
    const bool output = mode == EQFilter::kOutputMode;
    const EqBandEntry *bands = output ? g_workImage.outputs[channel].bands : g_workImage.inputs[channel].bands;
    const CrossoverEntry &x = output ? g_workImage.outputs[channel].crossover : g_workImage.inputs[channel].crossover;
    const int bandCount = output ? kOutputEqBands : kInputEqBands;

    EQFilter::Biquad hp[EQFilter::kMaxSections];
    EQFilter::Biquad lp[EQFilter::kMaxSections];
    const int hpCount = EQFilter::crossoverBiquads(true, {x.highPassFrequency, x.highPassType, x.highPassSlope}, hp);
    const int lpCount = EQFilter::crossoverBiquads(false, {x.lowPassFrequency, x.lowPassType, x.lowPassSlope}, lp);

    // Also holds the input bands, so kInputEqBands must not exceed this size.
    EQFilter::Biquad peaking[kOutputEqBands];
    for (int b = 0; b < bandCount; ++b)
        peaking[b] = EQFilter::peakingBiquad(bands[b].frequency, bands[b].bandwidth, bands[b].gain);

    for (int j = 0; j < EQFilter::kPoints; ++j) {
        const double w = EQFilter::pointOmega(j);
        double total = 0;
        for (int b = 0; b < bandCount; ++b)
            total += sectionDb(peaking[b], w);
        // Summed apart from total, since another order of additions can round differently; no
        // sections add 0 dB.
        double sum = 0;
        for (int i = 0; i < hpCount; ++i)
            sum += sectionDb(hp[i], w);
        total += sum;
        sum = 0;
        for (int i = 0; i < lpCount; ++i)
            sum += sectionDb(lp[i], w);
        out[j] = total + sum;
    }
}

} // namespace EqReference
