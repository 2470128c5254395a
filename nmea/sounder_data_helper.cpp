/*
 * Turns a depth sentence into one record in metres, preferring DBT, then DBS, then DBK.
 */
#include "nmea/sounder_data_helper.h"

SounderDataHelper::SounderDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("SD")},
                      {QStringLiteral("DBT"), QStringLiteral("DBS"), QStringLiteral("DBK")}},
                     parent)
{
}

bool SounderDataHelper::decode(const Sentence& ns)
{
    // The operator's filter may let in other formatters; they yield no record.
    if (!same(ns.sentence, "DBT") && !same(ns.sentence, "DBS") && !same(ns.sentence, "DBK"))
        return false;
    KoDepthDataNmeaStruct record{};
    if (!read_depth_triplet(ns, record.depth))
        return false;
    emit sg_depth(record);
    return true;
}
