#include "nmea/trawl_reveal_data_helper.h"

TrawlRevealDataHelper::TrawlRevealDataHelper(QObject* parent)
    : NmeaDataHelper(parent)
{
    apply_auto_filter();
}

void TrawlRevealDataHelper::apply_auto_filter()
{
    set_filter(QStringList{QStringLiteral("II"), QStringLiteral("TS"), QStringLiteral("MP")},
               QStringList{QStringLiteral("MSD"), QStringLiteral("HFB")});
}

bool TrawlRevealDataHelper::decode(const Sentence& ns)
{
    KoTWRevealDataNmeaStruct record{};
    if (same(ns.sentence, "HFB")) {
        if (!read_float(field(ns, 0), record.value))
            return false;
    } else if (same(ns.sentence, "MSD")) {
        const std::string& quantity = field(ns, 3);
        const std::string& value = field(ns, 5);
        if (quantity.empty() || value.empty() || !same(quantity, "OPN") || !read_float(value, record.value))
            return false;
    } else {
        return false;
    }
    emit sg_trawl_reveal(record);
    return true;
}
