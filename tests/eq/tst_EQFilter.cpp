/*
 * Checks the equaliser's response curves and the geometry of its graph. A test writes raw channel
 * values into the global g_workImage, binds an EQFilter to that channel, lets it load and compute,
 * and then compares the decibel arrays, handle rectangles or texts it returns. Loading comes
 * before computing, because the curves are built from the filter's loaded values and not straight
 * from later edits of the image. The image, the UI scale and the link settings are global and
 * outlive a test, so the curve tests set up their own channel and the geometry tests begin with a
 * fresh image.
 */
#include <QtTest>

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/Units.h"
#include "eq/EQFilter.h"
#include "tests/support/EqReference.h"

#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kOut = EQFilter::kOutputMode;
constexpr int kIn = EQFilter::kInputMode;
constexpr int kPoints = EQFilter::kPoints;

// Points straight into the global image, so a write through the result is what the next load of
// that channel reads. A mode other than kOut is taken as input. The caller keeps the channel and
// band in range: ten bands for an output, six for an input.
EqBandEntry *bandsOf(int mode, int channel)
{
    return mode == kOut ? g_workImage.outputs[channel].bands : g_workImage.inputs[channel].bands;
}

// Picks the side as bandsOf does and returns a reference, so assignments change the image itself
// and not a copy.
CrossoverEntry &crossoverOf(int mode, int channel)
{
    return mode == kOut ? g_workImage.outputs[channel].crossover : g_workImage.inputs[channel].crossover;
}

void setBand(int mode, int channel, int band, int hertz, int bandwidth, int gain, int type = 0, int byte6 = 0)
{
    EqBandEntry &e = bandsOf(mode, channel)[band];
    e.frequency = quint16(hertz);
    e.bandwidth = quint16(bandwidth);
    e.gain = quint16(gain);
    e.type = quint8(type);
    // This byte is read back as shelfForm for outputs only; a filter bound to an input reports 0
    // there.
    e.reserved = quint8(byte6);
}

// Writes only the high-pass half of the entry, so the low-pass keeps what it had. Type 0 is
// Linkwitz-Riley, 1 Butterworth and 2 Bessel. Slope s means order s + 1 at 6 dB per octave each,
// so 3 is 24 dB and 7 is 48 dB; 8 and above switch the filter off.
void setHighPass(int mode, int channel, int hertz, int type, int slope)
{
    CrossoverEntry &x = crossoverOf(mode, channel);
    x.highPassFrequency = quint16(hertz);
    x.highPassType = quint8(type);
    x.highPassSlope = quint8(slope);
}

// Uses the same type and slope codes as setHighPass and leaves the high-pass fields alone, so the
// two can be called in either order.
void setLowPass(int mode, int channel, int hertz, int type, int slope)
{
    CrossoverEntry &x = crossoverOf(mode, channel);
    x.lowPassFrequency = quint16(hertz);
    x.lowPassType = quint8(type);
    x.lowPassSlope = quint8(slope);
}

// Every band at 0 dB, both crossover filters off.
void flatten(int mode, int channel)
{
    // The band count depends on the side. Using the output count for an input would write past its
    // six bands.
    const int count = mode == kOut ? kOutputEqBands : kInputEqBands;
    for (int b = 0; b < count; ++b)
        setBand(mode, channel, b, 1000, 64, kGainZero);
    // The frequency is what turns these off: a high-pass at 20 Hz and a low-pass at 20 kHz give
    // exactly 0 dB. The same type 0 and slope 3 at another frequency would be a working 24 dB
    // filter.
    setHighPass(mode, channel, 20, 0, 3);
    setLowPass(mode, channel, 20000, 0, 3);
}

// A channel with every kind of element in use.
void makeBusy(int mode, int channel)
{
    const int count = mode == kOut ? kOutputEqBands : kInputEqBands;
    // The values stay in range up to the last output band: band 9 gets 15340 Hz, bandwidth 263 and
    // gain 714, which is +11.4 dB. Gain steps from 584 at band 4 to 610 at band 5, so no band
    // lands on 600 and drops out as flat. Types run 0 to 3 and byte 6 alternates.
    for (int b = 0; b < count; ++b)
        setBand(mode, channel, b, 40 + 1700 * b, 20 + 27 * b, 480 + 26 * b, b % 4, b % 2);
    // Both corners lie inside the axis and both slopes are below 8, so the two crossover filters
    // add to the total as well.
    setHighPass(mode, channel, 80, 2, 4);
    setLowPass(mode, channel, 9000, 2, 5);
}

// Binds, loads and computes in the order the filter needs, and returns null when the channel is
// refused. The arrays keep their values when the image is edited later, so a test can hold one
// filter as the reference and load another after a change.
std::unique_ptr<EQFilter> loaded(int mode, int channel)
{
    auto f = std::make_unique<EQFilter>();
    if (!f->setChannel(mode, channel))
        return nullptr;
    f->loadFromImage();
    f->updateCurve(EQFilter::kAllItems);
    return f;
}

// Expects kPoints values, the length of each response array. Infinity is tested apart from NaN,
// since a silent filter point would give minus infinity and an invalid coefficient NaN.
bool allFinite(const double *a)
{
    for (int j = 0; j < kPoints; ++j) {
        if (isInfinite(a[j]) || isNotANumber(a[j]))
            return false;
    }
    return true;
}

// Compares exactly and without a tolerance, so a residue of 1e-17 dB fails. NaN fails too, because
// it is unequal to 0.0.
bool allZero(const double *a)
{
    for (int j = 0; j < kPoints; ++j) {
        if (a[j] != 0.0)
            return false;
    }
    return true;
}

// Compares bytes, which is stricter than comparing values: 0.0 and -0.0 count as different. Use it
// where two curves have to come from the very same arithmetic.
bool sameArray(const double *a, const double *b)
{
    return std::memcmp(a, b, sizeof(double) * kPoints) == 0;
}

// The response arrays are indexed by frequency step, so the step nearest to a frequency is also
// the index of its decibel value.
int pointOf(double hertz)
{
    return nearestFrequencyStep(hertz);
}

} // namespace

// Qt Test calls the private slots in the order of declaration and runs a slot once for each row of
// its _data partner. Values written to the image by one slot are still there for the next unless
// it resets them.
class TestEqFilter : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test and not before each one. A curve test therefore sets each
    // field of its channel that matters to it, mostly through flatten or makeBusy.
    void initTestCase() { initParameterImage(); }

    void loadFromImage_data();
    void loadFromImage();
    void unboundFilterComputesNothing();

    void peakingKnownValues_data();
    void peakingKnownValues();
    void flatBandIsExactlyZero_data();
    void flatBandIsExactlyZero();
    void bandFrequencySnapsToTable_data();
    void bandFrequencySnapsToTable();
    void bandTypeDoesNotChangeTheCurve();

    void crossoverCorner_data();
    void crossoverCorner();
    void crossoverTable_data();
    void crossoverTable();
    void offRulesGiveExactlyZero_data();
    void offRulesGiveExactlyZero();
    void firstOrderIgnoresType();

    void closedFormMatchesComplex_data();
    void closedFormMatchesComplex();
    void channelMatchesReference_data();
    void channelMatchesReference();

    void totalIsSumOfParts_data();
    void totalIsSumOfParts();
    void updateCurveTouchesOnlyItsItem_data();
    void updateCurveTouchesOnlyItsItem();

    void shelfResponse_data();
    void shelfResponse();

    void badInputStaysFinite_data();
    void badInputStaysFinite();

    // The graph's geometry, numbers worked by hand from the layout rules.
    void plotGeometry_data();
    void plotGeometry();
    void bandHandles_data();
    void bandHandles();
    void crossoverHandles_data();
    void crossoverHandles();
    void nonFiniteTotalLiesOnTheZeroLine();
    void tinyPlotBindsNothing_data();
    void tinyPlotBindsNothing();
    void bandwidthFromOctaves_data();
    void bandwidthFromOctaves();
    void badValuesKeepGeometryFinite_data();
    void badValuesKeepGeometryFinite();
    void bandInfoText_data();
    void bandInfoText();

    void bypassAllKeepsLinkedSaves_data();
    void bypassAllKeepsLinkedSaves();
};

