#pragma once
// One chunk of the trawl chart: up to 3600 trawl samples without a gap, their file
// (".ntwr"/".ltwr") and the trawl area between headrope and footrope. GUI thread only
// (the file is read in the loader pool).

#include "data/ko_column_points.h"
#include "data/ko_sample_chunk.h"
#include "data/ko_samples.h"

#include <QPointF>
#include <QXYSeries>

class KoTrawlChunkData : public KoSampleChunk<KoTrawlSample> {
    Q_OBJECT
public:
    static const KoChunkFamily& file_family();

    KoTrawlChunkData(int start_time, const QString& folder, QObject* parent = nullptr);
    ~KoTrawlChunkData() override;

    // Appends one sample (no merging); ignored until the chunk has loaded.
    void set_data(const KoTrawlSample& sample);
    // As KoChunkData::value_at, for the five trawl values.
    bool value_at(KoTrawlSample& sample, qint64 now) const;
    // Over the valid samples in [from, to]: the shallowest headrope and the deepest
    // footrope (headrope + opening). False when the chunk has nothing there.
    bool min_max(qint64 from, qint64 to, float& min, float& max) const;

protected:
    void create_series() override;
    void build_series() override;
    std::vector<const KoColumnPoints*> point_lists() const override;
    bool read_on_loader(const QByteArray& bytes) override;
    void adopt_loaded() override;
    QByteArray encode() const override;

private:
    struct Points {
        KoColumnPoints upper, foote;
    };
    static Points points_of(const QVector<KoTrawlSample>& samples);

    Points m_points;
    Points m_pending_points;
    QPointer<QtCharts::QXYSeries> m_upper_rope, m_foote_rope;
};
