/*
 * Checks the unit conversions against fixed expected values: the step tables and their inverse
 * lookups, the mapping between pixels and frequency or dB, rounding, delay units, and the reading
 * of typed numbers. initTestCase fills the parameter image once before the tests run. Tests with a
 * matching _data function run once per row and fetch their inputs and expected result from it.
 * Only delayInUnit changes shared data: it writes a delay into g_workImage and puts 0 back.
 * Doubles go through QCOMPARE, which allows a tiny relative error.
 */
#include <QtTest>

#include "device/ParameterImage.h"
#include "device/Units.h"

#include <cmath>
#include <limits>

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initParameterImage(); }

    void tables()
    {
        // These three entries pin both ends and the 1 kHz point. The strict rise checked below
        // means no frequency occurs twice, so an exact table value has one index.
        QCOMPARE(g_frequencyStepTable[0], 19.7);
        QCOMPARE(g_frequencyStepTable[136], 1000.0);
        QCOMPARE(g_frequencyStepTable[240], 20000.0);
        for (int i = 1; i < kFrequencySteps; ++i)
            QVERIFY2(g_frequencyStepTable[i] > g_frequencyStepTable[i - 1], qPrintable(QString::number(i)));
        // Samples across the table. Q falls as the index grows, from 28.852 at 0 to 0.404 at 295,
        // and the loop below checks that no two neighbours are equal or reversed.
        const struct { int i; double q; } rows[] = {
            {0, 28.852}, {31, 3.997}, {52, 2.515}, {64, 2.071}, {95, 1.414},
            {132, 1.015}, {249, 0.501}, {295, 0.404}};
        for (auto r : rows)
            QCOMPARE(g_bandwidthQTable[r.i], r.q);
        for (int i = 1; i < kBandwidthSteps; ++i)
            QVERIFY(g_bandwidthQTable[i] < g_bandwidthQTable[i - 1]);
        QCOMPARE(bandwidthQ(137), 0.976);
        QCOMPARE(g_crossoverDialTable[53], 20000);
        QCOMPARE(g_crossoverDialTable[57], 40000);
    }

    void nearestFrequencyStep_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<int>("index");
        QTest::newRow("1000") << 1000.0 << 136;
        QTest::newRow("below table") << 19.0 << 0;
        QTest::newRow("first entry") << 19.7 << 0;
        QTest::newRow("above table") << 25000.0 << 240;
        QTest::newRow("last entry") << 20000.0 << 240;
        // The midpoint of 1000 and 1030 is 1015 and belongs to the upper step 137, while 1014.9
        // still belongs to 136. Values outside the table clamp to index 0 or 240.
        QTest::newRow("tie goes up") << 1015.0 << 137;       // half-way 1000..1030
        QTest::newRow("just below tie") << 1014.9 << 136;
        // 20.1 lies 0.4 above 19.7 and 0.2 below 20.3, so index 1 wins. For 19.9 the distances are
        // swapped and index 0 wins.
        QTest::newRow("between, nearer upper") << 20.1 << 1;  // 19.7 | 20.3
        QTest::newRow("between, nearer lower") << 19.9 << 0;
    }
    void nearestFrequencyStep()
    {
        QFETCH(double, hertz);
        QFETCH(int, index);
        // The leading :: is needed because the test slot of the same name hides the free function
        // inside this class.
        QCOMPARE(::nearestFrequencyStep(hertz), index);
    }

    void inverseLookups()
    {
        // A Q beyond either end of the table clamps to the end entry: 100 is above 28.852 and
        // gives 0, 0.1 is below 0.404 and gives 295.
        QCOMPARE(bandwidthIndexForQ(100), 0);
        QCOMPARE(bandwidthIndexForQ(0.1), 295);
        QCOMPARE(bandwidthIndexForQ(1.015), 132);
        QCOMPARE(bandwidthIndexForQ(2.071), 64);
        QCOMPARE(crossoverDialIndex(21), 1);
        QCOMPARE(crossoverDialIndex(20), 0);
        QCOMPARE(crossoverDialIndex(20000), 53);
        // The dial lookup is exact, not nearest: 20001 is one above entry 53 yet gives 0. Since 20
        // gives 0 as well, an index of 0 alone does not tell a match from a value that is not in
        // the table.
        QCOMPARE(crossoverDialIndex(20001), 0);
    }

    void axes()
    {
        // The axis covers 20 to 20000, three decades, and positions outside the width clamp to
        // these limits.
        QCOMPARE(xToFreq(0, 900), 20);
        QCOMPARE(xToFreq(5000, 900), 20000);
        QCOMPARE(xToFreq(-10, 900), 20);
        QCOMPARE(xToFreq(300, 900), 200);        // one decade per third of the width
        QCOMPARE(freqToX(200, 900), 300);
        // 901 / 3 truncates to 300 pixels per decade, so the top frequency lands on 3 * 300 = 900
        // and not on 901.
        QCOMPARE(freqToX(20000, 901), 900);      // w3 is truncated
        // The float variant puts 20 at 2.0 for this width, although xToFreq reads position 0 as
        // 20, so the two are not exact inverses.
        QCOMPARE(freqToXF(20, 900), 2.0f);
        // Height 240 spans +12 to -12 dB, which is 10 pixels per dB with y growing downwards: 6 dB
        // gives (12 - 6) * 10 = 60.
        QCOMPARE(dbToY(12, 240), 0);
        QCOMPARE(dbToY(-12, 240), 240);
        QCOMPARE(dbToY(0, 240), 120);
        QCOMPARE(dbToYF(6, 240), 60.0f);
        QCOMPARE(yToDb(0, 240), 12.5);            // caller truncates: rounds half away from 0
        QCOMPARE(yToDb(240, 240), -12.5);
        // The exact middle takes the negative half, and truncating -0.5 gives 0.
        QCOMPARE(yToDb(120, 240), -0.5);
    }

    void rounding()
    {
        // Only the first dropped digit decides: 2.3456 has a 5 there and goes up, 2.3449 has a 4
        // and stays, with no carry from the 9 behind it.
        QCOMPARE(roundHalfUp(2.3456, 2), 2.35);
        QCOMPARE(roundHalfUp(2.3449, 2), 2.34);
        QCOMPARE(roundHalfUp(34.6, 0), 35.0);
        // A negative number of places gives the same result as 0 places.
        QCOMPARE(roundHalfUp(34.4, -3), 34.0);
        QCOMPARE(roundHalfUp(-1.25, 1), -1.2);    // the digit keeps the sign: never rounds up
    }

    void delayInUnit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        // 96 delay steps make one millisecond, so 1920 / 96 = 20. Unit 4 is rounded to two
        // decimals, units 5 and 6 to whole numbers.
        QTest::newRow("max ms") << 1920 << 4 << 20.0;
        QTest::newRow("1 ms") << 96 << 4 << 1.0;
        QTest::newRow("1 ms in cm") << 96 << 5 << 35.0;       // 34.6 cm
        QTest::newRow("1 ms in inch") << 96 << 6 << 14.0;     // 13.62 in
        QTest::newRow("1 step ms") << 1 << 4 << 0.01;         // 0.0104
        QTest::newRow("max cm") << 1920 << 5 << 692.0;
        QTest::newRow("max inch") << 1920 << 6 << 272.0;     // 272.44 in
        QTest::newRow("10 ms in inch") << 960 << 6 << 136.0;  // 136.22 in
        // A unit code outside 4 to 6 gives 0 instead of failing.
        QTest::newRow("other unit") << 96 << 7 << 0.0;
    }
    void delayInUnit()
    {
        QFETCH(int, code);
        QFETCH(int, unit);
        QFETCH(double, value);
        // Each row writes its own code first, so it does not depend on the reset done by the row
        // before.
        g_workImage.outputs[2].delay = quint16(code);
        QCOMPARE(::delayInUnit(2, unit), value);
        g_workImage.outputs[2].delay = 0;
    }

    void typedNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("units"); // the box's own
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        const QStringList none;
        for (const char *typed : {"0", "0.0", "-3", "5.", ".5", "-.5", "+2"})
            QTest::newRow(typed) << QString::fromLatin1(typed) << none << true << QString::fromLatin1(typed).toDouble();
        // The sign stays with the digits, spaces around the number go.
        QTest::newRow("[ -6]") << " -6" << none << true << -6.0;
        QTest::newRow("[-6 ]") << "-6 " << none << true << -6.0;
        QTest::newRow("[tab +3 tab]") << "\t+3\t" << none << true << 3.0;
        QTest::newRow("[+3]") << "+3" << none << true << 3.0;
        // The box's own unit after the number, in any case and spaced or not.
        QTest::newRow("[-4dB] in dB") << "-4dB" << QStringList{"dB"} << true << -4.0;
        QTest::newRow("[-4 db ] in dB") << "-4 db " << QStringList{"dB"} << true << -4.0;
        QTest::newRow("[12.5 dB] in dB") << "12.5 dB" << QStringList{"dB"} << true << 12.5;
        QTest::newRow("[-12dB/Oct] in dB/Oct") << "-12dB/Oct" << QStringList{"dB/Oct"} << true << -12.0;
        QTest::newRow("[100Hz] in Hz") << "100Hz" << QStringList{"Hz"} << true << 100.0;
        QTest::newRow("[90 degrees] in degrees") << QString::fromUtf8("90°") << QStringList{QString::fromUtf8("°")}
                                                 << true << 90.0;
        // dB is the beginning of dBu, so the whole tail has to match one of the units. Stopping at
        // dB would leave a stray u.
        QTest::newRow("[-3dBu] in dB or dBu") << "-3dBu" << QStringList{"dB", "dBu"} << true << -3.0;
        QTest::newRow("[5 sec.] in [ sec.]") << "5 sec." << QStringList{" sec."} << true << 5.0;
        QTest::newRow("[5 seconds] in seconds") << QString::fromUtf8("5秒") << QStringList{QString::fromUtf8("秒")}
                                                << true << 5.0;
        // No number: the box keeps its value.
        for (const char *typo : {"", " ", "-", "+", ".", "-.", "-3-", "1-2", "--3", "+-3", "3..4", "1x2", "5-", "1 2",
                                 "x-6", "x200", "x4", "- 3", "+ 3", "1,5", "3e2", "Q:-3.2", "0x10"})
            QTest::addRow("[%s]", typo) << QString::fromLatin1(typo) << none << false << 0.0;
        // A unit is accepted only if it is one of the box's own, only once and only after the
        // number.
        QTest::newRow("[-4dB], no unit") << "-4dB" << none << false << 0.0;
        QTest::newRow("[-4dB] in Hz") << "-4dB" << QStringList{"Hz"} << false << 0.0;
        QTest::newRow("[dB] in dB") << "dB" << QStringList{"dB"} << false << 0.0;
        QTest::newRow("[3 dB dB] in dB") << "3 dB dB" << QStringList{"dB"} << false << 0.0;
        QTest::newRow("[dB3] in dB") << "dB3" << QStringList{"dB"} << false << 0.0;
        QTest::newRow("[x-6dB] in dB") << "x-6dB" << QStringList{"dB"} << false << 0.0;
        QTest::newRow("[off]") << QString::fromUtf8("关闭") << none << false << 0.0;
    }
    void typedNumber()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, units);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        const std::optional<double> read = readTypedNumber(text, units);
        // A failed QCOMPARE returns from the test, so the value is dereferenced below only when
        // there is one.
        QCOMPARE(read.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*read, number);
    }

    void parsing()
    {
        // parseNumber is the lenient reader: it drops other characters and converts the rest, so
        // Q:-3.2 gives -3.2 where readTypedNumber without a prefix refuses the same text. Its 0.0
        // can mean a real zero or no number at all.
        QCOMPARE(parseNumber(QStringLiteral("12.5 dB")), 12.5);
        QCOMPARE(parseNumber(QStringLiteral("Q:-3.2")), -3.2);
        QCOMPARE(parseNumber(QStringLiteral("关闭")), 0.0);
        QCOMPARE(parseNumber(QString()), 0.0);
        QCOMPARE(parseNumber(QStringLiteral("1-2")), 0.0);     // not a number once filtered
        // A box's own prefix stands before the number, nothing else does.
        QCOMPARE(readTypedNumber(QStringLiteral("Q: -3.2"), {}, QStringLiteral("Q:")), std::optional<double>(-3.2));
        // With Q: as the prefix, a different leading character still makes the text no number.
        QCOMPARE(readTypedNumber(QStringLiteral("x-3.2"), {}, QStringLiteral("Q:")), std::optional<double>());
        // Gain code 600 is 0 dB and 10 codes make 1 dB: (720 - 600) / 10 = 12.
        QCOMPARE(gainToDb(600), 0.0f);
        QCOMPARE(gainToDb(720), 12.0f);
        QVERIFY(isInfinite(std::numeric_limits<double>::infinity()));
        QVERIFY(isInfinite(-std::numeric_limits<double>::infinity()));
        // 1e308 is close to the largest double but still finite.
        QVERIFY(!isInfinite(1e308));
        QVERIFY(isNotANumber(std::nan("")));
        QVERIFY(!isNotANumber(0.0));
    }
};

// No application object is created, so tests added here must not need widgets or an event loop.
// The moc include below is required because the Q_OBJECT class is defined in a .cpp.
QTEST_APPLESS_MAIN(TestUnits)
#include "tst_Units.moc"
