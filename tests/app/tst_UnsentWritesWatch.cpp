// The veil over writes the unit has yet to take, and the quit's wait for
// them, fed by a scripted backlog instead of a link.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/UnsentWritesWatch.h"
#include "device/DisplayScale.h"
#include "device/LinkConfig.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

namespace {

using Unsent = std::optional<DataCommunication::UnsentWrites>;

Unsent changes(int n, int bulk = 0)
{
    DataCommunication::UnsentWrites u;
    u.changes = n;
    u.bulk = bulk;
    return u;
}

// One look of the watch: the backlog it sees, and the veil it leaves.
struct Step {
    Unsent unsent;
    bool shown;
    int value;     // the indicator's value, when shown
    int maximum;   // the veil's maximum, when shown
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class tst_UnsentWritesWatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void veilFollowsTheBacklog_data();
    void veilFollowsTheBacklog();
    void leavesAnotherTransfersVeil();
    void waitsNotUnderAHeldButton();
    void quitWait_data();
    void quitWait();
    void backlogsVeilBecomesTheWaits();
    void transferTakesTheBacklogsVeil();

private:
    QWidget *m_window = nullptr;
    LoadDisplayDlg *m_veil = nullptr;
    UnsentWritesWatch *m_watch = nullptr;
    Unsent m_unsent;
    QList<int> m_shownWith;
    bool m_shownOverAVeil = false;
};

void tst_UnsentWritesWatch::initTestCase()
{
    startWidgetTests();
}

void tst_UnsentWritesWatch::init()
{
    m_window = new QWidget;
    m_window->resize(800, 600);
    m_window->show();
    m_veil = new LoadDisplayDlg(m_window);
    m_veil->hide();
    m_unsent = std::nullopt;
    m_shownWith.clear();
    m_shownOverAVeil = false;
    m_watch = new UnsentWritesWatch(m_veil, [this] { return m_unsent; }, [this](int maximum) {
        m_shownWith << maximum;
        m_shownOverAVeil |= !m_veil->isHidden();
        m_veil->setMaxRange(maximum);
        m_veil->setOverlayGeometry(m_window->rect());
        m_veil->show();
    }, m_window);
}

void tst_UnsentWritesWatch::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_UnsentWritesWatch::veilFollowsTheBacklog_data()
{
    const int n = LinkConfig::veilBacklogWrites;
    QTest::addColumn<QList<Step>>("steps");
    QTest::newRow("a second's worth is no backlog")
        << QList<Step>{{changes(n), false, 0, 0}, {changes(1), false, 0, 0}, {changes(0), false, 0, 0}};
    QTest::newRow("more is shown going out, to the end")
        << QList<Step>{{changes(120), true, 0, 120}, {changes(100), true, 20, 120}, {changes(3), true, 117, 120},
                       {changes(0), true, 120, 120}};
    QTest::newRow("a backlog that grows widens the maximum")
        << QList<Step>{{changes(40), true, 0, 40}, {changes(30), true, 10, 40}, {changes(60), true, 10, 70},
                       {changes(20), true, 50, 70}};
    QTest::newRow("a bulk transfer's writes report themselves")
        << QList<Step>{{changes(0, 200), false, 0, 0}, {changes(5, 200), false, 0, 0}};
    QTest::newRow("no link, no veil")
        << QList<Step>{{changes(50), true, 0, 50}, {std::nullopt, false, 0, 0}, {std::nullopt, false, 0, 0}};
}

void tst_UnsentWritesWatch::veilFollowsTheBacklog()
{
    QFETCH(QList<Step>, steps);
    for (int k = 0; k < steps.size(); ++k) {
        const Step &step = steps.at(k);
        m_unsent = step.unsent;
        if (!m_unsent)
            m_veil->hide();   // as the unlink does
        m_watch->check();
        QVERIFY2(m_veil->isVisible() == step.shown, qPrintable(QString("step %1").arg(k)));
        if (!step.shown)
            continue;
        QCOMPARE(m_veil->maximum(), step.maximum);
        QCOMPARE(m_veil->indicator()->value(), step.value);
        // Files wait under it as under a file load, until its end; the
        // page's clicks and keys go through.
        QCOMPARE(m_veil->coversTransfer(), step.value < step.maximum);
        QVERIFY(m_veil->isSeeThrough());
        QVERIFY(!m_veil->holdsInput());
        QVERIFY(m_veil->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    if (m_veil->isVisible() && !m_veil->coversTransfer())
        QTRY_VERIFY(m_veil->isHidden());   // faded out at the end
    QVERIFY(!m_watch->showsOnVeil() || m_veil->isVisible());
}

void tst_UnsentWritesWatch::leavesAnotherTransfersVeil()
{
    // A file load covers the window with its own maximum and progress.
    m_veil->setMaxRange(64);
    m_veil->show();
    m_veil->setPersent(10);
    m_unsent = changes(300);
    m_watch->check();
    QCOMPARE(m_veil->maximum(), 64);
    QCOMPARE(m_veil->indicator()->value(), 10);
    QVERIFY(m_shownWith.isEmpty());
    // Once it has faded out, the watch's own look shows the backlog left
    // behind, never over the fading veil.
    m_veil->setPersent(64);
    QTRY_COMPARE(m_shownWith, QList<int>{300});
    QVERIFY(!m_shownOverAVeil);
    QCOMPARE(m_veil->maximum(), 300);
}

void tst_UnsentWritesWatch::waitsNotUnderAHeldButton()
{
    // A drag with many linked outputs: the veil would cover what is dragged.
    QWindow *window = m_window->windowHandle();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    m_unsent = changes(100);
    m_watch->check();
    QVERIFY(m_veil->isHidden());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    m_watch->check();
    QVERIFY(m_veil->isVisible());
    QCOMPARE(m_shownWith, QList<int>{100});
}

void tst_UnsentWritesWatch::quitWait_data()
{
    QTest::addColumn<QList<Step>>("steps");   // what each look sees, from the wait's start on
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<int>("end");             // -1: nothing to wait for
    using End = UnsentWritesWatch::End;
    QTest::newRow("nothing left") << QList<Step>{{changes(0), false, 0, 0}} << 60000 << -1;
    QTest::newRow("no link") << QList<Step>{{std::nullopt, false, 0, 0}} << 60000 << -1;
    QTest::newRow("one write, shown too")
        << QList<Step>{{changes(1), true, 0, 1}, {changes(0), true, 1, 1}} << 60000 << int(End::AllTaken);
    QTest::newRow("a file load's last frames")
        << QList<Step>{{changes(0, 40), true, 0, 40}, {changes(2, 0), true, 38, 40}, {changes(0), true, 40, 40}}
        << 60000 << int(End::AllTaken);
    QTest::newRow("the link goes") << QList<Step>{{changes(30), true, 0, 30}, {std::nullopt, false, 0, 0}} << 60000
                                   << int(End::LinkLost);
    QTest::newRow("the limit runs out")
        << QList<Step>{{changes(30), true, 0, 30}, {changes(29), false, 0, 0}} << 0 << int(End::TimedOut);
}

void tst_UnsentWritesWatch::quitWait()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, limitMs);
    QFETCH(int, end);
    QSignalSpy ended(m_watch, &UnsentWritesWatch::waitEnded);
    m_unsent = steps.first().unsent;
    QCOMPARE(m_watch->waitForAll(limitMs), end >= 0);
    QCOMPARE(m_watch->isWaiting(), end >= 0);
    for (int k = 0; k < steps.size(); ++k) {
        const Step &step = steps.at(k);
        m_unsent = step.unsent;
        if (!m_unsent)
            m_veil->hide();   // as the unlink does
        if (k > 0)
            m_watch->check();
        QVERIFY2(m_veil->isVisible() == step.shown, qPrintable(QString("step %1").arg(k)));
        if (step.shown) {
            QCOMPARE(m_veil->maximum(), step.maximum);
            QCOMPARE(m_veil->indicator()->value(), step.value);
            // Nothing is edited under the quit's wait.
            QCOMPARE(m_veil->holdsInput(), step.value < step.maximum);
        }
        QCOMPARE(ended.count(), k == steps.size() - 1 && end >= 0 ? 1 : 0);
    }
    if (end >= 0)
        QCOMPARE(ended.first().first().value<UnsentWritesWatch::End>(), UnsentWritesWatch::End(end));
    QVERIFY(!m_watch->isWaiting());
}

void tst_UnsentWritesWatch::backlogsVeilBecomesTheWaits()
{
    m_unsent = changes(100);
    m_watch->check();
    QVERIFY(m_veil->isVisible());
    QVERIFY(!m_veil->holdsInput());
    m_unsent = changes(80);
    QVERIFY(m_watch->waitForAll(60000));
    QVERIFY(m_veil->holdsInput());
    QVERIFY(!m_veil->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(m_shownWith, QList<int>{100});   // the same veil, not a new one
    QCOMPARE(m_veil->indicator()->value(), 20);
    // The wait keeps its veil from a transfer.
    m_watch->yieldVeil();
    QVERIFY(m_watch->showsOnVeil());
    QVERIFY(m_veil->holdsInput());
}

void tst_UnsentWritesWatch::transferTakesTheBacklogsVeil()
{
    m_unsent = changes(100);
    m_watch->check();
    QVERIFY(m_watch->showsOnVeil());
    m_watch->yieldVeil();
    QVERIFY(!m_watch->showsOnVeil());
    QVERIFY(m_veil->holdsInput());
    // The transfer's progress is left alone while it shows.
    m_veil->setMaxRange(33);
    m_veil->setPersent(5);
    m_unsent = changes(90);
    m_watch->check();
    QCOMPARE(m_veil->maximum(), 33);
    QCOMPARE(m_veil->indicator()->value(), 5);
    QVERIFY(m_veil->holdsInput());
    // Hidden, the next showing starts as one that holds input; the backlog's
    // own makes it see-through again.
    m_veil->hide();
    QVERIFY(!m_veil->isSeeThrough());
    m_watch->check();
    QVERIFY(m_veil->isVisible());
    QVERIFY(!m_veil->holdsInput());
}

QTEST_MAIN(tst_UnsentWritesWatch)
#include "tst_UnsentWritesWatch.moc"
