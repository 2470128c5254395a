/*
 * Picks the speed in knots out of six sentence types, each with its own field position, and emits
 * it as one record.
 */
#include "nmea/speed_data_helper.h"

// Speed comes from many kinds of instruments, so every talker is accepted.
SpeedDataHelper::SpeedDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("GP")},
                      {QStringLiteral("VHW"), QStringLiteral("OSD"), QStringLiteral("VBW"), QStringLiteral("RMC"), QStringLiteral("RMA"), QStringLiteral("VTG")},
                      true},
                     parent)
{
}

bool SpeedDataHelper::decode(const Sentence& ns)
{
    float knots = 0;
    if (!read_knots(ns, knots))
        return false;
    KoSpeedDataNmeaStruct record{};
    record.speed = knots;
    emit sg_sog(record);
    return true;
}

// A line cut short gives an empty field, which read_float refuses, so no record follows. VTG
// example: 054.7,034.4,005.5,010.2,A has five fields, so index 2 gives 5.5; with unit letters the
// knots sit at index 4.
bool SpeedDataHelper::read_knots(const Sentence& ns, float& knots) const
{
    if (same(ns.sentence, "VHW"))
        return read_float(field(ns, 4), knots);
    // An empty status passes too; only a status not beginning with A blocks the speed.
    if (same(ns.sentence, "OSD"))
        return status_ok(field(ns, 1)) && read_float(field(ns, 4), knots);
    if (same(ns.sentence, "VBW"))
        return status_ok(field(ns, 2)) && read_float(field(ns, 0), knots);
    if (same(ns.sentence, "RMC"))
        return status_ok(field(ns, 1)) && read_float(field(ns, 6), knots);
    if (same(ns.sentence, "RMA"))
        return read_float(field(ns, 7), knots);
    // VTG without the unit letters carries the knots in its third field.
    if (same(ns.sentence, "VTG"))
        return read_float(field(ns, ns.fields.size() == 5 ? 2 : 4), knots);
    return false;
}
