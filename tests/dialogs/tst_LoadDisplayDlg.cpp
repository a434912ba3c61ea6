#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "tests/support/WidgetTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>

class tst_LoadDisplayDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void overlayGeometry_data();
    void overlayGeometry();
    void maximumHidesAndResumesStatus();
    void progressShowsHiddenVeil();
    void idleTimeoutHides();
    void indicatorAngleAndReset();
    void zeroMaximumPaints();
    void busyAnimation();
    void captionShrinks();
};

void tst_LoadDisplayDlg::initTestCase()
{
    startWidgetTests();
}

void tst_LoadDisplayDlg::init()
{
    g_uiScale = 1.0f;
    g_languageCode = 2;
    g_statusHold = 0;
}

void tst_LoadDisplayDlg::overlayGeometry_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("side");
    QTest::newRow("1.0") << 1.0f << 360;
    QTest::newRow("1.5") << 1.5f << 540;
}

void tst_LoadDisplayDlg::overlayGeometry()
{
    QFETCH(float, scale);
    QFETCH(int, side);
    g_uiScale = scale;
    QWidget window;
    window.resize(1201, 801);
    LoadDisplayDlg veil(&window);
    QVERIFY(!veil.isWindow());
    veil.setOverlayGeometry(QRect(0, 0, 1201, 801));
    QCOMPARE(veil.geometry(), QRect(0, 0, 1201, 801));
    QCustomProgressbar *bar = veil.indicator();
    QCOMPARE(bar->geometry(), QRect(600 - side / 2, 400 - side / 2, side, side));
    auto *label = veil.findChild<QLabel *>("label_sn_check");
    QCOMPARE(label->y(), bar->y() + side);
    QCOMPARE(label->x(), (bar->geometry().left() + bar->geometry().right()) / 2 - label->width() / 2);
    QVERIFY(label->isHidden());
}

void tst_LoadDisplayDlg::maximumHidesAndResumesStatus()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    LoadDisplayDlg veil(&window);
    veil.hide();
    QSignalSpy ended(&veil, &LoadDisplayDlg::transferEnded);
    veil.setMaxRange(40);
    veil.setPersent(10);
    QVERIFY(veil.isVisible());
    QVERIFY(veil.coversTransfer());
    g_statusHold = 1;
    // Skipped values do not matter: the maximum ends it. The fade-out that
    // follows covers no transfer any more (the window's keys work again).
    veil.setPersent(40);
    QCOMPARE(int(g_statusHold), 0);
    QVERIFY(veil.isVisible());
    QVERIFY(!veil.coversTransfer());
    QCOMPARE(ended.count(), 1);
    veil.setPersent(40);   // a repeated maximum ends nothing more
    QTRY_VERIFY_WITH_TIMEOUT(veil.isHidden(), 1000);
    QVERIFY(!veil.coversTransfer());
    QCOMPARE(ended.count(), 1);
    // The pie empties again for the next transfer.
    QTRY_COMPARE(veil.indicator()->value(), 0);
    // The next transfer's first value is covered again.
    veil.setPersent(1);
    QVERIFY(veil.coversTransfer());
}

void tst_LoadDisplayDlg::progressShowsHiddenVeil()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    LoadDisplayDlg veil(&window);
    veil.setOverlayGeometry(QRect(0, 0, 800, 600));
    veil.hide();
    veil.setMaxRange(100);
    veil.setPersent(5);
    QVERIFY(veil.isVisible());
    QCOMPARE(veil.geometry(), QRect(0, 0, 800, 600));
    // Above the maximum: drawn, but the transfer is not complete.
    veil.setPersent(150);
    QTest::qWait(300);
    QVERIFY(veil.isVisible());
}

void tst_LoadDisplayDlg::idleTimeoutHides()
{
    QWidget window;
    window.show();
    LoadDisplayDlg veil(&window);
    veil.hide();
    veil.setMaxRange(100);
    veil.setPersent(1);
    QTimer *idle = veil.idleTimer();
    QVERIFY(idle->isActive());
    QCOMPARE(idle->interval(), 3000);
    // No event runs here, so the timer cannot fire; only its clock moves on.
    // More than twice the coarse timer's 5 % slack (150 ms), so the re-armed
    // end cannot round onto the first one.
    QTest::qSleep(600);
    const int left = idle->remainingTime();
    veil.setPersent(2); // re-arms the 3 s timer
    QElapsedTimer sinceRearmed;
    sinceRearmed.start();
    QVERIFY2(idle->remainingTime() > left, qPrintable(QString("%1 then %2").arg(left).arg(idle->remainingTime())));
    QVERIFY(veil.isVisible());
    // A transfer that stops answering ends for those waiting on it when the veil goes.
    QSignalSpy ended(&veil, &LoadDisplayDlg::transferEnded);
    QTRY_VERIFY_WITH_TIMEOUT(veil.isHidden(), 15000);
    QVERIFY2(sinceRearmed.elapsed() >= 2850, qPrintable(QString::number(sinceRearmed.elapsed())));
    QCOMPARE(ended.count(), 1);
}

void tst_LoadDisplayDlg::indicatorAngleAndReset()
{
    QCustomProgressbar bar;
    bar.resize(360, 360);
    bar.setMaximum(8);
    bar.setValue(3);
    bar.grab();
    QCOMPARE(bar.angle(), 135);
    bar.setValue(8);
    bar.grab();
    QCOMPARE(bar.angle(), 360);
    QTRY_COMPARE(bar.value(), 0);
}

void tst_LoadDisplayDlg::zeroMaximumPaints()
{
    LoadDisplayDlg veil;
    veil.setMaxRange(0);
    veil.setOverlayGeometry(QRect(0, 0, 500, 500));
    veil.indicator()->setValue(3);
    QVERIFY(!veil.indicator()->grab().isNull());
}

void tst_LoadDisplayDlg::busyAnimation()
{
    QCustomProgressbar bar;
    bar.nextAnimationFrame(); // decreasing from 0: turns and stays
    QCOMPARE(bar.angle(), 0);
    bar.nextAnimationFrame();
    QCOMPARE(bar.angle(), 5);
    for (int i = 0; i < 80; ++i)
        bar.nextAnimationFrame();
    QCOMPARE(bar.angle(), 360 - 5 * (80 - 71)); // peaked at 360 after 71 more frames
    bar.startAnimation();
    QVERIFY(bar.isBusy());
    bar.stopAnimation();
    QVERIFY(!bar.isBusy());
}

void tst_LoadDisplayDlg::captionShrinks()
{
    QCustomProgressbar bar;
    QCOMPARE(bar.captionPointSize(QStringLiteral("数据")), 17);
    g_languageCode = 1;
    QCOMPARE(bar.captionPointSize(QStringLiteral("Data")), 16);
    g_uiScale = 1.5f;
    QCOMPARE(bar.captionPointSize(QStringLiteral("Data")), 24);
    const QString longText(200, QLatin1Char('W'));
    QCOMPARE(bar.captionPointSize(longText), qRound(qRound(24 * 0.8) * 0.8));
}

QTEST_MAIN(tst_LoadDisplayDlg)
#include "tst_LoadDisplayDlg.moc"
