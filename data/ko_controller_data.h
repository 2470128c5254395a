#pragma once
// The tension chart's controller: records tension samples into chunks of ".ndat"/".ldat"
// files in its folder and draws the chunks near the shown window. GUI thread only.

#include "data/ko_chunk_data.h"
#include "data/ko_controller_base.h"

class KoControllerData : public KoControllerBase {
    Q_OBJECT
public:
    explicit KoControllerData(const QString& folder, QObject* parent = nullptr);

    // Records one sample (dropped while its chunk loads its file).
    void add_sample(const KoTensionSample& sample);
    // The values at sample.time from the first loaded chunk that covers it.
    bool value_at(KoTensionSample& sample) const;
    // Time of the last sample of chunk dt (from memory, else from its file); dt itself
    // when it holds none. The span [dt, chunk_span_end(dt)] is what one tension chunk
    // covers, so the trawl and depth chunks recorded alongside can go with it.
    qint64 chunk_span_end(int dt) const;

protected:
    KoChunkBase* make_chunk(int dt) override;
    bool last_sample_time(const QByteArray& bytes, qint64* last) const override;
};
