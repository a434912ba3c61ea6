#pragma once
// Filter codes as the channel records store them: the type byte of an
// equaliser band, the crossover's type and slope codes, and the frequency
// ranges a band and a crossover are set in.

#include <QtGlobal>

// Byte 7 of an EqBandEntry.
enum BandType : quint8 { BandPeaking = 0, BandLowShelf = 1, BandHighShelf = 2, BandAllPass = 3 };

constexpr int kBandFrequencyMin = 20;
constexpr int kBandFrequencyMax = 20000;

// A crossover side's type byte.
enum CrossoverType : quint8 { LinkwitzRiley = 0, Butterworth = 1, Bessel = 2 };

// Slope codes 0..7 are 6..48 dB/oct; 8 switches the side off.
constexpr int kSlopeOff = 8;

// The frequencies a crossover side takes; at its end of the range a side
// is off (a high-pass at 20 Hz, a low-pass at 20000 Hz).
constexpr int kCrossoverFrequencyMin = 20;
constexpr int kCrossoverFrequencyMax = 20000;
