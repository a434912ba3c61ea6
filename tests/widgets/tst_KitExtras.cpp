/*
 * Drives five small controls the way a user would, with keys, focus changes, mouse and wheel
 * events, then compares their values, signals and painted pixels. Each test builds its own
 * widgets; what they share is the start-up, which fixes scale and theme, and a folder of
 * solid-colour images. Sizes are set by hand or taken from those images, so the pixel positions
 * and angles in the checks hold only for them. Changes that come from timers are awaited, the
 * others are read at once.
 */
#include "device/DisplayScale.h"
#include "widgets/CHGainSpin.h"
#include "widgets/CustomDial.h"
#include "widgets/CustomSlider.h"
#include "widgets/MuteButton.h"
#include "widgets/RTA_ProgressBar.h"
#include "tests/support/KitImages.h"
#include "tests/support/WidgetTest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestKitExtras : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWidgetTests(); }

    void gainSpinStepsTypesAndPaintsItsArc();
    void dialFollowsThePointerAroundItsCentre();
    void sliderPressFocusesTheBuddyAndWheelNeedsFocus();
    void muteButtonTellsClickFromDoubleClick();
    void levelBarFallsFasterThanItsPeak();

private:
    // Keeps the image files on disk until the test object goes. A name used twice overwrites the
    // earlier file, so each image has its own.
    KitImages m_images;
};

void TestKitExtras::gainSpinStepsTypesAndPaintsItsArc()
{
    QWidget window;
    auto *spin = new CHGainSpin(&window);
    auto *other = new QLineEdit(&window);
    spin->setGeometry(0, 0, 60, 60);
    other->move(100, 0);
    spin->setStep(2);
    spin->setOffset(10);
    spin->setGaugeValue(96);
    QCOMPARE(spin->text(), QString("38")); // 96 / 2 - 10
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy clicked(spin, &CHGainSpin::spinClicked);
    QSignalSpy changed(spin, &CHGainSpin::spinValue_Changed);
    other->setFocus(); // the window gave the spin the focus when it opened
    // Leaving the box reports its value even though nothing was typed.
    QCOMPARE(changed.count(), 1);
    changed.clear();
    spin->setFocus();
    QCOMPARE(clicked.count(), 1);
    spin->stepBy(1);
    spin->stepBy(1);
    spin->stepBy(1); // held at the maximum 100
    QCOMPARE(spin->gaugeValue(), 100);
    // 96 goes to 98, 100 and 100: a step held at the limit still emits.
    QCOMPARE(changed.count(), 3);
    // The arc spans 3.6 degrees per gauge unit: 100 gives 360, and 10 below gives 36.
    QCOMPARE(spin->arcAngle(), 360);

    // Typed text is read back with the offset and the step on focus out; the
    // space before the sign stays in view and is no part of the number.
    spin->selectAll();
    QTest::keyClicks(spin, " -5");
    QCOMPARE(spin->text(), QString(" -5"));
    other->setFocus();
    QCOMPARE(spin->gaugeValue(), 10); // (-5 + 10) x 2
    QCOMPARE(changed.count(), 4);
    QCOMPARE(spin->arcAngle(), 36);
    // An emptied box, a lone "-", a letter before the number or a sign apart
    // from it is no number: the gauge keeps its value (-6 would give 8).
    for (const QString &noNumber : {QString(), QStringLiteral("-"), QStringLiteral("x-6"), QStringLiteral("- 6")}) {
        spin->setFocus();
        spin->selectAll();
        // Clears the selection with a key of its own, since the empty case types nothing after it.
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, noNumber);
        QCOMPARE(spin->text(), noNumber);
        other->setFocus();
        QCOMPARE(spin->gaugeValue(), 10);
        // Leaving also puts the kept value's text back: 10 / 2 - 10 = -5.
        QCOMPARE(spin->text(), QString("-5"));
    }
    changed.clear();

    // A quarter arc from the bottom, clockwise: the lower-left quadrant is lit.
    spin->setGaugeValue(25);
    // In the 60 x 60 box the first two points lie about 28 px from the centre, on the ring, left
    // lit and right unlit; the third lies 22 px below the centre, inside the ring.
    const QImage image = spin->grab().toImage();
    QCOMPARE(image.pixelColor(10, 50), QColor(49, 154, 244));
    QCOMPARE(image.pixelColor(50, 50), QColor("#26333b"));
    QCOMPARE(image.pixelColor(30, 52), QColor(26, 33, 39));
}

