/*
 * Emits the trawl opening from an MSD sentence or, as second choice, from the first field of HFB.
 */
#include "nmea/trawl_reveal_data_helper.h"

TrawlRevealDataHelper::TrawlRevealDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("II"), QStringLiteral("TS"), QStringLiteral("MP")},
                      {QStringLiteral("MSD"), QStringLiteral("HFB")}},
                     parent)
{
}

bool TrawlRevealDataHelper::decode(const Sentence& ns)
{
    KoTWRevealDataNmeaStruct record{};
    if (same(ns.sentence, "HFB")) {
        if (!read_float(field(ns, 0), record.value))
            return false;
    } else if (same(ns.sentence, "MSD")) {
        // The members are references into ns, valid only while the sentence is. The place is not
        // checked, so OPN counts from any.
        const MsdFields msd = msd_fields(ns);
        if (!same(msd.quantity, "OPN") || !read_float(msd.value, record.value))
            return false;
    } else {
        return false;
    }
    emit sg_trawl_reveal(record);
    return true;
}