// Covers the first and last channel of each side: outputs run 0 to 23 and inputs 0 to 35. The
// crossover filters have item numbers of their own, 31 and 32 on an output but 10 and 11 on an
// input, so callers ask the filter for them.
void TestEqFilter::loadFromImage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("bandCount");
    QTest::addColumn<int>("highPassItem");
    QTest::addColumn<int>("lowPassItem");
    QTest::newRow("output 0") << kOut << 0 << 10 << 31 << 32;
    QTest::newRow("output 23") << kOut << 23 << 10 << 31 << 32;
    QTest::newRow("input 0") << kIn << 0 << 6 << 10 << 11;
    QTest::newRow("input 35") << kIn << 35 << 6 << 10 << 11;
}

// Checks the copy from image to filter alone; no curve is computed here, as the loaded values can
// be read without it.
void TestEqFilter::loadFromImage()
{
    QFETCH(int, mode);
    QFETCH(int, channel);
    QFETCH(int, bandCount);
    QFETCH(int, highPassItem);
    QFETCH(int, lowPassItem);
    // Each band gets its own numbers, so a value taken from a neighbouring band shows up. Band 3,
    // for example, holds 103 Hz, bandwidth 13, gain 503 and type 3.
    for (int b = 0; b < bandCount; ++b)
        setBand(mode, channel, b, 100 + b, 10 + b, 500 + b, b % 4, 1);
    // The two filters differ in frequency, type and slope, so a mix-up between high-pass and
    // low-pass fails on whichever field is crossed.
    setHighPass(mode, channel, 120, 1, 5);
    setLowPass(mode, channel, 8000, 2, 6);

    EQFilter f;
    QVERIFY(f.setChannel(mode, channel));
    f.loadFromImage();
    QCOMPARE(f.bandCount(), bandCount);
    QCOMPARE(f.highPassItem(), highPassItem);
    QCOMPARE(f.lowPassItem(), lowPassItem);
    for (int b = 0; b < bandCount; ++b) {
        QCOMPARE(f.band(b).frequency, 100 + b);
        QCOMPARE(f.band(b).bandwidth, 10 + b);
        QCOMPARE(f.band(b).gain, 500 + b);
        QCOMPARE(f.band(b).type, b % 4);
        QCOMPARE(f.band(b).shelfForm, mode == kOut ? 1 : 0); // byte 6 of inputs is not copied
    }
    QCOMPARE(f.highPass().frequency, 120);
    QCOMPARE(f.highPass().type, 1);
    QCOMPARE(f.highPass().slope, 5);
    QCOMPARE(f.lowPass().frequency, 8000);
    QCOMPARE(f.lowPass().type, 2);
    QCOMPARE(f.lowPass().slope, 6);
}

void TestEqFilter::unboundFilterComputesNothing()
{
    EQFilter f;
    // The refused cases are one past the last output, one past the last input, a mode that is
    // neither side, and a negative channel.
    QVERIFY(!f.setChannel(kOut, 24));
    QVERIFY(!f.setChannel(kIn, 36));
    QVERIFY(!f.setChannel(5, 0));
    QVERIFY(!f.setChannel(kOut, -1));
    // Loading and computing on an unbound filter must be harmless. The response arrays can still
    // be read, and they hold zeros.
    f.loadFromImage();
    f.updateCurve(EQFilter::kAllItems);
    QCOMPARE(f.bandCount(), 0);
    QVERIFY(allZero(f.totalResponse()));
    QVERIFY(allZero(f.lowPassResponse()));
}

// The bandwidth index counts hundredths of an octave from 0.05: 1 octave is (1.00 - 0.05) / 0.01 =
// 95, and 1.37 octaves is 132. The far tolerance grows with the width, because a wide band falls
// off more slowly.
void TestEqFilter::peakingKnownValues_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("gain");
    QTest::addColumn<double>("farHertz"); // two decades away
    QTest::addColumn<double>("farTolerance");
    QTest::newRow("+12 dB 1 oct at 198 Hz") << 198 << 95 << 720 << 19585.0 << 0.01;
    QTest::newRow("-12 dB 1 oct at 2 kHz") << 2000 << 95 << 480 << 19.7 << 0.01;
    QTest::newRow("+5 dB 0.05 oct at 198 Hz") << 198 << 0 << 650 << 19585.0 << 0.001;
    QTest::newRow("-3.5 dB 1.37 oct at 2 kHz") << 2000 << 132 << 565 << 19.7 << 0.01;
    // A three-octave band still reaches this far.
    QTest::newRow("+12 dB 3 oct at 2 kHz") << 2000 << 295 << 720 << 19.7 << 0.2;
}

// Only band 4 of a flat channel is set, and its own response is read instead of the total, so
// nothing else can hide an error.
void TestEqFilter::peakingKnownValues()
{
    QFETCH(int, hertz);
    QFETCH(int, bandwidth);
    QFETCH(int, gain);
    QFETCH(double, farHertz);
    QFETCH(double, farTolerance);
    flatten(kOut, 1);
    setBand(kOut, 1, 4, hertz, bandwidth, gain);
    auto f = loaded(kOut, 1);
    const double *r = f->bandResponse(4);
    // Turns the stored gain back into decibels: 480 gives (480 - 600) / 10 = -12.
    const double db = (gain - kGainZero) / 10.0;
    // The tolerance at the centre can be this tight because the filter moves the band to a table
    // frequency, so the peak falls on an array point and not between two of them.
    QVERIFY2(std::abs(r[pointOf(hertz)] - db) < 1e-6, qPrintable(QString::number(r[pointOf(hertz)])));
    QVERIFY2(std::abs(r[pointOf(farHertz)]) < farTolerance, qPrintable(QString::number(r[pointOf(farHertz)])));
    // The peak is the band's own point.
    for (int j = 0; j < kPoints; ++j)
        QVERIFY(std::abs(r[j]) <= std::abs(db) + 1e-9);
}

// The rows go to both ends of the axis and to the widest band, where rounding in the coefficients
// would be the most likely to leave a residue. The last row adds a non-peaking type.
void TestEqFilter::flatBandIsExactlyZero_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("type");
    QTest::newRow("1 kHz narrow") << 1000 << 0 << 0;
    QTest::newRow("20 Hz wide") << 20 << 295 << 0;
    QTest::newRow("20 kHz") << 20000 << 132 << 0;
    QTest::newRow("all-pass") << 1600 << 31 << 3;
}

// A band at 0 dB has to vanish completely and not just nearly. Otherwise a channel with no
// equalisation would show a total slightly off the zero line.
void TestEqFilter::flatBandIsExactlyZero()
{
    QFETCH(int, hertz);
    QFETCH(int, bandwidth);
    QFETCH(int, type);
    flatten(kIn, 3);
    setBand(kIn, 3, 2, hertz, bandwidth, kGainZero, type);
    auto f = loaded(kIn, 3);
    QVERIFY(allZero(f->bandResponse(2)));
    QVERIFY(allZero(f->totalResponse()));
}

// The column holds whole hertz and cannot name 19.7, so 1 Hz stands in for it: 1 and 19 both end
// on the lowest step. Around 1 kHz the steps are 1000 and 1030; their midpoint 1015 goes up and
// 1014 goes down.
void TestEqFilter::bandFrequencySnapsToTable_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("sameAs");
    QTest::newRow("19 Hz is 19.7 Hz") << 19 << 1;
    QTest::newRow("25 kHz is 20 kHz") << 25000 << 20000;
    QTest::newRow("tie goes up") << 1015 << 1030;
    QTest::newRow("just below tie") << 1014 << 1000;
}

// Bands 0 and 1 share bandwidth and gain and differ only in frequency. Identical bytes are
// therefore possible only when both were moved to the same table step.
void TestEqFilter::bandFrequencySnapsToTable()
{
    QFETCH(int, hertz);
    QFETCH(int, sameAs);
    flatten(kOut, 2);
    setBand(kOut, 2, 0, hertz, 40, 700);
    setBand(kOut, 2, 1, sameAs, 40, 700);
    auto f = loaded(kOut, 2);
    QVERIFY(sameArray(f->bandResponse(0), f->bandResponse(1)));
}

