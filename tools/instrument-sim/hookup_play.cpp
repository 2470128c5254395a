/*
 * Lays a hook-up over a copy of the scenario's state, remembering between calls only whether the
 * trawl is caught, on which side and how fast the tension rises.
 */
#include "tools/instrument-sim/hookup_play.h"

#include <algorithm>

namespace {

// How fast the vessel loses way once caught, and the least she keeps.
constexpr double kSpeedLossKnotsPerSecond = 0.12;
constexpr double kLeastSpeedKnots = 0.5;

}  // namespace

HookupPlay::HookupPlay(const FaultSchedule& schedule, quint32 seed) : m_schedule(schedule), m_random(seed) {}

TowState HookupPlay::apply(const TowState& scenario)
{
    TowState world = scenario;
    const int elapsed = m_schedule.elapsed(FaultSchedule::Kind::Hookup, scenario.second);
    // A hook-up can begin only in the fault's first second, so apply() must be called once for
    // each second: a skipped one misses it, a repeated one switches sides again.
    if (elapsed == 0 && scenario.phase == TowPhase::Towing) {
        m_caught = true;
        m_starboard = !m_starboard;
        m_rise_kg_per_s = 1000.0
            * std::uniform_real_distribution<double>(kMinRiseTonnesPerSecond, kMaxRiseTonnesPerSecond)(m_random);
    }
    if (elapsed < 0)
        m_caught = false;
    if (!m_caught)
        return world;

    const double seconds = elapsed + 1;
    (m_starboard ? world.tension_starboard_kg : world.tension_port_kg) += m_rise_kg_per_s * seconds;
    // From 3.0 knots the fifth second gives 2.4. A scenario speed already below the 0.5 floor is
    // kept, never raised.
    world.speed_knots = std::max(std::min(kLeastSpeedKnots, scenario.speed_knots),
                                 scenario.speed_knots - kSpeedLossKnotsPerSecond * seconds);
    return world;
}
