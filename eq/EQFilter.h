#pragma once
// Magnitude response of one channel's equaliser bands and crossover for the
// EQ graph: every band and section is a 96 kHz biquad, evaluated exactly at
// the 241 points of the frequency step table, in dB. Display only.
//
// Plain maths on fixed arrays, no widget code: the curve widget, the
// crossover panel and the benchmark all call it.

#include "device/Units.h"

#include <QObject>

class EQFilter : public QObject
{
public:
    static constexpr int kPoints = kFrequencySteps;
    static constexpr int kMaxBands = 31;
    static constexpr int kMaxSections = 4;
    static constexpr int kInputMode = 3;
    static constexpr int kOutputMode = 4;
    static constexpr int kAllItems = -1;

    // Crossover codes as the channel records store them.
    enum CrossoverType { LinkwitzRiley = 0, Butterworth = 1, Bessel = 2 };
    static constexpr int kSlopeOff = 8;
    static constexpr int kHighPassOffHz = 20;
    static constexpr int kLowPassOffHz = 20000;
    static constexpr int kMaxGainCode = 1200;

    struct Band {
        int frequency = 0;  // Hz
        int bandwidth = 0;  // index 0..295, 0.05 + 0.01 i octaves
        int gain = 0;       // 600 = 0 dB
        int type = 0;       // 0 peaking, 1 low shelf, 2 high shelf, 3 all-pass
        int shelfForm = 0;  // entry byte 6 (outputs only)
    };
    struct Crossover {
        int frequency = 0;
        int type = 0;
        int slope = 0;
    };
    // One section b(z)/a(z), not normalised.
    struct Biquad {
        double b0, b1, b2, a0, a1, a2;
    };

    explicit EQFilter(QObject *parent = nullptr);

    // Binds the filter to output (mode 4, 0..23) or input (mode 3, 0..35)
    // channel; anything else leaves it unbound and returns false.
    bool setChannel(int mode, int channel);
    int mode() const { return m_mode; }
    int channel() const { return m_channel; }

    void loadFromImage();
    // -1: everything; the high-pass or low-pass item; a band. Then the total.
    void updateCurve(int item);
    void computePeakingResponse(int band);
    void computeShelfResponse(int band); // kept for shelf drawing; the curve uses peaking
    void computeHighPassResponse();
    void computeLowPassResponse();

    int bandCount() const { return m_bandCount; }
    int highPassItem() const { return m_highPassItem; }
    int lowPassItem() const { return m_lowPassItem; }
    const Band &band(int i) const { return m_bands[i]; }
    const Crossover &highPass() const { return m_highPass; }
    const Crossover &lowPass() const { return m_lowPass; }

    const double *bandResponse(int band) const { return m_bandResponse[band]; }
    const double *highPassResponse() const { return m_highPassResponse; }
    const double *lowPassResponse() const { return m_lowPassResponse; }
    const double *totalResponse() const { return m_totalResponse; }

    // The sections behind the arrays, with out-of-range codes already mended.
    static Biquad peakingBiquad(int frequency, int bandwidthIndex, int gainCode);
    static Biquad shelfBiquad(const Band &band);
    // Fills up to four sections; 0 when the filter is off or has no section.
    static int crossoverBiquads(bool highPass, const Crossover &filter, Biquad sections[kMaxSections]);
    // Radians per sample of table point j.
    static double pointOmega(int point);

private:
    void computeCrossover(bool highPass);
    void computeTotal();

    int m_mode = 0;
    int m_channel = -1;
    int m_bandCount = 0;
    int m_highPassItem = 0;
    int m_lowPassItem = 0;
    Band m_bands[kMaxBands];
    Crossover m_highPass;
    Crossover m_lowPass;

    double m_bandResponse[kMaxBands][kPoints] = {};
    double m_highPassResponse[kPoints] = {};
    double m_lowPassResponse[kPoints] = {};
    double m_totalResponse[kPoints] = {};
};