// updateCurve draws a peaking curve for a band of any of the four types. A shelf appears only
// after computeShelfResponse, which shelfResponse covers.
void TestEqFilter::bandTypeDoesNotChangeTheCurve()
{
    flatten(kOut, 2);
    for (int type = 0; type < 4; ++type)
        setBand(kOut, 2, type, 300, 70, 540, type, 1);
    auto f = loaded(kOut, 2);
    for (int type = 1; type < 4; ++type)
        QVERIFY(sameArray(f->bandResponse(0), f->bandResponse(type)));
}

// The figures are those at the corner frequency: half power is 10 log10(0.5) = -3.0103 dB, and the
// Linkwitz-Riley value is twice that, -6.0206 dB. The row names give the slope in dB per octave,
// so slope 5 appears as 36.
void TestEqFilter::crossoverCorner_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    // Even orders. The constants are rounded Q values, so the corners sit a
    // few hundredths off the textbook figure.
    QTest::newRow("BW 12") << 1 << 1 << -3.0103 << 0.04;
    QTest::newRow("BW 24") << 1 << 3 << -3.0103 << 0.01;
    QTest::newRow("BW 36") << 1 << 5 << -3.0103 << 0.07;
    QTest::newRow("BW 48") << 1 << 7 << -3.0103 << 0.03;
    QTest::newRow("LR 12") << 0 << 1 << -6.0206 << 0.001;
    QTest::newRow("LR 24") << 0 << 3 << -6.0206 << 0.08;
    QTest::newRow("LR 36") << 0 << 5 << -6.0206 << 0.001;
    // Sections of Q 0.54 and 1.34 (0.373134315) rather than 0.54 and 1.31:
    // the listed constants put this corner 0.4 dB high.
    QTest::newRow("LR 48") << 0 << 7 << -5.6201 << 0.01;
}

// High-pass and low-pass share one corner, since the expected level there is the same from either
// side. Each is read from its own array, so the two do not add up.
void TestEqFilter::crossoverCorner()
{
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    flatten(kOut, 3);
    setHighPass(kOut, 3, 1000, type, slope);
    setLowPass(kOut, 3, 1000, type, slope);
    auto f = loaded(kOut, 3);
    const int corner = pointOf(1000);
    QVERIFY2(std::abs(f->highPassResponse()[corner] - expected) < tolerance,
             qPrintable(QString::number(f->highPassResponse()[corner])));
    QVERIFY2(std::abs(f->lowPassResponse()[corner] - expected) < tolerance,
             qPrintable(QString::number(f->lowPassResponse()[corner])));
}

// One row of expected levels. The name doubles as the label of the test row. The values can be
// checked against each other: a 24 dB Linkwitz-Riley filter is two 12 dB Butterworth filters in
// series, so its -24.5844 dB at 500 Hz is twice -12.2922 dB.
struct CrossoverRow {
    const char *name;
    bool highPass;
    int type;
    int slope;
    double db[4]; // at 500, 1000, 2000, 4000 Hz
};

// A 1000 Hz corner, from an independent numpy evaluation of the same
// sections (bench/eqfilter_numpy.py --crossover-table).
const CrossoverRow kCrossoverRows[] = {
    {"hp LR 0", true, 0, 0, {-6.9916, -3.0103, -0.9672, -0.2606}},
    {"hp LR 1", true, 0, 1, {-13.9831, -6.0206, -1.9345, -0.5211}},
    {"hp LR 2", true, 0, 2, {-19.2838, -5.9851, -1.2128, -0.2728}},
    {"hp LR 3", true, 0, 3, {-24.5844, -5.9497, -0.4911, -0.0244}},
    {"hp LR 4", true, 0, 4, {-30.6093, -6.7472, -0.4931, -0.0427}},
    {"hp LR 5", true, 0, 5, {-36.2720, -6.0206, -0.1338, -0.0021}},
    {"hp LR 6", true, 0, 6, {-42.3571, -6.6527, -0.1959, -0.0221}},
    {"hp LR 7", true, 0, 7, {-48.1516, -5.6201, 0.0319, 0.0094}},
    {"hp BW 0", true, 1, 0, {-6.9916, -3.0103, -0.9672, -0.2606}},
    {"hp BW 1", true, 1, 1, {-12.2922, -2.9748, -0.2456, -0.0122}},
    {"hp BW 2", true, 1, 2, {-18.1360, -3.0103, -0.0669, -0.0010}},
    {"hp BW 3", true, 1, 3, {-24.1155, -3.0067, -0.0237, -0.0029}},
    {"hp BW 4", true, 1, 4, {-30.1026, -2.9723, 0.0121, 0.0045}},
    {"hp BW 5", true, 1, 5, {-36.0982, -2.9436, 0.0393, 0.0124}},
    {"hp BW 6", true, 1, 6, {-42.2146, -3.0976, -0.0540, -0.0165}},
    {"hp BW 7", true, 1, 7, {-48.1926, -3.0359, -0.0091, -0.0025}},
    {"hp Bessel 0", true, 2, 0, {-6.9916, -3.0103, -0.9672, -0.2606}},
    {"hp Bessel 1", true, 2, 1, {-8.5407, -1.3866, -0.0924, -0.0037}},
    {"hp Bessel 2", true, 2, 2, {-12.2884, -2.8331, -0.5210, -0.1142}},
    {"hp Bessel 3", true, 2, 3, {-13.7560, -2.8402, -0.6137, -0.1472}},
    {"hp Bessel 4", true, 2, 4, {-17.3818, -2.9350, -0.5227, -0.1176}},
    {"hp Bessel 5", true, 2, 5, {-18.2352, -3.1905, -0.6942, -0.1672}},
    {"hp Bessel 6", true, 2, 6, {-18.6119, -2.5424, -0.4874, -0.1126}},
    {"hp Bessel 7", true, 2, 7, {-19.4486, -3.0261, -0.6688, -0.1612}},
    {"lp LR 0", false, 0, 0, {-0.9686, -3.0103, -6.9972, -12.3485}},
    {"lp LR 1", false, 0, 1, {-1.9373, -6.0206, -13.9943, -24.6969}},
    {"lp LR 2", false, 0, 2, {-1.2150, -5.9851, -19.3026, -36.5365}},
    {"lp LR 3", false, 0, 3, {-0.4927, -5.9497, -24.6108, -48.3761}},
    {"lp LR 4", false, 0, 4, {-0.4947, -6.7472, -30.6427, -60.4823}},
    {"lp LR 5", false, 0, 5, {-0.1345, -6.0206, -36.3133, -72.5295}},
    {"lp LR 6", false, 0, 6, {-0.1966, -6.6527, -42.4053, -84.6374}},
    {"lp LR 7", false, 0, 7, {0.0318, -5.6201, -48.2074, -96.6939}},
    {"lp BW 0", false, 1, 0, {-0.9686, -3.0103, -6.9972, -12.3485}},
    {"lp BW 1", false, 1, 1, {-0.2464, -2.9748, -12.3054, -24.1880}},
    {"lp BW 2", false, 1, 2, {-0.0672, -3.0103, -18.1566, -36.2647}},
    {"lp BW 3", false, 1, 3, {-0.0238, -3.0067, -24.1433, -48.3545}},
    {"lp BW 4", false, 1, 4, {0.0121, -2.9723, -30.1375, -60.4350}},
    {"lp BW 5", false, 1, 5, {0.0393, -2.9436, -36.1402, -72.5151}},
    {"lp BW 6", false, 1, 6, {-0.0541, -3.0976, -42.2634, -84.6318}},
    {"lp BW 7", false, 1, 7, {-0.0091, -3.0359, -48.2484, -96.7058}},
    {"lp Bessel 0", false, 2, 0, {-0.9686, -3.0103, -6.9972, -12.3485}},
    {"lp Bessel 1", false, 2, 1, {-0.7127, -3.0113, -9.8318, -20.4522}},
    {"lp Bessel 2", false, 2, 2, {-0.6892, -3.0119, -12.0259, -27.9846}},
    {"lp Bessel 3", false, 2, 3, {-0.6781, -2.9616, -13.4502, -34.6785}},
    {"lp Bessel 4", false, 2, 4, {-0.7193, -3.0107, -14.0936, -40.2377}},
    {"lp Bessel 5", false, 2, 5, {-0.7279, -3.0106, -14.2067, -44.9436}},
    {"lp Bessel 6", false, 2, 6, {-0.7328, -3.0098, -14.0133, -48.8796}},
    {"lp Bessel 7", false, 2, 7, {-0.7367, -3.0123, -13.7213, -52.1898}},
};

