#pragma once
// The rate of change of one warp's tension: a least-squares line through the readings of
// the last few seconds. Any thread, one owner (plain value type).

#include "tension/line_fit.h"

#include <cstdint>
#include <deque>

class TensionTrend {
public:
    // The readings kept are those not older than window_ms before the newest one.
    explicit TensionTrend(int64_t window_ms = 30000);

    // A reading at time_ms (milliseconds on a steady clock) of tonnes. A reading older than
    // the newest one starts the trend afresh: the clock it came from was restarted.
    void add(int64_t time_ms, double tonnes);
    // Forgets every reading (the meter was lost: its old readings say nothing of now).
    void clear();

    // The slope is known once the readings span at least half the window.
    bool valid() const;
    // Tonnes per minute; 0 while not valid.
    double slope_per_minute() const;
    // Tonnes per second; 0 while not valid.
    double slope_per_second() const;
    // The fitted tension at the newest reading; the newest reading while not valid.
    double fitted_now() const;
    // Share of the readings' variance the line explains (1 for a straight rise, near 0
    // for a swell); 0 while not valid or when the readings do not vary.
    double fit_quality() const;
    int count() const { return int(m_readings.size()); }

private:
    struct Reading {
        int64_t time_ms;
        double tonnes;
    };
    int64_t m_window_ms;
    std::deque<Reading> m_readings;
    LineFit m_fit;
};
