#include "nmea/gps_data_helper.h"

#include <QMetaMethod>

namespace {

bool is_no_fix_mode(char c)
{
    return c == 'E' || c == 'M' || c == 'N' || c == 'S';
}

} // namespace

GpsDataHelper::GpsDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("GP"), QStringLiteral("GN")},
                      {QStringLiteral("RMC"), QStringLiteral("GNS"), QStringLiteral("GGA"), QStringLiteral("GLL")}},
                     parent)
{
}

bool GpsDataHelper::decode(const Sentence& ns)
{
    if (same(ns.sentence, "RMC"))
        return decode_rmc(ns);
    if (same(ns.sentence, "GNS"))
        return decode_gns(ns);
    if (same(ns.sentence, "GGA"))
        return decode_gga(ns);
    if (same(ns.sentence, "GLL"))
        return decode_gll(ns);
    return false;
}

bool GpsDataHelper::decode_rmc(const Sentence& ns)
{
    if (!status_ok(field(ns, 1)))
        return false;
    emit_utc(ns);
    return emit_position(ns, 2);
}

bool GpsDataHelper::decode_gns(const Sentence& ns)
{
    // The mode has one character per constellation; the fix is unusable only when the
    // leading ones all say estimated, manual, none or simulated.
    const std::string& mode = field(ns, 5);
    if (mode.empty())
        return false;
    const bool no_fix = mode.size() == 1 ? is_no_fix_mode(mode[0])
                                         : is_no_fix_mode(mode[0]) && is_no_fix_mode(mode[1]);
    if (no_fix)
        return false;
    return emit_position(ns, 1);
}

bool GpsDataHelper::decode_gga(const Sentence& ns)
{
    // 0 no fix, 6 estimated, 7 manual input, 8 simulation.
    int quality = 0;
    if (!read_int(field(ns, 5), quality))
        return false;
    if (quality == 0 || quality == 6 || quality == 7 || quality == 8)
        return false;
    return emit_position(ns, 1);
}

bool GpsDataHelper::decode_gll(const Sentence& ns)
{
    if (!status_ok(field(ns, 5)))
        return false;
    return emit_position(ns, 0);
}

bool GpsDataHelper::emit_position(const Sentence& ns, std::size_t latitude_field)
{
    const std::string& north_south = field(ns, latitude_field + 1);
    const std::string& east_west = field(ns, latitude_field + 3);
    KoPositionDataNmeaStruct position{};
    if (!read_double(field(ns, latitude_field), position.latitude) || north_south.empty()
        || !read_double(field(ns, latitude_field + 2), position.longitude) || east_west.empty())
        return false;
    if (north_south.front() != 'N')
        position.latitude = -position.latitude;
    if (east_west.front() != 'E')
        position.longitude = -position.longitude;
    emit sg_position(position);
    return true;
}

void GpsDataHelper::emit_utc(const Sentence& ns)
{
    // Parsing a date costs far more than the rest of the line, so it is done only for a
    // listener.
    static const QMetaMethod utc_signal = QMetaMethod::fromSignal(&GpsDataHelper::sg_utc_dt);
    if (!isSignalConnected(utc_signal))
        return;
    const std::string& time = field(ns, 0);
    const std::string& date = field(ns, 8);
    if (time.empty() || date.empty())
        return;
    const QString text = QString::fromStdString(time) + QLatin1Char(' ') + QString::fromStdString(date);
    const QDateTime read = QDateTime::fromString(text, QStringLiteral("hhmmss.z ddMMyy"));
    if (!read.isValid())
        return;
    // The date has a two-digit year, which Qt places in the 1900s, and the time is UTC.
    emit sg_utc_dt(QDateTime(read.date().addYears(100), read.time(), Qt::UTC));
}
