#pragma once
// The display modes of the number box (NumSpin): how a raw device code is
// shown, read back and stepped, by their mode numbers 0..20. The delay unit
// g_delayUnit holds one of the delay modes and delayInUnit takes them, so
// the enum sits here beside the image rather than with the widget.

enum NumSpinMode : int {
    SpinQ = 0,                // Q from the bandwidth table
    SpinBandFrequency = 1,    // band frequency in Hz
    SpinBandGain = 2,         // band gain in dB, stepped by g_eqGainStep
    SpinChannelGain = 3,      // channel gain in dB
    SpinDelayMs = 4,          // delay in ms
    SpinDelayCm = 5,          // delay as a distance in cm
    SpinDelayInch = 6,        // delay as a distance in inches
    SpinCrossoverHz = 7,      // crossover frequency, "Hz" in the text
    SpinMainVolume = 8,       // main volume
    SpinPercent = 9,          // percent below the zero point
    SpinWholeDb = 10,         // whole dB with "dB" in the text
    SpinMixLevel = 11,        // mixer level, off at the minimum
    SpinPlain = 12,           // the code as it is
    SpinPhase = 13,           // phase in degrees
    SpinDbuScaled = 14,       // scaled, "dBu" in the text
    SpinScaled = 15,          // scaled
    SpinInteger = 16,         // the code as it is
    SpinRoundedSteps = 17,    // code over step, rounded
    SpinTemperature = 18,     // degrees Celsius
    SpinSlope = 19,           // crossover slope in dB/Oct, off at 8
    SpinSensitivity = 20,     // input sensitivity in dBu, one decimal
};
