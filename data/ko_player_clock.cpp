#include "data/ko_player_clock.h"

void KoPlayerClock::set_position(qint64 seconds)
{
    m_position_ms = seconds * 1000;
}

void KoPlayerClock::set_speed(uint times_real_time)
{
    // Seconds per second times the tick's length is the step per tick.
    m_step_ms = qint64(times_real_time) * tick_ms;
}

void KoPlayerClock::tick()
{
    m_position_ms += m_step_ms;
}

qint64 KoPlayerClock::seconds() const
{
    return m_position_ms / 1000;
}
