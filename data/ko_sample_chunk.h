#pragma once
// What the three chunk families share once their sample type is known: the time-ordered
// samples (and the pending ones the loader pool decodes into), their count and last
// time, and the look-up of the values at a time between two samples. GUI thread only,
// except m_pending, which read_on_loader fills in the loader pool.

#include "data/ko_chunk_base.h"

#include <QVector>

#include <algorithm>
#include <cstdint>

template <typename Sample>
class KoSampleChunk : public KoChunkBase {
public:
    using SampleType = Sample;
    using KoChunkBase::KoChunkBase;

    const QVector<Sample>& samples() const { return m_samples; }
    int sample_count() const override { return m_samples.size(); }
    qint64 last_time() const override
    {
        return is_loaded() && !m_samples.isEmpty() ? m_samples.constLast().time : start_time();
    }

protected:
    // The values at sample.time: at the first sample's time that sample as it is (the
    // time kept), otherwise fill(a, b, g) for the pair a.time < time <= b.time, g the
    // share of the way from a to b. False when the chunk is not loaded, holds fewer than
    // two samples or does not cover the time.
    template <typename Fill>
    bool values_between(Sample& sample, Fill&& fill) const
    {
        if (!is_loaded() || m_samples.size() < 2)
            return false;
        const qint64 t = sample.time;
        if (t < start_time() || t > m_samples.constLast().time)
            return false;
        const Sample& first = m_samples.constFirst();
        if (t == first.time) {
            const int32_t time = sample.time;
            sample = first;
            sample.time = time;
            return true;
        }
        const auto after = std::lower_bound(m_samples.cbegin() + 1, m_samples.cend(), t,
                                            [](const Sample& x, qint64 time) { return x.time < time; });
        if (after == m_samples.cend() || (after - 1)->time >= t)
            return false;
        const Sample& a = *(after - 1);
        const Sample& b = *after;
        fill(a, b, double(t - a.time) / double(qint64(b.time) - a.time));
        return true;
    }

    template <typename T>
    static T interpolate(T a, T b, double g)
    {
        return static_cast<T>(a + g * (double(b) - double(a)));
    }

    QVector<Sample> m_samples;
    QVector<Sample> m_pending;
};
