#pragma once
// One chunk of the bottom under the trawl: up to 3600 depth samples without a gap, their
// file (".ndpt"/".ldpt") and the bottom area. GUI thread only (the file is read in the
// loader pool).

#include "data/ko_column_points.h"
#include "data/ko_sample_chunk.h"
#include "data/ko_samples.h"

#include <QPointF>
#include <QXYSeries>

class KoDepthChunkData : public KoSampleChunk<KoDepthSample> {
    Q_OBJECT
public:
    static const KoChunkFamily& file_family();
    static constexpr float k_least_max_depth = 10.0f;

    KoDepthChunkData(int start_time, const QString& folder, QObject* parent = nullptr);
    ~KoDepthChunkData() override;

    // Appends one sample and raises the deepest bottom; ignored until loaded.
    void set_data(const KoDepthSample& sample);
    // The deepest bottom of the samples, at least 10 m.
    float max_depth() const { return m_max_depth; }

protected:
    void create_series() override;
    void build_series() override;
    std::vector<const KoColumnPoints*> point_lists() const override;
    bool read_on_loader(const QByteArray& bytes) override;
    void adopt_loaded() override;
    QByteArray encode() const override;

private:
    void raise_max_depth(float depth);
    static KoColumnPoints points_of(const QVector<KoDepthSample>& samples);

    KoColumnPoints m_points;
    KoColumnPoints m_pending_points;
    float m_max_depth = k_least_max_depth;
    QPointer<QtCharts::QXYSeries> m_line_depth;
};
