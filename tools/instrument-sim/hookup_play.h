#pragma once
// Plays a trawl caught on the bottom over the tow: while a hookup fault is on and the
// gear is being towed, one warp's tension climbs at a rate chosen for that hook-up and
// the vessel loses way; when the fault ends the trawl is free again. The warps take
// turns, port first; the rates follow the seed. Main thread only.

#include "tools/instrument-sim/fault_schedule.h"
#include "tools/instrument-sim/tow_state.h"

#include <random>

class HookupPlay {
public:
    HookupPlay(const FaultSchedule& schedule, quint32 seed);

    // The tow as the instruments see it at this second: the scenario's state with the
    // hook-up, if one is on, laid over it.
    TowState apply(const TowState& scenario);

    static constexpr double kMinRiseTonnesPerSecond = 0.1;
    static constexpr double kMaxRiseTonnesPerSecond = 0.4;

private:
    FaultSchedule m_schedule;
    std::mt19937 m_random;
    bool m_caught = false;
    bool m_starboard = true;  // the side of the last hook-up; the first is port
    double m_rise_kg_per_s = 0;
};
