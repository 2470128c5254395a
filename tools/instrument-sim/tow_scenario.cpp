/*
 * Plays an endless tow, one second per step(): on deck, shooting, towing, hauling and on deck
 * again. The constructor draws the tow's fixed traits from the seed; step() then sets the phase
 * and moves warps, vessel and trawl before working out the warps' pull, since the later parts read
 * what the earlier ones wrote to the shared state. Slow values move a fixed fraction toward their
 * target at each step. Random numbers come from one engine, so the order of draws decides the tow.
 */
#include "tools/instrument-sim/tow_scenario.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const double kMetresPerSecondPerKnot = 0.514444;
// 60 nautical miles of 1852 m.
const double kMetresPerDegreeLatitude = 111120.0;
const int kOnDeckSeconds = 60;
const double kSwellTensionKg = 350.0;
// Fractions per second by which slow values move toward their targets: the trawl's
// depth settles in about 20 s, its opening and the doors faster, the warps' pull fastest.
const double kTrawlFollowRate = 0.05;
// At 0.2 an opening of 2.5 m with a target of 5.0 m becomes 3.0 m after one step and 3.4 m after
// two.
const double kOpeningFollowRate = 0.2;
const double kSpreadFollowRate = 0.1;
const double kTensionFollowRate = 0.6;

double degrees_to_radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

TowScenario::TowScenario(quint32 seed)
    : m_random(seed)
{
    // Each call takes the next number from the engine. Adding, removing or swapping a draw here
    // changes the tow of every seed.
    m_tow_length_m = uniform(450, 900);
    m_length_offset_m = uniform(-4, 4);
    m_shoot_speed_mps = uniform(2.0, 2.8);
    m_haul_speed_mps = uniform(1.0, 1.6);
    m_tow_speed_knots = uniform(3.3, 4.7);
    m_tow_seconds = static_cast<int>(uniform(1200, 2400));
    m_base_tension_kg = uniform(2800, 4200);
    m_tension_bias_kg = uniform(-250, 250);
    m_bottom_base_m = uniform(150, 320);
    m_bottom_slope = uniform(-0.012, 0.012);
    m_swell_period_s = uniform(7, 11);
    m_spread_m = uniform(90, 120);

    m_state.latitude_deg = uniform(69.5, 71.5);
    m_state.longitude_deg = uniform(30, 40);
    m_state.course_deg = uniform(0, 360);
    m_state.speed_knots = m_tow_speed_knots;
    m_state.heading_deg = m_state.course_deg;
    m_state.bottom_depth_m = bottom_at(0);
    m_state.phase = TowPhase::OnDeck;
    // The counter starts at 55, so the fifth step reaches 60 and starts shooting. After a haul it
    // starts at 0 and the gear stays on deck for the full minute.
    m_phase_seconds = kOnDeckSeconds - 5; // shoot away after a few seconds
}

// Divides by 2^32 to get a fraction from 0 to below 1. An engine value of 2147483648 is one half,
// which gives 675 for the range 450 to 900.
double TowScenario::uniform(double low, double high)
{
    // The engine's output is fixed by the standard; the library's distributions are not,
    // so the mapping to a range is done here to keep a seed's tow the same everywhere.
    return low + (high - low) * (static_cast<double>(m_random()) / 4294967296.0);
}

void TowScenario::step()
{
    ++m_state.second;
    ++m_phase_seconds;
    // First, so that the movements below already follow the new phase in the second it begins.
    advance_phase();
    move_warps();
    move_vessel();
    move_trawl();
    pull_warps();
}

void TowScenario::advance_phase()
{
    TowPhase next = m_state.phase;
    switch (m_state.phase) {
    case TowPhase::OnDeck:
        if (m_phase_seconds >= kOnDeckSeconds)
            next = TowPhase::Shooting;
        break;
    case TowPhase::Shooting:
        // move_warps() caps the port warp at exactly this length, so the comparison is sure to be
        // met.
        if (m_state.length_port_m >= m_tow_length_m)
            next = TowPhase::Towing;
        break;
    case TowPhase::Towing:
        if (m_phase_seconds >= m_tow_seconds)
            next = TowPhase::Hauling;
        break;
    case TowPhase::Hauling:
        // Starboard is derived from port and reaches 0 with it, so both warps are in at the same
        // step.
        if (m_state.length_port_m <= 0 && m_state.length_starboard_m <= 0)
            next = TowPhase::OnDeck;
        break;
    }
    if (next != m_state.phase) {
        m_state.phase = next;
        m_phase_seconds = 0;
    }
}

void TowScenario::move_warps()
{
    double port = m_state.length_port_m;
    // Towing has no branch: the length stays as shot, and no random number is drawn for it.
    if (m_state.phase == TowPhase::Shooting)
        port = std::min(m_tow_length_m, port + m_shoot_speed_mps * uniform(0.9, 1.1));
    else if (m_state.phase == TowPhase::Hauling)
        port = std::max(0.0, port - m_haul_speed_mps * uniform(0.9, 1.1));
    else if (m_state.phase == TowPhase::OnDeck)
        port = 0;
    // The starboard warp runs a few metres apart, the more the longer both are.
    const double starboard = port + m_length_offset_m * port / m_tow_length_m;
    // With an offset of 4 m and a tow length of 800 m, port at 400 m puts starboard at 402 m, and
    // port at 800 m puts it at 804 m. A negative offset makes starboard the shorter one.
    m_state.length_port_m = port;
    m_state.length_starboard_m = std::max(0.0, starboard);
}

