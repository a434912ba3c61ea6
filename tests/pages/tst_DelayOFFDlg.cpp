// The reserve power-off delay dialog.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/DelayOFFDlg.h"
#include "widgets/CustomButton.h"
#include "widgets/PixmapSlider.h"
#include "tests/support/WidgetTest.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// Exercises a dialog that edits one byte, the power-off delay in the first system block, through a
// spin box, a slider and a pair of step buttons. Whichever control changes, the byte and the other
// controls have to follow. The dialog reads the byte when it is built, so tests that need a
// starting value store it first. While it exists, a global pointer refers to it. init() resets the
// parameter image before each test.
class TestDelayOFFDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }
    void init() { initParameterImage(); }

    void opensWithTheStoredDelay()
    {
        g_systemBlocks[0][SystemByte::PowerOffDelay] = 30;
        {
            DelayOFFDlg dialog;
            QCOMPARE(g_delayOffDialog, &dialog);
            QCOMPARE(dialog.spinBox()->value(), 30);
            QCOMPARE(dialog.spinBox()->text(), QString::fromUtf8("30秒"));
            auto *slider = dialog.findChild<PixmapSlider *>("QSlider_DelayOFF");
            QCOMPARE(slider->value(), 30);
            // The delay is kept in a single byte, so 255 is the largest value the slider may
            // offer.
            QCOMPARE(slider->maximum(), 255);
            QVERIFY(dialog.findChild<QWidget *>("QWidget_Title_Label")->isHidden());
            QVERIFY(dialog.findChild<QWidget *>("QB_CloseDlg")->isHidden());
            QCOMPARE(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
            // Equal minimum and maximum sizes are what keep the dialog from being resized.
            QCOMPARE(dialog.minimumSize(), QSize(280, 159));
            QCOMPARE(dialog.maximumSize(), QSize(280, 159));
        }
        QVERIFY(!g_delayOffDialog);
    }

    void controlsKeepTheByteInStep()
    {
        DelayOFFDlg dialog;
        auto *slider = dialog.findChild<PixmapSlider *>("QSlider_DelayOFF");
        auto *plus = dialog.findChild<CustomButton *>("QBtn_DelayAdd");
        auto *minus = dialog.findChild<CustomButton *>("QBtn_DelayRedu");
        dialog.spinBox()->setValue(40);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 40);
        QCOMPARE(slider->value(), 40);
        // Emits the button's signal directly, which tests the connection to the step without
        // simulating a mouse click. The value goes from 40 to 41, and the two minus steps then
        // bring it to 39.
        emit plus->mouseClicked();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 41);
        QCOMPARE(dialog.spinBox()->value(), 41);
        emit minus->mouseClicked();
        emit minus->mouseClicked();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 39);
        // The dialog edits the first block only, so the second must stay at zero.
        QCOMPARE(int(g_systemBlocks[1][SystemByte::PowerOffDelay]), 0);
    }

    void stepsStopAtTheLimits()
    {
        DelayOFFDlg dialog;
        dialog.spinBox()->setValue(255);
        // Without a stop, adding 1 to 255 would wrap the byte to 0. Likewise, stepping down from 0
        // would give 255.
        dialog.stepUp();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 255);
        dialog.stepDown();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 254);
        dialog.spinBox()->setValue(0);
        dialog.stepDown();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), 0);
        dialog.stepUp();
        // A step that was refused at the limit leaves nothing behind: the next step up goes from 0
        // to 1.
        QCOMPARE(dialog.spinBox()->value(), 1);
    }

    void spinRefusesValuesOutsideTheRange()
    {
        DelayOFFDlg dialog;
        // Limited to 255. Cut down to a byte without the limit, 300 would become 44.
        dialog.spinBox()->setValue(300);
        QCOMPARE(dialog.spinBox()->value(), 255);
        dialog.spinBox()->setValue(-4);
        QCOMPARE(dialog.spinBox()->value(), 0);
    }

    // Spaces around a number are ignored and a sign counts as part of it, so " -6" means -6 and is
    // limited to 0. Text that is not one whole number, such as "x3" or "- 3", keeps the stored 30.
    void typedSecondsAreTheOneNumberTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("seconds");
        QTest::newRow("[ -6]") << " -6" << 0;  // never 6
        QTest::newRow("[-6 ]") << "-6 " << 0;
        QTest::newRow("[+3]") << "+3" << 3;
        QTest::newRow("[ 12 ]") << " 12 " << 12;
        QTest::newRow("[x3]") << "x3" << 30;   // no number: the delay stays
        QTest::newRow("[x-6]") << "x-6" << 30;
        QTest::newRow("[- 3]") << "- 3" << 30;
    }
    void typedSecondsAreTheOneNumberTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, seconds);
        // A starting value that no number in the table produces, so a delay that was kept can be
        // told from one that was typed.
        g_systemBlocks[0][SystemByte::PowerOffDelay] = 30;
        DelayOFFDlg dialog;
        dialog.show();
        // Keyboard focus can only move between the controls in an active window, and the test
        // depends on it below.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSpinBox *spin = dialog.spinBox();
        auto *slider = dialog.findChild<PixmapSlider *>("QSlider_DelayOFF");
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        spin->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(spin->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed + QString::fromUtf8("秒")); // no key refused
        // Typing alone is not the end of the edit. Moving the focus away makes the spin box
        // interpret the text and pass the result on.
        slider->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!spin->hasFocus());
        QCOMPARE(spin->value(), seconds);
        // The text is rewritten from the accepted value, so " 12 " becomes a plain 12 with its
        // unit.
        QCOMPARE(edit->text(), QString::number(seconds) + QString::fromUtf8("秒"));
        QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOffDelay]), seconds);
        QCOMPARE(slider->value(), seconds);
    }

    void dragsOnlyFromTheTopStrip()
    {
        DelayOFFDlg dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        // This press is at y = 60, below the strip that takes hold of the dialog, so the move
        // after it must have no effect.
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
        QMouseEvent move(QEvent::MouseMove, QPoint(80, 90), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(80, 90));
        QCOMPARE(dialog.pos(), start);
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        // The screen position is given explicitly, because the dialog moves on screen. The shorter
        // constructor would take it from the real mouse cursor.
        QMouseEvent drag(QEvent::MouseMove, QPoint(60, 30), dialog.mapToGlobal(QPoint(60, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &drag);
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
        // The pointer went from (40, 10) to (60, 30), so the dialog moves by exactly that
        // difference.
        QCOMPARE(dialog.pos(), start + QPoint(20, 20));
    }
};

QTEST_MAIN(TestDelayOFFDlg)
#include "tst_DelayOFFDlg.moc"
