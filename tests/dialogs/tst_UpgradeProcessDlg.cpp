// The upgrade progress window: progress and text, the bar leaving its busy
// state, the start requests and the watchdog, and which ways out count as a
// failure (closeUSB) before and after writing has begun.
#include "dialogs/UpgradeProcessDlg.h"

#include "app/ShellGlobals.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"
#include "device/LinkTimings.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

// Runs the upgrade progress window without a device: the tests set the upgrade globals by hand,
// feed step numbers to setProgress, and watch the label, the bar, the timers and the signals.
// Destroying a window that has not finished emits closeUSB, the report of a failure, so tests
// about other things call finish() first. The globals and link timings are shared by all rows,
// which is why init resets them before each one.
class tst_UpgradeProcessDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void progressText_data();
    void progressText();
    void barLeavesBusyAtTheThirdReport();
    void watchdogIntervals_data();
    void watchdogIntervals();
    void waysOut_data();
    void waysOut();
    void successIsNeverAFailure();
    void deletionAloneIsAFailure();
    void zeroTotal();
    void noLinkNineRequestsThenWatchdog();
    void watchdogCoversTheStepInFlight();
};

void tst_UpgradeProcessDlg::init()
{
    g_uiScale = 1.0f;
    g_upgradeMode = 0;
    g_upgradeLinkOpen = 0;
    g_upgradeCommand = 0;
    g_upgradeTotalSteps = 200;
    g_upgradeOptionByte = 0x01;
    // Default timings undo the shortened second that watchdogCoversTheStepInFlight installs.
    LinkTimings::setForTests(LinkTimings());
}

void tst_UpgradeProcessDlg::progressText_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    // With the total of 200 from init a step is worth half a percent: 1 * 100 / 200 gives 0.50,
    // with two decimals kept.
    QTest::newRow("first") << 1 << QStringLiteral("固件升级中，当前进度：0.50%");
    QTest::newRow("half") << 100 << QStringLiteral("固件升级中，当前进度：50.00%");
    QTest::newRow("zero") << 0 << QStringLiteral("固件升级中，当前进度：0.00%");
}

void tst_UpgradeProcessDlg::progressText()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    UpgradeProcessDlg d;
    d.setProgress(step);
    QCOMPARE(d.label()->text(), text);
    QVERIFY(!d.startTimer()->isActive());   // any text stops the start requests
    d.finish();
}

// A QProgressBar whose minimum and maximum are both 0 shows its busy animation. Steps 1 and 2
// leave it there; step 3 brings in the total of 200 as the maximum and its own number as the
// value.
void tst_UpgradeProcessDlg::barLeavesBusyAtTheThirdReport()
{
    UpgradeProcessDlg d;
    QCOMPARE(d.bar()->maximum(), 0);
    d.setProgress(1);
    QCOMPARE(d.bar()->maximum(), 0);
    d.setProgress(2);
    QCOMPARE(d.bar()->maximum(), 0);
    d.setProgress(3);
    QCOMPARE(d.bar()->maximum(), 200);
    QCOMPARE(d.bar()->value(), 3);
    d.finish();
}

void tst_UpgradeProcessDlg::watchdogIntervals_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("interval");
    // A step of -1 means that setProgress is not called at all, so the interval is the one set on
    // construction.
    QTest::newRow("no progress yet") << 0x01 << -1 << 19000;
    QTest::newRow("step 1 keeps the first interval") << 0x01 << 1 << 19000;
    QTest::newRow("MCU") << 0x01 << 5 << 9000;
    // 0x05 is 0x01 with the bit 0x04 added, and that bit lengthens the wait after step 5 from 9000
    // to 16000 ms.
    QTest::newRow("with a panel") << 0x05 << 5 << 16000;
}

void tst_UpgradeProcessDlg::watchdogIntervals()
{
    QFETCH(int, kinds);
    QFETCH(int, step);
    QFETCH(int, interval);
    g_upgradeOptionByte = quint8(kinds);
    UpgradeProcessDlg d;
    if (step >= 0)
        d.setProgress(step);
    QCOMPARE(d.watchdog()->interval(), interval);
    QVERIFY(d.watchdog()->isActive());
    d.finish();
}

void tst_UpgradeProcessDlg::waysOut_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape before writing") << false << true;
    QTest::newRow("close before writing") << false << false;
    QTest::newRow("Escape while writing") << true << true;
    QTest::newRow("close while writing") << true << false;
}

