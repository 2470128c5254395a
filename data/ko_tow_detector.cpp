#include "data/ko_tow_detector.h"

#include <algorithm>

KoTowDetector::KoTowDetector(int next_number)
    : m_next_number(next_number)
{
}

void KoTowDetector::resume(const KoTow& open_tow)
{
    m_tow = open_tow;
    m_in_tow = true;
    m_last_time = open_tow.last_time;
    m_next_number = std::max(m_next_number, open_tow.number + 1);
    m_crossing.reset();
}

void KoTowDetector::begin_candidate(const KoTowReading& reading)
{
    m_crossing = reading;
    m_candidate_port_max = reading.port_tension_kg;
    m_candidate_starboard_max = reading.starboard_tension_kg;
}

KoTowDetector::Change KoTowDetector::add(const KoTowReading& reading, int length_m)
{
    if (reading.time < m_last_time)
        return Change::none;
    const qint64 previous_time = m_last_time;
    m_last_time = reading.time;
    const bool both_past = reading.port_length_m > length_m && reading.starboard_length_m > length_m;
    const bool both_under = reading.port_length_m <= length_m && reading.starboard_length_m <= length_m;

    if (!m_in_tow) {
        if (!both_past) {
            m_crossing.reset();
            return Change::none;
        }
        // Past the length only counts while it is seen: after a stretch without readings
        // the minute starts again.
        if (!m_crossing || reading.time - previous_time > k_hold_seconds)
            begin_candidate(reading);
        m_candidate_port_max = std::max(m_candidate_port_max, reading.port_tension_kg);
        m_candidate_starboard_max = std::max(m_candidate_starboard_max, reading.starboard_tension_kg);
        if (reading.time - m_crossing->time < k_hold_seconds)
            return Change::none;
        m_tow = KoTow();
        m_tow.number = m_next_number++;
        m_tow.start = m_crossing->time;
        m_tow.start_position = m_crossing->position;
        m_tow.port_max_kg = m_candidate_port_max;
        m_tow.starboard_max_kg = m_candidate_starboard_max;
        m_tow.last_time = reading.time;
        m_in_tow = true;
        m_crossing.reset();
        return Change::started;
    }

    m_tow.port_max_kg = std::max(m_tow.port_max_kg, reading.port_tension_kg);
    m_tow.starboard_max_kg = std::max(m_tow.starboard_max_kg, reading.starboard_tension_kg);
    m_tow.last_time = reading.time;
    if (!both_under) {
        // One warp still out (or both again): the tow goes on.
        m_crossing.reset();
        return Change::none;
    }
    if (!m_crossing) {
        m_crossing = reading;
        m_before_crossing_time = previous_time;
    }
    if (reading.time - m_crossing->time < k_hold_seconds)
        return Change::none;
    // After a stretch without readings (the program was off) the first reading under the
    // length says only that the tow ended somewhere in it: the last second it was seen
    // is the honest end.
    const bool seen_crossing = m_crossing->time - m_before_crossing_time <= k_hold_seconds;
    m_tow.end = seen_crossing ? m_crossing->time : m_before_crossing_time;
    m_tow.end_position = seen_crossing ? m_crossing->position : KoTowPosition();
    m_tow.last_time = m_tow.end;
    m_tow.open = false;
    m_in_tow = false;
    m_crossing.reset();
    return Change::ended;
}
