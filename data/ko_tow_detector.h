#pragma once
// Finds the tows in the stream of tension readings by itself: a tow begins when both
// warps are paid out past a length and ends when both are back under it. Either change
// counts only once it has held for k_hold_seconds, so a warp paid out for a test or a
// short dip under the length while the gear is handled neither starts nor splits a tow;
// the times recorded are those of the crossings. Plain value logic, any one thread.

#include "data/ko_tow_log.h"

#include <optional>

struct KoTowReading {
    qint64 time = 0;
    int port_length_m = 0;
    int starboard_length_m = 0;
    int port_tension_kg = 0;
    int starboard_tension_kg = 0;
    KoTowPosition position;
};

class KoTowDetector {
public:
    static constexpr qint64 k_hold_seconds = 60;

    enum class Change { none, started, ended };

    // next_number: the number the next tow gets.
    explicit KoTowDetector(int next_number);

    // Goes on with a tow the log holds as open (the program stopped during it).
    void resume(const KoTow& open_tow);

    // One reading of both warps, with length the setting in force. Readings that go back
    // in time are ignored.
    Change add(const KoTowReading& reading, int length_m);

    bool in_tow() const { return m_in_tow; }
    // The tow in progress, or the one that just ended.
    const KoTow& tow() const { return m_tow; }

private:
    void begin_candidate(const KoTowReading& reading);

    int m_next_number;
    bool m_in_tow = false;
    KoTow m_tow;
    qint64 m_last_time = -1;
    // The reading before the end crossing: the last second the tow was seen going on.
    qint64 m_before_crossing_time = 0;
    // The crossing that may become a start or an end once it has held.
    std::optional<KoTowReading> m_crossing;
    // Maxima since the start crossing, before the tow is confirmed.
    int m_candidate_port_max = 0;
    int m_candidate_starboard_max = 0;
};
