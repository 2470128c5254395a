#include "data/ko_controller_data.h"

#include "data/data_file_codec.h"

#include <QFile>

KoControllerData::KoControllerData(const QString& folder, QObject* parent)
    : KoControllerBase(folder, KoChunkData::file_family(), parent)
{
}

KoChunkBase* KoControllerData::make_chunk(int dt)
{
    return new KoChunkData(dt, folder(), this);
}

void KoControllerData::add_sample(const KoTensionSample& sample)
{
    if (auto* target = static_cast<KoChunkData*>(chunk_for_sample(sample.time))) {
        target->set_data(sample);
        after_sample();
    }
}

bool KoControllerData::value_at(KoTensionSample& sample) const
{
    for (const auto& entry : chunks()) {
        if (static_cast<const KoChunkData*>(entry.second)->value_at(sample, now()))
            return true;
    }
    return false;
}

qint64 KoControllerData::chunk_span_end(int dt) const
{
    if (const auto* known = static_cast<const KoChunkData*>(chunk(dt)); known && known->is_loaded())
        return known->last_time();
    const KoChunkFamily& family = KoChunkData::file_family();
    for (const QString& extension : {family.kept_extension, family.automatic_extension}) {
        QFile file(folder() + QString::number(dt) + extension);
        if (!file.open(QIODevice::ReadOnly) || file.size() > data_file_codec::k_max_file_bytes)
            continue;
        QVector<KoTensionSample> samples;
        data_file_codec::decode_tension(file.readAll(), &samples);
        if (!samples.isEmpty())
            return std::max<qint64>(dt, samples.constLast().time);
    }
    return dt;
}

bool KoControllerData::last_sample_time(const QByteArray& bytes, qint64* last) const
{
    QVector<KoTensionSample> samples;
    if (data_file_codec::decode_tension(bytes, &samples) != data_file_codec::ReadStatus::ok)
        return false;
    *last = samples.isEmpty() ? -1 : samples.constLast().time;
    return true;
}
