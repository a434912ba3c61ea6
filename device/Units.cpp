/*
 * Converts device codes into shown values and graph pixels, and typed or displayed text into
 * numbers. Gains, delays and the speed of sound are computed, while frequency, bandwidth and
 * crossover positions are looked up in tables. The lookups stop at the first match, so they rely
 * on the frequency and crossover tables rising and the Q table falling. The graph functions share
 * one scale, width / 3 pixels per decade and height / 24 per dB, and have to change together or
 * curve and pointer drift apart.
 */
#include "device/Units.h"

#include "device/NumSpinMode.h"
#include "device/ParameterImage.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>

// 96 steps make one millisecond, so code 1920 is 20 ms.
const double g_msPerDelayStep = 1.0 / 96.0;
const int g_temperatureCode = 75;

// About 1/24 octave apart; no formula reproduces these values.
const double g_frequencyStepTable[kFrequencySteps] = {
    19.7, 20.3, 20.9, 21.5, 22.1, 22.7, 23.4, 24.1, 24.8, 25.5, 26.3, 27, 27.8, 28.7, 29.5, 30.4, 31.3, 32.2, 33.1, 34.1,
    35.1, 36.1, 37.2, 38.3, 39.4, 40.5, 41.7, 42.9, 44.2, 45.5, 46.8, 48.2, 49.6, 51.1, 52.6, 54.1, 55.7, 57.3, 59, 60.7,
    62.5, 64.3, 66.2, 68.2, 70.2, 72.2, 74.3, 76.5, 78.7, 81.1, 83.4, 85.9, 88.4, 91, 93.6, 96.4, 99.2, 102, 105, 108,
    111, 115, 118, 121, 125, 129, 132, 136, 140, 144, 149, 153, 158, 162, 167, 172, 179, 182, 187, 193,
    198, 204, 210, 216, 223, 229, 236, 243, 250, 257, 265, 273, 281, 289, 297, 306, 315, 324, 334, 344,
    354, 364, 375, 386, 397, 409, 420, 433, 445, 459, 472, 486, 500, 515, 530, 545, 561, 578, 595, 612,
    630, 648, 667, 687, 707, 728, 749, 771, 794, 817, 841, 866, 891, 917, 944, 972, 1000, 1030, 1060, 1090,
    1123, 1155, 1190, 1224, 1260, 1297, 1335, 1374, 1414, 1456, 1498, 1542, 1587, 1634, 1682, 1731, 1782, 1834, 1888, 1943,
    2000, 2059, 2119, 2181, 2245, 2311, 2378, 2448, 2520, 2594, 2670, 2748, 2828, 2911, 2997, 3084, 3175, 3268, 3364, 3462,
    3564, 3668, 3776, 3886, 4000, 4117, 4238, 4362, 4490, 4621, 4757, 4896, 5000, 5187, 5339, 5496, 5657, 5823, 5993, 6169,
    6350, 6536, 6727, 6924, 7127, 7336, 7551, 7772, 8000, 8234, 8476, 8724, 8980, 9243, 9514, 9792, 10079, 10374, 10679, 10992,
    11314, 11645, 11987, 12338, 12699, 13071, 13454, 13849, 14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585, 20000,
};

