// The reserve delay value button.
#include "app/ShellGlobals.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "pages/DelayButton.h"
#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QtTest>

// Each test builds a DelayButton, which shows the delay of one output in the unit held by
// g_delayUnit. Its texts are worked out on construction and again in updateText(), whereas the
// lock is looked at while painting. Locked and hovered looks are therefore compared through
// grabbed images.
class TestDelayButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { startWidgetTests(); }
    void init()
    {
        initParameterImage();
        g_deviceLocked = 0;
    }

    void textsByUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unitText");
        QTest::newRow("ms") << 4 << 96 << "1.000" << "ms";
        // 1920 steps at 96 per millisecond make 20.000 ms.
        QTest::newRow("ms max") << 4 << 1920 << "20.000" << "ms";
        QTest::newRow("cm") << 5 << 96 << "35" << "cm";
        // 960 steps are 10 ms, and at about 13.6 inches per millisecond that gives 136.
        QTest::newRow("inch") << 6 << 960 << "136" << "inch";
    }

    void textsByUnit()
    {
        QFETCH(int, unit);
        QFETCH(int, delay);
        QFETCH(QString, value);
        QFETCH(QString, unitText);
        g_workImage.outputs[0].delay = quint16(delay);
        g_delayUnit = unit;
        DelayButton button;
        QCOMPARE(button.valueText(), value);
        QCOMPARE(button.unitText(), unitText);
        // Another unit changes nothing.
        g_delayUnit = 3;
        button.updateText();
        QCOMPARE(button.valueText(), value);
        g_delayUnit = 4;
    }

    void lockedShowsZero()
    {
        g_workImage.outputs[0].delay = 500;
        g_delayUnit = 5;
        DelayButton button;
        button.resize(80, 24);
        // Grabbed before the lock is set, as the picture the locked one must differ from.
        const QImage open = button.grab().toImage();
        g_deviceLocked = 1;
        const QImage locked = button.grab().toImage();
        // Delay and unit both change under the lock. An identical picture afterwards shows that
        // neither reaches the painted text.
        g_workImage.outputs[0].delay = 900;
        g_delayUnit = 4;
        button.updateText();
        QCOMPARE(button.grab().toImage(), locked); // whatever the delay and the unit
        QVERIFY(open != locked);
        g_delayUnit = 4;
    }

    void hoverNeedsAnEnabledButton()
    {
        DelayButton button;
        button.resize(80, 24);
        button.setEnabled(false);
        // The same event goes to the button disabled and then enabled, so the enabled state alone
        // decides whether it counts as hovered.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QVERIFY(!button.isHovered());
        QCOMPARE(button.grab().toImage().pixelColor(0, 0), QColor("#485e6e"));
        button.setEnabled(true);
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHovered());
        QCOMPARE(button.grab().toImage().pixelColor(0, 0), QColor("#3599ff"));
    }

    void rightClicksReportGlobalPositions()
    {
        DelayButton button;
        button.setContextMenuPolicy(Qt::CustomContextMenu);
        // Away from the origin, a local position passed on unconverted would not match the global
        // one.
        button.move(30, 40);
        QSignalSpy spy(&button, &DelayButton::rightButtonClicked);
        emit button.customContextMenuRequested(QPoint(5, 6));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toPoint(), button.mapToGlobal(QPoint(5, 6)));
    }
};

QTEST_MAIN(TestDelayButton)
#include "tst_DelayButton.moc"
