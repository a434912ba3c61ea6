/*
 * Presses a CustomButton with QTest's mouse events and reads the signals that come back. A left
 * press starts a run of timed steps, reported as mouseClicked; the release ends the run but still
 * leaves a short click its one step. Right clicks and toggle mode report through signals of their
 * own and must start no steps, so the checks wait past the time a stray step would come before
 * they count.
 */
#include "device/DisplayScale.h"
#include "widgets/CustomButton.h"
#include "tests/support/WidgetTest.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestCustomButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWidgetTests(); }

    void heldPressRepeats();
    void shortClickStepsOnce();
    void rightClickOnlyReports();
    void toggleModeFlipsChecked();
};

void TestCustomButton::heldPressRepeats()
{
    CustomButton button;
    button.resize(30, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QElapsedTimer clock;
    QList<qint64> at;
    connect(&button, &CustomButton::mouseClicked, [&] { at << clock.elapsed(); });
    QSignalSpy clicked(&button, &QPushButton::clicked);
    clock.start();
    QTest::mousePress(&button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(at.size(), 4, 3000);
    QTest::mouseRelease(&button, Qt::LeftButton);
    const int atRelease = at.size();

    // 100 ms, then 200, 400, 600 ms; coarse timers may fire up to 5 % early.
    // The upper bounds only keep a busy machine from failing the test.
    QVERIFY2(at[0] >= 90 && at[0] < 300, qPrintable(QString::number(at[0])));
    QVERIFY2(at[1] >= 180, qPrintable(QString::number(at[1])));
    // Measured between steps, so a late start cancels out: 400 - 200 = 200 ms is the nominal gap.
    QVERIFY2(at[2] - at[1] >= 150 && at[2] - at[1] < 500, qPrintable(QString::number(at[2] - at[1])));
    QVERIFY2(at[3] - at[2] >= 150 && at[3] - at[2] < 500, qPrintable(QString::number(at[3] - at[2])));
    // Longer than two 200 ms gaps, so a repeat that outlived the release would be counted.
    QTest::qWait(450);
    QCOMPARE(at.size(), atRelease); // nothing after the release
    // A held press reports through mouseClicked alone; a slot on QPushButton's own signal hears
    // nothing of it.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!button.isDown());
}

void TestCustomButton::shortClickStepsOnce()
{
    CustomButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy steps(&button, &CustomButton::mouseClicked);
    // Released at once: a wait between press and release could outlast the
    // first step on a busy machine.
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    // No events were processed since the press, so the step is still pending and has to outlive
    // the release.
    QCOMPARE(steps.count(), 0);
    QVERIFY(steps.wait(1000));
    // Reaches past 200 and 400 ms after the press, where repeats would fall.
    QTest::qWait(400);
    QCOMPARE(steps.count(), 1);
}

void TestCustomButton::rightClickOnlyReports()
{
    CustomButton button;
    button.resize(30, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy steps(&button, &CustomButton::mouseClicked);
    QSignalSpy right(&button, &CustomButton::rightButtonClicked);
    QTest::mouseClick(&button, Qt::RightButton, Qt::NoModifier, QPoint(4, 6));
    QCOMPARE(right.count(), 1);
    // The position arrives in global coordinates; unequal x and y would expose a swap.
    QCOMPARE(right.at(0).at(0).toPoint(), button.mapToGlobal(QPoint(4, 6)));
    QTest::qWait(300);
    QCOMPARE(steps.count(), 0);
}

void TestCustomButton::toggleModeFlipsChecked()
{
    CustomButton button;
    button.setCheckable(true);
    button.setToggleMode(true);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy toggled(&button, &CustomButton::btnClicked);
    QSignalSpy steps(&button, &CustomButton::mouseClicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
    // Outlasts the steps a plain press would give at 100 and 200 ms.
    QTest::qWait(250);
    QCOMPARE(steps.count(), 0);
}

QTEST_MAIN(TestCustomButton)
#include "tst_CustomButton.moc"