// Passes only the index, so the struct needs no registration as a Qt metatype. The count comes
// from the size of the table, and a row added there is run without a change here.
void TestEqFilter::crossoverTable_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(sizeof kCrossoverRows / sizeof kCrossoverRows[0]); ++i)
        QTest::newRow(kCrossoverRows[i].name) << i;
}

// Switches on one filter and leaves the other as flatten set it, which lets the last check show
// that the unused side stays at exactly zero.
void TestEqFilter::crossoverTable()
{
    QFETCH(int, row);
    const CrossoverRow &r = kCrossoverRows[row];
    flatten(kOut, 4);
    if (r.highPass)
        setHighPass(kOut, 4, 1000, r.type, r.slope);
    else
        setLowPass(kOut, 4, 1000, r.type, r.slope);
    auto f = loaded(kOut, 4);
    const double *a = r.highPass ? f->highPassResponse() : f->lowPassResponse();
    // The order must match the db array of CrossoverRow, as both are read with the same index.
    const double hertz[4] = {500, 1000, 2000, 4000};
    for (int i = 0; i < 4; ++i) {
        // The 0.01 dB margin is far wider than the rounding of the table's four decimals, but
        // narrow enough to tell neighbouring types and slopes apart at most of the points.
        QVERIFY2(std::abs(a[pointOf(hertz[i])] - r.db[i]) < 0.01,
                 qPrintable(QString("%1 Hz: %2").arg(hertz[i]).arg(a[pointOf(hertz[i])], 0, 'f', 4)));
    }
    QVERIFY(allZero(r.highPass ? f->lowPassResponse() : f->highPassResponse()));
}

// Any one of these conditions is enough: a high-pass at 20 Hz, a low-pass at 20 kHz, a slope of 8
// or more, or a type of 3 or more with a slope above 0. A bad type alone does not switch off a
// first-order filter; the row with type 9 and slope 0 is off because of its 20 Hz.
void TestEqFilter::offRulesGiveExactlyZero_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::newRow("hp at 20 Hz") << true << 20 << 0 << 3;
    QTest::newRow("hp at 20 Hz, Bessel 48") << true << 20 << 2 << 7;
    QTest::newRow("hp at 20 Hz, first order, bad type") << true << 20 << 9 << 0;
    QTest::newRow("hp slope 8") << true << 1000 << 1 << 8;
    QTest::newRow("lp at 20 kHz") << false << 20000 << 1 << 7;
    QTest::newRow("lp at 20 kHz, first order") << false << 20000 << 0 << 0;
    QTest::newRow("lp slope 8") << false << 1000 << 2 << 8;
    QTest::newRow("hp type 3") << true << 1000 << 3 << 1;
    QTest::newRow("lp type 255") << false << 1000 << 255 << 7;
    QTest::newRow("hp slope 9") << true << 1000 << 0 << 9;
    QTest::newRow("lp slope 255") << false << 1000 << 2 << 255;
}

// Also checks that the rules act on each side separately: an off high-pass must not silence the
// low-pass, nor the other way round.
void TestEqFilter::offRulesGiveExactlyZero()
{
    QFETCH(bool, highPass);
    QFETCH(int, hertz);
    QFETCH(int, type);
    QFETCH(int, slope);
    flatten(kOut, 5);
    // The other side is on, to show the off side stays at exactly 0.
    if (highPass) {
        setHighPass(kOut, 5, hertz, type, slope);
        setLowPass(kOut, 5, 5000, 1, 3);
    } else {
        setLowPass(kOut, 5, hertz, type, slope);
        setHighPass(kOut, 5, 100, 1, 3);
    }
    auto f = loaded(kOut, 5);
    QVERIFY(allZero(highPass ? f->highPassResponse() : f->lowPassResponse()));
    // The opposite filter is a 24 dB Butterworth well inside the axis, so its curve cannot be
    // zero. A zero here would mean that the off rule reached the wrong side.
    QVERIFY(!allZero(highPass ? f->lowPassResponse() : f->highPassResponse()));
}

// With slope 0 there is a single first-order section, which has no Q for a type to choose. The
// type must then make no difference, even when it is out of range.
void TestEqFilter::firstOrderIgnoresType()
{
    flatten(kOut, 6);
    setHighPass(kOut, 6, 300, 0, 0);
    setLowPass(kOut, 6, 3000, 2, 0);
    // Computed from type 0 on the high-pass and type 2 on the low-pass. It keeps these curves
    // while the loop rewrites the image for the later filters.
    auto reference = loaded(kOut, 6);
    // 3 and 200 would switch off a filter of higher order, yet here they must give the same bytes
    // as the valid types.
    for (int type : {1, 2, 3, 200}) {
        setHighPass(kOut, 6, 300, type, 0);
        setLowPass(kOut, 6, 3000, type, 0);
        auto f = loaded(kOut, 6);
        QVERIFY(sameArray(f->highPassResponse(), reference->highPassResponse()));
        QVERIFY(sameArray(f->lowPassResponse(), reference->lowPassResponse()));
    }
}

void TestEqFilter::closedFormMatchesComplex_data()
{
    // kind: 0 peaking band (a = frequency, b = bandwidth, c = gain),
    //       1 high-pass, 2 low-pass (a = frequency, b = type, c = slope)
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::newRow("peak +12 dB narrow") << 0 << 1000 << 0 << 720;
    QTest::newRow("peak -12 dB wide, low") << 0 << 25 << 295 << 480;
    QTest::newRow("peak +7 dB near 20 kHz") << 0 << 19000 << 64 << 670;
    QTest::newRow("hp BW 12") << 1 << 1000 << 1 << 1;
    QTest::newRow("hp LR 48") << 1 << 63 << 0 << 7;
    QTest::newRow("hp Bessel 18") << 1 << 500 << 2 << 2;
    QTest::newRow("lp LR 24") << 2 << 2000 << 0 << 3;
    QTest::newRow("lp BW 42") << 2 << 150 << 1 << 6;
    QTest::newRow("lp Bessel 24, analogue") << 2 << 4000 << 2 << 3;
    QTest::newRow("lp Bessel 30, first-order slot") << 2 << 800 << 2 << 4;
}

// Builds the sections with EQFilter's own functions and evaluates them through EqReference. The
// comparison is thus about how the response is worked out from the coefficients; wrong
// coefficients would be the same on both sides and have to be caught by the tests with fixed
// numbers.
void TestEqFilter::closedFormMatchesComplex()
{
    QFETCH(int, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    flatten(kOut, 7);
    // Sized for the largest filter. crossoverBiquads fills as many entries as it needs and returns
    // that number; the rest must not be read.
    EQFilter::Biquad sections[EQFilter::kMaxSections];
    int count = 1;
    if (kind == 0) {
        // Band 9 is the last band of an output. The others stay flat, although only this band's
        // own array is compared.
        setBand(kOut, 7, 9, a, b, c);
        sections[0] = EQFilter::peakingBiquad(a, b, c);
    } else if (kind == 1) {
        setHighPass(kOut, 7, a, b, c);
        count = EQFilter::crossoverBiquads(true, {a, b, c}, sections);
    } else {
        setLowPass(kOut, 7, a, b, c);
        count = EQFilter::crossoverBiquads(false, {a, b, c}, sections);
    }
    // An empty list of sections would leave the expected sum at 0 and compare the curve with
    // nothing.
    QVERIFY(count > 0);
    auto f = loaded(kOut, 7);
    const double *r = kind == 0 ? f->bandResponse(9) : kind == 1 ? f->highPassResponse() : f->lowPassResponse();
    // A sample of points across the axis with both of its ends, 0 and 240, and the point next to
    // the upper end.
    for (int j : {0, 37, 100, 136, 190, 239, 240}) {
        // The sections run in series, so their magnitudes multiply and their decibel values add.
        double expected = 0;
        for (int i = 0; i < count; ++i)
            expected += EqReference::sectionDb(sections[i], EQFilter::pointOmega(j));
        // The tolerance is absolute below 1 dB and relative above it: at -0.2 dB it is 1e-9, at
        // -90 dB it is 9e-8. Deep in the stop band a fixed 1e-9 would ask for more than the
        // arithmetic can keep.
        QVERIFY2(std::abs(r[j] - expected) < 1e-9 * std::max(1.0, std::abs(expected)),
                 qPrintable(QString("point %1: %2 vs %3").arg(j).arg(r[j], 0, 'g', 15).arg(expected, 0, 'g', 15)));
    }
}

void TestEqFilter::channelMatchesReference_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("channel");
    QTest::newRow("output") << kOut << 8;
    QTest::newRow("input") << kIn << 30;
}

