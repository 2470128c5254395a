#pragma once
// Decoding of one answer line of the meter's line protocol: four hexadecimal fields
// for the starboard and port tension counts and lengths. Pure functions.

#include "records/measurement_records.h"

#include <QByteArray>

class TensionLineDecoder {
public:
    // Fills the raw tensions and lengths from a 22-character line; false, leaving the
    // record untouched, for a line of any other length.
    static bool decode(const QByteArray& line, KoDataTensionStruct& raw);

    // One field read the way the meter's own software reads it: non-hexadecimal
    // characters are skipped, digits pair into bytes from the right, and a single byte
    // counts as the high byte.
    static quint16 field_value(const QByteArray& field);

    static constexpr int line_size = 22;
};
