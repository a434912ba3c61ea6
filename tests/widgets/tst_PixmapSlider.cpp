/*
 * Checks a slider drawn from pixmaps: how values map to thumb positions, how it answers presses,
 * drags and steps, and what it paints. Apart from one slider left without images, the sliders come
 * from a factory that makes one-colour images, so the groove's shape sets the orientation and a
 * single pixel tells fill, thumb and bare groove apart. Drags follow a fixed order of press, moves
 * and release, as a move counts only while the slider holds a press. The expected numbers rest on
 * the thumb's centre travelling from half a thumb after one end to half a thumb before the other.
 */
#include "device/DisplayScale.h"
#include "widgets/PixmapSlider.h"
#include "tests/support/KitImages.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// A pointer move with the left button held (QTest's move carries no buttons here).
static void dragTo(QWidget *w, const QPoint &pos)
{
    // A move changes no button, hence NoButton, while the held left button is given in the state
    // argument. The position may lie outside the widget, as it does in a real drag past the end.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

class TestPixmapSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWidgetTests(); }

    void mapping_data();
    void mapping();
    void horizontalClickStepsAndDragFollows();
    void verticalHasMaximumOnTop();
    void setValueClampsAndSteps();
    void readOnlyAndBuddy();
    void degenerateSlidersDoNotCrash();
    void fillCoversStartToThumb();

private:
    // A slider with a groove of w x h and a thumb of tw x th, range 0..100.
    PixmapSlider *make(QWidget *parent, int w, int h, int tw, int th);
    KitImages m_images;
};

// With a parent the slider belongs to it; with nullptr the caller owns it, which is why those
// callers use a QScopedPointer.
PixmapSlider *TestPixmapSlider::make(QWidget *parent, int w, int h, int tw, int th)
{
    auto *slider = new PixmapSlider(parent);
    // The size is part of the image name, as in g200x20, so sliders of different sizes do not ask
    // for different pictures under one name.
    slider->setGroovePixmaps(m_images.make(QStringLiteral("g%1x%2").arg(w).arg(h), w, h, Qt::darkGray),
                             m_images.make(QStringLiteral("f%1x%2").arg(w).arg(h), w, h, Qt::cyan));
    // White is the normal look of the thumb and yellow its focus look, so a pixel also tells which
    // of the two was drawn.
    slider->setThumbPixmaps(m_images.make(QStringLiteral("t%1x%2").arg(tw).arg(th), tw, th, Qt::white),
                            m_images.make(QStringLiteral("ft%1x%2").arg(tw).arg(th), tw, th, Qt::yellow));
    slider->setRange(0, 100);
    return slider;
}

// With a 200 px groove and a 20 px thumb the centre runs from 10 to 190, so 100 values share 180
// px, 1.8 px each: 25 gives 10 + 45 = 55. The rows fall on whole pixels, so the same pair can be
// checked in both directions.
void TestPixmapSlider::mapping_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("minimum") << 0 << 10;
    QTest::newRow("middle") << 50 << 100;
    QTest::newRow("maximum") << 100 << 190;
    QTest::newRow("a quarter") << 25 << 55;
}

void TestPixmapSlider::mapping()
{
    QFETCH(int, value);
    QFETCH(int, position);
    QScopedPointer<PixmapSlider> slider(make(nullptr, 200, 20, 20, 20));
    QVERIFY(!slider->isVertical());
    QCOMPARE(slider->positionFromValue(value), position);
    QCOMPARE(slider->valueFromPosition(position), value);
}

void TestPixmapSlider::horizontalClickStepsAndDragFollows()
{
    QWidget window;
    PixmapSlider *slider = make(&window, 200, 20, 20, 20);
    slider->setValue(50, false);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy changed(slider, &PixmapSlider::valueChanged);
    QSignalSpy clicked(slider, &PixmapSlider::sliderClicked);
    // A press on the groove beside the thumb steps once toward it.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    // The thumb's centre is at 100, so x = 150 is bare groove. The value moves by one step only; a
    // jump to the pointer would have given about 78.
    QCOMPARE(slider->value(), 51);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(slider->value(), 50);
    QVERIFY(slider->hasFocus());

    // Pressing on the thumb (3 px right of its centre) moves nothing...
    changed.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(103, 10));
    QCOMPARE(slider->value(), 50);
    QCOMPARE(changed.count(), 0);
    // ...dragging keeps the grab offset: the centre goes to 148 - 3 = 145.
    dragTo(slider, QPoint(148, 10));
    // (145 - 10) / 1.8 = 75.
    QCOMPARE(slider->value(), 75);
    dragTo(slider, QPoint(400, 10)); // beyond the end
    QCOMPARE(slider->value(), 100);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    // The two drags changed the value twice, to 75 and to 100; the exact number of signals is left
    // open, but the last one must carry the final value.
    QVERIFY(changed.count() >= 2);
    QCOMPARE(changed.last().at(0).toInt(), 100);
    // After the release moving does nothing.
    dragTo(slider, QPoint(20, 10));
    QCOMPARE(slider->value(), 100);
}

