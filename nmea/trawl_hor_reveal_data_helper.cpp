#include "nmea/trawl_hor_reveal_data_helper.h"

TrawlHorRevealDataHelper::TrawlHorRevealDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("MP")},
                      {QStringLiteral("MSD")}},
                     parent)
{
}

bool TrawlHorRevealDataHelper::decode(const Sentence& ns)
{
    if (!same(ns.sentence, "MSD"))
        return false;
    // The spread is measured from either door: XST from the starboard one, XPT from the port one.
    const MsdFields msd = msd_fields(ns);
    const bool spread = (same(msd.place, "SD") && same(msd.quantity, "XST"))
                        || (same(msd.place, "PD") && same(msd.quantity, "XPT"));
    KoTWHorRevealDataNmeaStruct record{};
    if (!spread || !read_float(msd.value, record.value))
        return false;
    emit sg_trawl_hor_reveal(record);
    return true;
}
