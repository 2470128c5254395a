#pragma once
// Turns raw meter readings into kilograms and metres: the filter window over the raw
// tension counts, the tare and scale per side, and the length scale. GUI thread only.

#include "records/measurement_records.h"

#include <deque>

class TensionCalibration {
public:
    // Reads the tares, the four scale coefficients and the filter size from the settings.
    void load_settings();

    // Adds the raw reading to the filter window and gives the finished tensions and
    // lengths (speeds, valid and time stay zero).
    KoDataTensionStruct finish(const KoDataTensionStruct& raw);
    // The reading on its own, outside the filter window: tare and scale only.
    KoDataTensionStruct calibrated(const KoDataTensionStruct& raw) const;

    void set_filter_size(int size);
    // Forgets the readings in the filter window: after the meter was lost, the first
    // finished tension is its first new reading, never an average with the old ones.
    void clear_filter() { m_window.clear(); }
    int window_size() const { return int(m_window.size()); }

    float scale_tension_left = 1;
    float scale_tension_right = 1;
    float scale_length_left = 1;
    float scale_length_right = 1;
    int tare_left = 0;
    int tare_right = 0;

    // A count or length times its single-precision coefficient.
    static double scaled(int64_t value, float scale);
    // Toward zero, saturated at the 32-bit range: a huge scale coefficient shows the
    // limit instead of a wrapped, sign-flipped tension.
    static int32_t truncate_to_int32(double value);
    // Toward zero, then the lower 16 bits, as the lengths are 16-bit values.
    static int16_t truncate_to_int16(double value);

private:
    int m_filter_size = 1;
    std::deque<KoDataTensionStruct> m_window;
};
