/*
 * Emits one headrope depth record, from the DBS triplet or from the fifth field of TPC, TPR or
 * TPT, with DBS preferred.
 */
#include "nmea/trawl_up_data_helper.h"

TrawlUpDataHelper::TrawlUpDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("II"), QStringLiteral("TS")},
                      {QStringLiteral("DBS"), QStringLiteral("TPC"), QStringLiteral("TPR"), QStringLiteral("TPT")}},
                     parent)
{
}

bool TrawlUpDataHelper::decode(const Sentence& ns)
{
    KoTwSurfaceHeadDataNmeaStruct record{};
    if (same(ns.sentence, "DBS")) {
        if (!read_depth_triplet(ns, record.value))
            return false;
    } else if (same(ns.sentence, "TPC") || same(ns.sentence, "TPR") || same(ns.sentence, "TPT")) {
        // These three share one layout here, and the number is taken as it stands, without unit
        // conversion.
        if (!read_float(field(ns, 4), record.value))
            return false;
    } else {
        return false;
    }
    emit sg_trawl_up(record);
    return true;
}