// Q of a band BW = 0.05 + 0.01 i octaves wide: 1 / (2 sinh(ln 2 / 2 * BW)), three decimals.
const double g_bandwidthQTable[kBandwidthSteps] = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301,
    9.614, 9.012, 8.482, 8.01, 7.588, 7.208, 6.864, 6.551, 6.266, 6.004,
    5.764, 5.541, 5.336, 5.144, 4.966, 4.8, 4.645, 4.499, 4.362, 4.233,
    4.112, 3.997, 3.889, 3.786, 3.688, 3.595, 3.507, 3.423, 3.343, 3.266,
    3.193, 3.123, 3.056, 2.992, 2.93, 2.871, 2.814, 2.759, 2.707, 2.656,
    2.607, 2.56, 2.515, 2.471, 2.428, 2.387, 2.348, 2.309, 2.272, 2.236,
    2.201, 2.167, 2.134, 2.102, 2.071, 2.041, 2.012, 1.983, 1.955, 1.928,
    1.902, 1.877, 1.852, 1.827, 1.804, 1.78, 1.758, 1.736, 1.714, 1.693,
    1.673, 1.653, 1.633, 1.614, 1.596, 1.577, 1.559, 1.542, 1.525, 1.508,
    1.492, 1.475, 1.46, 1.444, 1.429, 1.414, 1.4, 1.385, 1.371, 1.358,
    1.344, 1.331, 1.318, 1.305, 1.293, 1.28, 1.268, 1.256, 1.245, 1.233,
    1.222, 1.211, 1.2, 1.189, 1.179, 1.168, 1.158, 1.148, 1.138, 1.128,
    1.119, 1.109, 1.1, 1.091, 1.082, 1.073, 1.064, 1.056, 1.047, 1.039,
    1.031, 1.023, 1.015, 1.007, 0.999, 0.991, 0.984, 0.976, 0.969, 0.961,
    0.954, 0.947, 0.94, 0.933, 0.927, 0.92, 0.913, 0.907, 0.9, 0.894,
    0.887, 0.881, 0.875, 0.869, 0.863, 0.857, 0.851, 0.845, 0.84, 0.834,
    0.828, 0.823, 0.817, 0.812, 0.807, 0.801, 0.796, 0.791, 0.786, 0.781,
    0.776, 0.771, 0.766, 0.761, 0.757, 0.752, 0.747, 0.742, 0.738, 0.733,
    0.729, 0.724, 0.72, 0.716, 0.711, 0.707, 0.703, 0.699, 0.695, 0.69,
    0.686, 0.682, 0.678, 0.674, 0.671, 0.667, 0.663, 0.659, 0.655, 0.652,
    0.648, 0.644, 0.641, 0.637, 0.633, 0.63, 0.626, 0.623, 0.62, 0.616,
    0.613, 0.609, 0.606, 0.603, 0.6, 0.596, 0.593, 0.59, 0.587, 0.584,
    0.581, 0.577, 0.574, 0.571, 0.568, 0.565, 0.563, 0.56, 0.557, 0.554,
    0.551, 0.548, 0.545, 0.543, 0.54, 0.537, 0.534, 0.532, 0.529, 0.526,
    0.524, 0.521, 0.518, 0.516, 0.513, 0.511, 0.508, 0.506, 0.503, 0.501,
    0.498, 0.496, 0.493, 0.491, 0.489, 0.486, 0.484, 0.482, 0.479, 0.477,
    0.475, 0.473, 0.47, 0.468, 0.466, 0.464, 0.461, 0.459, 0.457, 0.455,
    0.453, 0.451, 0.449, 0.447, 0.445, 0.442, 0.44, 0.438, 0.436, 0.434,
    0.432, 0.43, 0.428, 0.427, 0.425, 0.423, 0.421, 0.419, 0.417, 0.415,
    0.413, 0.411, 0.41, 0.408, 0.406, 0.404,
};

// The first 54 entries, up to 20000, are the dial's detents; the last four lie beyond them and are
// not searched by crossoverDialIndex.
const int g_crossoverDialTable[kCrossoverDialEntries] = {
    20, 23, 27, 32, 37, 42, 50, 55, 63, 71, 76, 80, 90, 100, 125, 140, 160, 180, 200, 250, 289, 315, 375, 400, 450, 500, 550, 630, 710, 800, 900, 1000, 1250, 1600, 2000, 2250, 2500, 3000, 3150, 3500, 4000, 4500, 5000, 5500, 6300, 7100, 8000, 9000, 10000, 12500, 13500, 16000, 18000, 20000, 25000, 30000, 35000, 40000,
};

namespace {

// Pixels per decade. The integer division drops the remainder: a width of 302 gives 100, so 20 kHz
// lands at x 300.
int thirdOfWidth(int width)
{
    return width / 3;
}

} // namespace

// Codes count tenths of a dB from kGainZero, so kGainZero + 35 is 3.5 dB.
float gainToDb(int code)
{
    return float(code - kGainZero) / 10.0f;
}

double speedOfSound()
{
    // With code 75 this is 331 + 0.6 * 25 = 346 m/s.
    return 331.0 + 0.6 * (g_temperatureCode - 50);
}

// Reads the delay from g_workImage and turns time into distance through the speed of sound. Code
// 960 is 10 ms, which gives 346 cm or 136 inches, both rounded to whole numbers. An output out of
// range gives 0.
double delayInUnit(int output, int unit)
{
    if (output < 0 || output >= kOutputCount)
        return 0.0;
    const int code = g_workImage.outputs[output].delay;
    // 1/96 has no exact binary form, so the 20 ms code is set to its exact value instead of
    // multiplied.
    const double ms = code == 1920 ? 20.0 : code * g_msPerDelayStep;
    switch (unit) {
    case SpinDelayMs:
        return code == 1920 ? 20.0 : roundHalfUp(ms, 3);
    case SpinDelayCm:
        return roundHalfUp(ms * speedOfSound() / 1000.0 * 100.0, 0);
    case SpinDelayInch:
        return roundHalfUp(ms * speedOfSound() / 1000.0 * kInchesPerMetre, 0);
    default:
        return 0.0;
    }
}

int nearestFrequencyStep(double f)
{
    const double *t = g_frequencyStepTable;
    // Written as a negation so that NaN also ends here, at step 0.
    if (!(f > t[0]))
        return 0;
    for (int i = 1; i < kFrequencySteps; ++i) {
        // Compares the distances to both neighbours, and a tie goes up: 1010 gives the step of
        // 1000, 1015 that of 1030. Above the last entry the loop ends and the last step is
        // returned.
        if (t[i] >= f)
            return (t[i] - f > f - t[i - 1]) ? i - 1 : i;
    }
    return kFrequencySteps - 1;
}

