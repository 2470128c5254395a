/*
 * A function-local static starts the timer on the first call; later calls read its elapsed time.
 */
#include "ui/monotonic_clock.h"

#include <QElapsedTimer>

namespace monotonic_clock {

qint64 ms()
{
    static const QElapsedTimer since_start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return since_start.elapsed();
}

}  // namespace monotonic_clock
