/*
 * Turns one tow state and a time into a batch of complete NMEA sentences. sentences() first
 * assembles the bodies, from field helpers that fix the rounding and padding, and then passes each
 * one to sentence(), which adds the start sign, the checksum and the line end. Nothing is stored
 * between calls.
 */
#include "tools/instrument-sim/nmea_talker.h"

#include <cmath>

namespace {

const double kFeetPerMetre = 1.0 / 0.3048;
const double kFathomsPerMetre = 1.0 / 1.8288;
const double kKilometresPerHourPerKnot = 1.852;

// Degrees as NMEA degrees and minutes with four decimals, rounded once on the whole
// so that 59.99995 minutes never shows as 60.0000.
QByteArray degrees_minutes(double degrees, int degree_digits)
{
    // Works in ten-thousandths of a minute, 600000 to the degree: 12.5 degrees is 7500000, which
    // splits into 12 and 300000 and prints as 1230.0000. The sign is dropped here; the callers
    // express it as a hemisphere letter.
    const qint64 ten_thousandths = std::llround(std::fabs(degrees) * 60.0 * 10000.0);
    const qint64 whole_degrees = ten_thousandths / 600000;
    const qint64 minutes = ten_thousandths % 600000;
    return QByteArray::number(whole_degrees).rightJustified(degree_digits, '0')
        + QByteArray::number(minutes / 10000).rightJustified(2, '0') + '.'
        + QByteArray::number(minutes % 10000).rightJustified(4, '0');
}

// All three units are computed from the unrounded metres, so 10 m gives 32.8 feet, 10.0 metres and
// 5.5 fathoms.
QByteArray depth_triplet(double metres)
{
    return NmeaTalker::one_decimal(metres * kFeetPerMetre) + ",f," + NmeaTalker::one_decimal(metres) + ",M,"
        + NmeaTalker::one_decimal(metres * kFathomsPerMetre) + ",F";
}

QByteArray msd(const char* place, const char* quantity, double metres)
{
    // Sensor sequence, place, sensor channel, quantity, status, value, unit.
    return QByteArray("MPMSD,1,") + place + ",0," + quantity + ",A," + NmeaTalker::one_decimal(metres) + ",M";
}

} // namespace

QByteArray NmeaTalker::one_decimal(double value)
{
    return QByteArray::number(value, 'f', 1);
}

QByteArray NmeaTalker::latitude_field(double degrees)
{
    return degrees_minutes(degrees, 2) + (degrees < 0 ? ",S" : ",N");
}

// Longitude takes three degree digits where latitude takes two; exactly 0 counts as east.
QByteArray NmeaTalker::longitude_field(double degrees)
{
    return degrees_minutes(degrees, 3) + (degrees < 0 ? ",W" : ",E");
}

// XOR of the bytes between the dollar sign and the asterisk, neither of which may be included in
// the body.
quint8 NmeaTalker::checksum(const QByteArray& body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= static_cast<quint8>(c);
    return sum;
}

QByteArray NmeaTalker::sentence(const QByteArray& body, bool bad_checksum)
{
    // XOR with a non-zero constant can never give back the right sum, so the spoiled checksum is
    // wrong for every body: 47 becomes 1D in hexadecimal.
    const quint8 sum = checksum(body) ^ (bad_checksum ? 0x5A : 0x00);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QVector<QByteArray> NmeaTalker::sentences(const TowState& s, const QDateTime& utc, bool bad_checksums)
{
    // Keeping nine characters cuts the milliseconds to hundredths without rounding, so 123456.789
    // becomes 123456.78.
    const QByteArray time = utc.toString(QStringLiteral("hhmmss.zzz")).left(9).toLatin1();
    const QByteArray date = utc.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray position = latitude_field(s.latitude_deg) + ',' + longitude_field(s.longitude_deg);
    const QByteArray sog = one_decimal(s.speed_knots);
    const QByteArray cog = one_decimal(s.course_deg);
    // Time, position, speed and course are formatted once above, so the sentences of a batch
    // agree. Empty fields keep their commas, because receivers find values by position.
    const QVector<QByteArray> bodies = {
        "GPRMC," + time + ",A," + position + ',' + sog + ',' + cog + ',' + date + ",,,A",
        "GPGGA," + time + ',' + position + ",1,09,0.9,12.0,M,18.0,M,,",
        "GPVTG," + cog + ",T,,M," + sog + ",N," + one_decimal(s.speed_knots * kKilometresPerHourPerKnot) + ",K,A",
        "HEHDT," + one_decimal(s.heading_deg) + ",T",
        "SDDBT," + depth_triplet(s.bottom_depth_m),
        "IIDBS," + depth_triplet(s.headrope_depth_m),
        "IIHFB," + one_decimal(s.vertical_opening_m) + ",M," + one_decimal(s.headrope_to_bottom_m) + ",M",
        // Range and bearing of the trawl behind the vessel are not measured here.
        "IITPT,,M,,P," + one_decimal(s.headrope_depth_m) + ",M",
        msd("HR", "OPN", s.vertical_opening_m),
        msd("SD", "XST", s.door_spread_m),
        msd("PD", "DPT", s.door_depth_port_m),
        msd("SD", "DPT", s.door_depth_starboard_m),
    };
    QVector<QByteArray> out;
    for (const QByteArray& body : bodies)
        out << sentence(body, bad_checksums);
    return out;
}
