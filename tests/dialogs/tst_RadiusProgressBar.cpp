// The reserve image progress bar: its text and its filled width.
#include "app/ThemeManager.h"
#include "dialogs/RadiusProgressBar.h"
#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QtTest>

class tst_RadiusProgressBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { startWidgetTests(); }

    void textAndWidth_data()
    {
        QTest::addColumn<int>("maximum"); // -1: never set
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filled"); // of 400 px
        // Until a maximum is set the text stays at 0.00%, yet the width already follows the step:
        // 50 fills 200 of 400 px, as it would with a maximum of 100.
        QTest::newRow("no maximum yet") << -1 << 50 << "0.00%" << 200;
        QTest::newRow("a quarter") << 200 << 50 << "25.00%" << 100;
        QTest::newRow("full") << 30 << 30 << "100.00%" << 400;
        // 400 / 3 is 133.33, and the width is cut to whole pixels.
        QTest::newRow("a third") << 3 << 1 << "33.33%" << 133;
        // A maximum of 0 must give an empty bar instead of a division by zero.
        QTest::newRow("maximum 0") << 0 << 5 << "0.00%" << 0;
    }
    void textAndWidth()
    {
        QFETCH(int, maximum);
        QFETCH(int, step);
        QFETCH(QString, text);
        QFETCH(int, filled);
        RadiusProgressBar bar;
        bar.resize(400, 20);
        if (maximum >= 0)
            bar.setMaxValue(maximum);
        // Attached before the bar is shown and moved, as a spy misses earlier signals.
        QSignalSpy spy(&bar, &RadiusProgressBar::showCurPos);
        bar.show();
        bar.setCurValue(step);
        QCOMPARE(bar.percentText(), text);
        QCOMPARE(bar.filledWidth(400), filled);
        // Waits, since the signal may come later than setCurValue returns.
        QTRY_VERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toString(), text);
    }
};

QTEST_MAIN(tst_RadiusProgressBar)
#include "tst_RadiusProgressBar.moc"
