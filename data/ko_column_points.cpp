/*
 * Thins a curve to the pixel columns of a plot while keeping its peaks. Each pyramid node stores
 * indices into the point list, not values, so a changed point needs its path to the top worked out
 * again. Appending or replacing the last point redoes just that path. reduced cuts the points to
 * the view, finds each column's run by binary search and asks extremes for its two outermost
 * points.
 */
#include "data/ko_column_points.h"

#include <algorithm>
#include <cmath>

KoColumnPoints::KoColumnPoints(QVector<QPointF> points)
    : m_points(std::move(points))
{
    std::vector<Node> level;
    level.reserve(size_t(m_points.size()));
    for (int i = 0; i < m_points.size(); ++i)
        level.push_back({i, i});
    // Pushed even when there are no points, so that back() in the loop below is valid.
    m_levels.push_back(std::move(level));
    while (m_levels.back().size() > 1) {
        const std::vector<Node>& below = m_levels.back();
        std::vector<Node> above;
        above.reserve((below.size() + 1) / 2);
        // An unpaired last block moves up unchanged, so 5 points give levels of 5, 3, 2 and 1
        // nodes.
        for (size_t j = 0; j < below.size(); j += 2)
            above.push_back(j + 1 < below.size() ? combined(below[j], below[j + 1]) : below[j]);
        m_levels.push_back(std::move(above));
    }
}

KoColumnPoints::Node KoColumnPoints::combined(const Node& left, const Node& right) const
{
    // Strict comparisons keep the left index on a tie, which is how the first of equal points
    // wins.
    return {m_points[right.lowest].y() < m_points[left.lowest].y() ? right.lowest : left.lowest,
            m_points[right.highest].y() > m_points[left.highest].y() ? right.highest : left.highest};
}

void KoColumnPoints::update_path(int index)
{
    if (m_levels.empty())
        m_levels.emplace_back();
    std::vector<Node>& leaves = m_levels.front();
    // The index may be at most one past the last leaf, since a single leaf is added.
    if (size_t(index) >= leaves.size())
        leaves.push_back({index, index});
    size_t at = size_t(index);
    for (size_t k = 1; m_levels[k - 1].size() > 1; ++k) {
        // The level is added before the references below are taken, because growing m_levels may
        // move its elements. A fifth point lengthens the levels from 4, 2, 1 to 5, 3, 2 and adds a
        // new top.
        if (k == m_levels.size())
            m_levels.emplace_back();
        const std::vector<Node>& below = m_levels[k - 1];
        at /= 2;
        const size_t left = 2 * at;
        const Node node = left + 1 < below.size() ? combined(below[left], below[left + 1]) : below[left];
        std::vector<Node>& level = m_levels[k];
        if (at < level.size())
            level[at] = node;
        else
            level.push_back(node);
    }
}

void KoColumnPoints::append(const QPointF& point)
{
    m_points.append(point);
    update_path(m_points.size() - 1);
}

void KoColumnPoints::replace_last(const QPointF& point)
{
    if (m_points.isEmpty()) {
        append(point);
        return;
    }
    m_points.last() = point;
    // The leaf still holds the same index, but the nodes above chose by the old height and must
    // choose again.
    update_path(m_points.size() - 1);
}

bool KoColumnPoints::extremes(int first, int last, int* lowest, int* highest) const
{
    first = std::max(first, 0);
    last = std::min(last, m_points.size());
    if (first >= last)
        return false;
    bool found = false;
    Node result{first, first};
    int at = first;
    while (at < last) {
        // The largest block that starts here and ends within the range.
        size_t k = 0;
        // For the range [3, 8) this takes point 3 alone, then the block of four starting at 4, so
        // two nodes cover five points.
        while (k + 1 < m_levels.size() && at % (1 << (k + 1)) == 0 && at + (1 << (k + 1)) <= last)
            ++k;
        const Node& node = m_levels[k][size_t(at >> k)];
        result = found ? combined(result, node) : node;
        found = true;
        at += 1 << k;
    }
    *lowest = result.lowest;
    *highest = result.highest;
    return true;
}

QVector<QPointF> KoColumnPoints::reduced(double x_per_column, double origin, double view_from, double view_to) const
{
    int first = 0;
    int end = m_points.size();
    if (view_to > view_from && !m_points.isEmpty()) {
        if (m_points.constLast().x() < view_from || m_points.constFirst().x() > view_to)
            return {};
        const auto by_x = [](const QPointF& p, double x) { return p.x() < x; };
        // One step back takes in the neighbour outside the view, so the line reaches the edge.
        // With x running 0 to 10 and a view of [3, 6], points 2 to 7 remain.
        first = std::max(0, int(std::lower_bound(m_points.begin(), m_points.end(), view_from, by_x) - m_points.begin()) - 1);
        end = std::min(m_points.size(),
                       int(std::upper_bound(m_points.begin(), m_points.end(), view_to,
                                            [](double x, const QPointF& p) { return x < p.x(); })
                           - m_points.begin())
                           + 1);
    }
    if (x_per_column <= 0 || end - first <= 2)
        return m_points.mid(first, end - first);
    // Columns are counted from origin and not from the view's edge, so moving the window does not
    // shift their boundaries. With width 10 and origin 0, x = 25 falls in column 2.
    const auto column_of = [&](const QPointF& p) { return std::floor((p.x() - origin) / x_per_column); };
    QVector<QPointF> result;
    int at = first;
    while (at < end) {
        const double column = column_of(m_points[at]);
        // The first point of a later column.
        const int next = int(std::upper_bound(m_points.begin() + at, m_points.begin() + end, column,
                                              [&](double c, const QPointF& p) { return c < column_of(p); })
                             - m_points.begin());
        int lowest = at;
        int highest = at;
        extremes(at, next, &lowest, &highest);
        // The smaller index goes first, which keeps the result sorted by x.
        result.append(m_points[std::min(lowest, highest)]);
        if (lowest != highest)
            result.append(m_points[std::max(lowest, highest)]);
        at = next;
    }
    return result.size() < end - first ? result : m_points.mid(first, end - first);
}
