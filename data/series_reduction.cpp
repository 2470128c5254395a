/*
 * Walks the points once, gathers each run that falls in the same column and keeps at most two
 * points of it; the shorter overload supplies the first x as origin.
 */
#include "data/series_reduction.h"

#include <cmath>

QVector<QPointF> reduce_to_columns(const QVector<QPointF>& points, double x_per_column)
{
    return points.isEmpty() ? points : reduce_to_columns(points, x_per_column, points.first().x());
}

QVector<QPointF> reduce_to_columns(const QVector<QPointF>& points, double x_per_column, double origin)
{
    if (x_per_column <= 0 || points.size() <= 2)
        return points;
    QVector<QPointF> reduced;
    reduced.reserve(points.size());
    int i = 0;
    while (i < points.size()) {
        const double column = std::floor((points[i].x() - origin) / x_per_column);
        int lowest = i;
        int highest = i;
        int next = i + 1;
        for (; next < points.size() && std::floor((points[next].x() - origin) / x_per_column) == column; ++next) {
            if (points[next].y() < points[lowest].y())
                lowest = next;
            if (points[next].y() > points[highest].y())
                highest = next;
        }
        // The smaller index goes first, which keeps the result sorted by x. With columns of 10
        // from origin 0, the points (1,5), (4,9), (8,2) leave (4,9) and then (8,2). A flat column
        // leaves one point.
        reduced.append(points[std::min(lowest, highest)]);
        if (lowest != highest)
            reduced.append(points[std::max(lowest, highest)]);
        i = next;
    }
    return reduced.size() < points.size() ? reduced : points;
}
