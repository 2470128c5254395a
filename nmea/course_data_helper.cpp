/*
 * Reads one course value from a sentence and emits it. The formatter list is in order of
 * preference: a successful decode restarts the base class's timer, whose timeout admits the next
 * formatter.
 */
#include "nmea/course_data_helper.h"

CourseDataHelper::CourseDataHelper(QObject* parent)
    : NmeaDataHelper({{QStringLiteral("HE"), QStringLiteral("GP")},
                      {QStringLiteral("RMC"), QStringLiteral("HDT"), QStringLiteral("HDG"), QStringLiteral("HDM")}},
                     parent)
{
}

bool CourseDataHelper::decode(const Sentence& ns)
{
    float degrees = 0;
    if (!read_degrees(ns, degrees))
        return false;
    KoCourseDataNmeaStruct record{};
    record.course = degrees;
    emit sg_cog(record);
    return true;
}

bool CourseDataHelper::read_degrees(const Sentence& ns, float& degrees) const
{
    // Field numbers count from the first field after the address. An empty status passes as well
    // as "A".
    if (same(ns.sentence, "RMC"))
        return status_ok(field(ns, 1)) && read_float(field(ns, 7), degrees);
    if (same(ns.sentence, "HDT") || same(ns.sentence, "HDG") || same(ns.sentence, "HDM"))
        return read_float(field(ns, 0), degrees);
    return false;
}
