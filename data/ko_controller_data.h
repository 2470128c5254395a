#pragma once
// The tension chart's controller: records tension samples into chunks of ".ndat"/".ldat"
// files in its folder and draws the chunks near the shown window. GUI thread only.

#include "data/ko_chunk_data.h"
#include "data/ko_sample_controller.h"

class KoControllerData : public KoSampleController<KoChunkData, &data_file_codec::decode_tension> {
    Q_OBJECT
public:
    using KoSampleController::KoSampleController;

    // Time of the last sample of chunk dt (from memory, else from its file); dt itself
    // when it holds none. The span [dt, chunk_span_end(dt)] is what one tension chunk
    // covers, so the trawl and depth chunks recorded alongside can go with it.
    qint64 chunk_span_end(int dt) const;
};
