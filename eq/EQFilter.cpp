#include "eq/EQFilter.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Both numbers as the device maker uses them; close to, not exactly, 2 pi / 96000.
constexpr double kOmegaPerHertz = 0.00006544985;
constexpr double kTwoPi = 6.2831852;
constexpr double kSampleRate = 96000.0;
constexpr double kBandwidthFactor = 0.34657359; // ln 2 / 2
constexpr double kDbPerLnPower = 4.342944819032518; // 10 / ln 10
constexpr double kZeroA0 = 1e-10;
// Keeps every array finite even for sections that would cancel to 0/0.
constexpr double kMinPowerRatio = 1e-300;
constexpr double kMaxPowerRatio = 1e300;

// Section constants k = 1/(2Q), slot 0 first-order on even slope codes.
// A zero is an empty slot. The divisor scales the corner (Bessel only).
struct SectionRow {
    double divisor;
    double k[EQFilter::kMaxSections];
};

const SectionRow kFirstOrderRow = {1.0, {1, 0, 0, 0}};

const SectionRow kSectionRows[3][8] = {
    { // Linkwitz-Riley
        {1.0, {1, 0, 0, 0}},
        {1.0, {1, 0, 0, 0}},
        {1.0, {1, 0.70422535211, 0, 0}},
        {1.0, {0.70422535211, 0.70422535211, 0, 0}},
        {1.0, {1, 0.62, 0.62, 0}},
        {1.0, {1, 0.5, 0.5, 0}},
        {1.0, {1, 0.453134315, 0.92592592593, 0.453134315}},
        {1.0, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}},
    },
    { // Butterworth
        {1.0, {1, 0, 0, 0}},
        {1.0, {0.70422535, 0, 0, 0}},
        {1.0, {1, 0.5, 0, 0}},
        {1.0, {0.92592593, 0.38167939, 0, 0}},
        {1.0, {1, 0.8064616129, 0.3086417953, 0}},
        {1.0, {0.96153846, 0.70422535211, 0.2590673575, 0}},
        {1.0, {1, 0.90909090909, 0.625, 0.2222222222}},
        {1.0, {0.98039216, 0.83333333, 0.55555556, 0.1953125}},
    },
    { // Bessel, high-pass only
        {1.0, {1, 0, 0, 0}},
        {1.2683112435, {0.70422535, 0, 0, 0}},
        {1.2854981442, {0.756, 0.72463768, 0, 0}},
        {1.5006420029, {0.96153846, 0.61728395, 0, 0}},
        {1.3854981442, {0.6656, 0.8928571428, 0.54347826, 0}},
        {1.5554981442, {0.980392156, 0.819672131, 0.490196, 0}},
        {1.5554981442, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761}},
        {1.679120141, {0.98039216, 0.89285714, 0.70422535, 0.40650406}},
    },
};

// Bessel low-pass: analogue sections 1/(B s^2 + A s + 1); A == 0 is empty.
struct AnalogueSlot {
    double a, b;
};
struct AnalogueRow {
    double divisor;
    AnalogueSlot pairs[EQFilter::kMaxSections];
};

const AnalogueRow kBesselLowPassRows[8] = {
    {1.0, {}}, // slope 0 takes the first-order section
    {1.3616541287, {{1, 0.3333333333}}},
    {1.75567236868, {{0.5693712514, 0.154812441}, {0.430628846, 0}}},
    {2.1139176749, {{0.369, 0.087858766}, {0.6278294896, 0.109408}}},
    {1.0, {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}}},
    {1.0, {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}}},
    {1.0, {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}}},
    {3.17961723751, {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886},
                     {0.3067559, 0.0294683265}, {0.3494916166, 0.031272257}}},
};

// What depends only on the table frequencies, computed once.
struct PointTable {
    double omega[EQFilter::kPoints];
    double cosine[EQFilter::kPoints];
    double sineSquared[EQFilter::kPoints];

