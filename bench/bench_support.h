#pragma once
// Small helpers of the port benchmarks: process CPU time, resident memory, running the
// event loop for a while or until a condition holds, and percentiles. Free ports and
// pseudo-terminal pairs come from tests/support.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace bench {

// User plus system CPU time of the whole process, in seconds.
inline double process_cpu_seconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One "Vm…" line of /proc/self/status in kilobytes (format e.g. "VmRSS: %ld kB"), or -1.
inline long status_kib(const char* format)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof(line), status)) {
        if (std::sscanf(line, format, &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

inline long resident_kib()
{
    return status_kib("VmRSS: %ld kB");
}

// Runs the event loop until the condition holds or the time is up; true if it held.
template <typename Condition>
bool run_until(Condition condition, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline void run_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * (values.size() - 1) + 0.5));
    return values[index];
}

} // namespace bench