void TestPixmapSlider::verticalHasMaximumOnTop()
{
    QWidget window;
    // The groove is now taller than wide, which makes the slider vertical. Its positions run the
    // other way: value 50 lies at y = 190 - 90 = 100.
    PixmapSlider *slider = make(&window, 20, 200, 20, 20);
    QVERIFY(slider->isVertical());
    slider->setValue(50, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy changed(slider, &PixmapSlider::valueChanged);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 150)); // below: toward the minimum
    QCOMPARE(slider->value(), 49);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20)); // above: toward the maximum
    QCOMPARE(slider->value(), 50);

    changed.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100)); // on the thumb
    QCOMPARE(changed.count(), 0);
    dragTo(slider, QPoint(10, 10));
    QCOMPARE(slider->value(), 100);
    // The press hit the centre exactly, so there is no grab offset: (190 - 145) / 1.8 = 25.
    dragTo(slider, QPoint(10, 145));
    QCOMPARE(slider->value(), 25);
    dragTo(slider, QPoint(10, 500));
    QCOMPARE(slider->value(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));

    // The thumb is drawn where the value puts it: the maximum at the top.
    slider->setValue(100, false);
    // At value 100 the centre is at y = 10, so the thumb covers row 5, while row 190 is where it
    // would lie near the minimum.
    const QImage shot = slider->grab().toImage();
    QCOMPARE(shot.pixelColor(10, 5), QColor(Qt::yellow)); // focus look after the press
    QVERIFY(shot.pixelColor(10, 190) != QColor(Qt::yellow));
}

void TestPixmapSlider::setValueClampsAndSteps()
{
    QScopedPointer<PixmapSlider> slider(make(nullptr, 200, 20, 20, 20));
    QSignalSpy changed(slider.data(), &PixmapSlider::valueChanged);
    // The second argument decides whether valueChanged is sent; clamping to 0..100 happens either
    // way.
    slider->setValue(500, false);
    QCOMPARE(slider->value(), 100);
    QCOMPARE(changed.count(), 0);
    slider->setValue(-3, true);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(changed.count(), 1);
    slider->stepDown();
    QCOMPARE(slider->value(), 0);
    QCOMPARE(changed.count(), 2); // a step at the limit still reports the value
    slider->stepUp();
    QCOMPARE(slider->value(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 1);
}

void TestPixmapSlider::readOnlyAndBuddy()
{
    QWidget window;
    PixmapSlider *slider = make(&window, 200, 20, 20, 20);
    auto *buddy = new QLineEdit(&window);
    buddy->move(0, 40);
    slider->setValue(50, false);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy clicked(slider, &PixmapSlider::sliderClicked);
    slider->setReadOnly(true);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(slider->value(), 50);
    // Read-only stops the user's clicks but not the program's own setValue.
    slider->setValue(70, false);
    QCOMPARE(slider->value(), 70);

    slider->setReadOnly(false);
    slider->setBuddy(buddy, true);
    // At 70 the centre is at 10 + 126 = 136, so x = 190 is groove beyond the thumb and gives one
    // step. The same click hands the focus to the buddy.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(190, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(slider->value(), 71);
    QTRY_VERIFY(buddy->hasFocus());

    // The right button is not the slider's.
    QTest::mouseClick(slider, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(slider->value(), 71);
}

void TestPixmapSlider::degenerateSlidersDoNotCrash()
{
    // Empty range: every position is the one value.
    QScopedPointer<PixmapSlider> empty(make(nullptr, 200, 20, 20, 20));
    // With minimum equal to maximum no ratio of range to travel exists: 9 is clamped to 5, and the
    // thumb rests at the start of its travel, 10.
    empty->setRange(5, 5);
    empty->setValue(9, false);
    QCOMPARE(empty->value(), 5);
    QCOMPARE(empty->positionFromValue(5), 10);
    empty->show();
    QVERIFY(QTest::qWaitForWindowExposed(empty.data()));
    QTest::mouseClick(empty.data(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    // Position 10 is the thumb's resting place, so this press begins a drag, whereas the click
    // before it was on the groove.
    QTest::mousePress(empty.data(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    dragTo(empty.data(), QPoint(120, 10));
    QTest::mouseRelease(empty.data(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
    QCOMPARE(empty->value(), 5);

    // No images at all: the travel is empty, presses and paints still work.
    PixmapSlider bare;
    bare.setRange(0, 10);
    bare.resize(50, 20);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    QCOMPARE(bare.valueFromPosition(30), 0);
    QTest::mouseClick(&bare, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    bare.setEnabled(false);
    bare.grab();

    // A thumb longer than the groove.
    QScopedPointer<PixmapSlider> tight(make(nullptr, 30, 10, 40, 10));
    // The travel would be 30 - 40 = -10 px, so no exact value is expected, only one that stays
    // within the range.
    tight->setValue(3, false);
    tight->show();
    QVERIFY(QTest::qWaitForWindowExposed(tight.data()));
    QTest::mousePress(tight.data(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    dragTo(tight.data(), QPoint(25, 5));
    QTest::mouseRelease(tight.data(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 5));
    QVERIFY(tight->value() >= 0 && tight->value() <= 100);
    tight->grab();
}

void TestPixmapSlider::fillCoversStartToThumb()
{
    QScopedPointer<PixmapSlider> slider(make(nullptr, 200, 20, 20, 20));
    slider->setValue(50, false);
    // The slider is never shown: grab() renders it anyway, and without focus its thumb is white.
    // At value 50 it covers about 90 to 110, so 40 and 160 lie clearly on either side.
    const QImage shot = slider->grab().toImage();
    QCOMPARE(shot.pixelColor(40, 2), QColor(Qt::cyan));     // fill before the thumb
    QCOMPARE(shot.pixelColor(100, 2), QColor(Qt::white));   // the thumb
    QCOMPARE(shot.pixelColor(160, 2), QColor(Qt::darkGray)); // bare groove after it
}

QTEST_MAIN(TestPixmapSlider)
#include "tst_PixmapSlider.moc"
