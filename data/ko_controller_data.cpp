/*
 * Finds where a tension chunk ends: a loaded chunk's own last time comes first, otherwise its
 * files are decoded, the kept one before the automatic one, until one yields samples.
 */
#include "data/ko_controller_data.h"

#include "data/data_file_codec.h"

#include <QFile>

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
    // Neither file held a sample, so the span shrinks to dt.
    return dt;
}