void TestKitExtras::dialFollowsThePointerAroundItsCentre()
{
    CustomDial dial;
    dial.resize(100, 100);
    QSignalSpy changed(&dial, &CustomDial::valueChanged);
    const QPointF centre(50, 50);
    // A point 40 px from the centre. Widget y grows downwards, so growing angles run clockwise on
    // screen: 0 is (90, 50), 90 is (50, 90).
    auto at = [&](double degrees) {
        const double r = qDegreesToRadians(degrees);
        return (centre + QPointF(40 * qCos(r), 40 * qSin(r))).toPoint();
    };
    // A move with the left button held (QTest's moves carry no buttons).
    auto drag = [&](double degrees) {
        QMouseEvent move(QEvent::MouseMove, at(degrees), dial.mapToGlobal(at(degrees)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dial, &move);
    };

    QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, at(0));
    for (int a = 10; a <= 90; a += 10)
        drag(a);
    // A quarter turn is a quarter of the range: 90 / 360 x 100 = 25.
    QCOMPARE(dial.value(), 25);
    QCOMPARE(changed.last().at(0).toInt(), 25);

    // A jump of more than 20 degrees is ignored; turning goes on from there.
    drag(180);
    QCOMPARE(dial.value(), 25);
    drag(190);
    // Only the 10 degrees from 180 to 190 were added: about 100 degrees is 27.8, and the fraction
    // is dropped.
    QCOMPARE(dial.value(), 27);
    QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, at(190));
    drag(200);
    // The move claims a held left button, yet the dial ignores it: a turn needs a press on the
    // dial and ends with its release.
    QCOMPARE(dial.value(), 27);

    // Turning back below the start angle holds at the minimum.
    QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, at(190));
    // Steps of 10 degrees stay under the jump limit. The 290 degrees turned back far exceed the
    // 100 or so the dial stands at.
    for (int a = 180; a >= -100; a -= 10)
        drag(a);
    QCOMPARE(dial.value(), 0);
    QCOMPARE(dial.angle(), 0.0);

    dial.setValue(50);
    QCOMPARE(dial.angle(), 180.0);
    const QString knob = m_images.make("knob", 30, 30, Qt::red);
    dial.setKnobImage(knob);
    QCOMPARE(dial.size(), QSize(30, 30));
    dial.setBackgroundImage(m_images.make("back", 40, 40, Qt::blue));
    QCOMPARE(dial.size(), QSize(40, 40));
    // The knob sets the size only while there is no background; set again afterwards, it must not
    // shrink the dial to 30 x 30.
    dial.setKnobImage(knob);
    QCOMPARE(dial.size(), QSize(40, 40));
}

