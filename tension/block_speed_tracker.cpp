/*
 * Turns raw warp lengths into smoothed block speeds in knots. Each reading after the first adds a
 * step per side; each working poll tick sums those steps into a speed, pushes it into a history
 * and publishes the history's mean. The settle ticks must be used up before speeds are worked out.
 */
#include "tension/block_speed_tracker.h"

#include <cmath>

namespace {

constexpr double knots_per_metre_per_second = 1.94384;
constexpr long double mean_offset = 1000;

// One speed per tick into the history; a step list without elapsed time adds nothing,
// so the smoothed speed is the mean of the ticks that had one.
void add_speed(BlockSpeedTracker::SpeedHistory& history, const BlockSpeedTracker::LengthSteps& steps,
               float scale_length)
{
    if (const std::optional<double> speed = BlockSpeedTracker::block_speed(steps, scale_length))
        history.push_back(*speed);
}

// Trimmed in a loop so that a change of the poll interval, or more readings than
// ticks, cannot leave a list longer than its window.
template <typename List>
void trim(List& list, std::size_t keep)
{
    while (list.size() > keep)
        list.pop_front();
}

} // namespace

void BlockSpeedTracker::add_reading(qint64 now_ms, int16_t left_length, int16_t right_length)
{
    // Zero means there is no previous reading, so this one only sets the starting point for the
    // next step.
    if (m_last_step_time != 0) {
        const qint64 elapsed = now_ms - m_last_step_time;
        m_left_steps.emplace_back(elapsed, double(left_length) - double(m_last_left_length));
        m_right_steps.emplace_back(elapsed, double(right_length) - double(m_last_right_length));
    }
    m_last_step_time = now_ms;
    m_last_left_length = left_length;
    m_last_right_length = right_length;
}

void BlockSpeedTracker::tick(bool connected, int poll_interval_ms, float scale_length_left,
                             float scale_length_right)
{
    // Only connected ticks use up the settling; readings still gather steps meanwhile.
    if (m_settle_count > 0) {
        if (connected)
            --m_settle_count;
    } else if (connected) {
        update_speeds(poll_interval_ms, scale_length_left, scale_length_right);
    } else if (!m_left_steps.empty() || !m_right_steps.empty()) {
        clear_speeds();
    }
}

void BlockSpeedTracker::update_speeds(int poll_interval_ms, float scale_length_left, float scale_length_right)
{
    add_speed(m_left_history, m_left_steps, scale_length_left);
    add_speed(m_right_history, m_right_steps, scale_length_right);
    m_left_speed = offset_mean(m_left_history);
    m_right_speed = offset_mean(m_right_history);
    // Trimmed to one below the limit, which leaves room for the next step before the next sum.
    trim(m_left_steps, max_steps - 1);
    trim(m_right_steps, max_steps - 1);
    // At 500 ms the window is 8: 7 speeds stay and the next tick adds the eighth before taking the
    // mean. The smallest window is 4, so window - 1 cannot wrap round.
    const std::size_t window = std::size_t(history_window(poll_interval_ms));
    trim(m_left_history, window - 1);
    trim(m_right_history, window - 1);
}

void BlockSpeedTracker::clear_speeds()
{
    m_left_steps.clear();
    m_right_steps.clear();
    m_left_history.clear();
    m_right_history.clear();
    m_left_speed = 0;
    m_right_speed = 0;
}

void BlockSpeedTracker::reset()
{
    clear_speeds();
    m_last_left_length = 0;
    m_last_right_length = 0;
    m_last_step_time = 0;
    m_settle_count = settle_ticks;
}

std::optional<double> BlockSpeedTracker::block_speed(const LengthSteps& steps, float scale_length)
{
    // Without steps the speed is 0 and enters the history, unlike steps without elapsed time.
    if (steps.empty())
        return 0.0;
    double length_change = 0;
    qint64 elapsed_ms = 0;
    for (const LengthStep& step : steps) {
        elapsed_ms += step.first;
        length_change += step.second;
    }
    // Not positive also when the clock was set back between readings.
    if (elapsed_ms <= 0)
        return std::nullopt;
    // Two steps of 500 ms and 1 m at scale 1 make 2 m in 1 s, or 3.88768 knots.
    return double(scale_length) * length_change / (double(elapsed_ms) / 1000.0) * knots_per_metre_per_second;
}

// The shift keeps the sign that squaring would lose: -2 and 2 become 998 and 1002, whose quadratic
// mean is about 1000.002, so the result is about 0.002 and not 2.
double BlockSpeedTracker::offset_mean(const SpeedHistory& history)
{
    if (history.empty())
        return 0;
    long double sum_of_squares = 0;
    for (double speed : history) {
        const long double shifted = speed + mean_offset;
        sum_of_squares += shifted * shifted;
    }
    return double(std::sqrt(sum_of_squares / history.size()) - mean_offset);
}

// The windows for 500 and 1000 ms span 4 s; 250 ms takes the default of 10 ticks, 2.5 s.
int BlockSpeedTracker::history_window(int poll_interval_ms)
{
    switch (poll_interval_ms) {
    case 500: return 8;
    case 750: return 6;
    case 1000: return 4;
    default: return 10;
    }
}