    PointTable()
    {
        for (int j = 0; j < EQFilter::kPoints; ++j) {
            omega[j] = kTwoPi * g_frequencyStepTable[j] / kSampleRate;
            cosine[j] = std::cos(omega[j]);
            const double s = std::sin(omega[j]);
            sineSquared[j] = s * s;
        }
    }
};

const PointTable &points()
{
    static const PointTable table;
    return table;
}

// |e^jw b(e^jw)|^2 = (b1 + (b0 + b2) cos w)^2 + (b0 - b2)^2 sin^2 w, and the
// same for a: the magnitude without complex arithmetic. Dividing by a0
// scales both alike, so the ratio needs no normalisation.
struct PowerTerms {
    double nLinear, nCos, nSin2, dLinear, dCos, dSin2;

    explicit PowerTerms(const EQFilter::Biquad &q)
        : nLinear(q.b1), nCos(q.b0 + q.b2), nSin2((q.b0 - q.b2) * (q.b0 - q.b2)),
          dLinear(q.a1), dCos(q.a0 + q.a2), dSin2((q.a0 - q.a2) * (q.a0 - q.a2))
    {
    }
};

// Natural logarithm of a positive normal number, in a form the compiler can
// vectorise (std::log cannot be): exponent from the bits, mantissa by the
// classic fdlibm polynomial, within an ulp. The logarithm is most of the
// cost of a curve.
inline double logOfNormal(double x)
{
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kLg1 = 6.666666666666735130e-01, kLg2 = 3.999999999940941908e-01,
                     kLg3 = 2.857142874366239149e-01, kLg4 = 2.222219843214978396e-01,
                     kLg5 = 1.818357216161805012e-01, kLg6 = 1.531383769920937332e-01,
                     kLg7 = 1.479819860511658591e-01;
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // x = 2^k m with m in [sqrt 1/2, sqrt 2), decided and built in integers
    // only, so that the loop has no branch and no FP select.
    constexpr std::uint64_t kFraction = 0x000fffffffffffffull;
    constexpr std::uint64_t kSqrt2Fraction = 0x6a09e667f3bcdull;
    const std::uint64_t fraction = bits & kFraction;
    const std::uint64_t upper = (kSqrt2Fraction - fraction) >> 63; // 1 when m would be >= sqrt 2
    const std::uint64_t mantissaBits = fraction | (0x3ff0000000000000ull - (upper << 52));
    // The biased exponent as a double without an integer conversion.
    const std::uint64_t exponentBits = ((bits >> 52) + upper) | 0x4330000000000000ull;
    double m;
    double k;
    std::memcpy(&m, &mantissaBits, sizeof m);
    std::memcpy(&k, &exponentBits, sizeof k);
    k -= 4503599627370496.0 + 1023.0; // 2^52 + bias
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double r = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)))
        + w * (kLg2 + w * (kLg4 + w * kLg6));
    const double halfF2 = 0.5 * f * f;
    return k * kLn2Hi - ((halfF2 - (s * (halfF2 + r) + k * kLn2Lo)) - f);
}

// Power ratios to dB in place. Clamping first, in its own loop, keeps both
// loops vectorisable; written so that a NaN ratio also lands on the floor.
void powerRatiosToDb(double *values)
{
    for (int j = 0; j < EQFilter::kPoints; ++j) {
        double r = values[j];
        r = r > kMinPowerRatio ? r : kMinPowerRatio;
        values[j] = r < kMaxPowerRatio ? r : kMaxPowerRatio;
    }
    for (int j = 0; j < EQFilter::kPoints; ++j)
        values[j] = kDbPerLnPower * logOfNormal(values[j]);
}

