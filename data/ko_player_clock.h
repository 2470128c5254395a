#pragma once
// The player's position and speed in a recording: epoch seconds that advance by one step
// per player tick. A plain value; the hub keeps one on the GUI thread.

#include <QtGlobal>

class KoPlayerClock {
public:
    // The player ticks every this many milliseconds.
    static constexpr int tick_ms = 100;

    void set_position(qint64 seconds);
    // Playback at this many times real time.
    void set_speed(uint times_real_time);
    void tick();
    // The position truncated toward zero to whole seconds.
    qint64 seconds() const;

private:
    // Milliseconds: tenths of a second added to epoch seconds in floating point come out
    // short, and x1 would lag a tick.
    qint64 m_position_ms = 0;
    qint64 m_step_ms = tick_ms;
};
