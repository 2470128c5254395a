#pragma once
// What the three chart controllers share once their chunk family is known: making its
// chunks, recording a sample into the current one, the last sample time of its file
// bytes and the values at a time from the loaded chunks. GUI thread only.

#include "data/data_file_codec.h"
#include "data/ko_controller_base.h"

#include <QVector>

template <typename Chunk, auto decode>
class KoSampleController : public KoControllerBase {
public:
    using Sample = typename Chunk::SampleType;

    explicit KoSampleController(const QString& folder, QObject* parent = nullptr)
        : KoControllerBase(folder, Chunk::file_family(), parent)
    {
    }

    // Records one sample (dropped while its chunk loads its file).
    void add_sample(const Sample& sample)
    {
        if (auto* target = static_cast<Chunk*>(chunk_for_sample(sample.time))) {
            target->set_data(sample);
            after_sample();
        }
    }

    // The values at sample.time from the first loaded chunk that covers it (for the
    // families whose chunks look values up).
    bool value_at(Sample& sample) const
    {
        for (const auto& entry : chunks()) {
            if (static_cast<const Chunk*>(entry.second)->value_at(sample, now()))
                return true;
        }
        return false;
    }

protected:
    KoChunkBase* make_chunk(int dt) override { return new Chunk(dt, folder(), this); }

    bool last_sample_time(const QByteArray& bytes, qint64* last) const override
    {
        QVector<Sample> samples;
        if (decode(bytes, &samples) != data_file_codec::ReadStatus::ok)
            return false;
        *last = samples.isEmpty() ? -1 : samples.constLast().time;
        return true;
    }
};
