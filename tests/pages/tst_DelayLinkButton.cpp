// The reserve delay-link group button with its menu entries.
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/DelayLinkButton.h"
#include "pages/LinkMenuItem.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest>

// Checks a button that assigns one output to a delay-link group through a popup menu. Choosing an
// entry writes its number to the output's slot in g_outputDelayLinkGroup, recolours the button and
// emits a signal. A left press does not open the menu at once but starts a timer, which leaves
// time for a double click to cancel it. The parameter image is initialised before each test, and
// the button is built with the index of its output.
class TestDelayLinkButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { startWidgetTests(); }
    void init() { initParameterImage(); }

    void menuHoldsTheSevenGroups()
    {
        DelayLinkButton button(3);
        QCOMPARE(button.menu()->objectName(), QStringLiteral("QMenu_LinkBtn"));
        QCOMPARE(button.clickTimer()->parent(), &button);
        const QList<QAction *> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 7);
        for (int n = 0; n < 7; ++n) {
            // The action's data is the group number itself, running from 0, which cancels the
            // link, to 6. The same number picks the text and the colour below.
            QCOMPARE(actions[n]->data().toInt(), n);
            auto *item = qobject_cast<LinkMenuItem *>(static_cast<QWidgetAction *>(actions[n])->defaultWidget());
            QVERIFY(item);
            QCOMPARE(item->size(), QSize(80, 28));
            QCOMPARE(item->label()->text(),
                     n == 0 ? QString::fromUtf8("取消联调") : QString::fromUtf8("联调") + QString::number(n));
            QCOMPARE(item->label()->styleSheet(),
                     QStringLiteral("padding-top:-2px;color:") + DelayLinkButton::kGroupColours[n]);
        }
        // The guarded pointer turns null when the old menu is destroyed. No events are processed
        // in between, so rebuildMenu() has to delete it directly rather than later.
        QPointer<QMenu> old = button.menu();
        button.rebuildMenu();
        QVERIFY(!old);
        // Seven again, not fourteen: rebuilding replaces the entries and does not append to them.
        QCOMPARE(button.menu()->actions().size(), 7);
    }

    void choosingAGroup_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("colour");
        QTest::newRow("cancel link") << 0 << "#ffffff";
        QTest::newRow("link 1") << 1 << "#57ee23";
        QTest::newRow("link 6") << 6 << "#3eb9ff";
    }

    void choosingAGroup()
    {
        QFETCH(int, entry);
        QFETCH(QString, colour);
        // Starts in group 4, which no data row chooses, so each row has to change the stored
        // value, cancelling included.
        g_outputDelayLinkGroup[3] = 4;
        DelayLinkButton button(3);
        QSignalSpy clicked(&button, &DelayLinkButton::mouseClicked);
        // Triggers the action directly, so the result does not depend on the menu being open or on
        // the click timer.
        button.menu()->actions()[entry]->trigger();
        QCOMPARE(g_outputDelayLinkGroup[3], entry);
        QCOMPARE(button.styleSheet(), QStringLiteral("QPushButton#QBtn_CH_DelayBTN:checked{border:1px solid ")
                                          + colour + QStringLiteral(";color:") + colour + QStringLiteral(";}"));
        QCOMPARE(clicked.size(), 1);
    }

    void singleClickOpensTheMenuLater()
    {
        DelayLinkButton button(0);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mousePress(&button, Qt::LeftButton);
        // Straight after the press only the timer is running. The menu comes up when its 220 ms
        // are over.
        QVERIFY(!button.menu()->isVisible());
        QVERIFY(button.clickTimer()->isActive());
        QCOMPARE(button.clickTimer()->interval(), 220);
        QTRY_VERIFY(button.menu()->isVisible());
        // An open popup would take mouse input away from the tests that follow.
        button.menu()->hide();
    }

    void doubleClickOpensNoMenu()
    {
        DelayLinkButton button(0);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy doubled(&button, &DelayLinkButton::doubleClicked);
        QTest::mousePress(&button, Qt::LeftButton);
        // Arrives while the timer started by the first press is still running, and must stop it.
        QTest::mouseDClick(&button, Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        QVERIFY(!button.clickTimer()->isActive());
        // Waits longer than the 220 ms interval, so a timer that was still running would have
        // opened the menu by now.
        QTest::qWait(300);
        QVERIFY(!button.menu()->isVisible());
    }

    void rightReleaseReportsItsPosition()
    {
        DelayLinkButton button(0);
        button.resize(40, 20);
        QSignalSpy right(&button, &DelayLinkButton::rightButtonClicked);
        QTest::mouseRelease(&button, Qt::RightButton, Qt::NoModifier, QPoint(4, 5));
        QCOMPARE(right.size(), 1);
        // The signal carries screen coordinates, so the local point (4, 5) is mapped before
        // comparing.
        QCOMPARE(right.at(0).at(0).toPoint(), button.mapToGlobal(QPoint(4, 5)));
    }
};

QTEST_MAIN(TestDelayLinkButton)
#include "tst_DelayLinkButton.moc"
