/*
 * Emits a door's depth with its side, taken from MSD sentences whose quantity is DPT.
 */
#include "nmea/trawl_sensor_depth_data_helper.h"

TrawlSensorDepthDataHelper::TrawlSensorDepthDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("MP")},
                      {QStringLiteral("MSD")}},
                     parent)
{
}

bool TrawlSensorDepthDataHelper::decode(const Sentence& ns)
{
    if (!same(ns.sentence, "MSD"))
        return false;
    const MsdFields msd = msd_fields(ns);
    if (!same(msd.quantity, "DPT"))
        return false;
    KoTWSensorDepthDataNmeaStruct record{};
    // Side 0 is the port door and 1 the starboard one; any other place is dropped, so no record
    // goes out with a default side.
    if (same(msd.place, "PD"))
        record.side = 0;
    else if (same(msd.place, "SD"))
        record.side = 1;
    else
        return false;
    if (!read_float(msd.value, record.value))
        return false;
    emit sg_trawl_sensor_depth(record);
    return true;
}
