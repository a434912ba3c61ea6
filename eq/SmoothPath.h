#pragma once
// Cardinal spline through a list of points (Catmull-Rom at tension 0.5),
// sampled into short straight segments: the response curves' paths.

#include <QPainterPath>
#include <QPointF>
#include <QVector>

// Flattens the points into x0, y0, x1, y1, ... and builds the path from them.
QPainterPath buildSmoothPath(const QVector<QPointF> &points, bool closed, double tension, int segments);

// coordinates holds 2n values for n points. Every span from point i to i+1
// is sampled at segments + 1 parameter values (joints repeat); the path ends
// one sample before the last. Fewer than 2 points (or segments < 1) give an
// empty path.
QPainterPath buildSmoothPathFromCoordinates(const QVector<double> &coordinates, bool closed, double tension,
                                            int segments);