// The reference is given a mode and a channel and no filter, so the image must stay untouched
// between loading the filter and this comparison.
void TestEqFilter::channelMatchesReference()
{
    QFETCH(int, mode);
    QFETCH(int, channel);
    makeBusy(mode, channel);
    auto f = loaded(mode, channel);
    double expected[kPoints];
    EqReference::channelTotal(mode, channel, expected);
    for (int j = 0; j < kPoints; ++j)
        QVERIFY2(std::abs(f->totalResponse()[j] - expected[j]) < 1e-8, qPrintable(QString::number(j)));
}

void TestEqFilter::totalIsSumOfParts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("channel");
    QTest::newRow("output") << kOut << 9;
    QTest::newRow("input") << kIn << 17;
}

// Compares with == on purpose. Floating-point addition depends on its order, so the sum here
// follows the filter's: bands from 0 upwards, then high-pass, then low-pass. Another order on
// either side can change the last bit and fail.
void TestEqFilter::totalIsSumOfParts()
{
    QFETCH(int, mode);
    QFETCH(int, channel);
    makeBusy(mode, channel);
    auto f = loaded(mode, channel);
    for (int j = 0; j < kPoints; ++j) {
        double sum = 0;
        for (int b = 0; b < f->bandCount(); ++b)
            sum += f->bandResponse(b)[j];
        sum += f->highPassResponse()[j];
        sum += f->lowPassResponse()[j];
        QVERIFY2(f->totalResponse()[j] == sum, qPrintable(QString::number(j)));
    }
    // An equal sum does not rule out infinity, because two infinite sums of the same sign compare
    // equal.
    QVERIFY(allFinite(f->totalResponse()));
}

// Item 7 does not exist on an input, whose bands end at 5 and whose crossover filters are 10 and
// 11. For that row each array has to stay as it was.
void TestEqFilter::updateCurveTouchesOnlyItsItem_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("item");
    QTest::newRow("output band 3") << kOut << 3;
    QTest::newRow("output high-pass") << kOut << 31;
    QTest::newRow("output low-pass") << kOut << 32;
    QTest::newRow("input band 5") << kIn << 5;
    QTest::newRow("input high-pass") << kIn << 10;
    QTest::newRow("input low-pass") << kIn << 11;
    QTest::newRow("no such item") << kIn << 7;
}

// Loads a completely changed channel but recomputes a single item. The arrays then show which
// curves updateCurve rewrote.
void TestEqFilter::updateCurveTouchesOnlyItsItem()
{
    QFETCH(int, mode);
    QFETCH(int, item);
    const int channel = 11;
    makeBusy(mode, channel);
    auto f = loaded(mode, channel);
    // Every array before the edit.
    const int n = f->bandCount();
    // Holds copies. The response functions return pointers to the filter's own arrays, so a saved
    // pointer would show the new values after the update.
    std::vector<std::vector<double>> old;
    for (int b = 0; b < n; ++b)
        old.emplace_back(f->bandResponse(b), f->bandResponse(b) + kPoints);
    // The high-pass goes to index n and the low-pass to n + 1, after the bands; the loop over k
    // below relies on this order.
    old.emplace_back(f->highPassResponse(), f->highPassResponse() + kPoints);
    old.emplace_back(f->lowPassResponse(), f->lowPassResponse() + kPoints);

    // Change everything in the image; only the item's array may follow.
    for (int b = 0; b < n; ++b)
        setBand(mode, channel, b, 500, 100, 690);
    // The bands now sit at 500 Hz and +9 dB and the crossover corners have moved, so a recomputed
    // curve must differ from its copy and cannot pass as unchanged.
    setHighPass(mode, channel, 300, 1, 1);
    setLowPass(mode, channel, 3000, 1, 1);
    f->loadFromImage();
    f->updateCurve(item);

    for (int k = 0; k < n + 2; ++k) {
        const double *now = k < n ? f->bandResponse(k) : k == n ? f->highPassResponse() : f->lowPassResponse();
        const int itemOfK = k < n ? k : k == n ? f->highPassItem() : f->lowPassItem();
        // An array must be unchanged exactly when it does not belong to the item. For item 31 on
        // an output, k = 10 is the high-pass and has to differ, while the ten bands and the
        // low-pass must match byte for byte.
        QCOMPARE(sameArray(now, old[k].data()), itemOfK != item);
    }
    // The total has to be rebuilt from the arrays as they are now, one new and the others old. It
    // is added in the same order as in totalIsSumOfParts, because the comparison is exact.
    for (int j = 0; j < kPoints; ++j) {
        double sum = 0;
        for (int b = 0; b < n; ++b)
            sum += f->bandResponse(b)[j];
        QVERIFY(f->totalResponse()[j] == sum + f->highPassResponse()[j] + f->lowPassResponse()[j]);
    }
}

// A shelf reaches its full gain on its own side and 0 dB on the other. The gains 660 and 510 are
// +6 dB and -9 dB, and form is the value of byte 6.
void TestEqFilter::shelfResponse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("gain");
    QTest::addColumn<double>("lowEndDb");   // at 19.7 Hz
    QTest::addColumn<double>("highEndDb");  // at 20 kHz
    QTest::newRow("low shelf +6, form 0") << 1 << 0 << 660 << 6.0 << 0.0;
    QTest::newRow("low shelf -9, form 1") << 1 << 1 << 510 << -9.0 << 0.0;
    QTest::newRow("high shelf +6, form 0") << 2 << 0 << 660 << 0.0 << 6.0;
    QTest::newRow("high shelf -9, form 1") << 2 << 1 << 510 << 0.0 << -9.0;
}

void TestEqFilter::shelfResponse()
{
    QFETCH(int, type);
    QFETCH(int, form);
    QFETCH(int, gain);
    QFETCH(double, lowEndDb);
    QFETCH(double, highEndDb);
    flatten(kOut, 12);
    // The corner is placed far from both ends of the axis, so the shelf has levelled out at 19.7
    // Hz and at 20 kHz, where it is measured.
    const int hertz = type == 1 ? 150 : 4000;
    setBand(kOut, 12, 0, hertz, 64, gain, type, form);
    setBand(kOut, 12, 1, hertz, 64, kGainZero, type, form);
    setBand(kOut, 12, 2, hertz, 64, 1200, type, 1); // +60 dB with S 1.3 has no real alpha
    auto f = loaded(kOut, 12);
    // loaded has already filled these arrays with peaking curves; this call replaces the one of
    // the given band. Without it the level at the end of the axis would be that of a peak and not
    // of a shelf.
    f->computeShelfResponse(0);
    f->computeShelfResponse(1);
    f->computeShelfResponse(2);
    const double *r = f->bandResponse(0);
    QVERIFY2(std::abs(r[0] - lowEndDb) < 0.3, qPrintable(QString::number(r[0])));
    QVERIFY2(std::abs(r[kPoints - 1] - highEndDb) < 0.3, qPrintable(QString::number(r[kPoints - 1])));
    // A shelf at 0 dB has to be exactly zero, just like a flat peaking band.
    QVERIFY(allZero(f->bandResponse(1)));
    QVERIFY(allFinite(f->bandResponse(2)));
}

