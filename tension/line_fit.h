#pragma once
// The least-squares straight line through timed values, for the tension trend and the
// hook-up warning. Times are taken relative to an origin the caller names (the newest
// reading, say), so the sums stay small whatever the clock's epoch.

#include <cstdint>

struct LineFit {
    int count = 0;
    double mean = 0;
    double slope_per_ms = 0;
    double value_at_origin = 0;
    double quality = 0;            // share of the variance the line explains, 0…1
    double residual_variance = 0;  // mean square distance of the values from the line
};

// time_of(element) gives milliseconds, value_of(element) the value.
template <typename Iterator, typename TimeOf, typename ValueOf>
LineFit fit_line(Iterator first, Iterator last, int64_t origin_ms, TimeOf time_of, ValueOf value_of)
{
    LineFit fit;
    double sum_t = 0, sum_y = 0;
    for (Iterator it = first; it != last; ++it) {
        sum_t += double(time_of(*it) - origin_ms);
        sum_y += value_of(*it);
        ++fit.count;
    }
    if (fit.count == 0)
        return fit;
    const double mean_t = sum_t / fit.count;
    fit.mean = sum_y / fit.count;
    double s_tt = 0, s_ty = 0, s_yy = 0;
    for (Iterator it = first; it != last; ++it) {
        const double dt = double(time_of(*it) - origin_ms) - mean_t;
        const double dy = value_of(*it) - fit.mean;
        s_tt += dt * dt;
        s_ty += dt * dy;
        s_yy += dy * dy;
    }
    if (s_tt <= 0) {
        fit.value_at_origin = fit.mean;
        fit.residual_variance = s_yy / fit.count;
        return fit;
    }
    fit.slope_per_ms = s_ty / s_tt;
    fit.value_at_origin = fit.mean - fit.slope_per_ms * mean_t;
    const double explained = s_ty * s_ty / s_tt;
    fit.quality = s_yy > 0 ? explained / s_yy : 0;
    fit.residual_variance = explained < s_yy ? (s_yy - explained) / fit.count : 0;
    return fit;
}
