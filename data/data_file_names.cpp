/*
 * Recovers a start time from a file name, accepting only the spelling that QString::number gives.
 */
#include "data/data_file_names.h"

namespace data_file_names {

int start_time_of(const QString& file_name, int extension_length)
{
    const QString base = file_name.left(file_name.size() - extension_length);
    bool ok = false;
    const int value = base.toInt(&ok);
    // "-5" would survive the round trip, hence the separate sign test.
    if (!ok || value < 0 || QString::number(value) != base)
        return -1;
    return value;
}

} // namespace data_file_names
