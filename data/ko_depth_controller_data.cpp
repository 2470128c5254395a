#include "data/ko_depth_controller_data.h"

#include "data/data_file_codec.h"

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

bool KoDepthControllerData::last_sample_time(const QByteArray& bytes, qint64* last) const
{
    QVector<KoDepthSample> samples;
    if (data_file_codec::decode_depth(bytes, &samples) != data_file_codec::ReadStatus::ok)
        return false;
    *last = samples.isEmpty() ? -1 : samples.constLast().time;
    return true;
}
