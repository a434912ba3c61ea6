// The single shots that finish a widget's look: each runs once, counts as
// pending inside its context (and anything around it) until it has, and
// stops counting when its context goes first. Tests wait on that count
// before they read a page.
#include "widgets/LayoutTimer.h"

#include <QWidget>
#include <QtTest>

#include <memory>

class TestLayoutTimer : public QObject
{
    Q_OBJECT

private slots:
    void pendingUntilRun_data();
    void pendingUntilRun();
};

void TestLayoutTimer::pendingUntilRun_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("contextGoesFirst");
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("a moment later") << 30 << false;
    QTest::newRow("its context goes first") << 30 << true;
}

void TestLayoutTimer::pendingUntilRun()
{
    QFETCH(int, ms);
    QFETCH(bool, contextGoesFirst);
    QWidget page;
    auto *part = new QWidget(&page);
    auto *context = new QWidget(part);
    QWidget elsewhere;
    int runs = 0;
    LayoutTimer::singleShot(ms, context, [&runs] { ++runs; });
    QCOMPARE(LayoutTimer::pendingWithin(context), 1);
    QCOMPARE(LayoutTimer::pendingWithin(&page), 1);
    QCOMPARE(LayoutTimer::pendingWithin(&elsewhere), 0);
    if (contextGoesFirst) {
        delete context;
        QCOMPARE(LayoutTimer::pendingWithin(&page), 0);
        QTest::qWait(ms + 50);
        QCOMPARE(runs, 0);
        return;
    }
    // Not run before its time, even with the events processed.
    QCoreApplication::processEvents();
    if (ms > 0)
        QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
    QCOMPARE(LayoutTimer::pendingWithin(&page), 0);
    QTest::qWait(ms + 50);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestLayoutTimer)
#include "tst_LayoutTimer.moc"
