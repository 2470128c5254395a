#include "nmea/trawl_sensor_depth_data_helper.h"

TrawlSensorDepthDataHelper::TrawlSensorDepthDataHelper(QObject* parent)
    : NmeaDataHelper(parent)
{
    apply_auto_filter();
}

void TrawlSensorDepthDataHelper::apply_auto_filter()
{
    set_filter(QStringList{QStringLiteral("MP")},
               QStringList{QStringLiteral("MSD")});
}

bool TrawlSensorDepthDataHelper::decode(const Sentence& ns)
{
    if (!same(ns.sentence, "MSD"))
        return false;
    const std::string& place = field(ns, 1);
    const std::string& quantity = field(ns, 3);
    const std::string& value = field(ns, 5);
    if (place.empty() || quantity.empty() || value.empty() || !same(quantity, "DPT"))
        return false;
    KoTWSensorDepthDataNmeaStruct record{};
    if (same(place, "PD"))
        record.side = 0;
    else if (same(place, "SD"))
        record.side = 1;
    else
        return false;
    if (!read_float(value, record.value))
        return false;
    emit sg_trawl_sensor_depth(record);
    return true;
}
