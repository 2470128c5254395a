#pragma once
// The points of one chart series with a min/max pyramid over them: the lowest and the
// highest point of any run of points in O(log n), so that the series is thinned to the
// plot's pixel columns in time that grows with the columns, not with the points. Level k
// of the pyramid holds, for each block of 2^k points, the index of its lowest and of its
// highest point. Any thread; not shared between threads.

#include <QPointF>
#include <QVector>

#include <vector>

class KoColumnPoints {
public:
    KoColumnPoints() = default;
    // Points sorted by x.
    explicit KoColumnPoints(QVector<QPointF> points);

    void append(const QPointF& point);
    void replace_last(const QPointF& point);
    const QVector<QPointF>& points() const { return m_points; }
    int size() const { return m_points.size(); }

    // The index of the lowest and of the highest point in [first, last) (the first of
    // equal ones); false for an empty range.
    bool extremes(int first, int last, int* lowest, int* highest) const;
    // The points as the plot shows them: where a column `x_per_column` wide (counted from
    // x = origin) holds more than one point, only its lowest and highest in their order;
    // the points unchanged when that thins nothing or x_per_column <= 0.
    // With view_to > view_from only the points within [view_from, view_to] and one beyond
    // each end count, and none when the points lie wholly outside it.
    QVector<QPointF> reduced(double x_per_column, double origin = 0, double view_from = 0, double view_to = 0) const;

private:
    struct Node {
        int lowest;
        int highest;
    };
    Node combined(const Node& left, const Node& right) const;
    // Makes the nodes over point `index` anew, level by level.
    void update_path(int index);

    QVector<QPointF> m_points;
    std::vector<std::vector<Node>> m_levels;
};
