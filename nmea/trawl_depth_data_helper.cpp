/*
 * Emits one distance record per usable sentence, read directly from HFB or converted to metres
 * from DBT, with HFB preferred.
 */
#include "nmea/trawl_depth_data_helper.h"

TrawlDepthDataHelper::TrawlDepthDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("II"), QStringLiteral("TS")},
                      {QStringLiteral("HFB"), QStringLiteral("DBT")}},
                     parent)
{
}

bool TrawlDepthDataHelper::decode(const Sentence& ns)
{
    KoTWDepthDataNmeaStruct record{};
    if (same(ns.sentence, "HFB")) {
        // Third field of HFB; the first one is the opening, which TrawlRevealDataHelper reads.
        if (!read_float(field(ns, 2), record.value))
            return false;
    } else if (same(ns.sentence, "DBT")) {
        // From the trawl sensor's own transducer looking down.
        if (!read_depth_triplet(ns, record.value))
            return false;
    } else {
        return false;
    }
    emit sg_trawl_depth(record);
    return true;
}
