/*
 * Merges the depth ranges of the chunks into one, skipping those with nothing in [from, to]; min
 * and max stay untouched when no chunk has any.
 */
#include "data/ko_trawl_controller_data.h"

#include <algorithm>

bool KoTrawlControllerData::min_max(qint64 from, qint64 to, float& min, float& max) const
{
    bool found = false;
    for (const auto& entry : chunks()) {
        float chunk_min = 0;
        float chunk_max = 0;
        if (!static_cast<const KoTrawlChunkData*>(entry.second)->min_max(from, to, chunk_min, chunk_max))
            continue;
        min = found ? std::min(min, chunk_min) : chunk_min;
        max = found ? std::max(max, chunk_max) : chunk_max;
        found = true;
    }
    return found;
}
