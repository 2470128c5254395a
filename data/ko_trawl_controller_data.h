#pragma once
// The trawl chart's controller for the trawl itself: records trawl samples into chunks
// of ".ntwr"/".ltwr" files and draws the headrope-to-footrope area. GUI thread only.

#include "data/ko_controller_base.h"
#include "data/ko_trawl_chunk_data.h"

class KoTrawlControllerData : public KoControllerBase {
    Q_OBJECT
public:
    explicit KoTrawlControllerData(const QString& folder, QObject* parent = nullptr);

    void add_sample(const KoTrawlSample& sample);
    bool value_at(KoTrawlSample& sample) const;
    // Shallowest headrope and deepest footrope over the loaded chunks in [from, to].
    bool min_max(qint64 from, qint64 to, float& min, float& max) const;

protected:
    KoChunkBase* make_chunk(int dt) override;
    bool last_sample_time(const QByteArray& bytes, qint64* last) const override;
};
