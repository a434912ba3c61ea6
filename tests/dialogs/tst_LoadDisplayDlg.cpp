#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "tests/support/WidgetTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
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
    void captionFollowsLanguage();
    void stepsOverThePages_data();
    void stepsOverThePages();
    void changeBeneathShowsThroughTheRing();
};

namespace {

// A page under the veil: stripes in one colour, its paints counted. Whole
// pixels only: an antialiased stroke's edge may differ by a shade with the
// clip it is painted under.
class StripedPage : public QWidget
{
public:
    using QWidget::QWidget;
    QColor colour = QColor("#3a7bd5");
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), QColor("#202830"));
        for (int x = 0; x < width(); x += 17)
            p.fillRect(x, 0, 3, height(), colour);
        for (int y = 0; y < height(); y += 23)
            p.fillRect(0, y, width(), 2, colour.darker(150));
    }
};

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window of pages with the veil over them, as the main window lays it.
struct VeiledWindow {
    QWidget window;
    StripedPage *page = new StripedPage(&window);
    LoadDisplayDlg *veil = new LoadDisplayDlg(&window);
    PaintCounter ring;

    VeiledWindow()
    {
        window.resize(800, 600);
        page->setGeometry(window.rect());
        veil->hide();
        veil->setOverlayGeometry(window.rect());
        veil->indicator()->installEventFilter(&ring);
        window.show();
    }
    // What the window system was last given of the window.
    QImage screen() const { return window.screen()->grabWindow(window.winId()).toImage(); }
    // The same window painted whole, every layer composed afresh.
    QImage composed()
    {
        const bool seeThrough = veil->isSeeThrough();
        veil->setSeeThrough(true);
        window.repaint();
        const QImage shot = screen();
        veil->setSeeThrough(seeThrough);
        return shot;
    }
    // One progress report, until the ring has been painted for it.
    bool step(int value)
    {
        const int before = ring.paints;
        veil->setPersent(value);
        return QTest::qWaitFor([this, before] { return ring.paints > before; }, 5000);
    }
};

} // namespace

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

// The caption is sized for its text, scale and language: a switch of the
// language alone resizes it as a new ring would size it.
void tst_LoadDisplayDlg::captionFollowsLanguage()
{
    QCustomProgressbar bar;
    bar.resize(360, 360);
    const QImage chinese = bar.grab().toImage();
    g_languageCode = 1;
    const QImage english = bar.grab().toImage();
    QCustomProgressbar fresh;
    fresh.resize(360, 360);
    QCOMPARE(english, fresh.grab().toImage());
    QVERIFY(english != chinese);
}

// The ring's steps over pages the veil holds still paint no page: the ring
// alone is repainted over what lay beneath it. Over a see-through veil the
// user edits the pages, so each step is painted over them as they are.
// Either way the screen shows what a whole repaint would show.
void tst_LoadDisplayDlg::stepsOverThePages_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::newRow("holding the pages") << false;
    QTest::newRow("see-through") << true;
}

void tst_LoadDisplayDlg::stepsOverThePages()
{
    QFETCH(bool, seeThrough);
    VeiledWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.veil->setMaxRange(64);
    QVERIFY(w.step(1));
    w.veil->setSeeThrough(seeThrough);
    QVERIFY(w.step(2));
    const int pagePaints = w.page->paints;
    // Past two quarters of the circle, then over a third at once (skipped
    // values): a step repaints its part of the pie.
    for (int value = 3; value <= 40; ++value)
        QVERIFY(w.step(value));
    QVERIFY(w.step(60));
    if (seeThrough)
        QCOMPARE(w.page->paints - pagePaints, 39);
    else
        QCOMPARE(w.page->paints, pagePaints);
    QCOMPARE(w.veil->indicator()->angle(), 60 * 360 / 64);
    const QImage shown = w.screen();
    QCOMPARE(shown, w.composed());
}

// A page that changes under a holding veil shows its change through the
// ring at the next step, as a whole repaint shows it.
void tst_LoadDisplayDlg::changeBeneathShowsThroughTheRing()
{
    VeiledWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.veil->setMaxRange(64);
    for (int value = 1; value <= 3; ++value)
        QVERIFY(w.step(value));
    QVERIFY(w.veil->indicator()->showsBackdrop());
    const int pagePaints = w.page->paints;
    w.page->colour = QColor("#e0b030");
    w.page->update();
    QTRY_VERIFY(w.page->paints > pagePaints);
    QVERIFY(w.step(4));
    QVERIFY(w.step(5));
    const QImage shown = w.screen();
    QCOMPARE(shown, w.composed());
}

QTEST_MAIN(tst_LoadDisplayDlg)
#include "tst_LoadDisplayDlg.moc"
