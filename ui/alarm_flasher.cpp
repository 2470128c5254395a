#include "ui/alarm_flasher.h"

#include "ui/monotonic_clock.h"

#include <QTimer>

#include <algorithm>

AlarmFlasher::AlarmFlasher(QObject* parent)
    : QObject(parent)
    , m_clock(monotonic_clock::ms)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &AlarmFlasher::sl_edge);
}

bool AlarmFlasher::lit_at(qint64 ms_since_start)
{
    return ms_since_start >= 0 && ms_since_start % period_ms < lit_ms;
}

qint64 AlarmFlasher::next_edge_after(qint64 ms_since_start)
{
    const qint64 phase = std::max<qint64>(ms_since_start, 0) % period_ms;
    return phase < lit_ms ? lit_ms - phase : period_ms - phase;
}

void AlarmFlasher::start()
{
    m_started_at = m_clock();
    m_running = true;
    sl_edge();
}

void AlarmFlasher::stop()
{
    m_timer->stop();
    m_running = false;
    if (m_lit) {
        m_lit = false;
        emit litChanged();
    }
}

// The phase is worked out from the clock at every edge, so a late timer (a loaded
// machine) shortens the next half period instead of drifting.
void AlarmFlasher::sl_edge()
{
    if (!m_running)
        return;
    const bool lit = lit_at(m_clock() - m_started_at);
    if (lit != m_lit) {
        m_lit = lit;
        emit litChanged();
    }
    schedule();
}

void AlarmFlasher::schedule()
{
    m_timer->start(int(next_edge_after(m_clock() - m_started_at)));
}
