#include "data/ko_value_format.h"

#include <cmath>

namespace {

// Anything at or beyond this magnitude cannot be a position and is shown as dashes.
constexpr double position_limit = 32768.0;
constexpr long long thousandths_per_degree = 100000;  // 100 "minute units" of 1000 each
constexpr long long thousandths_per_sixty_minutes = 60000;

} // namespace

QString KoValueFormat::latitude(double value)
{
    return position(value, 2, QLatin1Char('N'), QLatin1Char('S'));
}

QString KoValueFormat::longitude(double value)
{
    return position(value, 3, QLatin1Char('E'), QLatin1Char('W'));
}

QString KoValueFormat::position(double value, int degree_digits, QChar positive, QChar negative)
{
    const QChar letter = value < 0 ? negative : positive;
    const double magnitude = std::fabs(value);
    if (!(magnitude < position_limit))
        return QStringLiteral("%1°--.---%2").arg(QString(degree_digits, QLatin1Char('-'))).arg(letter);
    // Round the whole value first, so 43.9996 minutes reads 44.000 and never 43.1000.
    const long long total = std::llround(magnitude * 1000.0);
    long long degrees = total / thousandths_per_degree;
    long long minute_thousandths = total % thousandths_per_degree;
    if (minute_thousandths >= thousandths_per_sixty_minutes) {
        // 59.9999 minutes rounds up to a whole degree.
        degrees += 1;
        minute_thousandths -= thousandths_per_sixty_minutes;
    }
    return QStringLiteral("%1°%2.%3%4")
        .arg(degrees, degree_digits, 10, QLatin1Char('0'))
        .arg(minute_thousandths / 1000, 2, 10, QLatin1Char('0'))
        .arg(minute_thousandths % 1000, 3, 10, QLatin1Char('0'))
        .arg(letter);
}

QString KoValueFormat::tenths(float value)
{
    // Multiplied in single precision like the value itself, so 0.7 reads 0.7, not 0.6;
    // adding 0.0 turns a negative zero into "0".
    const double truncated = std::trunc(value * 10.0f) / 10.0 + 0.0;
    return QStringLiteral("%1").arg(truncated, 0, 'g', -1);
}
