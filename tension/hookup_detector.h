#pragma once
// Warns of a trawl caught on the bottom by one warp's readings: its tension climbing well
// above what the sea has been doing, and steadily, while the warp is neither hauled nor
// paid out, with the vessel losing speed where her speed is known. Plain value type, one
// owner, any thread; time comes with the readings (a steady clock in milliseconds).
//
// The rule. A baseline is taken from the readings between 90 s and 30 s ago: their mean,
// and their scatter around a straight line through them (swell and sensor noise, the sea
// state as this warp feels it). The present level is the mean of the last 3 s. The warning
// rises when the level stands above the baseline by more than a multiple of that scatter
// plus a fixed margin, the least-squares slope of the last 8 s is a climb, the warp's
// length has stayed within a few metres for the last 90 s (so the baseline too is of a
// warp being towed, not one being shot away), and all of that has held for 2 s. Where
// a speed over ground is known it must also have fallen below its own baseline, and the
// tension thresholds are lower; without a speed they are higher, and the level must also
// stand above the highest half-minute mean of the last fifteen minutes, so that the tension
// coming back after a turn at reduced speed, which only returns to what the tow pulled
// before, is not taken for a hook-up. A swell's crest never
// stands that far above its own scatter, a turn or a change of engine speed moves the
// tension too slowly for the slope, and shooting and hauling back move the length.
// The warning ends when the level falls back to within half the threshold of the baseline
// it rose from, or when the readings stop (reset()).

#include "tension/tension_trend.h"

#include <cstdint>
#include <deque>
#include <optional>

class HookupDetector {
public:
    enum class Sensitivity { Low, Normal, High };

    struct Thresholds {
        double scatter_multiple;  // of the baseline's scatter, tonnes per tonne
        double margin_t;          // tonnes above that
        double min_slope_t_per_s; // the climb of the last 8 s
        double speed_drop_kn;     // below the speed baseline (with a speed only)
    };
    // The thresholds of a step, with or without a speed over ground.
    static Thresholds thresholds(Sensitivity sensitivity, bool with_speed);

    explicit HookupDetector(Sensitivity sensitivity = Sensitivity::Normal);

    void set_sensitivity(Sensitivity sensitivity) { m_sensitivity = sensitivity; }
    Sensitivity sensitivity() const { return m_sensitivity; }

    // One reading of the warp; sog_kn empty where no valid speed over ground is known.
    // Returns raised().
    bool add_reading(int64_t time_ms, double tension_t, double length_m, std::optional<double> sog_kn);
    // The readings stopped (meter lost): everything is forgotten, the warning ends.
    void reset();

    bool raised() const { return m_raised; }
    // Tonnes above the baseline at the last reading (0 before a baseline exists).
    double rise_t() const { return m_last_rise; }

private:
    struct Sample {
        int64_t time_ms;
        double tension;
        double length;
        std::optional<double> sog;
    };
    struct Baseline {
        double tension = 0;
        double scatter = 0;
        std::optional<double> sog;
        double recent_high = 0;  // the highest half-minute mean before the baseline's end
    };
    struct Block {
        int64_t end_ms;
        double mean;
    };

    std::optional<Baseline> baseline(int64_t now_ms) const;
    double mean_tension_since(int64_t from_ms) const;
    std::optional<double> mean_sog_since(int64_t from_ms) const;
    bool length_steady(int64_t now_ms) const;
    void add_to_blocks(int64_t time_ms, double tension);
    // The tension threshold above the baseline when every part of the rule holds.
    std::optional<double> condition(int64_t now_ms, const Baseline& base, double level) const;

    Sensitivity m_sensitivity;
    std::deque<Sample> m_samples;
    TensionTrend m_climb;  // the slope of the last seconds
    std::deque<Block> m_blocks;  // half-minute means of the last fifteen minutes
    int64_t m_block_start_ms = -1;
    double m_block_sum = 0;
    int m_block_count = 0;
    bool m_raised = false;
    int64_t m_condition_since_ms = -1;
    Baseline m_rise_baseline;  // frozen while raised
    double m_rise_threshold = 0;  // of the rise, frozen while raised
    double m_last_rise = 0;
};
