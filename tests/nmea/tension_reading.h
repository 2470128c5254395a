#pragma once
// A tension meter reading with the lengths and tensions of both warps, as the output
// sentences are written from it.

#include "records/measurement_records.h"

#include <cstdint>

inline KoDataTensionStruct tension_reading(int r_length, int l_length, int r_kg, int l_kg)
{
    KoDataTensionStruct record{};
    record.r_length = static_cast<int16_t>(r_length);
    record.l_length = static_cast<int16_t>(l_length);
    record.r_tension = r_kg;
    record.l_tension = l_kg;
    return record;
}
