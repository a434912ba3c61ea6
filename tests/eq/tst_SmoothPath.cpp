// The response curves' cardinal spline path.
#include "eq/SmoothPath.h"

#include <QtTest>

namespace {

QVector<QPointF> elementsOf(const QPainterPath &path)
{
    QVector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return out;
}

} // namespace

class tst_SmoothPath : public QObject
{
    Q_OBJECT
private slots:
    void twoPointsGiveOneSpan();
    void collinearPointsStayStraight();
    void sampleCount_data();
    void sampleCount();
    void tooFewPointsAreRefused_data();
    void tooFewPointsAreRefused();
    void pointsAndCoordinatesAgree();
};

void tst_SmoothPath::twoPointsGiveOneSpan()
{
    // Samples: start, midpoint, end; the path stops at the midpoint.
    const QPainterPath path = buildSmoothPath({QPointF(0, 0), QPointF(10, 20)}, false, 0.5, 2);
    const QVector<QPointF> e = elementsOf(path);
    QCOMPARE(e.size(), 2);
    QCOMPARE(e[0], QPointF(0, 0));
    QCOMPARE(e[1], QPointF(5, 10));
}

void tst_SmoothPath::collinearPointsStayStraight()
{
    QVector<QPointF> points;
    for (int i = 0; i < 9; ++i)
        points.append(QPointF(10.0 * i, 3.0 * i + 7));
    const QVector<QPointF> e = elementsOf(buildSmoothPath(points, false, 0.5, 2));
    QVERIFY(!e.isEmpty());
    for (const QPointF &p : e)
        QVERIFY2(qAbs(p.y() - (0.3 * p.x() + 7)) < 1e-9, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Inner samples sit half-way between the inputs: the tangents are the chord.
    // (The path skips the repeated joints: e = p0, mid, p1, mid, p2, ...)
    QCOMPARE(e[3], QPointF(15, 11.5));
}

void tst_SmoothPath::sampleCount_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("241, the curve") << 241;
}

void tst_SmoothPath::sampleCount()
{
    QFETCH(int, points);
    QVector<QPointF> list;
    for (int i = 0; i < points; ++i)
        list.append(QPointF(i, (i * 37) % 11));
    // 3(n - 1) samples, every one but the last drawn; the n - 2 inner
    // joints come twice and a path takes a repeated point once.
    const QPainterPath path = buildSmoothPath(list, false, 0.5, 2);
    QCOMPARE(path.elementCount(), 3 * (points - 1) - 1 - (points - 2));
    QCOMPARE(elementsOf(path).first(), list.first());
}

void tst_SmoothPath::tooFewPointsAreRefused_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("closed");
    QTest::newRow("0 open") << 0 << false;
    QTest::newRow("1 open") << 1 << false;
    QTest::newRow("0 closed") << 0 << true;
    QTest::newRow("1 closed") << 1 << true;
}

void tst_SmoothPath::tooFewPointsAreRefused()
{
    QFETCH(int, points);
    QFETCH(bool, closed);
    QVector<QPointF> list;
    for (int i = 0; i < points; ++i)
        list.append(QPointF(i, i));
    QVERIFY(buildSmoothPath(list, closed, 0.5, 2).isEmpty());
    // An odd coordinate count holds one whole point only.
    QVERIFY(buildSmoothPathFromCoordinates({1.0, 2.0, 3.0}, closed, 0.5, 2).isEmpty());
}

void tst_SmoothPath::pointsAndCoordinatesAgree()
{
    const QVector<QPointF> points = {QPointF(0, 5), QPointF(3, 1), QPointF(7, 9), QPointF(12, 2)};
    const QVector<double> coordinates = {0, 5, 3, 1, 7, 9, 12, 2};
    for (bool closed : {false, true})
        QCOMPARE(buildSmoothPath(points, closed, 0.5, 2),
                 buildSmoothPathFromCoordinates(coordinates, closed, 0.5, 2));
}

QTEST_GUILESS_MAIN(tst_SmoothPath)
#include "tst_SmoothPath.moc"