void sectionToDb(const EQFilter::Biquad &q, double *out)
{
    const PowerTerms t(q);
    const PointTable &p = points();
    for (int j = 0; j < EQFilter::kPoints; ++j) {
        const double n = t.nLinear + t.nCos * p.cosine[j];
        const double d = t.dLinear + t.dCos * p.cosine[j];
        out[j] = (n * n + t.nSin2 * p.sineSquared[j]) / (d * d + t.dSin2 * p.sineSquared[j]);
    }
    powerRatiosToDb(out);
}

// A cascade multiplies the powers and takes one logarithm per point.
void cascadeToDb(const EQFilter::Biquad *sections, int count, double *out)
{
    const PointTable &p = points();
    double num[EQFilter::kPoints];
    double den[EQFilter::kPoints];
    std::fill(num, num + EQFilter::kPoints, 1.0);
    std::fill(den, den + EQFilter::kPoints, 1.0);
    for (int i = 0; i < count; ++i) {
        const PowerTerms t(sections[i]);
        for (int j = 0; j < EQFilter::kPoints; ++j) {
            const double n = t.nLinear + t.nCos * p.cosine[j];
            const double d = t.dLinear + t.dCos * p.cosine[j];
            num[j] *= n * n + t.nSin2 * p.sineSquared[j];
            den[j] *= d * d + t.dSin2 * p.sineSquared[j];
        }
    }
    for (int j = 0; j < EQFilter::kPoints; ++j)
        out[j] = num[j] / den[j];
    powerRatiosToDb(out);
}

EQFilter::Biquad withNonZeroA0(EQFilter::Biquad q)
{
    if (q.a0 == 0.0)
        q.a0 = kZeroA0;
    return q;
}

double boundedGainDb(int gainCode)
{
    return gainToDb(std::clamp(gainCode, 0, EQFilter::kMaxGainCode));
}

// Second-order high- or low-pass with alpha = k sin w0.
EQFilter::Biquad secondOrderSection(bool highPass, double k, double c, double s)
{
    const double alpha = k * s;
    const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
    const double b1 = highPass ? -(1 + c) : 1 - c;
    return withNonZeroA0({b0, b1, b0, 1 + alpha, -2 * c, 1 - alpha});
}

EQFilter::Biquad firstOrderSection(bool highPass, double k, double g)
{
    if (highPass) {
        const double kg = k * g;
        return withNonZeroA0({1, -1, 0, 1 + kg, kg - 1, 0});
    }
    return withNonZeroA0({g, g, 0, k + g, g - k, 0});
}

// Bilinear transform, pre-warped, of 1/(B s^2 + A s + 1).
EQFilter::Biquad analogueLowPassSection(AnalogueSlot slot, double g)
{
    const double g2 = g * g;
    return withNonZeroA0({g2, 2 * g2, g2, slot.b + slot.a * g + g2, 2 * g2 - 2 * slot.b,
                          slot.b - slot.a * g + g2});
}

} // namespace

EQFilter::EQFilter(QObject *parent)
    : QObject(parent)
    , m_handleSize(int(24 * g_uiScale))
    , m_qHandleSize(int(14 * g_uiScale))
    , m_offText(QCoreApplication::translate("EQFilter", "关闭"))
{
}

bool EQFilter::setChannel(int mode, int channel)
{
    const bool valid = (mode == kOutputMode && channel >= 0 && channel < kOutputCount)
        || (mode == kInputMode && channel >= 0 && channel < kInputCount);
    m_mode = valid ? mode : 0;
    m_channel = valid ? channel : -1;
    return valid;
}