void TowScenario::move_vessel()
{
    TowState& s = m_state;
    s.speed_knots = std::clamp(m_tow_speed_knots + 0.15 * std::sin(s.second / 97.0) + uniform(-0.05, 0.05), 3.0, 5.0);
    // fmod() keeps the sign of its first argument, so 360 is added first: a course of 0.01 that
    // turns by -0.05 becomes 359.96 and not -0.04.
    s.course_deg = std::fmod(s.course_deg + 0.03 * std::sin(s.second / 300.0) + uniform(-0.02, 0.02) + 360.0, 360.0);
    s.heading_deg = std::fmod(s.course_deg + 2.0 + uniform(-0.3, 0.3) + 360.0, 360.0);

    // The distance of one second; at 4 knots about 2.06 m.
    const double metres = s.speed_knots * kMetresPerSecondPerKnot;
    m_track_m += metres;
    const double course = degrees_to_radians(s.course_deg);
    s.latitude_deg += metres * std::cos(course) / kMetresPerDegreeLatitude;
    // Degrees of longitude shrink with the cosine of the latitude: at 70 degrees north one is
    // about 38 km, against 111 km for a degree of latitude.
    s.longitude_deg += metres * std::sin(course) / (kMetresPerDegreeLatitude * std::cos(degrees_to_radians(s.latitude_deg)));
    // The depth depends on the distance run, not on the position, so the trawl later passes over
    // the same bottom as the vessel.
    s.bottom_depth_m = bottom_at(m_track_m);
}

void TowScenario::move_trawl()
{
    TowState& s = m_state;
    const double warp = (s.length_port_m + s.length_starboard_m) / 2.0;
    // The trawl lies about nine tenths of the warp length astern, over older bottom.
    const double bottom_under_trawl = bottom_at(m_track_m - 0.9 * warp);
    const bool fishing = s.phase == TowPhase::Towing;
    const double opening = fishing ? 5.0 + 0.3 * swell(1.0) : (warp > 0 ? 2.5 : 0.0);
    s.vertical_opening_m += (opening - s.vertical_opening_m) * kOpeningFollowRate;

    // The warp or the bottom sets the limit, whichever is shallower. With 600 m of warp the first
    // gives 252 m; over a bottom of 250 m and with a 5 m opening the second gives 245 m, which
    // wins. Outside towing the headrope aims to stay 20 m above the bottom.
    const double reach = std::min(warp * 0.42, bottom_under_trawl - (fishing ? s.vertical_opening_m : 20.0));
    s.headrope_depth_m += (std::max(0.0, reach) - s.headrope_depth_m) * kTrawlFollowRate;
    s.headrope_to_bottom_m = std::max(0.0, bottom_under_trawl - s.headrope_depth_m);

    // The doors reach full spread from 250 m of warp, half of it at 125 m. The speed factor is 1
    // at 4 knots and 0.975 at 3.
    const double spread = m_spread_m * std::min(1.0, warp / 250.0) * (0.9 + 0.1 * s.speed_knots / 4.0);
    s.door_spread_m += (spread - s.door_spread_m) * kSpreadFollowRate;
    // Doors hang below the headrope but stay 1.5 m off the bottom: with the bottom at 250 m,
    // headrope at 245 m and opening 5 m, 249 m is cut to 248.5 m.
    const double doors = std::min(bottom_under_trawl - 1.5, s.headrope_depth_m + 0.8 * s.vertical_opening_m);
    // Takes the doors to 0 as soon as the warps are in, while the headrope depth still settles
    // slowly.
    const double in_water = warp > 0 ? 1.0 : 0.0;
    s.door_depth_port_m = std::max(0.0, in_water * (doors + 0.3 * swell(0.5)));
    s.door_depth_starboard_m = std::max(0.0, in_water * (doors + 0.3 * swell(2.0)));
}

void TowScenario::pull_warps()
{
    TowState& s = m_state;
    double base = 50.0; // the gear hanging in the blocks
    if (s.phase == TowPhase::Shooting)
        base = 600.0 + 1.2 * s.length_port_m;
    else if (s.phase == TowPhase::Towing)
        base = m_base_tension_kg * (0.85 + 0.15 * s.speed_knots / 4.0);
    else if (s.phase == TowPhase::Hauling)
        base = 1.25 * m_base_tension_kg;
    // On deck the warps hang slack: no sea, no difference between the sides.
    const double load = s.phase == TowPhase::OnDeck ? 0.0 : 1.0;
    // The bias is split between the sides: 200 kg takes 100 off port and adds 100 to starboard.
    // uniform() is called on deck too, where its result is multiplied by 0, so the phase does not
    // change the number of draws here.
    const double port = base + load * (-m_tension_bias_kg / 2 + kSwellTensionKg * swell(0.0) + uniform(-60, 60));
    const double starboard = base + load * (m_tension_bias_kg / 2 + kSwellTensionKg * swell(0.4) + uniform(-60, 60));
    // The target is cut at 0 before the value follows it, so a deep swell cannot make the tension
    // negative.
    s.tension_port_kg += (std::max(0.0, port) - s.tension_port_kg) * kTensionFollowRate;
    s.tension_starboard_kg += (std::max(0.0, starboard) - s.tension_starboard_kg) * kTensionFollowRate;
}

// Works for negative distances too, which move_trawl() can pass early in shooting, when the warp
// outruns the track. The floor of 30 m keeps the trawl's limits above 0.
double TowScenario::bottom_at(double track_m) const
{
    return std::max(30.0, m_bottom_base_m + m_bottom_slope * track_m + 6.0 * std::sin(track_m / 700.0));
}

// Runs from -1 to 1 on one shared clock, so callers differ by their offset in radians alone. With
// a period of 10 s, the starboard warp's 0.4 puts its peak about 0.64 s ahead of port.
double TowScenario::swell(double phase_offset) const
{
    return std::sin(2 * kPi * m_state.second / m_swell_period_s + phase_offset);
}