// The third column shows where a value is held: bandwidth at 295, gain at 1200, frequencies at the
// ends of the axis. A high-pass type of 255 acts like 3 and a slope of 200 like 8, and both of
// these mean off. Gain 0 is a valid -60 dB and has no equivalent, hence -1.
void TestEqFilter::badInputStaysFinite_data()
{
    // field: which value of output 13 is set; sameAs: a value that must give
    // the identical curves, or -1 when only finiteness is asked.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sameAs");
    QTest::newRow("bandwidth 296") << "bandwidth" << 296 << 295;
    QTest::newRow("bandwidth 65535") << "bandwidth" << 65535 << 295;
    QTest::newRow("band at 0 Hz") << "frequency" << 0 << 19;
    QTest::newRow("band at 65535 Hz") << "frequency" << 65535 << 20000;
    QTest::newRow("gain 1201") << "gain" << 1201 << 1200;
    QTest::newRow("gain 65535") << "gain" << 65535 << 1200;
    QTest::newRow("gain 0") << "gain" << 0 << -1;
    QTest::newRow("band type 255") << "type" << 255 << 0;
    QTest::newRow("hp at 0 Hz") << "hp frequency" << 0 << 20;
    QTest::newRow("hp at 65535 Hz") << "hp frequency" << 65535 << 20000;
    QTest::newRow("lp at 0 Hz") << "lp frequency" << 0 << 20;
    QTest::newRow("lp at 65535 Hz") << "lp frequency" << 65535 << 20000;
    QTest::newRow("hp type 255") << "hp type" << 255 << 3;
    QTest::newRow("lp slope 200") << "lp slope" << 200 << 8;
    QTest::newRow("shelf byte 255") << "form" << 255 << 0;
}

// Draws the channel once with the bad value and, where one is given, once with its valid
// equivalent. Finite curves alone would not show that a value was held at the right limit.
void TestEqFilter::badInputStaysFinite()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, sameAs);
    const int channel = 13;
    // Rebuilds the channel from the start on each call, so the second filter sees only its own
    // value and nothing left over from the first.
    auto apply = [&](int v) {
        makeBusy(kOut, channel);
        setBand(kOut, channel, 0, 2000, 64, 700, 2, 0); // a high shelf, also drawn as one below
        setHighPass(kOut, channel, 300, 0, 7);
        setLowPass(kOut, channel, 3000, 2, 7);
        EqBandEntry &band = g_workImage.outputs[channel].bands[0];
        CrossoverEntry &x = g_workImage.outputs[channel].crossover;
        // The field column has to use one of these spellings. A row with another name would change
        // nothing in the channel.
        if (field == "bandwidth") band.bandwidth = quint16(v);
        else if (field == "frequency") band.frequency = quint16(v);
        else if (field == "gain") band.gain = quint16(v);
        else if (field == "type") band.type = quint8(v);
        else if (field == "form") band.reserved = quint8(v);
        else if (field == "hp frequency") x.highPassFrequency = quint16(v);
        else if (field == "lp frequency") x.lowPassFrequency = quint16(v);
        else if (field == "hp type") x.highPassType = quint8(v);
        else if (field == "lp slope") x.lowPassSlope = quint8(v);
        // The order matters: loaded fills the peaking curves, the shelf calls replace two of them,
        // and the update of item 31 then adds up the total without touching the band arrays.
        auto f = loaded(kOut, channel);
        f->computeShelfResponse(0);
        f->computeShelfResponse(1); // a type-1 band of the busy pattern
        f->updateCurve(31);         // the total, with the shelf arrays in it
        return f;
    };
    auto f = apply(value);
    for (int b = 0; b < f->bandCount(); ++b)
        QVERIFY2(allFinite(f->bandResponse(b)), qPrintable(QString::number(b)));
    QVERIFY(allFinite(f->highPassResponse()));
    QVERIFY(allFinite(f->lowPassResponse()));
    QVERIFY(allFinite(f->totalResponse()));
    if (sameAs >= 0) {
        auto g = apply(sameAs);
        // The total catches a difference in any field, including those of the crossover. Band 0 is
        // compared as well because the band fields are set there.
        QVERIFY(sameArray(f->totalResponse(), g->totalResponse()));
        QVERIFY(sameArray(f->bandResponse(0), g->bandResponse(0)));
    }
}

// --- Geometry -----------------------------------------------------------------

namespace {

// The plot of a widget of that size at scale s, as the curve widget lays it out.
QRect plotFor(double s, int width, int height)
{
    // A QRect made from two corners includes both of them, so its width is right - left + 1. At
    // scale 1 a widget of 1000 by 400 gives 55 to 980 and 16 to 365, that is 926 by 350. The casts
    // cut off fractions: at scale 1.5 the left edge 82.5 becomes 82.
    return QRect(QPoint(int(55 * s), int(16 * s)), QPoint(int(width - 20 * s), int(height - 35 * s)));
}

// A filter created and bound at scale s (the handle size is taken at creation).
std::unique_ptr<EQFilter> boundAt(double s, int width, int height, int channel = 0, int mode = kOut)
{
    // The scale has to be set before the filter is created. It is global and stays set after the
    // return, so tests that use another scale put it back to 1.
    g_uiScale = float(s);
    auto f = std::make_unique<EQFilter>();
    // Also loads the channel and computes the curve, so the image must be filled in before boundAt
    // is called. A refused plot shows only through isBound.
    f->setGeometry(plotFor(s, width, height), channel, mode);
    return f;
}

// Unlike QRect, a QRectF has a width of exactly right - left, so corners(566, 230, 590, 254) is 24
// by 24.
QRectF corners(double l, double t, double r, double b)
{
    return QRectF(QPointF(l, t), QPointF(r, b));
}

} // namespace

// The 0 dB row is the top plus half the height: 16 + 350 / 2 = 191 and 24 + 524 / 2 = 286. The
// last point lies one width to the right of the unrounded left margin: 55 + 926 = 981 and 82.5 +
// 1389 = 1471.5.
void TestEqFilter::plotGeometry_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("widgetWidth");
    QTest::addColumn<int>("widgetHeight");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("plotHeight");
    QTest::addColumn<int>("zeroY");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x136");
    QTest::addColumn<double>("x240");
    // s 1: plot 55,16 .. 980,365; s 1.5: 82,24 .. 1470,547.
    QTest::newRow("s 1") << 1.0 << 1000 << 400 << 926 << 350 << 191 << 55.47836 << 580.78276 << 981.0;
    QTest::newRow("s 1.5") << 1.5 << 1500 << 600 << 1389 << 524 << 286 << 81.96097 << 871.62311 << 1471.5;
}

void TestEqFilter::plotGeometry()
{
    QFETCH(double, scale);
    QFETCH(int, widgetWidth);
    QFETCH(int, widgetHeight);
    // Output 0 still holds the values that loadFromImage wrote, so the image is reset before the
    // channel is flattened.
    initParameterImage();
    flatten(kOut, 0);
    auto f = boundAt(scale, widgetWidth, widgetHeight);
    QVERIFY(f->isBound());
    QTEST(f->plotWidth(), "plotWidth");
    QTEST(f->plotHeight(), "plotHeight");
    QTEST(f->zeroLineY(), "zeroY");
    const QVector<QPointF> &p = f->curvePoints();
    QCOMPARE(p.size(), kPoints);
    QFETCH(double, x0);
    QFETCH(double, x136);
    QFETCH(double, x240);
    // The expected positions are given to five decimals, which calls for a margin. The last point
    // is a round number and is compared directly.
    QVERIFY(qAbs(p[0].x() - x0) < 1e-3);
    QVERIFY(qAbs(p[136].x() - x136) < 1e-3);
    QCOMPARE(p[240].x(), x240);
    // A flat channel lies on the 0 dB row.
    for (const QPointF &point : p)
        QCOMPARE(point.y(), double(f->zeroLineY()));
    // The scale is shared by the whole program, so it goes back to 1 for the tests that follow.
    g_uiScale = 1.0f;
}

