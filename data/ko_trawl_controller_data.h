#pragma once
// The trawl chart's controller for the trawl itself: records trawl samples into chunks
// of ".ntwr"/".ltwr" files and draws the headrope-to-footrope area. GUI thread only.

#include "data/ko_sample_controller.h"
#include "data/ko_trawl_chunk_data.h"

class KoTrawlControllerData : public KoSampleController<KoTrawlChunkData, &data_file_codec::decode_trawl> {
    Q_OBJECT
public:
    using KoSampleController::KoSampleController;

    // Shallowest headrope and deepest footrope over the loaded chunks in [from, to].
    bool min_max(qint64 from, qint64 to, float& min, float& max) const;
};
