#pragma once
// The simulated world at one scenario second: the two warps, the vessel and the trawl.

#include <QString>

enum class TowPhase { Shooting, Towing, Hauling, OnDeck };

struct TowState {
    int second = 0;
    TowPhase phase = TowPhase::OnDeck;

    double length_port_m = 0;
    double length_starboard_m = 0;
    double tension_port_kg = 0;
    double tension_starboard_kg = 0;

    double latitude_deg = 0; // decimal degrees, north positive
    double longitude_deg = 0; // decimal degrees, east positive
    double speed_knots = 0;
    double course_deg = 0;
    double heading_deg = 0;
    double bottom_depth_m = 0; // under the vessel

    double headrope_depth_m = 0;
    double headrope_to_bottom_m = 0;
    double vertical_opening_m = 0;
    double door_spread_m = 0;
    double door_depth_port_m = 0;
    double door_depth_starboard_m = 0;

    static QString phase_name(TowPhase phase);
};
