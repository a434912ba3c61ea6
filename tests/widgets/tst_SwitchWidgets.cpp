/*
 * Clicks through two selector widgets and checks that index, shown text, child buttons and signals
 * agree after each kind of change. The arrow switch walks a list of texts and hides the arrow that
 * leads nowhere; the segment row marks one button as current. They treat a bad index differently:
 * the first ignores it, the second clamps it.
 */
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/DataLRSwitch.h"
#include "widgets/SwitchButton.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

class TestSwitchWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void arrowsStepThroughTheValues();
    void segmentsKeepOneCurrent();
};

void TestSwitchWidgets::arrowsStepThroughTheValues()
{
    DataLRSwitch sw;
    sw.resize(160, 20);
    sw.setValueTexts({"A", "B", "C"});
    sw.setCurrentIndex(0);
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    QCOMPARE(sw.shownText(), QString("A"));
    QVERIFY(sw.leftArrow()->isHidden());
    // isHidden() tells whether the arrow itself was hidden, whatever the state of its parents.
    QVERIFY(!sw.rightArrow()->isHidden());

    QSignalSpy changed(&sw, &DataLRSwitch::valueChanged);
    QTest::mouseClick(sw.rightArrow(), Qt::LeftButton);
    QTest::mouseClick(sw.rightArrow(), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toInt(), 2);
    QCOMPARE(sw.shownText(), QString("C"));
    QVERIFY(sw.rightArrow()->isHidden());
    QVERIFY(!sw.leftArrow()->isHidden());
    // A hidden arrow cannot be clicked by a user, so the slot is called directly to test its own
    // limit check.
    sw.Slot_Arr_RightClick(); // already at the last
    QCOMPARE(changed.count(), 2);

    QTest::mouseClick(sw.leftArrow(), Qt::LeftButton);
    QCOMPARE(sw.currentIndex(), 1);
    QVERIFY(!sw.rightArrow()->isHidden());

    sw.setCurrentIndex(7); // outside the list: ignored
    QCOMPARE(sw.currentIndex(), 1);
    // Two clicks to the right and one to the left; the ignored index added no signal.
    QCOMPARE(changed.count(), 3);

    sw.setEmpty(true);
    QCOMPARE(sw.shownText(), QString("空"));
    QVERIFY(sw.leftArrow()->isHidden() && sw.rightArrow()->isHidden());
    QVERIFY(sw.veilShown());
    sw.setEmpty(false);
    // The empty state only covers the value: index 1 survives it and its text returns.
    QCOMPARE(sw.shownText(), QString("B"));
    QVERIFY(!sw.veilShown());

    QTranslator english;
    QVERIFY(english.load(":/Language/QT_English.qm"));
    QCoreApplication::installTranslator(&english);
    // The call follows the installation so that the text is looked up through the new translator.
    // The translator is removed again before it goes out of scope, which leaves the next case
    // untranslated.
    sw.setEmpty(true);
    QCOMPARE(sw.shownText(), QString("NULL"));
    QCoreApplication::removeTranslator(&english);
}

void TestSwitchWidgets::segmentsKeepOneCurrent()
{
    SwitchButton sw;
    sw.setTexts({"1", "2", "3", "4"});
    sw.resize(200, 24);
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    QCOMPARE(sw.segments().size(), 4);
    QVERIFY(sw.segments().at(0)->isChecked());

    QSignalSpy clicked(&sw, &SwitchButton::clicked);
    QTest::mouseClick(sw.segments().at(2), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.last().at(0).toInt(), 2);
    QCOMPARE(sw.currentIndex(), 2);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sw.segments().at(i)->isChecked(), i == 2);

    // Without the marker the last segment is never marked checked.
    sw.setMarkerShown(false);
    // 9 is clamped to the last index, 3, and -4 below to 0.
    sw.setCurrentIndex(9);
    QCOMPARE(sw.currentIndex(), 3);
    QVERIFY(!sw.segments().at(3)->isChecked());
    sw.setCurrentIndex(-4);
    QCOMPARE(sw.currentIndex(), 0);
    QVERIFY(sw.segments().at(0)->isChecked());

    // New texts rebuild the row.
    sw.setTexts({"x", "y"});
    QCOMPARE(sw.segments().size(), 2);
    QCOMPARE(sw.segments().at(1)->text(), QString("y"));
    // A segment's object name is its index as text, counted anew in the rebuilt row.
    QCOMPARE(sw.segments().at(1)->objectName(), QString("1"));
}

QTEST_MAIN(TestSwitchWidgets)
#include "tst_SwitchWidgets.moc"