void tst_UpgradeProcessDlg::waysOut()
{
    QFETCH(bool, writing);
    QFETCH(bool, escape);
    g_upgradeMode = writing ? 1 : 0;
    g_upgradeLinkOpen = writing ? 1 : 0;
    // Created on the heap so that the test can delete it while the spy still lives, and so count
    // what the destructor emits.
    auto *d = new UpgradeProcessDlg;
    QSignalSpy closed(d, &UpgradeProcessDlg::closeUSB);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    if (escape)
        QTest::keyClick(d, Qt::Key_Escape);
    else
        d->close();
    // While writing nothing the user does ends the window.
    QCOMPARE(d->isVisible(), writing);
    if (!writing) {
        delete d;   // what the main window does once exec returns
        // Counted only after the delete: closing and destroying the window together must give one
        // report, not two.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toBool(), false);
        QCOMPARE(g_upgradeMode, 1);   // so the unlink takes the failure path
        return;
    }
    QCOMPARE(closed.count(), 0);
    // finish() is the way out that works while writing: it hides the window and keeps the delete
    // after it silent.
    d->finish();
    QVERIFY(!d->isVisible());
    delete d;
    QCOMPARE(closed.count(), 0);
}

void tst_UpgradeProcessDlg::successIsNeverAFailure()
{
    g_upgradeMode = g_upgradeLinkOpen = 1;
    auto *d = new UpgradeProcessDlg;
    QSignalSpy closed(d, &UpgradeProcessDlg::closeUSB);
    d->show();
    d->setProgress(2);
    // Reaching g_upgradeTotalSteps, 200 from init, finishes the window without a call to finish().
    d->setProgress(200);   // the total: done
    QVERIFY(!d->isVisible());
    QVERIFY(d->isFinished());
    delete d;
    QCOMPARE(closed.count(), 0);
}

void tst_UpgradeProcessDlg::deletionAloneIsAFailure()
{
    auto *d = new UpgradeProcessDlg;
    QSignalSpy closed(d, &UpgradeProcessDlg::closeUSB);
    // Never shown, closed or given a step, so the one report can come only from the destruction.
    delete d;
    QCOMPARE(closed.count(), 1);
}

void tst_UpgradeProcessDlg::zeroTotal()
{
    // The percentage is a share of this total, and 5 of 0 has no such share; the text has to fall
    // back to 0.00%.
    g_upgradeTotalSteps = 0;
    UpgradeProcessDlg d;
    d.setProgress(5);
    QCOMPARE(d.label()->text(), QStringLiteral("固件升级中，当前进度：0.00%"));
    d.finish();
}

void tst_UpgradeProcessDlg::noLinkNineRequestsThenWatchdog()
{
    auto *d = new UpgradeProcessDlg;
    QSignalSpy requests(d, &UpgradeProcessDlg::openUpgradeThread);
    QSignalSpy closed(d, &UpgradeProcessDlg::closeUSB);
    // Waits in real time: the watchdog's first interval is 19000 ms, and 21000 leaves two seconds
    // of slack. The start requests have to stop at nine within that time.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 21000);
    QCOMPARE(requests.count(), 9);
    QVERIFY(!d->startTimer()->isActive());
    QCOMPARE(g_upgradeMode, 1);
    d->finish();
    delete d;
    // The watchdog has already reported the failure, so finishing and deleting must not add a
    // second closeUSB.
    QCOMPARE(closed.count(), 1);
}

void tst_UpgradeProcessDlg::watchdogCoversTheStepInFlight()
{
    // A 40 s erase is in flight: the watchdog waits for it instead of failing.
    LinkTimings t;
    // A second of the upgrade limits lasts 100 ms here, so the 40 s for an erase shrink to 4 s of
    // waiting.
    t.upgradeSecondMs = 100;   // erase limit 4 s
    LinkTimings::setForTests(t);
    g_upgradeMode = g_upgradeLinkOpen = 1;
    auto *d = new UpgradeProcessDlg;
    QSignalSpy closed(d, &UpgradeProcessDlg::closeUSB);
    d->setProgress(2);
    d->watchdog()->start(50);   // as if its interval had run out
    // Marks the erase as begun just now, so its full 4 s are still ahead when the watchdog first
    // runs out.
    g_upgradeCommandSinceMs = firmwareClockMs();
    g_upgradeCommand = FirmwareCommand::Erase;
    // 300 ms is six times the watchdog's 50 and far below the erase limit, so the watchdog has run
    // out by now, yet must have stayed active and reported nothing.
    QTest::qWait(300);
    QCOMPARE(closed.count(), 0);
    QVERIFY(d->watchdog()->isActive());
    // Past the erase's own limit the watchdog reports the failure.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 8000);
    d->finish();
    delete d;
}

QTEST_MAIN(tst_UpgradeProcessDlg)
#include "tst_UpgradeProcessDlg.moc"
