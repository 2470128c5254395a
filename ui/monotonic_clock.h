#pragma once
// The default clock of the alarm timers: milliseconds on one steady scale for the whole
// process, counted from its first use, so a stepped system clock never shortens or
// stretches a flash or a silence. Any thread.

#include <QtGlobal>

namespace monotonic_clock {

qint64 ms();

}  // namespace monotonic_clock
