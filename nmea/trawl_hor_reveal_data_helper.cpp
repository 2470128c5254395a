#include "nmea/trawl_hor_reveal_data_helper.h"

TrawlHorRevealDataHelper::TrawlHorRevealDataHelper(QObject* parent)
    : NmeaDataHelper(parent)
{
    apply_auto_filter();
}

void TrawlHorRevealDataHelper::apply_auto_filter()
{
    set_filter(QStringList{QStringLiteral("MP")},
               QStringList{QStringLiteral("MSD")});
}

bool TrawlHorRevealDataHelper::decode(const Sentence& ns)
{
    if (!same(ns.sentence, "MSD"))
        return false;
    // The spread is measured from either door: XST from the starboard one, XPT from the port one.
    const std::string& place = field(ns, 1);
    const std::string& quantity = field(ns, 3);
    const std::string& value = field(ns, 5);
    if (place.empty() || quantity.empty() || value.empty())
        return false;
    const bool spread = (same(place, "SD") && same(quantity, "XST"))
                        || (same(place, "PD") && same(quantity, "XPT"));
    KoTWHorRevealDataNmeaStruct record{};
    if (!spread || !read_float(value, record.value))
        return false;
    emit sg_trawl_hor_reveal(record);
    return true;
}
