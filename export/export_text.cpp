/*
 * Builds the texts of an export by appending to a byte array the caller owns, so a row can be put
 * together without a temporary string for each field. Times go through a day count: append_utc()
 * splits seconds into days and time of day and turns the days into a date, and parse_iso() goes
 * the opposite way. Digits are written by hand or by std::to_chars, neither of which looks at the
 * locale. The parsers set their result only on success.
 */
#include "export/export_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace export_text {
namespace {

constexpr qint64 k_last_second = 253402300799;  // 9999-12-31T23:59:59Z

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
qint64 days_from_civil(qint64 y, unsigned m, unsigned d)
{
    // January and February count as months of the previous year, which puts the leap day at the
    // very end of the year. 1970-01-01 becomes year 1969, era 4, day 306 of the year and day
    // 135080 of the era; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

void civil_from_days(qint64 z, qint64* year, unsigned* month, unsigned* day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days before the division by 365; without them the last day
    // of a leap year could count as the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = qint64(yoe) + era * 400 + (*month <= 2);
}

unsigned days_in_month(qint64 year, unsigned month)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 is, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void append_digits(QByteArray& out, qint64 value, int width)
{
    char digits[20];
    // Fills from the right and pads with zeros: 5 at width 3 gives "005". The value must not be
    // negative, digits beyond the width are dropped, and the width may be at most 20.
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

bool digits_of(const QString& text, int from, int count, qint64* value)
{
    qint64 result = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        // Compares with '0' and '9' because QChar::isDigit() also accepts the digits of other
        // scripts. The caller makes sure that the range lies within the text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        result = result * 10 + (c.unicode() - '0');
    }
    *value = result;
    return true;
}

bool parse_iso(const QString& text, qint64* seconds)
{
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')
        || text[10] != QLatin1Char('T') || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':')
        || text[19] != QLatin1Char('Z'))
        return false;
    qint64 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits_of(text, 0, 4, &year) || !digits_of(text, 5, 2, &month) || !digits_of(text, 8, 2, &day)
        || !digits_of(text, 11, 2, &hour) || !digits_of(text, 14, 2, &minute) || !digits_of(text, 17, 2, &second))
        return false;
    // The month is tested before the day because days_in_month() uses it as an index. A second of
    // 60 is refused, so leap seconds cannot be entered.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, unsigned(month)) || hour > 23
        || minute > 59 || second > 59)
        return false;
    *seconds = days_from_civil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

} // namespace

void append_utc(QByteArray& out, qint64 seconds)
{
    // The clamp keeps the year at four digits and the remainders below from going negative.
    seconds = std::clamp<qint64>(seconds, 0, k_last_second);
    const qint64 days = seconds / 86400;
    const qint64 of_day = seconds % 86400;
    qint64 year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(days, &year, &month, &day);
    append_digits(out, year, 4);
    out.append('-');
    append_digits(out, month, 2);
    out.append('-');
    append_digits(out, day, 2);
    out.append('T');
    append_digits(out, of_day / 3600, 2);
    out.append(':');
    append_digits(out, of_day / 60 % 60, 2);
    out.append(':');
    append_digits(out, of_day % 60, 2);
    out.append('Z');
}

QString utc_text(qint64 seconds)
{
    QByteArray out;
    append_utc(out, seconds);
    return QString::fromLatin1(out);
}

bool parse_time(const QString& text, qint64* seconds)
{
    if (text.isEmpty())
        return false;
    // Twelve digits are enough for the largest accepted second and cannot overflow qint64. Short
    // text that is not all digits goes on to parse_iso(), which refuses it by its length.
    if (text.size() <= 12) {
        qint64 value = 0;
        if (digits_of(text, 0, text.size(), &value)) {
            if (value > k_last_second)
                return false;
            *seconds = value;
            return true;
        }
    }
    return parse_iso(text, seconds);
}

void append_integer(QByteArray& out, qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, int(result.ptr - buffer));
}

void append_tonnes(QByteArray& out, qint64 kilograms)
{
    // The sign is written separately because integer division loses it: -5 / 1000 is 0, yet the
    // text must be "-0.005".
    if (kilograms < 0)
        out.append('-');
    const qint64 magnitude = kilograms < 0 ? -kilograms : kilograms;
    append_integer(out, magnitude / 1000);
    out.append('.');
    append_digits(out, magnitude % 1000, 3);
}

void append_float(QByteArray& out, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return;
    out.append(buffer, int(result.ptr - buffer));
}

void append_fixed(QByteArray& out, double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A number that does not fit the buffer appends nothing: 1e60 with six decimals would need 68
    // characters.
    if (result.ec != std::errc())
        return;
    out.append(buffer, int(result.ptr - buffer));
}

QByteArray xml_escaped(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            continue;
        if (code == 0xFFFE || code == 0xFFFF)
            continue;
        kept.append(c);
    }
    // toHtmlEscaped() leaves the apostrophe alone. It is replaced afterwards, so that the
    // ampersand of its entity is not escaped again.
    return kept.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;")).toUtf8();
}

} // namespace export_text
