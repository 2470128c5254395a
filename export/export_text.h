#pragma once
// The texts of the exported files: UTC times, tonnes, numbers with a decimal point
// whatever the locale, and the reverse for times given on the command line. Pure
// functions, any thread.

#include <QByteArray>
#include <QString>

namespace export_text {

// "YYYY-MM-DDTHH:MM:SSZ"; seconds since the epoch from 0 to 253402300799.
void append_utc(QByteArray& out, qint64 seconds);
QString utc_text(qint64 seconds);
// Unix seconds ("1700000000") or "YYYY-MM-DDTHH:MM:SSZ"; false for anything else.
bool parse_time(const QString& text, qint64* seconds);

// Integer kilograms as tonnes with three decimals: exact ("12.345", "-0.005").
void append_tonnes(QByteArray& out, qint64 kilograms);
void append_integer(QByteArray& out, qint64 value);
// The shortest text that reads back as the same float, never with an exponent.
void append_float(QByteArray& out, float value);
// Fixed decimals.
void append_fixed(QByteArray& out, double value, int decimals);

// Text for XML character data and attribute values: the five special characters
// escaped, characters XML 1.0 does not allow left out.
QByteArray xml_escaped(const QString& text);

} // namespace export_text
