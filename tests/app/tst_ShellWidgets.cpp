/*
 * Tests the small animated widgets and the icon helper, mostly by stepping them by hand:
 * nextAnimationFrame() is called directly, so the pulse and the turn are compared as whole
 * sequences without waiting for timers. Painting is checked by sampling pixels from a grab of the
 * widget. The lamp's delayed close is the one test here that runs in real time.
 */
#include "app/CasLink.h"
#include "app/ChannelAnimationFrame.h"
#include "app/IconHelper.h"
#include "app/SignalWidget.h"
#include "app/ThemeManager.h"
#include "app/TriangleAnimationWidget.h"
#include "device/DisplayScale.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
QColor pixel(QWidget &w, const QPoint &p)
{
    // grab() renders a widget that was never shown. The point addresses image pixels, which equal
    // widget coordinates at a device pixel ratio of 1.
    return w.grab().toImage().pixelColor(p);
}

// 10, 10, 9, ..., 2, 2, 3, ..., 10, 10, 9: one resting step at each turn.
QList<int> expectedPulse()
{
    QList<int> levels{10, 10};
    for (int l = 9; l >= 2; --l)
        levels << l;
    levels << 2;
    for (int l = 3; l <= 10; ++l)
        levels << l;
    levels << 10 << 9;
    return levels;
}
} // namespace

class tst_ShellWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lampsPulse();
    void signalLampStopsAndHidesAfterThreeSeconds();
    void casLinkTurnsInTenDegreeSteps();
    void trianglesSwapPlaces();
    void iconHelperSetsOneGlyph();
};

void tst_ShellWidgets::initTestCase()
{
    startWidgetTests();
}

void tst_ShellWidgets::lampsPulse()
{
    SignalWidget lamp;
    ChannelAnimationFrame frame;
    QList<int> lampLevels{lamp.level()}, frameLevels{frame.level()};
    // Starts at 1 because the level before any step is already in the lists: 20 steps make the 21
    // entries of expectedPulse().
    for (int i = 1; i < expectedPulse().size(); ++i) {
        lamp.nextAnimationFrame();
        frame.nextAnimationFrame();
        lampLevels << lamp.level();
        frameLevels << frame.level();
    }
    QCOMPARE(lampLevels, expectedPulse());
    QCOMPARE(frameLevels, expectedPulse());

    // Level 10 paints the lamp at full opacity.
    SignalWidget fresh;
    // The stepped lamp has ended at level 9, so a new one is needed here.
    fresh.resize(20, 20);
    QCOMPARE(pixel(fresh, QPoint(10, 10)), QColor("#05ff01"));
}

void tst_ShellWidgets::signalLampStopsAndHidesAfterThreeSeconds()
{
    SignalWidget lamp;
    lamp.show();
    lamp.setAnimating(true);
    // Waits until the pulse is really moving; a lamp that never started would pass the stop check
    // below.
    QTRY_VERIFY(lamp.level() < 10);
    lamp.closeLater();
    QTRY_VERIFY_WITH_TIMEOUT(!lamp.isVisible(), 6000);
    const int stopped = lamp.level();
    // Events are still processed during this wait, so an animation left running could move the
    // level.
    QTest::qWait(400);
    QCOMPARE(lamp.level(), stopped);
}

void tst_ShellWidgets::casLinkTurnsInTenDegreeSteps()
{
    CasLink link;
    QList<int> angles{link.angle()};
    for (int i = 0; i < 36; ++i) {
        link.nextAnimationFrame();
        angles << link.angle();
    }
    QCOMPARE(angles.first(), 360);
    QCOMPARE(angles.at(35), 10);
    // The angle wraps from 10 straight back to 360, and 0 is never reported.
    QCOMPARE(angles.at(36), 360);
    for (int i = 1; i < 36; ++i)
        QCOMPARE(angles.at(i), 360 - 10 * i);

    // The theme's base image is drawn under the ring.
    link.resize(40, 40);
    QVERIFY(pixel(link, QPoint(20, 20)).alpha() > 0);
}

void tst_ShellWidgets::trianglesSwapPlaces()
{
    TriangleAnimationWidget w;
    QCOMPARE(w.size(), QSize(74, 66));
    // Half the height, and about a quarter and three quarters of the 74 px width.
    const QPoint left(18, 33), right(55, 33);
    w.setRotationAngle(0);
    w.setSwapProgress(0);
    QCOMPARE(pixel(w, left), QColor(255, 255, 255));
    QCOMPARE(pixel(w, right), QColor(200, 200, 200));
    w.setSwapProgress(1);
    QCOMPARE(pixel(w, left), QColor(200, 200, 200));
    QCOMPARE(pixel(w, right), QColor(255, 255, 255));
    QCOMPARE(TriangleAnimationWidget::interpolate(QPointF(0, 10), QPointF(10, 30), 0.25), QPointF(2.5, 15));
}

void tst_ShellWidgets::iconHelperSetsOneGlyph()
{
    IconHelper icons;
    // The application is the parent of an object on the stack. That works because icons is
    // destroyed first, at the end of this scope, and leaves its parent's child list.
    QCOMPARE(icons.parent(), QCoreApplication::instance());
    QVERIFY(icons.family().isEmpty());
    QPushButton button;
    QLabel label;
    icons.setIcon(&button, QChar(0xf00d), 14);
    icons.setIcon(&label, QChar(0xf011), 9);
    QCOMPARE(button.text(), QString(QChar(0xf00d)));
    QCOMPARE(button.font().pointSize(), 14);
    QCOMPARE(label.text(), QString(QChar(0xf011)));
    QCOMPARE(label.font().pointSize(), 9);
}

QTEST_MAIN(tst_ShellWidgets)
#include "tst_ShellWidgets.moc"
