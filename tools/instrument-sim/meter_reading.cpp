/*
 * Converts tow values to the whole numbers the meter can send, then formats them for either
 * protocol. Limits and rounding are applied once, in from_values(), so both formats show the same
 * reading.
 */
#include "tools/instrument-sim/meter_reading.h"

#include <algorithm>
#include <cmath>

namespace {

const double kCountsPerKilogram = 4.1943;

// Pads to four digits: 255 becomes 00FF.
QByteArray hex_field(quint16 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

qint16 whole_metres(double metres)
{
    return static_cast<qint16>(std::clamp(std::lround(metres), -32768L, 32767L));
}

// A negative tension becomes 0 and anything above the 16-bit range 65535, instead of wrapping
// round.
quint16 whole_kilograms(double kg)
{
    return static_cast<quint16>(std::clamp(std::lround(kg), 0L, 65535L));
}

} // namespace

MeterReading MeterReading::from_values(double kg_starboard, double kg_port, double length_starboard, double length_port)
{
    MeterReading reading;
    reading.kg_starboard = whole_kilograms(kg_starboard);
    reading.kg_port = whole_kilograms(kg_port);
    // Counts are derived from the rounded kilograms, not the raw value: 1000 kg gives 4194.
    reading.pwr_starboard = static_cast<int>(std::lround(reading.kg_starboard * kCountsPerKilogram));
    reading.pwr_port = static_cast<int>(std::lround(reading.kg_port * kCountsPerKilogram));
    reading.length_starboard = whole_metres(length_starboard);
    reading.length_port = whole_metres(length_port);
    return reading;
}

QByteArray MeterReading::json_object() const
{
    return "{\"pwrR\":" + QByteArray::number(pwr_starboard) + ",\"LenR\":" + QByteArray::number(length_starboard)
        + ",\"pwrL\":" + QByteArray::number(pwr_port) + ",\"LenL\":" + QByteArray::number(length_port) + '}';
}

QByteArray MeterReading::poll_answer() const
{
    // The cast sends a negative length as two's complement, so -1 metre goes out as FFFF.
    return hex_field(kg_starboard) + ' ' + hex_field(kg_port) + ' ' + hex_field(static_cast<quint16>(length_starboard))
        + ' ' + hex_field(static_cast<quint16>(length_port)) + " OK\r\n";
}