void TestKitExtras::sliderPressFocusesTheBuddyAndWheelNeedsFocus()
{
    QWidget window;
    auto *slider = new CustomSlider(&window);
    auto *buddy = new QLineEdit(&window);
    slider->setOrientation(Qt::Horizontal);
    slider->setGeometry(0, 0, 200, 20);
    buddy->move(0, 40);
    slider->setSliderRange(0, 10);
    slider->setSliderValue(5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget reports hasFocus only in the active window, so the focus checks below depend on
    // this.
    window.activateWindow();

    QSignalSpy clicked(slider, &CustomSlider::sliderClicked);
    // An angle delta of 120 is one notch of a common wheel. Without focus the slider must leave
    // its value alone.
    QWheelEvent wheel(QPointF(100, 10), slider->mapToGlobal(QPoint(100, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &wheel);
    QCOMPARE(slider->value(), 5);

    slider->buddy = buddy;
    slider->useBuddy = true;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(buddy->hasFocus());

    slider->setFocus();
    QTRY_VERIFY(slider->hasFocus());
    QWheelEvent focusedWheel(QPointF(100, 10), slider->mapToGlobal(QPoint(100, 10)), QPoint(), QPoint(0, 120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &focusedWheel);
    QVERIFY(slider->value() != 5);
    // Back to a known value, as the wheel check leaves open how far one notch moves: 5 steps up to
    // 6, then down twice to 4.
    slider->setSliderValue(5);
    slider->stepUp();
    QCOMPARE(slider->value(), 6);
    slider->stepDown();
    slider->stepDown();
    QCOMPARE(slider->value(), 4);
}

void TestKitExtras::muteButtonTellsClickFromDoubleClick()
{
    MuteButton button;
    // Four different colours, so one pixel tells which image is shown.
    button.setPixmaps(m_images.make("mn", 30, 20, Qt::red), m_images.make("mh", 30, 20, Qt::green));
    button.setMutedPixmaps(m_images.make("mmn", 30, 20, Qt::blue), m_images.make("mmh", 30, 20, Qt::yellow));
    QCOMPARE(button.size(), QSize(30, 20));
    QCOMPARE(pixelAt(button, QPoint(15, 10)), QColor(Qt::red));
    button.setSelected(true);
    QVERIFY(button.isMuted());
    QCOMPARE(pixelAt(button, QPoint(15, 10)), QColor(Qt::blue));

    QSignalSpy clicked(&button, &MuteButton::mouseClicked);
    QSignalSpy doubled(&button, &MuteButton::doubleClicked);
    QSignalSpy right(&button, &MuteButton::rightButtonClicked);

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 0); // not before the 200 ms are up
    QTRY_COMPARE(clicked.count(), 1);

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The double click arrives while the single click is still waiting and must cancel it.
    QTest::mouseDClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubled.count(), 1);
    // Twice the 200 ms delay, so a click that was not cancelled would raise the count to 2.
    QTest::qWait(400);
    QCOMPARE(clicked.count(), 1);

    QTest::mouseClick(&button, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.first().at(0).toPoint(), button.mapToGlobal(QPoint(5, 6)));
}

void TestKitExtras::levelBarFallsFasterThanItsPeak()
{
    RTA_ProgressBar bar;
    bar.resize(10, 60);
    bar.setValue(80);
    // 80 is held at 60, the top of this bar.
    QCOMPARE(bar.value(), 60);
    QCOMPARE(bar.barLevel(), 60);
    QCOMPARE(bar.peakLevel(), 60);
    const QColor full = bar.grab().toImage().pixelColor(5, 59);
    QVERIFY(full.green() > 200 && full.red() < 60); // the green foot of the gradient
    // A lower value leaves both where they are; they fall by their timers.
    bar.setValue(30);
    QCOMPARE(bar.barLevel(), 60);
    QTRY_VERIFY(bar.barLevel() < 50);
    QVERIFY(bar.peakLevel() > bar.barLevel());
    // The level falls on past the 30 just set, down to 0, while the peak is still above it.
    QTRY_COMPARE_WITH_TIMEOUT(bar.barLevel(), 0, 5000);
    QVERIFY(bar.peakLevel() > 0);

    bar.setValue(0);
    bar.RTA_Buffer();
    // Read right before the grab, with no events processed between, so the timers cannot move the
    // peak away from the painted line.
    const int peak = bar.peakLevel();
    const QImage image = bar.grab().toImage();
    // One unit is one pixel row counted from the bottom: a peak of 20 would be drawn at row 40.
    QCOMPARE(image.pixelColor(5, 60 - peak), QColor("#fff"));
    QVERIFY(image.pixelColor(5, 59) != full); // no bar left at 0
    QTRY_COMPARE_WITH_TIMEOUT(bar.peakLevel(), 0, 10000);
}

QTEST_MAIN(TestKitExtras)
#include "tst_KitExtras.moc"
