/*
 * Keeps the soundings in a deque sorted by time, which the binary search in depth_at relies on;
 * append restores that order before it adds an entry.
 */
#include "data/ko_sounder_history.h"

#include <algorithm>

void KoSounderHistory::append(qint64 time, float depth)
{
    // Entries of an equal time stay, so a time can occur twice.
    while (!m_entries.empty() && m_entries.back().time > time)
        m_entries.pop_back();
    m_entries.push_back({time, depth});
    if (int(m_entries.size()) > capacity)
        m_entries.pop_front();
}

void KoSounderHistory::clear()
{
    m_entries.clear();
}

std::optional<float> KoSounderHistory::depth_at(qint64 target) const
{
    // The first entry at or after the target; the one before it spans the target.
    const auto first_not_before = std::lower_bound(
        m_entries.cbegin(), m_entries.cend(), target, [](const Entry& e, qint64 t) { return e.time < t; });
    if (first_not_before == m_entries.cend())
        return std::nullopt;
    if (first_not_before == m_entries.cbegin()) {
        if (first_not_before->time == target)
            return first_not_before->depth;
        return std::nullopt;
    }
    // With soundings at 10 and 12, targets 11 and 12 both give the depth taken at 10.
    return std::prev(first_not_before)->depth;
}
