#include "data/ko_depth_controller_data.h"

#include <algorithm>

KoDepthControllerData::KoDepthControllerData(const QString& folder, QObject* parent)
    : KoControllerBase(folder, KoDepthChunkData::file_family(), parent)
{
}

KoChunkBase* KoDepthControllerData::make_chunk(int dt)
{
    return new KoDepthChunkData(dt, folder(), this);
}

void KoDepthControllerData::add_sample(const KoDepthSample& sample)
{
    if (auto* target = static_cast<KoDepthChunkData*>(chunk_for_sample(sample.time))) {
        target->set_data(sample);
        after_sample();
    }
}

float KoDepthControllerData::max_depth() const
{
    float deepest = KoDepthChunkData::k_least_max_depth;
    for (const auto& entry : chunks())
        deepest = std::max(deepest, static_cast<const KoDepthChunkData*>(entry.second)->max_depth());
    return deepest;
}