// The square's centre gives the gain. The upper half of the plot, 175 pixels at scale 1, covers 12
// dB, so -3.5 dB lies 3.5 * 175 / 12 = 51 pixels below 191, at 242, midway between 230 and 254.
// The two Q squares move apart with the bandwidth: 147 pixels at index 132 but 80 at index 64.
void TestEqFilter::bandHandles_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<QRectF>("square");
    QTest::addColumn<QRect>("leftQ");
    QTest::addColumn<QRect>("rightQ");
    QTest::addColumn<QRectF>("textBox");
    QTest::newRow("s 1, 1 kHz cut") << 1.0 << 1000 << 565 << 132 << corners(566, 230, 590, 254)
                                    << QRect(497, 73, 14, 14) << QRect(644, 73, 14, 14)
                                    << QRectF(463, 86, 230, 45);
    // The text box is normally centred on the handle: 463 + 115 = 578 in the row above. Here that
    // would start at 55 - 115 = -60, so the box is held at 45, ten pixels left of the plot.
    QTest::newRow("s 1, left edge") << 1.0 << 20 << 660 << 64 << corners(43, 92, 67, 116)
                                    << QRect(7, 248, 14, 14) << QRect(87, 248, 14, 14)
                                    << QRectF(45, 261, 230, 45);
    // At the other end the box is held so that it stops at the end of the curve: 751 + 230 = 981,
    // and at scale 1.5 it is 1126.5 + 345 = 1471.5.
    QTest::newRow("s 1, right edge") << 1.0 << 20000 << 600 << 64 << corners(967, 179, 991, 203)
                                     << QRect(930, 248, 14, 14) << QRect(1013, 248, 14, 14)
                                     << QRectF(751, 261, 230, 45);
    QTest::newRow("s 1.5, 1 kHz cut") << 1.5 << 1000 << 565 << 132 << corners(850, 344, 886, 380)
                                      << QRect(747, 109, 21, 21) << QRect(969, 109, 21, 21)
                                      << QRectF(695.5, 128.5, 345, 67.5);
    QTest::newRow("s 1.5, left edge") << 1.5 << 20 << 660 << 64 << corners(64, 137, 100, 173)
                                      << QRect(8, 371, 21, 21) << QRect(131, 371, 21, 21)
                                      << QRectF(67.5, 390.5, 345, 67.5);
    QTest::newRow("s 1.5, right edge") << 1.5 << 20000 << 600 << 64 << corners(1453, 268, 1489, 304)
                                       << QRect(1396, 371, 21, 21) << QRect(1524, 371, 21, 21)
                                       << QRectF(1126.5, 390.5, 345, 67.5);
}

// The widget grows with the scale, so each row describes the same layout at another size and only
// the rounding differs. Band 3 is also item 3, since bands use their own index as item number.
void TestEqFilter::bandHandles()
{
    QFETCH(double, scale);
    QFETCH(int, hertz);
    QFETCH(int, gain);
    QFETCH(int, bandwidth);
    initParameterImage();
    flatten(kOut, 0);
    setBand(kOut, 0, 3, hertz, bandwidth, gain);
    // Comes after setBand, because binding is what reads the band from the image.
    auto f = boundAt(scale, int(1000 * scale), int(400 * scale));
    QTEST(f->itemSquare(3), "square");
    QTEST(f->leftQSquare(3), "leftQ");
    QTEST(f->rightQSquare(3), "rightQ");
    QTEST(f->itemTextBox(3), "textBox");
    g_uiScale = 1.0f;
}

// These squares are one pixel larger than those of the bands, 25 at scale 1 and 37 at 1.5. Their
// height on the plot does not follow the frequency: the low-pass stays at 322 in both rows of
// scale 1.
void TestEqFilter::crossoverHandles_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("lowPassHz");
    QTest::addColumn<QRectF>("highPassSquare");
    QTest::addColumn<QRectF>("highPassBox");
    QTest::addColumn<QRectF>("lowPassSquare");
    QTest::addColumn<QRectF>("lowPassBox");
    // High-pass at 80 Hz; the low-pass in the middle and at the right edge.
    QTest::newRow("s 1, low-pass 1 kHz") << 1.0 << 1000 << QRectF(223, 279, 25, 25)
                                         << corners(223, 194, 318, 339) << QRectF(561, 322, 25, 25)
                                         << corners(561, 237, 636, 377);
    // A text box starts at the left side of its square as long as it fits. At 20 kHz the box is 90
    // wide and would run from 962 to 1052, so it is moved left to 891 and ends at 981.
    QTest::newRow("s 1, low-pass 20 kHz") << 1.0 << 20000 << QRectF(223, 279, 25, 25)
                                          << corners(223, 194, 318, 339) << QRectF(962, 322, 25, 25)
                                          << corners(891, 237, 981, 377);
    QTest::newRow("s 1.5, low-pass 1 kHz") << 1.5 << 1000 << QRectF(334.5, 417, 37, 37)
                                           << corners(334.5, 289.5, 476.5, 506.5) << QRectF(842.5, 483, 37, 37)
                                           << corners(842.5, 355.5, 954.5, 565);
    QTest::newRow("s 1.5, low-pass 20 kHz") << 1.5 << 20000 << QRectF(334.5, 417, 37, 37)
                                            << corners(334.5, 289.5, 476.5, 506.5)
                                            << QRectF(1445.5, 483, 37, 37) << corners(1336.5, 355.5, 1471.5, 565);
}

// Addresses the filters by their output item numbers, 31 for the high-pass and 32 for the
// low-pass.
void TestEqFilter::crossoverHandles()
{
    QFETCH(double, scale);
    QFETCH(int, lowPassHz);
    initParameterImage();
    flatten(kOut, 0);
    setHighPass(kOut, 0, 80, 0, 3);
    setLowPass(kOut, 0, lowPassHz, 0, 3);
    auto f = boundAt(scale, int(1000 * scale), int(400 * scale));
    QTEST(f->itemSquare(31), "highPassSquare");
    QTEST(f->itemTextBox(31), "highPassBox");
    QTEST(f->itemSquare(32), "lowPassSquare");
    QTEST(f->itemTextBox(32), "lowPassBox");
    g_uiScale = 1.0f;
}

// Passes the decibel value to curvePoint directly, so each case can be tried without a channel
// that produces it. A coordinate that is not finite could not be drawn, so such a point goes to
// the 0 dB row.
void TestEqFilter::nonFiniteTotalLiesOnTheZeroLine()
{
    initParameterImage();
    auto f = boundAt(1.0, 1000, 400);
    const double zero = f->zeroLineY();
    QCOMPARE(f->curvePoint(10, -std::numeric_limits<double>::infinity()).y(), zero);
    QCOMPARE(f->curvePoint(10, std::numeric_limits<double>::infinity()).y(), zero);
    QCOMPARE(f->curvePoint(10, std::nan("")).y(), zero);
    QCOMPARE(f->curvePoint(10, 0.0).y(), zero);
    // +12 dB is the plot's top.
    QCOMPARE(f->curvePoint(10, 12.0).y(), 16.0);
}

// A widget of size 0 gives a plot from 55,16 to -20,-35, which has a negative width and height.
// The next two rows are one pixel short of the smallest accepted side, which is 3.
void TestEqFilter::tinyPlotBindsNothing_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::newRow("never laid out") << plotFor(1.0, 0, 0);
    QTest::newRow("2 wide") << QRect(55, 16, 2, 300);
    QTest::newRow("2 high") << QRect(55, 16, 300, 2);
    QTest::newRow("null") << QRect();
}

void TestEqFilter::tinyPlotBindsNothing()
{
    QFETCH(QRect, plot);
    initParameterImage();
    EQFilter f;
    // A refused plot leaves the filter empty but usable: the same object is bound to a larger plot
    // further down.
    QVERIFY(!f.setGeometry(plot, 0, kOut));
    QVERIFY(!f.isBound());
    QVERIFY(f.curvePoints().isEmpty());
    QVERIFY(f.itemSquare(0).isNull());
    // The smallest plot that binds is safe too, handles larger than the plot.
    QVERIFY(f.setGeometry(QRect(55, 16, 3, 3), 0, kOut));
    for (const QPointF &p : f.curvePoints())
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    // A band handle is 24 pixels high and the plot only 3, so it cannot fit. It is held at the top
    // edge of the plot, which is 16.
    QVERIFY(f.itemSquare(0).top() >= 16);
}

// The index is the distance from 0.05 in hundredths of an octave: (1.37 - 0.05) / 0.01 = 132 and
// (3.0 - 0.05) / 0.01 = 295. Values outside the range go to the nearer end, and NaN goes to 0.
void TestEqFilter::bandwidthFromOctaves_data()
{
    QTest::addColumn<double>("octaves");
    QTest::addColumn<int>("index");
    QTest::newRow("3.0 (ratio 2^1.5)") << 3.0 << 295;
    QTest::newRow("above 3") << 3.2 << 295;
    QTest::newRow("0.05") << 0.05 << 0;
    QTest::newRow("below 0.05 (ratio below 2^0.025)") << 0.049 << 0;
    QTest::newRow("0.06") << 0.06 << 1;
    QTest::newRow("1.37") << 1.37 << 132;
    QTest::newRow("NaN") << std::nan("") << 0;
}

