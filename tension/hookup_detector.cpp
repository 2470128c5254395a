/*
 * Decides reading by reading whether one warp's tension has climbed out of its own recent past.
 * Each reading goes into the samples, the climb and the half-minute blocks first, and the present
 * level is then judged. While no warning stands, the level is tested against a baseline computed
 * afresh from the older samples; once one is raised, only the baseline and threshold frozen at
 * that moment count. The walks over the samples rely on their being in time order and not empty.
 */
#include "tension/hookup_detector.h"

#include "tension/line_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// This also sets where the baseline starts, since baseline() begins at the oldest sample kept.
constexpr int64_t kKeptMs = 90000;
constexpr int64_t kBaselineEndMs = 30000;   // the baseline ends this long before now
// With the 30 s left out at the end, the first baseline comes no earlier than 70 s after the first
// reading.
constexpr int64_t kBaselineMinSpanMs = 40000;
constexpr int kBaselineMinCount = 10;
constexpr int64_t kLevelMs = 3000;
constexpr int64_t kSlopeMs = 8000;
constexpr int64_t kSpeedLevelMs = 5000;
constexpr int64_t kLengthSteadyMs = kKeptMs;  // the baseline too is of a warp at rest
constexpr double kLengthSteadyM = 5.0;
constexpr int64_t kHoldMs = 2000;
constexpr int64_t kBlockMs = 30000;
constexpr int64_t kRecentMs = 900000;

}  // namespace

// For a scatter of 0.2 t, Normal asks for 1.5 * 0.2 + 0.25 = 0.55 t with a speed and 2.5 * 0.2 +
// 0.4 = 0.9 t without. The speed drop of 0 in the sets without a speed is not read by condition().
HookupDetector::Thresholds HookupDetector::thresholds(Sensitivity sensitivity, bool with_speed)
{
    // With a speed the loss of way confirms what the tension says, so the tension may
    // speak earlier; alone it must stand clearly above any crest of the sea.
    switch (sensitivity) {
    case Sensitivity::High:
        return with_speed ? Thresholds{1.2, 0.15, 0.02, 0.2} : Thresholds{2.0, 0.25, 0.03, 0};
    case Sensitivity::Low:
        return with_speed ? Thresholds{2.0, 0.35, 0.03, 0.4} : Thresholds{3.0, 0.6, 0.05, 0};
    case Sensitivity::Normal:
        break;
    }
    return with_speed ? Thresholds{1.5, 0.25, 0.025, 0.3} : Thresholds{2.5, 0.4, 0.04, 0};
}

HookupDetector::HookupDetector(Sensitivity sensitivity) : m_sensitivity(sensitivity), m_climb(kSlopeMs) {}

// The sensitivity stays. The frozen baseline and threshold may keep old values, as they are read
// only while raised.
void HookupDetector::reset()
{
    m_samples.clear();
    m_climb.clear();
    m_blocks.clear();
    m_block_start_ms = -1;
    m_block_sum = 0;
    m_block_count = 0;
    m_raised = false;
    m_condition_since_ms = -1;
    m_last_rise = 0;
}

bool HookupDetector::add_reading(int64_t time_ms, double tension_t, double length_m, std::optional<double> sog_kn)
{
    // The windows count back from the newest time, so an earlier time starts a new series with
    // this reading. Equal times are accepted.
    if (!m_samples.empty() && time_ms < m_samples.back().time_ms)
        reset();
    m_samples.push_back({time_ms, tension_t, length_m, sog_kn});
    // The loop stops at the latest at the sample just added, whose age is 0, so the samples are
    // never empty below.
    while (time_ms - m_samples.front().time_ms > kKeptMs)
        m_samples.pop_front();
    m_climb.add(time_ms, tension_t);
    add_to_blocks(time_ms, tension_t);

    const double level = mean_tension_since(time_ms - kLevelMs);
    // With a threshold of 0.55 t the warning ends once the rise is below 0.275 t. Slope, length
    // and speed no longer matter here.
    if (m_raised) {
        m_last_rise = level - m_rise_baseline.tension;
        if (m_last_rise < m_rise_threshold / 2)
            m_raised = false;
        return m_raised;
    }

    const std::optional<Baseline> base = baseline(time_ms);
    m_last_rise = base ? level - base->tension : 0;
    const std::optional<double> threshold = base ? condition(time_ms, *base, level) : std::nullopt;
    // A single reading that fails the condition starts the hold time over.
    if (!threshold) {
        m_condition_since_ms = -1;
        return false;
    }
    if (m_condition_since_ms < 0)
        m_condition_since_ms = time_ms;
    // A climb twice past its threshold is no crest of the sea: it need not be held.
    if (time_ms - m_condition_since_ms >= kHoldMs || m_last_rise >= 2 * *threshold) {
        m_raised = true;
        // Frozen because the high readings themselves enter a running baseline 30 s later and
        // would make the rise seem to shrink.
        m_rise_baseline = *base;
        m_rise_threshold = *threshold;
    }
    return m_raised;
}

