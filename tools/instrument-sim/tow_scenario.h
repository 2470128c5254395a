#pragma once
// A tow, second by second, deterministic for its seed: the gear on deck, shooting away
// (the warps pay out at the block speed), towing (tensions of a few tonnes with swell),
// hauling back, and again; the vessel on a slowly turning track over a sloping bottom,
// the trawl following its warps. Nothing here reads a clock: whoever owns the scenario
// calls step() once per second of its own time (a timer, or a test).

#include "tools/instrument-sim/tow_state.h"

#include <random>

class TowScenario {
public:
    explicit TowScenario(quint32 seed);

    const TowState& state() const { return m_state; }
    void step();

private:
    double uniform(double low, double high);
    void advance_phase();
    void move_warps();
    void move_vessel();
    void move_trawl();
    void pull_warps();
    double bottom_at(double track_m) const;
    double swell(double phase_offset) const;

    std::mt19937 m_random;
    TowState m_state;
    int m_phase_seconds = 0;
    double m_track_m = 0;

    // Chosen once from the seed.
    double m_tow_length_m;
    double m_length_offset_m;
    double m_shoot_speed_mps;
    double m_haul_speed_mps;
    double m_tow_speed_knots;
    int m_tow_seconds;
    double m_base_tension_kg;
    double m_tension_bias_kg;
    double m_bottom_base_m;
    double m_bottom_slope;
    double m_swell_period_s;
    double m_spread_m;
};
