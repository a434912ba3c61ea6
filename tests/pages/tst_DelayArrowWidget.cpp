// The reserve delay badge.
#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "pages/DelayArrowWidget.h"
#include "tests/support/WidgetTest.h"

#include <QtTest>

using Lines = QList<QPair<QString, QString>>;

// Each test writes a delay or a channel type for one output, points a DelayArrowWidget at that
// output and reads back its lines or name. The badge reads the image and the global unit when
// asked, so a change made after setOutput() still counts.
class TestDelayArrowWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }
    void init() { initParameterImage(); }

    void showsTheTwoOtherUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("shown");
        // 96 steps are one millisecond, about 35 cm or 14 inches of sound travel. The unit in use
        // is left out of the two lines.
        QTest::newRow("ms") << 4 << QStringList{"35", "厘米", "14", "英寸"};
        QTest::newRow("cm") << 5 << QStringList{"1.000", "毫秒", "14", "英寸"};
        QTest::newRow("inch") << 6 << QStringList{"1.000", "毫秒", "35", "厘米"};
    }

    void showsTheTwoOtherUnits()
    {
        QFETCH(int, unit);
        QFETCH(QStringList, shown);
        g_workImage.outputs[2].delay = 96;
        DelayArrowWidget badge;
        QCOMPARE(badge.size(), QSize(85, 86));
        badge.setOutput(2);
        g_delayUnit = unit;
        const Lines lines = badge.shownLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(QStringList({lines[0].first, lines[0].second, lines[1].first, lines[1].second}), shown);
        // The unit is a global that init() doesn't reset, so it goes back to milliseconds here.
        g_delayUnit = 4;
        QVERIFY(!badge.grab().isNull());
    }

    void namesTheSpeakerPosition()
    {
        setChannelType(3, 22);
        g_channelTypeNames[22] = QStringLiteral("Sub L");
        DelayArrowWidget badge;
        badge.setOutput(3);
        QCOMPARE(badge.positionName(), QStringLiteral("Sub L"));
        // A channel type with an empty name gives an empty position.
        setChannelType(3, 0);
        g_channelTypeNames[0] = QString();
        QCOMPARE(badge.positionName(), QString());
    }

    void followsItsOutput()
    {
        // 1920 / 96 is 20 ms, and 20 * 34.6 cm gives the 692 expected below.
        g_workImage.outputs[5].delay = 1920;
        DelayArrowWidget badge;
        QCOMPARE(badge.shownLines()[0].first, QStringLiteral("0"));
        badge.setOutput(5);
        QCOMPARE(badge.output(), 5);
        QCOMPARE(badge.shownLines()[0].first, QStringLiteral("692"));
    }
};

QTEST_MAIN(TestDelayArrowWidget)
#include "tst_DelayArrowWidget.moc"
