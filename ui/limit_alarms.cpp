/*
 * Compares tension and length readings with limits from the settings and tells the alarm model
 * which conditions hold. Each sl_check walks the rule table: measure() picks the value, holds()
 * judges it, and the model's own answer on whether the condition already holds supplies the
 * hysteresis. Minimum-length rules also need arming by a length above the limit, which
 * sl_disarm_min_length takes back.
 */
#include "ui/limit_alarms.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <cmath>

namespace {

constexpr double least_tonnes = 0.1;
constexpr double least_metres = 1.0;

// A limit as a finite number; a hand-edited text or NaN falls back to the default.
double setting_limit(QLatin1String key, double fallback)
{
    bool ok = false;
    const double value = settings_value(key).toDouble(&ok);
    // Text such as nan converts with ok true, hence the finite test: a NaN limit fails every
    // comparison, so the alarm could not rise.
    return ok && std::isfinite(value) ? value : fallback;
}

}  // namespace

// Port and starboard rows of a kind share their keys, so one switch and one limit serve both
// sides.
const LimitAlarms::Rule LimitAlarms::rules[] = {
    {AlarmModel::PortMaxTension, settings_key::max_tension_alarm, settings_key::max_tension_alarm_val, 10, PortTension,
     false, least_tonnes},
    {AlarmModel::StarboardMaxTension, settings_key::max_tension_alarm, settings_key::max_tension_alarm_val, 10,
     StarboardTension, false, least_tonnes},
    {AlarmModel::TensionDifference, settings_key::diff_tension_alarm, settings_key::diff_tension_alarm_val, 5,
     TensionDiff, false, least_tonnes},
    {AlarmModel::PortMaxLength, settings_key::max_length_alarm, settings_key::max_length_alarm_val, 10, PortLength,
     false, least_metres},
    {AlarmModel::StarboardMaxLength, settings_key::max_length_alarm, settings_key::max_length_alarm_val, 10,
     StarboardLength, false, least_metres},
    {AlarmModel::PortMinLength, settings_key::min_length_alarm, settings_key::min_length_alarm_val, 0, PortLength,
     true, least_metres},
    {AlarmModel::StarboardMinLength, settings_key::min_length_alarm, settings_key::min_length_alarm_val, 0,
     StarboardLength, true, least_metres},
    {AlarmModel::LengthDifference, settings_key::diff_length_alarm, settings_key::diff_length_alarm_val, 5, LengthDiff,
     false, least_metres},
    // The hub applies the switch and the limit of this one.
    {AlarmModel::TrawlNearBottom, QLatin1String(), QLatin1String(), 0, NearBottom, false, 0},
};

LimitAlarms::LimitAlarms(AlarmModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

double LimitAlarms::margin(double limit, double least)
{
    // Two percent of the limit, but no less than the floor: 300 m gives 6 m, while 10 m gives 1 m,
    // not 0.2.
    return std::max(std::fabs(limit) * 0.02, least);
}

double LimitAlarms::measure(Measure m, const AlarmReadings& r)
{
    switch (m) {
    case PortTension: return r.l_tension;
    case StarboardTension: return r.r_tension;
    case TensionDiff: return std::fabs(r.l_tension - r.r_tension);
    case PortLength: return r.l_length;
    case StarboardLength: return r.r_length;
    case LengthDiff: return std::fabs(r.l_length - r.r_length);
    case NearBottom: return r.near_bottom ? 1 : 0;
    }
    return 0;
}

void LimitAlarms::sl_check(const AlarmReadings& readings)
{
    for (const Rule& rule : rules) {
        const double value = measure(rule.measure, readings);
        // Slot 0 is port and 1 starboard; -1 marks rules that need no arming.
        const int armed_index = rule.below ? (rule.measure == PortLength ? 0 : 1) : -1;
        const bool held = m_model->condition(rule.number);
        const bool now = holds(rule, value, held, armed_index);
        m_model->set_condition(rule.number, now, rule.measure == NearBottom ? NAN : value);
    }
}

bool LimitAlarms::holds(const Rule& rule, double value, bool held, int armed_index)
{
    if (rule.measure == NearBottom)
        return value != 0;
    const double limit = setting_limit(rule.limit_key, rule.fallback);
    // Comes before the switch test, so a length above the limit arms the alarm even while it is
    // switched off.
    if (armed_index >= 0 && value > limit)
        m_armed[size_t(armed_index)] = true;
    if (!settings_value(rule.enabled_key).toBool())
        return false;
    if (armed_index >= 0 && !m_armed[size_t(armed_index)])
        return false;
    const double back = margin(limit, rule.least_margin);
    if (rule.below)
        return held ? value < limit + back : value < limit;
    // A held alarm clears only past the margin: with a limit of 10 t it rises above 10 and clears
    // at 9.8.
    return held ? value > limit - back : value > limit;
}

// Clears both conditions at once, not at the next check; each side then stays quiet until its
// length exceeds the limit again.
void LimitAlarms::sl_disarm_min_length()
{
    m_armed = {false, false};
    m_model->set_condition(AlarmModel::PortMinLength, false);
    m_model->set_condition(AlarmModel::StarboardMinLength, false);
}
