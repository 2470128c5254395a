#include "nmea/trawl_up_data_helper.h"

TrawlUpDataHelper::TrawlUpDataHelper(QObject* parent)
    : NmeaDataHelper(parent)
{
    apply_auto_filter();
}

void TrawlUpDataHelper::apply_auto_filter()
{
    set_filter(QStringList{QStringLiteral("II"), QStringLiteral("TS")},
               QStringList{QStringLiteral("DBS"), QStringLiteral("TPC"), QStringLiteral("TPR"), QStringLiteral("TPT")});
}

bool TrawlUpDataHelper::decode(const Sentence& ns)
{
    KoTwSurfaceHeadDataNmeaStruct record{};
    if (same(ns.sentence, "DBS")) {
        if (!read_depth_triplet(ns, record.value))
            return false;
    } else if (same(ns.sentence, "TPC") || same(ns.sentence, "TPR") || same(ns.sentence, "TPT")) {
        if (!read_float(field(ns, 4), record.value))
            return false;
    } else {
        return false;
    }
    emit sg_trawl_up(record);
    return true;
}
