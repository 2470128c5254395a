#pragma once
// The trawl chart's controller for the bottom under the trawl: records depth samples
// into chunks of ".ndpt"/".ldpt" files and draws the bottom area. GUI thread only.

#include "data/ko_controller_base.h"
#include "data/ko_depth_chunk_data.h"

class KoDepthControllerData : public KoControllerBase {
    Q_OBJECT
public:
    explicit KoDepthControllerData(const QString& folder, QObject* parent = nullptr);

    void add_sample(const KoDepthSample& sample);
    // The deepest bottom over the chunks in memory, at least 10 m.
    float max_depth() const;

protected:
    KoChunkBase* make_chunk(int dt) override;
    bool last_sample_time(const QByteArray& bytes, qint64* last) const override;
};
