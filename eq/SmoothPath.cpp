/*
 * Turns a list of points into a curve by cubic Hermite interpolation and returns it as a path of
 * straight pieces. The QPointF form only flattens its points and hands them on. The coordinate
 * form pads the list with neighbours for the end points, samples span after span into one list,
 * and joins those samples with lines.
 */
#include "eq/SmoothPath.h"

QPainterPath buildSmoothPath(const QVector<QPointF> &points, bool closed, double tension, int segments)
{
    QVector<double> coordinates;
    coordinates.reserve(points.size() * 2);
    for (const QPointF &p : points) {
        coordinates.append(p.x());
        coordinates.append(p.y());
    }
    return buildSmoothPathFromCoordinates(coordinates, closed, tension, segments);
}

QPainterPath buildSmoothPathFromCoordinates(const QVector<double> &coordinates, bool closed, double tension,
                                            int segments)
{
    const int n = coordinates.size() / 2;
    // Without a whole span the end extension would read past the list.
    if (n < 2 || segments < 1)
        return QPainterPath();

    // Every span needs a point before and after it.
    QVector<double> p;
    p.reserve(2 * n + 6);
    const double firstX = coordinates[0], firstY = coordinates[1];
    const double lastX = coordinates[2 * n - 2], lastY = coordinates[2 * n - 1];
    // Closed, the last point goes in twice ahead of the first, so n points give n spans, starting
    // with last to first. Open, both ends are doubled, giving n - 1 spans.
    if (closed) {
        p << lastX << lastY << lastX << lastY;
        p << coordinates.mid(0, 2 * n);
        p << firstX << firstY;
    } else {
        p << firstX << firstY;
        p << coordinates.mid(0, 2 * n);
        p << lastX << lastY;
    }

    QVector<QPointF> result;
    result.reserve((p.size() / 2) * (segments + 1));
    // Three open points make 10 values, so i takes 2 and 4 and p[9] is the last one read.
    for (int i = 2; i < p.size() - 4; i += 2) {
        const double t1x = tension * (p[i + 2] - p[i - 2]);
        const double t2x = tension * (p[i + 4] - p[i]);
        const double t1y = tension * (p[i + 3] - p[i - 1]);
        const double t2y = tension * (p[i + 5] - p[i + 1]);
        for (int k = 0; k <= segments; ++k) {
            const double s = double(k) / segments;
            const double s2 = s * s;
            const double s3 = s2 * s;
            // At s = 0 only c1 is 1 and at s = 1 only c2, so the curve meets each point.
            const double c1 = 2 * s3 - 3 * s2 + 1;
            const double c2 = -2 * s3 + 3 * s2;
            const double c3 = s3 - 2 * s2 + s;
            const double c4 = s3 - s2;
            result.append(QPointF(c1 * p[i] + c2 * p[i + 2] + c3 * t1x + c4 * t2x,
                                  c1 * p[i + 1] + c2 * p[i + 3] + c3 * t1y + c4 * t2y));
        }
    }

    QPainterPath path;
    if (result.isEmpty())
        return path;
    path.moveTo(result.first());
    for (int k = 1; k < result.size() - 1; ++k)
        path.lineTo(result[k]);
    if (closed)
        path.closeSubpath();
    return path;
}
