#include "tension/tension_calibration.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <cmath>
#include <limits>

void TensionCalibration::load_settings()
{
    scale_tension_left = settings_value(settings_key::kf_tension_l).toFloat();
    scale_tension_right = settings_value(settings_key::kf_tension_r).toFloat();
    scale_length_left = settings_value(settings_key::kf_length_l).toFloat();
    scale_length_right = settings_value(settings_key::kf_length_r).toFloat();
    tare_left = settings_value(settings_key::tara_l).toInt();
    tare_right = settings_value(settings_key::tara_r).toInt();
    set_filter_size(settings_value(settings_key::tension_filter_pings).toInt());
}

void TensionCalibration::set_filter_size(int size)
{
    m_filter_size = size > 0 ? size : 1;
}

KoDataTensionStruct TensionCalibration::finish(const KoDataTensionStruct& raw)
{
    m_window.push_back(raw);
    while (int(m_window.size()) > m_filter_size)
        m_window.pop_front();

    // 64-bit sums: the average of 32-bit counts always fits, their sum may not.
    int64_t sum_right = 0;
    int64_t sum_left = 0;
    for (const KoDataTensionStruct& entry : m_window) {
        sum_right += entry.r_tension;
        sum_left += entry.l_tension;
    }
    const int64_t count = int64_t(m_window.size());
    // The average of 32-bit counts is a 32-bit count again.
    KoDataTensionStruct averaged = raw;
    averaged.r_tension = int32_t(sum_right / count);
    averaged.l_tension = int32_t(sum_left / count);
    return calibrated(averaged);
}

KoDataTensionStruct TensionCalibration::calibrated(const KoDataTensionStruct& raw) const
{
    // 64-bit differences: a count near the 32-bit limit minus its tare may not fit.
    KoDataTensionStruct finished{};
    finished.l_tension = truncate_to_int32(scaled(int64_t(raw.l_tension) - tare_left, scale_tension_left));
    finished.r_tension = truncate_to_int32(scaled(int64_t(raw.r_tension) - tare_right, scale_tension_right));
    finished.l_length = truncate_to_int16(scaled(raw.l_length, scale_length_left));
    finished.r_length = truncate_to_int16(scaled(raw.r_length, scale_length_right));
    return finished;
}

double TensionCalibration::scaled(int64_t value, float scale)
{
    // The coefficients are single precision, so the product is rounded to single precision
    // before it is truncated: 100 m at 1.02 (held as 1.0199999...) is 102 m, not 101.
    return double(float(value) * scale);
}

int32_t TensionCalibration::truncate_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (truncated >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(truncated);
}

int16_t TensionCalibration::truncate_to_int16(double value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the result exact and below 2^16 in magnitude for any finite value.
    double low_bits = std::fmod(std::trunc(value), 65536.0);
    if (low_bits < 0)
        low_bits += 65536.0;
    const int32_t wrapped = static_cast<int32_t>(low_bits);
    return static_cast<int16_t>(wrapped < 0x8000 ? wrapped : wrapped - 0x10000);
}