void EQFilter::loadFromImage()
{
    const EqBandEntry *bands = nullptr;
    const CrossoverEntry *crossover = nullptr;
    if (m_mode == kOutputMode) {
        const OutputChannelRecord &r = g_workImage.outputs[m_channel];
        bands = r.bands;
        crossover = &r.crossover;
        m_bandCount = kOutputEqBands;
        m_highPassItem = 31;
        m_lowPassItem = 32;
    } else if (m_mode == kInputMode) {
        const InputChannelRecord &r = g_workImage.inputs[m_channel];
        bands = r.bands;
        crossover = &r.crossover;
        m_bandCount = kInputEqBands;
        m_highPassItem = 10;
        m_lowPassItem = 11;
    } else {
        return;
    }
    for (int i = 0; i < m_bandCount; ++i) {
        Band &b = m_bands[i];
        b.frequency = bands[i].frequency;
        b.bandwidth = bands[i].bandwidth;
        b.gain = bands[i].gain;
        b.type = bands[i].type;
        // Byte 6 of input bands is not part of the snapshot.
        b.shelfForm = m_mode == kOutputMode ? bands[i].reserved : 0;
    }
    m_highPass = {crossover->highPassFrequency, crossover->highPassType, crossover->highPassSlope};
    m_lowPass = {crossover->lowPassFrequency, crossover->lowPassType, crossover->lowPassSlope};
}

void EQFilter::updateCurve(int item)
{
    if (m_mode == 0)
        return;
    if (item == kAllItems) {
        computeHighPassResponse();
        computeLowPassResponse();
        for (int i = 0; i < m_bandCount; ++i)
            computePeakingResponse(i);
    } else if (item == m_highPassItem) {
        computeHighPassResponse();
    } else if (item == m_lowPassItem) {
        computeLowPassResponse();
    } else if (item >= 0 && item < m_bandCount) {
        computePeakingResponse(item);
    }
    computeTotal();
    mapTotalToPoints();
}

void EQFilter::computePeakingResponse(int band)
{
    if (band < 0 || band >= m_bandCount)
        return;
    const Band &b = m_bands[band];
    sectionToDb(peakingBiquad(b.frequency, b.bandwidth, b.gain), m_bandResponse[band]);
}

void EQFilter::computeShelfResponse(int band)
{
    if (band < 0 || band >= m_bandCount)
        return;
    const Band &b = m_bands[band];
    if (b.type != 1 && b.type != 2) {
        computePeakingResponse(band);
        return;
    }
    double *out = m_bandResponse[band];
    if (boundedGainDb(b.gain) == 0.0) {
        std::fill(out, out + kPoints, 0.0);
        return;
    }
    sectionToDb(shelfBiquad(b), out);
}

void EQFilter::computeHighPassResponse()
{
    computeCrossover(true);
}

void EQFilter::computeLowPassResponse()
{
    computeCrossover(false);
}

void EQFilter::computeCrossover(bool highPass)
{
    Biquad sections[kMaxSections];
    const int count = crossoverBiquads(highPass, highPass ? m_highPass : m_lowPass, sections);
    double *out = highPass ? m_highPassResponse : m_lowPassResponse;
    if (count == 0)
        std::fill(out, out + kPoints, 0.0);
    else
        cascadeToDb(sections, count, out);
}

void EQFilter::computeTotal()
{
    std::fill(m_totalResponse, m_totalResponse + kPoints, 0.0);
    for (int i = 0; i < m_bandCount; ++i) {
        const double *r = m_bandResponse[i];
        for (int j = 0; j < kPoints; ++j)
            m_totalResponse[j] += r[j];
    }
    for (int j = 0; j < kPoints; ++j)
        m_totalResponse[j] += m_highPassResponse[j];
    for (int j = 0; j < kPoints; ++j)
        m_totalResponse[j] += m_lowPassResponse[j];
}

EQFilter::Biquad EQFilter::peakingBiquad(int frequency, int bandwidthIndex, int gainCode)
{
    const double f0 = g_frequencyStepTable[nearestFrequencyStep(frequency)];
    const double w0 = f0 * kOmegaPerHertz;
    const double octaves = 0.05 + 0.01 * std::clamp(bandwidthIndex, 0, kBandwidthSteps - 1);
    const double a = std::pow(10.0, boundedGainDb(gainCode) / 40.0);
    const double sw = std::sin(w0);
    const double alpha = sw * std::sinh(kBandwidthFactor * octaves * w0 / sw);
    const double cw = -2 * std::cos(w0);
    return withNonZeroA0({1 + alpha * a, cw, 1 - alpha * a, 1 + alpha / a, cw, 1 - alpha / a});
}

