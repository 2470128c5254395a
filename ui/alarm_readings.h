#pragma once
// The live values that the alarm checks compare with their limits.

struct AlarmReadings {
    double l_tension = 0;  // tonnes
    double r_tension = 0;  // tonnes
    double l_length = 0;   // metres
    double r_length = 0;   // metres
    bool near_bottom = false;  // the hub's trawl-near-bottom test, its own switch applied
};
