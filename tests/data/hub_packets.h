#pragma once
// Packets for the hub's slots that carry one value.

#include "records/measurement_records.h"

namespace hub_test {

template <typename Record>
Record value_record(float value)
{
    Record record;
    record.value = value;
    return record;
}

inline KoTWSensorDepthDataNmeaStruct door(float value, int side)
{
    KoTWSensorDepthDataNmeaStruct record;
    record.value = value;
    record.side = side;
    return record;
}

} // namespace hub_test
