// The reserve left/right copy dialog: direction, buttons, size and drag.
#include "channels/Msg_LinkCH_Dlg.h"
#include "device/DisplayScale.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Exercises a fixed-size dialog that picks one of two directions, by reading its child widgets and
// sending it mouse input. Each test builds its own dialog and finds the children by object name,
// so the tests depend on those names. Tests that click or drag first show the dialog and wait
// until it is exposed. They use show rather than exec, so control returns to the test, which then
// reads the direction, result or position.
class TestMsg_LinkCH_Dlg : public QObject
{
    Q_OBJECT

    template <class T> static T *child(QWidget &w, const char *name)
    {
        auto *c = w.findChild<T *>(QLatin1String(name));
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer,
        // so a missing child ends the program with its name instead of a null dereference later.
        if (!c)
            qFatal("no %s", name);
        return c;
    }

private slots:
    void initTestCase() { startWidgetTests(); }

    void startsLeftToRight()
    {
        Msg_LinkCH_Dlg dlg;
        QCOMPARE(dlg.direction(), int(Msg_LinkCH_Dlg::LeftToRight));
        QVERIFY(child<QPushButton>(dlg, "QRB_LeftToRight")->isChecked());
        QVERIFY(!child<QPushButton>(dlg, "QRB_RightToLeft")->isChecked());
        QVERIFY(!child<QLabel>(dlg, "label_LinkName1")->isEnabled());
        QVERIFY(child<QLabel>(dlg, "label_LinkName2")->isEnabled());
        // The dialog is not shown here, so isVisible would be false for any child; isHidden is
        // true only for a child that was hidden explicitly.
        QVERIFY(child<QWidget>(dlg, "QWidget_Title_Label")->isHidden());
        QVERIFY(child<QWidget>(dlg, "QB_CloseDlg")->isHidden());
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("联调"));
        QCOMPARE(dlg.minimumSize(), QSize(480, 280));
        QCOMPARE(dlg.maximumSize(), QSize(480, 280));
        QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    }

    // Direction 0 is left to right and 1 is right to left. The last two rows click a mark that is
    // already checked, which must stay checked rather than toggle off.
    void clickingTheMarksSwitchesTheDirection_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("direction");
        QTest::newRow("right to left") << QStringList{"QRB_RightToLeft"} << 1;
        QTest::newRow("and back") << QStringList{"QRB_RightToLeft", "QRB_LeftToRight"} << 0;
        QTest::newRow("twice the same mark stays") << QStringList{"QRB_RightToLeft", "QRB_RightToLeft"} << 1;
        QTest::newRow("the checked mark again") << QStringList{"QRB_LeftToRight"} << 0;
    }

    void clickingTheMarksSwitchesTheDirection()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, direction);
        Msg_LinkCH_Dlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (const QString &name : clicks)
            QTest::mouseClick(dlg.findChild<QPushButton *>(name), Qt::LeftButton);
        const bool leftToRight = direction == 0;
        QCOMPARE(dlg.direction(), direction);
        QCOMPARE(child<QPushButton>(dlg, "QRB_LeftToRight")->isChecked(), leftToRight);
        QCOMPARE(child<QPushButton>(dlg, "QRB_RightToLeft")->isChecked(), !leftToRight);
        QCOMPARE(child<QLabel>(dlg, "label_LinkName1")->isEnabled(), !leftToRight);
        QCOMPARE(child<QLabel>(dlg, "label_LinkName2")->isEnabled(), leftToRight);
    }

    void okAcceptsAndCancelCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "QB_next" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "QB_skip" << int(QDialog::Rejected);
    }

    // A new dialog's result is already Rejected (0), so in the Cancel row it is the visibility
    // check that proves the click did something.
    void okAcceptsAndCancelCloses()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        Msg_LinkCH_Dlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), result);
    }

    void dragsOnlyByItsTopBand_data()
    {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("moves");
        QTest::newRow("inside the band") << 10 << true;
        QTest::newRow("below the band") << 60 << false;
    }

    void dragsOnlyByItsTopBand()
    {
        QFETCH(int, pressY);
        QFETCH(bool, moves);
        Msg_LinkCH_Dlg dlg;
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Read after exposure, as the window system may have placed the window elsewhere than
        // asked.
        const QPoint start = dlg.pos();
        const QPoint press(200, pressY);
        QMouseEvent down(QEvent::MouseButtonPress, press, dlg.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&dlg, &down);
        const QPoint to = press + QPoint(30, 20);
        // A move has no button of its own, only the held left one. The global position is taken
        // before the window moves, so it lies exactly (30, 20) from the press.
        QMouseEvent move(QEvent::MouseMove, to, dlg.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &move);
        QCOMPARE(dlg.pos(), moves ? start + QPoint(30, 20) : start);
        QMouseEvent up(QEvent::MouseButtonRelease, to, dlg.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&dlg, &up);
    }
};

QTEST_MAIN(TestMsg_LinkCH_Dlg)
#include "tst_Msg_LinkCH_Dlg.moc"