double bandwidthQ(int index)
{
    if (index == 132)
        return 1.015;
    if (index == 137)
        return 0.976;
    // Out-of-range indexes are held to the table's ends, so 400 gives 0.404.
    if (index < 0)
        index = 0;
    if (index >= kBandwidthSteps)
        index = kBandwidthSteps - 1;
    return g_bandwidthQTable[index];
}

// Finds the first entry not above q, not the nearest one: 1.425 lies between 1.429 and 1.414 and
// gives index 95, the 1.414 entry. A q below the whole table gives the last index.
int bandwidthIndexForQ(double q)
{
    for (int i = 0; i < kBandwidthSteps - 1; ++i) {
        if (q >= g_bandwidthQTable[i])
            return i;
    }
    return kBandwidthSteps - 1;
}

// Takes the first detent at or above the frequency, so 60 Hz gives index 8, which is 63 Hz. Above
// 20000 the result is 0.
int crossoverDialIndex(int hertz)
{
    for (int i = 0; i < kCrossoverDialDetents; ++i) {
        if (g_crossoverDialTable[i] >= hertz)
            return i;
    }
    return 0;
}

// The frequency must be above 0 for the logarithm. At width 300, 1000 Hz gives log10(50) * 100,
// cut to 169.
int freqToX(double hertz, int width)
{
    return int(std::log10(hertz / 20.0) * thirdOfWidth(width));
}

// Keeps the fraction and lies 2 pixels to the right of freqToX; xToFreq does not take that shift
// into account.
float freqToXF(double hertz, int width)
{
    return float(std::log10(hertz / 20.0) * thirdOfWidth(width) + 2.0);
}

// Inverse of freqToX: at width 300, x 100 is one decade up, 200 Hz.
int xToFreq(int x, int width)
{
    const int w3 = thirdOfWidth(width);
    // A width below 3 gives no pixels per decade and would divide by zero.
    if (w3 <= 0)
        return 20;
    const double f = 20.0 * std::pow(10.0, double(x) / w3);
    // Limiting before the conversion keeps a far-off x from overflowing the int.
    if (f > 20000.0)
        return 20000;
    if (f < 20.0)
        return 20;
    return int(f);
}

int dbToY(double db, int height)
{
    return int(height / 24.0 * (12.0 - db) + 0.5);
}

float dbToYF(double db, int height)
{
    return float(height / 24.0 * (12.0 - db));
}

double yToDb(int y, int height)
{
    if (height <= 0)
        return 0.0;
    const double v = 12.0 - 24.0 * y / height;
    // The half points away from zero so that cutting the result to an int rounds it: at height
    // 240, y 93 is 2.7 dB, returned as 3.2, which cuts to 3.
    return v > 0 ? v + 0.5 : v - 0.5;
}

double roundHalfUp(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    double v = value;
    // One more place than is kept, so the last digit of the integer decides: 1.25 to one decimal
    // becomes 125, then 130, then 1.3.
    for (int k = 0; k <= decimals; ++k)
        v *= 10.0;
    // Values a qint64 cannot hold, infinities and NaN come back unrounded, as converting them
    // would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return value;
    qint64 m = qint64(v);
    const qint64 r = m % 10;
    m -= r;
    if (r > 4)
        m += 10;
    double result = double(m);
    for (int k = 0; k <= decimals; ++k)
        result /= 10.0;
    return result;
}

double parseNumber(const QString &text)
{
    const QByteArray raw = text.toLocal8Bit();
    QByteArray kept;
    for (char c : raw) {
        // Other characters are dropped wherever they stand, so "-12.5 dB" gives -12.5. What
        // remains must still be one number: "1-2" fails to convert and gives 0.
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            kept.append(c);
    }
    bool ok = false;
    const double v = kept.toDouble(&ok);
    return ok ? v : 0.0;
}

// Strips prefix, spaces and unit in that order, then checks what is left: "-4 dB" loses "dB", is
// trimmed to "-4" and passes.
std::optional<double> readTypedNumber(const QString &text, const QStringList &units, const QString &prefix)
{
    QString number = !prefix.isEmpty() && text.startsWith(prefix) ? text.mid(prefix.size()) : text;
    number = number.trimmed();
    int unitSize = 0; // the longest unit that ends the text: "dBu" before "dB"
    for (const QString &unit : units) {
        const QString u = unit.trimmed();
        if (u.size() > unitSize && number.endsWith(u, Qt::CaseInsensitive))
            unitSize = u.size();
    }
    number.chop(unitSize);
    number = number.trimmed();
    static const QRegularExpression one(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!one.match(number).hasMatch())
        return std::nullopt;
    return number.toDouble();
}

bool isInfinite(double value)
{
    return value == std::numeric_limits<double>::infinity()
        || value == -std::numeric_limits<double>::infinity();
}

bool isNotANumber(double value)
{
    return std::isnan(value);
}
