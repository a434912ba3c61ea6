// The reserve painted channel label.
#include "app/ThemeManager.h"
#include "channels/CH_RouteName.h"
#include "device/DisplayScale.h"
#include "tests/support/WidgetTest.h"

#include <QtTest>

// Checks the label in two ways: by its getters after setChannel(), and by counting pixels of an
// exact colour in a grab, which shows whether the highlight changes what is really painted.
class TestCH_RouteName : public QObject
{
    Q_OBJECT

    // Pixels of exactly `colour` right of the icon.
    static int textPixels(CH_RouteName &label, const QColor &colour)
    {
        const QImage image = label.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = label.icon().width(); x < image.width(); ++x)
                n += image.pixelColor(x, y).rgb() == colour.rgb();
        return n;
    }

private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void channelNames_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("unitChannel");
        // The shown number is n + 1, while the unit's own channel starts over after 12: 11 gives
        // CH-12 and 11, 12 gives CH-13 and 0.
        QTest::newRow("first") << 0 << "CH-1" << 0;
        QTest::newRow("last of unit 1") << 11 << "CH-12" << 11;
        QTest::newRow("first of unit 2") << 12 << "CH-13" << 0;
        QTest::newRow("last") << 23 << "CH-24" << 11;
    }

    void channelNames()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QFETCH(int, unitChannel);
        CH_RouteName label;
        QVERIFY(label.name().isEmpty());
        label.setChannel(n);
        QCOMPARE(label.channel(), n);
        QCOMPARE(label.name(), name);
        QCOMPARE(label.unitChannel(), unitChannel);
        QCOMPARE(label.rating(), QStringLiteral("25W"));
    }

    void highlightTurnsTheNameBlue()
    {
        CH_RouteName label;
        // textPixels() starts counting at the icon's width, so the icon has to exist first.
        QVERIFY(!label.icon().isNull());
        label.resize(120, 24);
        label.setChannel(4);
        const QColor blue("#3ca5ff"), grey("#bac6da");
        // Softened edge pixels have other colours and do not count, so each check needs at least
        // one fully covered pixel.
        QVERIFY(textPixels(label, grey) > 0);
        QCOMPARE(textPixels(label, blue), 0);
        label.setHighlighted(true);
        QVERIFY(label.isHighlighted());
        QVERIFY(textPixels(label, blue) > 0);
        QCOMPARE(textPixels(label, grey), 0);
    }
};

QTEST_MAIN(TestCH_RouteName)
#include "tst_CH_RouteName.moc"
