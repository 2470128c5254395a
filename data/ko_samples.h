#pragma once
// The chart samples: one recorded moment of the tension chart, of the trawl and of the
// bottom under the trawl. Plain values, built by the hub on the GUI thread, kept by the
// chunks and stored in the data files (times in whole seconds since the epoch).

#include "records/measurement_records.h"

#include <QMetaType>

#include <cstdint>

struct KoTensionSample {
    int32_t time = 0;
    KoDataTensionStruct tension;
    KoPositionDataNmeaStruct position;
    KoSpeedDataNmeaStruct speed;
    KoCourseDataNmeaStruct course;
};

struct KoTrawlSample {
    int32_t time = 0;
    bool valid = false;
    int32_t receive_time = 0;
    float headrope_depth = 0;        // metres below the surface
    float opening = 0;               // vertical opening, metres
    float hor_opening = 0;           // horizontal opening, metres
    float port_door_depth = 0;       // metres
    float starboard_door_depth = 0;  // metres
};

struct KoDepthSample {
    int32_t time = 0;
    bool valid = false;
    int32_t receive_time = 0;
    float depth = 0;  // bottom depth under the trawl, metres
};

Q_DECLARE_METATYPE(KoTensionSample)
Q_DECLARE_METATYPE(KoTrawlSample)
Q_DECLARE_METATYPE(KoDepthSample)
