#pragma once
// Decoding of the meter's JSON-stream readings out of a raw receive buffer: finds the
// newest complete reading and says how much of the buffer it has consumed. Pure
// functions, callable from any thread.

#include "records/measurement_records.h"

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// The values one object carried; a key the object did not hold stays empty.
struct TensionJsonValues {
    std::optional<int32_t> r_tension;
    std::optional<int32_t> l_tension;
    std::optional<int16_t> r_length;
    std::optional<int16_t> l_length;

    // Overwrites the sides the object reported and keeps the rest of the raw reading.
    void apply_to(KoDataTensionStruct& raw) const;
};

struct TensionJsonResult {
    enum Action {
        wait_for_more,   // leave the buffer as it is
        drop_block,      // no reading can start in the block: drop all of it
        drop_object,     // the newest object is unusable: drop it and all before it
        reading,         // the newest object is a reading: drop it and all before it
    };
    Action action = wait_for_more;
    int consumed = 0;    // bytes to drop for drop_object and reading
    QByteArray object;   // the object's text, for the monitor
    TensionJsonValues values;
};

class TensionJsonDecoder {
public:
    static TensionJsonResult decode(const QByteArray& buffer);

    // A JSON number rounded to the nearest integer, or a string holding a decimal
    // integer; nothing when the value is neither or does not fit 32 bits.
    static std::optional<int32_t> to_int32(const QJsonValue& value);

    // The meter's tension count in the raw units the calibration works with.
    static int32_t count_to_raw_tension(int32_t count);

    // The lower 16 bits of a length, as the meter's lengths are 16-bit values.
    static int16_t to_int16(int32_t value);

    static constexpr int min_buffer_size = 41;
};