EQFilter::Biquad EQFilter::shelfBiquad(const Band &band)
{
    const bool high = band.type == 2;
    const bool steep = band.shelfForm == 1;
    const double scale = high ? (steep ? 0.76923076923 : 0.4545454546) : (steep ? 1.2727272727 : 2.0);
    const double slope = steep ? 1.3 : 0.5;
    const double f = std::clamp(double(band.frequency), g_frequencyStepTable[0],
                                g_frequencyStepTable[kPoints - 1]);
    const double w0 = f * kOmegaPerHertz * scale;
    const double a = std::pow(10.0, boundedGainDb(band.gain) / 40.0);
    // With S above 1 the root goes negative beyond about +-37 dB; hold it at 0.
    const double root = std::max(0.0, (a + 1 / a) * (1 / slope - 1) + 2);
    const double alpha = std::sin(w0) / 2 * std::sqrt(root);
    const double c = std::cos(w0);
    const double twoSqrtAAlpha = 2 * std::sqrt(a) * alpha;
    // The high shelf is the low shelf mirrored by z -> -z: cos w0 and the
    // z^-1 coefficients change sign.
    const double mirror = high ? -1.0 : 1.0;
    const double cm = mirror * c;
    const double p = (a + 1) - (a - 1) * cm;
    const double q = (a + 1) + (a - 1) * cm;
    return withNonZeroA0({a * (p + twoSqrtAAlpha), mirror * 2 * a * ((a - 1) - (a + 1) * cm),
                          a * (p - twoSqrtAAlpha), q + twoSqrtAAlpha,
                          mirror * -2 * ((a - 1) + (a + 1) * cm), q - twoSqrtAAlpha});
}

int EQFilter::crossoverBiquads(bool highPass, const Crossover &filter, Biquad sections[kMaxSections])
{
    // Codes beyond the dial's range are held to it; a high-pass at or below
    // 20 Hz and a low-pass at or above 20 kHz are off.
    const int hertz = std::clamp(filter.frequency, kCrossoverFrequencyMin, kCrossoverFrequencyMax);
    if (highPass ? hertz == kCrossoverFrequencyMin : hertz == kCrossoverFrequencyMax)
        return 0;
    const int slope = filter.slope;
    if (slope < 0 || slope >= kSlopeOff)
        return 0;
    if (slope != 0 && (filter.type < LinkwitzRiley || filter.type > Bessel))
        return 0;

    int count = 0;
    if (slope != 0 && !highPass && filter.type == Bessel) {
        const AnalogueRow &row = kBesselLowPassRows[slope];
        const double g = std::tan(hertz / row.divisor * kOmegaPerHertz / 2);
        for (const AnalogueSlot &slot : row.pairs) {
            if (slot.a != 0.0)
                sections[count++] = analogueLowPassSection(slot, g);
        }
        return count;
    }

    const SectionRow &row = slope == 0 ? kFirstOrderRow : kSectionRows[filter.type][slope];
    const double w0 = hertz / row.divisor * kOmegaPerHertz;
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    const double g = std::tan(w0 / 2);
    for (int i = 0; i < kMaxSections; ++i) {
        const double k = row.k[i];
        if (k == 0.0)
            continue;
        // Odd orders: the first slot is first-order.
        sections[count++] = (i == 0 && slope % 2 == 0) ? firstOrderSection(highPass, k, g)
                                                       : secondOrderSection(highPass, k, c, s);
    }
    return count;
}

double EQFilter::pointOmega(int point)
{
    return points().omega[std::clamp(point, 0, kPoints - 1)];
}
