#include "device/DisplayScale.h"

#include <QtTest>

class tst_DisplayScale : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void screenChoice_data();
    void screenChoice();
};

void tst_DisplayScale::scale_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<float>("expected");

    // Five steps of 0.05f from 1.0 land just below 0.75.
    QTest::newRow("96 dpi 1920x1040") << 96.0 << 1920 << 1040 << 1.0 << 0.74999994f;
    QTest::newRow("96 dpi 2560x1400") << 96.0 << 2560 << 1400 << 1.0 << 1.0f;
    QTest::newRow("144 dpi 3840x2080") << 144.0 << 3840 << 2080 << 1.0 << 1.5f;
    QTest::newRow("192 dpi 3840x2160") << 192.0 << 3840 << 2160 << 1.0 << 1.60000038f;
    // Equal to the design size is not strictly inside.
    QTest::newRow("exact design size") << 96.0 << 2258 << 1322 << 1.0 << 0.95f;
    QTest::newRow("empty area") << 96.0 << 0 << 0 << 1.0 << kMinUiScale;
    QTest::newRow("negative area") << 96.0 << -10 << -10 << 1.0 << kMinUiScale;
    QTest::newRow("tiny area") << 96.0 << 120 << 80 << 1.0 << kMinUiScale;
    QTest::newRow("zero dpi") << 0.0 << 1920 << 1040 << 1.0 << kMinUiScale;
    QTest::newRow("infinite dpi") << qInf() << 1920 << 1040 << 1.0 << kMinUiScale;
    QTest::newRow("not a number") << qQNaN() << 1920 << 1040 << 2.0 << kMinUiScale;
    // An unscaled screen keeps a low DPI: the desktop asks for small sizes.
    QTest::newRow("48 dpi unscaled 1920x1080") << 48.0 << 1920 << 1080 << 1.0 << 0.5f;
    // Screens Qt scales, in logical pixels (a 4K panel at factor 2 shows
    // 1920x1080): they take the scale of a 1080p monitor at 96 dpi.
    QTest::newRow("96 dpi 1920x1080 unscaled") << 96.0 << 1920 << 1080 << 1.0 << 0.799999952f;
    // QT_SCREEN_SCALE_FACTORS=2 at 96 dpi: Qt reports 48.
    QTest::newRow("per-screen factor 2 at 96 dpi") << 48.0 << 1920 << 1080 << 2.0 << 0.799999952f;
    // QT_SCREEN_SCALE_FACTORS=2 or Qt's own factor at 192 dpi: Qt reports 96.
    QTest::newRow("factor 2 at 192 dpi") << 96.0 << 1920 << 1080 << 2.0 << 0.799999952f;
    // QT_SCALE_FACTOR=2 leaves the DPI as it is.
    QTest::newRow("QT_SCALE_FACTOR 2 at 192 dpi") << 192.0 << 1920 << 1080 << 2.0 << 0.800000906f;
    QTest::newRow("factor 1.5 on 2560x1600") << 64.0 << 1707 << 1067 << 1.5 << 0.74999994f;
    // A scaled screen with room for more than the design keeps its DPI.
    QTest::newRow("factor 2 at 288 dpi on 5120x2880") << 144.0 << 2560 << 1440 << 2.0 << 1.05000043f;
}

void tst_DisplayScale::scale()
{
    QFETCH(double, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, pixelRatio);
    QFETCH(float, expected);
    const float s = computeUiScale(dpi, width, height, pixelRatio);
    QCOMPARE(s, expected);     // fuzzy for floats; the exact bits follow
    QVERIFY(s == expected);
}

void tst_DisplayScale::screenChoice_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("primary");
    QTest::addColumn<int>("expected");

    QTest::newRow("valid index") << 1 << 2 << 0 << 1;
    QTest::newRow("5 of two screens: the other one") << 5 << 2 << 0 << 1;
    QTest::newRow("5 of two, primary second") << 5 << 2 << 1 << 0;
    QTest::newRow("5 of one: primary") << 5 << 1 << 0 << 0;
    QTest::newRow("negative, two screens") << -1 << 2 << 0 << 1;
    QTest::newRow("negative, one screen") << -3 << 1 << 0 << 0;
    QTest::newRow("count is out of range") << 2 << 2 << 0 << 1;
    QTest::newRow("no screens") << 0 << 0 << -1 << -1;
}

void tst_DisplayScale::screenChoice()
{
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(int, primary);
    QFETCH(int, expected);
    QCOMPARE(chooseScreenIndex(stored, count, primary), expected);
}

QTEST_APPLESS_MAIN(tst_DisplayScale)
#include "tst_DisplayScale.moc"
