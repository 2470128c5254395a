/*
 * Keeps a sliding window of readings and refits a line on each add, so the getters just scale or
 * pass on the stored fit. Until valid() holds, they fall back to 0 or to the newest reading.
 */
#include "tension/tension_trend.h"

TensionTrend::TensionTrend(int64_t window_ms) : m_window_ms(window_ms > 0 ? window_ms : 1) {}

void TensionTrend::add(int64_t time_ms, double tonnes)
{
    if (!m_readings.empty() && time_ms < m_readings.back().time_ms)
        m_readings.clear();
    m_readings.push_back({time_ms, tonnes});
    // Stops at the new reading at the latest, as its own age is 0 and the window is at least 1 ms.
    while (time_ms - m_readings.front().time_ms > m_window_ms)
        m_readings.pop_front();
    // The newest time is the origin of the fit, so value_at_origin is the fitted tension now.
    m_fit = fit_line(m_readings.begin(), m_readings.end(), time_ms, [](const Reading& r) { return r.time_ms; },
                     [](const Reading& r) { return r.tonnes; });
}

void TensionTrend::clear()
{
    m_readings.clear();
    m_fit = {};
}

bool TensionTrend::valid() const
{
    // With a window of 30000 ms the readings have to span 15000 ms; doubling the span avoids
    // halving an odd window.
    return m_readings.size() >= 3 && 2 * (m_readings.back().time_ms - m_readings.front().time_ms) >= m_window_ms;
}

double TensionTrend::slope_per_minute() const
{
    return valid() ? m_fit.slope_per_ms * 60000.0 : 0.0;
}

double TensionTrend::slope_per_second() const
{
    return valid() ? m_fit.slope_per_ms * 1000.0 : 0.0;
}

double TensionTrend::fitted_now() const
{
    if (m_readings.empty())
        return 0.0;
    return valid() ? m_fit.value_at_origin : m_readings.back().tonnes;
}

double TensionTrend::fit_quality() const
{
    return valid() ? m_fit.quality : 0.0;
}

