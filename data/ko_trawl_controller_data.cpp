#include "data/ko_trawl_controller_data.h"

#include "data/data_file_codec.h"

#include <algorithm>

KoTrawlControllerData::KoTrawlControllerData(const QString& folder, QObject* parent)
    : KoControllerBase(folder, KoTrawlChunkData::file_family(), parent)
{
}

KoChunkBase* KoTrawlControllerData::make_chunk(int dt)
{
    return new KoTrawlChunkData(dt, folder(), this);
}

void KoTrawlControllerData::add_sample(const KoTrawlSample& sample)
{
    if (auto* target = static_cast<KoTrawlChunkData*>(chunk_for_sample(sample.time))) {
        target->set_data(sample);
        after_sample();
    }
}

bool KoTrawlControllerData::value_at(KoTrawlSample& sample) const
{
    for (const auto& entry : chunks()) {
        if (static_cast<const KoTrawlChunkData*>(entry.second)->value_at(sample, now()))
            return true;
    }
    return false;
}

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

bool KoTrawlControllerData::last_sample_time(const QByteArray& bytes, qint64* last) const
{
    QVector<KoTrawlSample> samples;
    if (data_file_codec::decode_trawl(bytes, &samples) != data_file_codec::ReadStatus::ok)
        return false;
    *last = samples.isEmpty() ? -1 : samples.constLast().time;
    return true;
}
