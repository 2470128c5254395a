#pragma once
// The recent soundings under the vessel, oldest first, from which the data hub reads the
// depth the trawl passes over now. GUI thread only.

#include <QtGlobal>

#include <deque>
#include <optional>

class KoSounderHistory {
public:
    // The history never holds more entries than this.
    static constexpr int capacity = 3599;

    // Appends one sounding. A sounding older than the newest entry (the clock was set
    // back) first drops the entries after it, so the history stays in time order.
    void append(qint64 time, float depth);
    void clear();
    int size() const { return int(m_entries.size()); }

    // The depth of the last sounding before `target` whose successor is at or after it,
    // or of the oldest sounding when it was taken exactly at `target`; nothing when the
    // history does not reach back or forward to `target`.
    std::optional<float> depth_at(qint64 target) const;

private:
    struct Entry {
        qint64 time;
        float depth;
    };
    std::deque<Entry> m_entries;
};
