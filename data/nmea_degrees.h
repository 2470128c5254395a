#pragma once
// Positions from the NMEA form the instruments send and the recordings keep (degrees x 100
// + minutes, negative south and west) to decimal degrees. Pure functions, any thread.

#include "data/ko_tow_log.h"

namespace nmea_degrees {

// Decimal degrees of one NMEA value; false when it is not a finite number, its minutes
// are 60 or more, or its degrees exceed max_degrees (90 for a latitude, 180 for a longitude).
bool degrees_of(double nmea_value, double max_degrees, double* degrees);

// Both halves of a position; false, leaving *position alone, when either is not one.
bool position_of(double nmea_latitude, double nmea_longitude, KoTowPosition* position);

} // namespace nmea_degrees
