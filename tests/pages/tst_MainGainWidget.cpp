// The dial: angle of a value, pointer angle, dragging with the jump filter,
// empty ranges and the pie painting.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "pages/MainGainWidget.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Tests a round dial that turns a value into an angle and a pointer position back into one.
// Setting a value or a range moves the dial silently, while steps and drags also emit
// valueChanged. A drag adds the change in pointer angle since the previous event, so a press has
// to come before the moves. The helpers here produce those events and points on a ring around the
// centre. Dial angles grow clockwise from the bottom: left is 90, top 180 and right 270.
void press(MainGainWidget *w, const QPoint &p)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
}

// The event reports the left button as held, as a real drag does. It is delivered before the call
// returns, so the dial can be checked on the next line.
void dragTo(MainGainWidget *w, const QPoint &p)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// A point 60 px from the centre of a 146 x 146 dial, at `degrees` (screen
// angle, counter-clockwise from the right).
QPoint onRing(double degrees)
{
    // Screen y grows downwards, so the sine is subtracted. At 170 degrees the offsets round to -59
    // and 10, which gives the point (14, 63).
    const double r = degrees * M_PI / 180;
    return QPoint(73 + int(std::lround(60 * std::cos(r))), 73 - int(std::lround(60 * std::sin(r))));
}

} // namespace

class TestMainGainWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void angleOfAValue_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("valueMax");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("angle");
        // The angle is the first angle plus the value's share of the span, in whole numbers: 286 *
        // 36 / 72 = 143.
        QTest::newRow("half way") << 0 << 286 << 72 << 36 << 143;
        QTest::newRow("start") << 0 << 286 << 72 << 0 << 0;
        QTest::newRow("end") << 0 << 286 << 72 << 72 << 286;
        // 286 * 40 / 72 is 158.9, and the fraction is dropped, not rounded.
        QTest::newRow("truncated") << 0 << 286 << 72 << 40 << 158;
        // The start angle is added after scaling: 30 + 270 * 50 / 100 = 165.
        QTest::newRow("offset range") << 30 << 300 << 100 << 50 << 165;
        // With no value range there is nothing to divide by, so the dial rests at its first angle.
        QTest::newRow("empty value range") << 20 << 286 << 0 << 5 << 20;
        QTest::newRow("empty angle range") << 40 << 40 << 72 << 36 << 40;
    }

    void angleOfAValue()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, valueMax);
        QFETCH(int, value);
        QFETCH(int, angle);
        MainGainWidget dial;
        dial.setRange(0, valueMax);
        dial.setAngleRange(first, last);
        QSignalSpy changed(&dial, &MainGainWidget::valueChanged);
        dial.setValue(value);
        QCOMPARE(dial.value(), value);
        QCOMPARE(dial.angle(), angle);
        // Setting a value from code emits nothing, which keeps a caller from being answered by its
        // own change.
        QCOMPARE(changed.count(), 0);
    }

    void angleRangeLimits_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("wantMin");
        QTest::addColumn<int>("wantMax");
        QTest::newRow("inside") << 10 << 300 << 10 << 300;
        QTest::newRow("negative start") << -5 << 300 << 0 << 300;
        QTest::newRow("end past a turn") << 10 << 400 << 10 << 360;
        // A reversed pair is not swapped but replaced by the full turn, whereas two equal angles
        // are kept as an empty range.
        QTest::newRow("reversed") << 300 << 10 << 0 << 360;
        QTest::newRow("empty") << 50 << 50 << 50 << 50;
    }

    void angleRangeLimits()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        MainGainWidget dial;
        dial.setAngleRange(first, last);
        QTEST(dial.angleMin(), "wantMin");
        QTEST(dial.angleMax(), "wantMax");
    }

    void pointerAngle_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("angle");
        QTest::newRow("above the centre") << QPoint(73, 10) << 180;
        // A pointer exactly on the vertical line through the centre gives 180, whether it is above
        // or below.
        QTest::newRow("below the centre") << QPoint(73, 140) << 180;
        QTest::newRow("left") << QPoint(10, 73) << 90;
        QTest::newRow("right") << QPoint(140, 73) << 270;
        QTest::newRow("upper left") << QPoint(23, 23) << 135;
        // One less than the geometric 225, as 44 is for the lower left. The table pins the
        // whole-number result, not the ideal angle.
        QTest::newRow("upper right") << QPoint(123, 23) << 224;
        QTest::newRow("lower right") << QPoint(123, 123) << 315;
        QTest::newRow("lower left") << QPoint(23, 123) << 44;
    }

    void pointerAngle()
    {
        QFETCH(QPoint, pos);
        MainGainWidget dial;
        // The points in the table are relative to a centre at (73, 73), which this size provides.
        dial.setFixedSize(146, 146);
        QTEST(dial.pointerAngle(pos), "angle");
    }

    void dragTurnsAndJumpsAreIgnored()
    {
        MainGainWidget dial;
        dial.setFixedSize(146, 146);
        dial.setRange(0, 72);
        dial.setAngleRange(0, 286);
        dial.setValue(36);
        dial.show();
        QSignalSpy changed(&dial, &MainGainWidget::valueChanged);
        // Seen by the dial, these lie near 100, 110, 145 and 152 degrees: a small step, a jump and
        // another small step.
        const QPoint p0 = onRing(170), p1 = onRing(160), p2 = onRing(125), p3 = onRing(118);
        const int a0 = dial.pointerAngle(p0), a1 = dial.pointerAngle(p1);
        const int a2 = dial.pointerAngle(p2), a3 = dial.pointerAngle(p3);
        // Checks the test's own points against the 20-degree jump limit. One value step is about 4
        // degrees (286 / 72), so a turn of more than 5 is sure to change the value.
        QVERIFY(qAbs(a1 - a0) <= 20 && qAbs(a1 - a0) > 5);
        QVERIFY(qAbs(a2 - a1) > 20);
        QVERIFY(qAbs(a3 - a2) <= 20 && a3 != a2);

        press(&dial, p0);
        dragTo(&dial, p1);
        // The dial stood at 143 degrees for the value 36. It turns by the pointer's movement and
        // does not snap to the pointer's position.
        const int turned = 143 + a1 - a0;
        QCOMPARE(dial.angle(), turned);
        // The reverse of the value-to-angle rule, again dropping the fraction: 153 degrees would
        // give 38.
        QCOMPARE(dial.value(), turned * 72 / 286);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toInt(), dial.value());

        // The fast move leaves the dial where it was.
        dragTo(&dial, p2);
        QCOMPARE(dial.angle(), turned);
        QCOMPARE(changed.count(), 1);
        // The next move counts from where the pointer went.
        dragTo(&dial, p3);
        // The ignored move still updated the remembered pointer angle. Measured from p1 instead,
        // this step would be over the limit as well and the dial would stay stuck.
        QCOMPARE(dial.angle(), turned + a3 - a2);
        QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, p3);
    }

    void turningStopsAtTheEnds()
    {
        MainGainWidget dial;
        dial.setFixedSize(146, 146);
        dial.setRange(0, 72);
        dial.setAngleRange(0, 286);
        dial.setValue(72);
        // The pointer goes from about 330 to about 340 dial degrees, which would push the angle
        // past 286.
        const QPoint p0 = onRing(300), p1 = onRing(290);
        press(&dial, p0);
        dragTo(&dial, p1);
        QCOMPARE(dial.angle(), 286);
        QCOMPARE(dial.value(), 72);
    }

    void stepsStayInTheRangeAndEmit()
    {
        MainGainWidget dial;
        dial.setRange(0, 72);
        dial.setAngleRange(0, 286);
        QSignalSpy changed(&dial, &MainGainWidget::valueChanged);
        dial.setValue(71);
        dial.stepUp();
        // This step is already at the maximum. The value stays at 72, but the signal is emitted
        // all the same, which makes two.
        dial.stepUp();
        QCOMPARE(dial.value(), 72);
        QCOMPARE(dial.angle(), 286);
        QCOMPARE(changed.count(), 2);
        dial.setValue(0);
        dial.stepDown();
        QCOMPARE(dial.value(), 0);
        QCOMPARE(dial.angle(), 0);
        // The step down at 0 counts as the third signal, while the setValue() calls in between add
        // none.
        QCOMPARE(changed.count(), 3);
    }

    // No division by an empty range, whatever the user does.
    void emptyRanges()
    {
        // The first pass has an empty angle range, the second an empty value range.
        for (int emptyValues = 0; emptyValues < 2; ++emptyValues) {
            MainGainWidget dial;
            dial.setFixedSize(146, 146);
            dial.setBackgroundPixmap(g_themeOutputDir + QStringLiteral("Dial_Normal"));
            dial.setFillPixmap(g_themeOutputDir + QStringLiteral("Dial_Focus"));
            if (emptyValues) {
                dial.setRange(0, 0);
                dial.setAngleRange(0, 286);
            } else {
                dial.setRange(0, 72);
                dial.setAngleRange(100, 100);
            }
            dial.setValue(5);
            dial.stepUp();
            dial.stepDown();
            press(&dial, onRing(170));
            dragTo(&dial, onRing(160));
            // Both passes end at 0: with either range empty, the drag has no other value to arrive
            // at.
            QCOMPARE(dial.value(), 0);
            // Grabbing paints the dial, so the pie's arithmetic is run on the empty range as well.
            QVERIFY(!dial.grab().isNull());
        }
    }

    void backgroundFixesTheSize()
    {
        MainGainWidget dial;
        // With no background set, the fill pixmap gives the dial its size.
        dial.setFillPixmap(g_themeOutputDir + QStringLiteral("Dial_Focus"));
        QCOMPARE(dial.size(), QSize(146, 146));
        MainGainWidget other;
        other.setBackgroundPixmap(g_themeOutputDir + QStringLiteral("Dial_Normal"));
        other.setFixedSize(100, 100);
        // Once there is a background, a fill pixmap set later must not undo the size chosen in
        // between.
        other.setFillPixmap(g_themeOutputDir + QStringLiteral("Dial_Focus"));
        QCOMPARE(other.size(), QSize(100, 100));
    }

    // The fill shows as a pie from the lower left, clockwise, up to the angle.
    void pieFollowsTheAngle()
    {
        MainGainWidget dial;
        dial.setBackgroundPixmap(g_themeOutputDir + QStringLiteral("Dial_Normal"));
        dial.setFillPixmap(g_themeOutputDir + QStringLiteral("Dial_Focus"));
        dial.setRange(0, 72);
        dial.setAngleRange(0, 286);
        // Each point is 65 px from the centre, at the dial angles 90, 180 and 270. A value of 36
        // reaches only the first, and 72 reaches all three.
        const QPoint left(8, 73), top(73, 8), right(138, 73);
        dial.setValue(0);
        // The empty dial is the reference: a pixel that differs from it has been covered by the
        // fill.
        const QImage off = dial.grab().toImage();
        dial.setValue(36); // 143 degrees: past the left, short of the top
        const QImage half = dial.grab().toImage();
        dial.setValue(72);
        const QImage full = dial.grab().toImage();
        QVERIFY(half.pixel(left) != off.pixel(left));
        // A covered point looks the same however far the pie extends beyond it.
        QCOMPARE(half.pixel(left), full.pixel(left));
        QCOMPARE(half.pixel(top), off.pixel(top));
        QVERIFY(full.pixel(top) != off.pixel(top));
        QCOMPARE(half.pixel(right), off.pixel(right));
        QVERIFY(full.pixel(right) != off.pixel(right));
    }
};

QTEST_MAIN(TestMainGainWidget)
#include "tst_MainGainWidget.moc"