// Goes the opposite way to the loading tests: the filter is changed and the image has to follow.
void TestEqFilter::bandwidthFromOctaves()
{
    QFETCH(double, octaves);
    initParameterImage();
    flatten(kOut, 0);
    auto f = boundAt(1.0, 1000, 400);
    f->setGraphicMode(false, false);
    f->setBandwidth(2, octaves);
    // Both places are checked, since setBandwidth must update the image and the filter's own copy
    // together. If one lagged behind, the next load would undo the change or the drawing would
    // show the old width.
    QTEST(int(g_workImage.outputs[0].bands[2].bandwidth), "index");
    QTEST(f->band(2).bandwidth, "index");
}

// Each row upsets one value and the last row all three. The frequency is also given to both
// crossover filters.
void TestEqFilter::badValuesKeepGeometryFinite_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("gain");
    QTest::newRow("0 Hz") << 0 << 64 << 600;
    QTest::newRow("65535 Hz") << 65535 << 64 << 600;
    QTest::newRow("bandwidth 296") << 1000 << 296 << 600;
    QTest::newRow("bandwidth 65535") << 1000 << 65535 << 600;
    QTest::newRow("gain 0") << 1000 << 64 << 0;
    QTest::newRow("gain 65535") << 1000 << 64 << 65535;
    QTest::newRow("everything") << 0 << 65535 << 65535;
}

void TestEqFilter::badValuesKeepGeometryFinite()
{
    QFETCH(int, hertz);
    QFETCH(int, bandwidth);
    QFETCH(int, gain);
    initParameterImage();
    setBand(kOut, 0, 4, hertz, bandwidth, gain, 0);
    setHighPass(kOut, 0, hertz, 0, 3);
    setLowPass(kOut, 0, hertz, 0, 3);
    auto f = boundAt(1.0, 1000, 400);
    // Checking the width for a negative value also catches a rectangle whose sides have changed
    // places.
    const auto finite = [](const QRectF &r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && r.width() >= 0;
    };
    QVERIFY(finite(f->itemSquare(4)));
    QVERIFY(finite(f->itemSquare(31)));
    QVERIFY(finite(f->itemSquare(32)));
    QVERIFY(finite(QRectF(f->leftQSquare(4))) && finite(QRectF(f->rightQSquare(4))));
    // Positions stay near the plot: the clamp holds the frequency to the axis.
    QVERIFY(f->itemSquare(4).left() > -30 && f->itemSquare(4).left() < 1000);
    // The text goes through the same limits as the curve, so it must show a real Q even for
    // bandwidth index 65535.
    QVERIFY(!f->itemInfoText(4).contains(QLatin1String("nan")));
    QVERIFY(f->itemInfoText(4).contains(QLatin1String("Q  ")));
    for (const QPointF &p : f->curvePoints())
        QVERIFY(std::isfinite(p.y()));
    // Nothing for an unknown item.
    QVERIFY(f->itemSquare(57).isNull());
    // An unknown item number gives an empty result, so a caller can pass one on without checking
    // it first.
    QVERIFY(f->itemInfoText(57).isEmpty());
}

// Q follows from the width in octaves: index 132 is 1.37 octaves, a frequency ratio of 2^1.37 =
// 2.585, and sqrt(2.585) / 1.585 is about 1.015. Gain 712 reads (712 - 600) / 10 = 11.2 dB. An
// index of 400 shows the Q of 295, the last one in the table.
void TestEqFilter::bandInfoText_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("gain");
    QTest::addColumn<bool>("allFlat");
    QTest::addColumn<QString>("text");
    QTest::newRow("cut") << 1000 << 132 << 565 << false << QStringLiteral("1000Hz  1.015Q  -3.5dB");
    QTest::newRow("boost") << 63 << 137 << 712 << false << QStringLiteral("63Hz  0.976Q  11.2dB");
    QTest::newRow("all flat shows 0.0") << 1000 << 132 << 565 << true << QStringLiteral("1000Hz  1.015Q  0.0dB");
    QTest::newRow("index above the table") << 1000 << 400 << 600 << false
                                           << QStringLiteral("1000Hz  %1Q  0.0dB").arg(bandwidthQ(295), 0, 'f', 3);
}

void TestEqFilter::bandInfoText()
{
    QFETCH(int, hertz);
    QFETCH(int, bandwidth);
    QFETCH(int, gain);
    QFETCH(bool, allFlat);
    initParameterImage();
    setBand(kOut, 0, 1, hertz, bandwidth, gain);
    auto f = boundAt(1.0, 1000, 400);
    // Set after binding with the band still stored at -3.5 dB, so the 0.0 in that row comes from
    // the flag and not from the gain.
    f->setAllFlat(allFlat);
    QTEST(f->itemInfoText(1), "text");
}

using Gains = QVector<int>;

// Reads the image and not a filter, because a change made through one filter also has to reach the
// linked output, which that filter is not bound to.
static Gains outputGains(int output)
{
    Gains g;
    for (int b = 0; b < kOutputEqBands; ++b)
        g << g_workImage.outputs[output].bands[b].gain;
    return g;
}

// Bypass-all and restore-all on output 0, EQ-linked to output 8 once the
// link is made; either may have been bypassed alone before.
void TestEqFilter::bypassAllKeepsLinkedSaves_data()
{
    // The two columns say which output was bypassed before the link existed. In the second row
    // output 8 is already flat when both are bypassed; in the third it was not bypassed at all
    // when output 0 is restored.
    QTest::addColumn<bool>("linkedAloneFirst");
    QTest::addColumn<bool>("editedAloneFirst");
    QTest::newRow("both bypassed together") << false << false;
    QTest::newRow("linked output bypassed on its own before") << true << false;
    QTest::newRow("linked output sounds at the restore") << false << true;
}

// Bypassing saves the gains and sets the bands to 0 dB, and restoring brings them back. The risk
// lies in the linked output: its saved gains must not be replaced by the zeros of an earlier
// bypass, nor its live gains by an empty save.
void TestEqFilter::bypassAllKeepsLinkedSaves()
{
    QFETCH(bool, linkedAloneFirst);
    QFETCH(bool, editedAloneFirst);
    initParameterImage();
    // The two outputs get different gains, 500 to 680 and 710 down to 575, so restoring one from
    // the other's save would show. Band 5 of output 0 is exactly 600 and checks that a band that
    // was flat before comes back flat.
    for (int b = 0; b < kOutputEqBands; ++b) {
        setBand(kOut, 0, b, 100 + 300 * b, 64, 500 + 20 * b);
        setBand(kOut, 8, b, 200 + 300 * b, 64, 710 - 15 * b);
    }
    // Taken before the first bypass, so the restored gains are compared with the original ones and
    // not with an intermediate state.
    const Gains edited = outputGains(0), linked = outputGains(8), flat(kOutputEqBands, kGainZero);
    auto f0 = loaded(kOut, 0);
    auto f8 = loaded(kOut, 8);
    QVERIFY(f0 && f8);
    if (linkedAloneFirst)
        f8->setBandsActive(false);
    if (editedAloneFirst)
        f0->setBandsActive(false);
    // The link is made only now, so the bypasses above each reached a single output. It takes both
    // the enabled link kind and a common group number.
    g_linkKindEnabled[0] = 1;
    g_outputLinkGroup[0] = g_outputLinkGroup[8] = 3;
    if (!editedAloneFirst) {
        f0->setBandsActive(false);
        QCOMPARE(outputGains(0), flat);
        QCOMPARE(outputGains(8), flat);
    }
    // Called on output 0 only; output 8 has to get its own gains back, or keep them, through the
    // link.
    f0->setBandsActive(true);
    QCOMPARE(outputGains(0), edited);
    QCOMPARE(outputGains(8), linked);
    // Nothing stays saved that a later bypass-all of a flat band could bring back.
    for (int b = 0; b < kOutputEqBands; ++b)
        QCOMPARE(int(g_bypassAllImage.outputs[0].bands[b].gain), kGainZero);
    // Switches the link off again and resets the image, so that edits made afterwards stay on one
    // output.
    g_linkKindEnabled[0] = 0;
    initParameterImage();
}

// Runs the tests without creating an application object, so nothing here may rely on an event
// loop, timers or widgets.
QTEST_APPLESS_MAIN(TestEqFilter)
#include "tst_EQFilter.moc"
