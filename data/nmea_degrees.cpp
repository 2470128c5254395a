/*
 * Splits an NMEA number into whole degrees and minutes and joins them as decimal degrees; a pair
 * is stored only once both halves have converted.
 */
#include "data/nmea_degrees.h"

#include <cmath>

namespace nmea_degrees {

bool degrees_of(double nmea_value, double max_degrees, double* degrees)
{
    if (!std::isfinite(nmea_value))
        return false;
    // The sign is set aside because floor rounds negatives away from zero: -5443.5 gives 54 and
    // 43.5, then -54.725.
    const double magnitude = std::fabs(nmea_value);
    const double whole_degrees = std::floor(magnitude / 100);
    const double minutes = magnitude - whole_degrees * 100;
    const double result = whole_degrees + minutes / 60;
    if (minutes >= 60 || result > max_degrees)
        return false;
    *degrees = nmea_value < 0 ? -result : result;
    return true;
}

bool position_of(double nmea_latitude, double nmea_longitude, KoTowPosition* position)
{
    double latitude = 0;
    double longitude = 0;
    if (!degrees_of(nmea_latitude, 90, &latitude) || !degrees_of(nmea_longitude, 180, &longitude))
        return false;
    *position = {true, latitude, longitude};
    return true;
}

} // namespace nmea_degrees
