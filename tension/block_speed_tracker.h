#pragma once
// The block speed of both warps: length steps between readings, one instantaneous
// speed per poll tick, smoothed over a window of ticks, and the settle ticks after a
// connect or a length reset during which no speed is worked out. GUI thread only.

#include <QtGlobal>

#include <deque>
#include <optional>
#include <utility>

class BlockSpeedTracker {
public:
    // (elapsed milliseconds, length change) between two readings.
    using LengthStep = std::pair<qint64, double>;
    using LengthSteps = std::deque<LengthStep>;
    using SpeedHistory = std::deque<double>;

    // A reading's raw lengths at now_ms: records the steps since the previous reading.
    void add_reading(qint64 now_ms, int16_t left_length, int16_t right_length);

    // One poll tick: a settle tick, a speed update while connected, or the clearing of
    // the speed state while disconnected.
    void tick(bool connected, int poll_interval_ms, float scale_length_left, float scale_length_right);

    // Everything back to the start, followed by the settle ticks.
    void reset();
    // The next reading starts afresh instead of making a step from an old one.
    void forget_last_step() { m_last_step_time = 0; }
    void start_settling() { m_settle_count = settle_ticks; }

    double left_speed() const { return m_left_speed; }
    double right_speed() const { return m_right_speed; }
    int settle_count() const { return m_settle_count; }
    int left_step_count() const { return int(m_left_steps.size()); }
    int left_history_size() const { return int(m_left_history.size()); }

    // Knots from the summed steps; nothing when no time has passed over them (two
    // readings in the same millisecond), which would divide by zero.
    static std::optional<double> block_speed(const LengthSteps& steps, float scale_length);
    // The quadratic mean of the speeds shifted by 1000, shifted back.
    static double offset_mean(const SpeedHistory& history);
    // Ticks of speed history kept for a poll interval.
    static int history_window(int poll_interval_ms);

    static constexpr int settle_ticks = 4;
    static constexpr int max_steps = 10;

private:
    void update_speeds(int poll_interval_ms, float scale_length_left, float scale_length_right);
    void clear_speeds();

    LengthSteps m_left_steps;
    LengthSteps m_right_steps;
    SpeedHistory m_left_history;
    SpeedHistory m_right_history;
    double m_left_speed = 0;
    double m_right_speed = 0;
    qint64 m_last_step_time = 0;
    int16_t m_last_left_length = 0;
    int16_t m_last_right_length = 0;
    int m_settle_count = 0;
};
