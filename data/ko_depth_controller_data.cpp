/*
 * Scans the running maximum of every chunk on each call; without chunks the starting value stands.
 */
#include "data/ko_depth_controller_data.h"

#include <algorithm>

float KoDepthControllerData::max_depth() const
{
    float deepest = KoDepthChunkData::k_least_max_depth;
    for (const auto& entry : chunks())
        deepest = std::max(deepest, static_cast<const KoDepthChunkData*>(entry.second)->max_depth());
    return deepest;
}
