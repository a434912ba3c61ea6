#pragma once
// Device codes to the numbers the user sees and the pixels the graph draws.

#include <QStringList>
#include <optional>

class QString;

constexpr int kFrequencySteps = 241;
constexpr int kBandwidthSteps = 296;
constexpr int kCrossoverDialEntries = 58;
constexpr int kCrossoverDialDetents = 54; // 20 Hz .. 20 kHz

extern const double g_msPerDelayStep;   // exactly 1/96
extern const int g_temperatureCode;     // 75, i.e. 25 degrees C
constexpr double kInchesPerMetre = 3.2808 * 12.0;
extern const double g_frequencyStepTable[kFrequencySteps];
extern const double g_bandwidthQTable[kBandwidthSteps];
extern const int g_crossoverDialTable[kCrossoverDialEntries];

float gainToDb(int code);
// Speed of sound in m/s at g_temperatureCode: 331 m/s at code 50, 0.6 m/s
// more per step.
double speedOfSound();
// Delay of an output in a delay unit (NumSpinMode SpinDelayMs, SpinDelayCm or
// SpinDelayInch); 0 for other units.
double delayInUnit(int output, int unit);
int nearestFrequencyStep(double hertz);
double bandwidthQ(int index);
int bandwidthIndexForQ(double q);
int crossoverDialIndex(int hertz);

// Graph axes: three decades from 20 Hz across, +12 dB at the top to -12 dB at the bottom.
int freqToX(double hertz, int width);
float freqToXF(double hertz, int width);
int xToFreq(int x, int width);
int dbToY(double db, int height);
float dbToYF(double db, int height);
double yToDb(int y, int height);

// Rounds on the digit after the last kept decimal only.
double roundHalfUp(double value, int decimals);
// The number formed by the characters "0123456789.-" of the text; 0 when
// none. Not for what the user types: that is readTypedNumber.
double parseNumber(const QString &text);
// How every box reads what the user typed: the text, the box's own prefix
// left out, is one number, spaces around it left out, its sign ("+" or "-")
// right before its digits, at most one point, and after it at most one of
// the box's own units (any case, spaces between allowed: "-4dB", "5 sec.").
// Anything else is no number and the box keeps its value: "x200", "x-6",
// "- 3", "-3-", "1-2", "3..4", "1,5".
std::optional<double> readTypedNumber(const QString &text, const QStringList &units = {},
                                      const QString &prefix = QString());
bool isInfinite(double value);
bool isNotANumber(double value);
