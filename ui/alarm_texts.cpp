/*
 * Turns raw alarm data into dialog text, with an empty string for a time or value that cannot be
 * shown. The alarm kind alone decides unit and rounding, and only the unit is translated.
 */
#include "ui/alarm_texts.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace alarm_texts {

QString number_text(int number)
{
    // Three digits is a minimum width: 7 gives 007, and 1234 stays whole.
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString time_text(qint64 utc_ms)
{
    if (utc_ms <= 0)
        return QString();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utc_ms).toLocalTime();
    // Compared at each call, so the same time gains its date when asked for after midnight.
    if (local.date() == QDate::currentDate())
        return local.toString(QStringLiteral("HH:mm:ss"));
    return local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString value_text(AlarmModel::Number number, double value)
{
    // NaN and infinity stop here because std::lround below has no usable result for them.
    if (!std::isfinite(value))
        return QString();
    switch (number) {
    case AlarmModel::PortMaxTension:
    case AlarmModel::StarboardMaxTension:
    case AlarmModel::TensionDifference:
    case AlarmModel::PortHookUp:
    case AlarmModel::StarboardHookUp:
        return QString::number(value, 'f', 1) + QLatin1Char(' ') + QCoreApplication::translate("AlarmModel", "t");
    case AlarmModel::PortMaxLength:
    case AlarmModel::StarboardMaxLength:
    case AlarmModel::PortMinLength:
    case AlarmModel::StarboardMinLength:
    case AlarmModel::LengthDifference:
        // Halves round away from zero, so 249.5 shows as 250 m.
        return QString::number(std::lround(value)) + QLatin1Char(' ') + QCoreApplication::translate("AlarmModel", "m");
    case AlarmModel::TensionMeterLost:
    case AlarmModel::PositionLost:
    case AlarmModel::SpeedLost:
    case AlarmModel::SounderDepthLost:
    case AlarmModel::TrawlSensorsLost:
        return QString::number(std::lround(value)) + QLatin1Char(' ') + QCoreApplication::translate("AlarmModel", "s");
    case AlarmModel::TrawlNearBottom:
        break;
    }
    return QString();
}

}  // namespace alarm_texts