std::optional<double> HookupDetector::condition(int64_t now_ms, const Baseline& base, double level) const
{
    const std::optional<double> sog_now = mean_sog_since(now_ms - kSpeedLevelMs);
    // Both speeds are needed for a drop. If either is missing, the stricter thresholds and the
    // recent high apply.
    const bool with_speed = base.sog && sog_now;
    const Thresholds t = thresholds(m_sensitivity, with_speed);
    const double threshold = t.scatter_multiple * base.scatter + t.margin_t;
    // Without a speed, a baseline of 5.0 t, a recent high of 5.8 t and a threshold of 0.9 t, the
    // level must reach 6.7 t, not 5.9 t.
    const double reference = with_speed ? base.tension : std::max(base.tension, base.recent_high);
    if (level - reference < threshold || m_climb.slope_per_second() < t.min_slope_t_per_s)
        return std::nullopt;
    // with_speed comes first because it guards reading the two optional speeds.
    if (!length_steady(now_ms) || (with_speed && *base.sog - *sog_now < t.speed_drop_kn))
        return std::nullopt;
    return threshold;
}

std::optional<HookupDetector::Baseline> HookupDetector::baseline(int64_t now_ms) const
{
    const int64_t end = now_ms - kBaselineEndMs;
    const auto last = std::find_if(m_samples.begin(), m_samples.end(), [end](const Sample& s) { return s.time_ms > end; });
    const auto first = m_samples.begin();
    const int n = int(last - first);
    // The count is tested first, as last - 1 does not exist when no sample is old enough.
    if (n < kBaselineMinCount || (last - 1)->time_ms - first->time_ms < kBaselineMinSpanMs)
        return std::nullopt;

    // The scatter is taken around the least-squares line, so that a slow change of the
    // towing tension does not count as sea.
    const LineFit fit = fit_line(first, last, end, [](const Sample& s) { return s.time_ms; },
                                 [](const Sample& s) { return s.tension; });
    // n is at least 10 from here on, so the test for half of the samples below also keeps the
    // division from a count of zero.
    double sog_sum = 0;
    int sog_count = 0;
    for (auto it = first; it != last; ++it) {
        if (it->sog) {
            sog_sum += *it->sog;
            ++sog_count;
        }
    }
    Baseline base;
    base.tension = fit.mean;
    base.scatter = std::sqrt(fit.residual_variance);
    base.recent_high = base.tension;
    // Blocks that ended within the last 30 s are left out, since they may hold the climb itself.
    for (const Block& block : m_blocks)
        if (block.end_ms <= end)
            base.recent_high = std::max(base.recent_high, block.mean);
    // A speed baseline only from a speed known through most of the window.
    if (2 * sog_count >= n)
        base.sog = sog_sum / sog_count;
    return base;
}

double HookupDetector::mean_tension_since(int64_t from_ms) const
{
    double sum = 0;
    int n = 0;
    for (auto it = m_samples.rbegin(); it != m_samples.rend() && it->time_ms > from_ms; ++it) {
        sum += it->tension;
        ++n;
    }
    return n > 0 ? sum / n : m_samples.back().tension;
}

// One sample without a speed inside the window makes the whole result empty.
std::optional<double> HookupDetector::mean_sog_since(int64_t from_ms) const
{
    double sum = 0;
    int n = 0;
    for (auto it = m_samples.rbegin(); it != m_samples.rend() && it->time_ms > from_ms; ++it) {
        if (!it->sog)
            return std::nullopt;  // a speed that came and went says nothing reliable
        sum += *it->sog;
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

// Compares the extremes, not the ends: 6 m hauled and paid out again leaves equal ends but a
// spread above 5 m.
bool HookupDetector::length_steady(int64_t now_ms) const
{
    double low = m_samples.back().length;
    double high = low;
    for (auto it = m_samples.rbegin(); it != m_samples.rend() && it->time_ms >= now_ms - kLengthSteadyMs; ++it) {
        low = std::min(low, it->length);
        high = std::max(high, it->length);
    }
    return high - low <= kLengthSteadyM;
}

void HookupDetector::add_to_blocks(int64_t time_ms, double tension)
{
    if (m_block_start_ms < 0)
        m_block_start_ms = time_ms;
    if (time_ms - m_block_start_ms >= kBlockMs) {
        // The closing reading belongs to the next block, and end_ms is its time. The count is at
        // least 1 here, because the reading that opens a block is added to it at once.
        m_blocks.push_back({time_ms, m_block_sum / m_block_count});
        m_block_start_ms = time_ms;
        m_block_sum = 0;
        m_block_count = 0;
    }
    m_block_sum += tension;
    ++m_block_count;
    while (!m_blocks.empty() && time_ms - m_blocks.front().end_ms > kRecentMs)
        m_blocks.pop_front();
}
