#pragma once
// The measurement records every producer and consumer shares, passed by value in
// signals between objects of the GUI thread. Producers value-initialise a record and
// leave `valid` false and `time` 0; the consumer stamps both on receipt.

#include "records/ty_s_nmea_sentence.h"

#include <QMetaType>

#include <cstdint>

// One tension meter reading. Speeds are port first; tensions and lengths starboard first.
struct KoDataTensionStruct {
    bool valid = false;
    int32_t time = 0;
    float l_block_speed = 0;  // knots, positive while paying out
    float r_block_speed = 0;
    int32_t r_tension = 0;    // kilograms
    int32_t l_tension = 0;
    int16_t r_length = 0;     // metres
    int16_t l_length = 0;
};

// Latitude and longitude in the NMEA form degrees x 100 + minutes, negative south/west.
struct KoPositionDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    double latitude = 0;
    double longitude = 0;
};

struct KoSpeedDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float speed = 0;  // knots
};

struct KoCourseDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float course = 0;  // degrees
};

struct KoDepthDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float depth = 0;  // metres under the vessel
};

struct KoTwSurfaceHeadDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float value = 0;  // headrope depth below the surface, metres
};

struct KoTWDepthDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float value = 0;  // headrope to bottom, metres
};

struct KoTWRevealDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float value = 0;  // vertical opening, metres
};

struct KoTWHorRevealDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float value = 0;  // horizontal opening (door spread), metres
};

struct KoTWSensorDepthDataNmeaStruct {
    bool valid = false;
    int32_t time = 0;
    float value = 0;   // door depth, metres
    int32_t side = 0;  // 0 port door, 1 starboard door; other values are ignored
};

Q_DECLARE_METATYPE(KoDataTensionStruct)
Q_DECLARE_METATYPE(KoPositionDataNmeaStruct)
Q_DECLARE_METATYPE(KoSpeedDataNmeaStruct)
Q_DECLARE_METATYPE(KoCourseDataNmeaStruct)
Q_DECLARE_METATYPE(KoDepthDataNmeaStruct)
Q_DECLARE_METATYPE(KoTwSurfaceHeadDataNmeaStruct)
Q_DECLARE_METATYPE(KoTWDepthDataNmeaStruct)
Q_DECLARE_METATYPE(KoTWRevealDataNmeaStruct)
Q_DECLARE_METATYPE(KoTWHorRevealDataNmeaStruct)
Q_DECLARE_METATYPE(KoTWSensorDepthDataNmeaStruct)
