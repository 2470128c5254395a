#pragma once
// The trawl chart's controller for the bottom under the trawl: records depth samples
// into chunks of ".ndpt"/".ldpt" files and draws the bottom area. GUI thread only.

#include "data/ko_depth_chunk_data.h"
#include "data/ko_sample_controller.h"

class KoDepthControllerData : public KoSampleController<KoDepthChunkData, &data_file_codec::decode_depth> {
    Q_OBJECT
public:
    using KoSampleController::KoSampleController;

    // The deepest bottom over the chunks in memory, at least 10 m.
    float max_depth() const;
};
