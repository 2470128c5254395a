#pragma once
// The screen texts of position, speed and course as the data hub shows them: rounded the
// way a person reads the instrument. Pure functions, callable from any thread.

#include <QString>

class KoValueFormat {
public:
    // Latitude in the NMEA form degrees x 100 + minutes, e.g. 5443.1234 -> "54°43.123N".
    static QString latitude(double value);
    // Longitude in the same form, degrees padded to three digits: "020°30.456W".
    static QString longitude(double value);
    // A value truncated toward zero to tenths in the general number form: 12.37 -> "12.3",
    // 10.0 -> "10".
    static QString tenths(float value);

private:
    static QString position(double value, int degree_digits, QChar positive, QChar negative);
};
