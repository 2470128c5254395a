#pragma once
// One chunk of the tension chart: up to 3600 tension samples without a gap, their file
// (".ndat"/".ldat") and four series: port and starboard tension in tonnes and the two
// difference areas, each bounded by a line of its own. GUI thread only (the file is read
// in the loader pool).

#include "data/ko_column_points.h"
#include "data/ko_sample_chunk.h"
#include "data/ko_samples.h"

#include <QPointF>
#include <QXYSeries>

class KoChunkData : public KoSampleChunk<KoTensionSample> {
    Q_OBJECT
public:
    static const KoChunkFamily& file_family();

    KoChunkData(int start_time, const QString& folder, QObject* parent = nullptr);
    ~KoChunkData() override;

    // Adds one sample, merging it into the last one when the reading has not changed.
    // Ignored until the chunk has loaded.
    void set_data(const KoTensionSample& sample);
    // Fills sample (its time set by the caller) with the values at that time; false when
    // the chunk is not loaded or holds fewer than two samples or does not cover it.
    bool value_at(KoTensionSample& sample, qint64 now) const;

protected:
    void create_series() override;
    void build_series() override;
    std::vector<const KoColumnPoints*> point_lists() const override;
    bool read_on_loader(const QByteArray& bytes) override;
    void adopt_loaded() override;
    QByteArray encode() const override;

private:
    struct Points {
        KoColumnPoints l, r, ld, rd;
    };
    static Points points_of(const QVector<KoTensionSample>& samples);

    Points m_points;
    Points m_pending_points;
    QPointer<QtCharts::QXYSeries> m_l_series, m_r_series, m_ld_series, m_rd_series;
};
