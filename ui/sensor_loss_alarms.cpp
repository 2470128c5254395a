/*
 * Stamps each sensor's latest record with the clock and turns overlong silences into conditions on
 * the alarm model. sl_received stores the time and starts the timer; sl_check, run by the timer
 * and after each stored record or reset, folds the sensors into five silences and reports every
 * warning, lost or not. All of it rests on m_last, where -1 marks a sensor not heard.
 */
#include "ui/sensor_loss_alarms.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "ui/monotonic_clock.h"

#include <QTimer>

namespace {

struct Warning {
    AlarmModel::Number number;
    QLatin1String enabled_key;
};

const Warning warnings[] = {
    {AlarmModel::TensionMeterLost, settings_key::tension_lost_alarm},
    {AlarmModel::PositionLost, settings_key::position_lost_alarm},
    {AlarmModel::SpeedLost, settings_key::speed_lost_alarm},
    {AlarmModel::SounderDepthLost, settings_key::depth_lost_alarm},
    {AlarmModel::TrawlSensorsLost, settings_key::trawl_lost_alarm},
};

bool switched_on(QLatin1String key)
{
    // On by default: a store without the key (an old settings file) still warns.
    const QVariant value = settings_value(key);
    return !value.isValid() || value.toBool();
}

}  // namespace

SensorLossAlarms::SensorLossAlarms(AlarmModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_clock(monotonic_clock::ms)
    , m_timer(new QTimer(this))
{
    m_last.fill(-1);
    m_timer->setInterval(check_interval_ms);
    connect(m_timer, &QTimer::timeout, this, &SensorLossAlarms::sl_check);
}

AlarmModel::Number SensorLossAlarms::number_of(Sensor sensor)
{
    switch (sensor) {
    case TensionMeter: return AlarmModel::TensionMeterLost;
    case Position: return AlarmModel::PositionLost;
    case Speed: return AlarmModel::SpeedLost;
    case SounderDepth: return AlarmModel::SounderDepthLost;
    default: break;
    }
    return AlarmModel::TrawlSensorsLost;
}

void SensorLossAlarms::sl_received(Sensor sensor)
{
    if (sensor < 0 || sensor >= SensorCount)
        return;
    m_last[sensor] = m_clock();
    // The timer runs only once something has been heard: a monitor without instruments
    // has nothing to watch.
    if (!m_timer->isActive())
        m_timer->start();
    // Checking at once reports a returned sensor without waiting for the next tick; a trawl
    // warning still holds while another trawl sensor is lost.
    sl_check();
}

void SensorLossAlarms::sl_check()
{
    const qint64 now = m_clock();
    // Silence in seconds per warning, the longest of its sensors; negative: none lost.
    std::array<double, 5> silence;
    silence.fill(-1);
    for (int s = 0; s < SensorCount; ++s) {
        // Exactly 5000 ms of silence is still valid; 5001 ms counts as lost and gives 5.001 s.
        if (m_last[size_t(s)] < 0 || now - m_last[size_t(s)] <= validity_ms)
            continue;
        const AlarmModel::Number number = number_of(Sensor(s));
        // The five warning numbers must run on from TensionMeterLost without a gap, or the index
        // leaves the array. Trawl sensors silent for 6 s and 9 s share one slot, which ends at 9.
        double& longest = silence[size_t(number - AlarmModel::TensionMeterLost)];
        longest = std::max(longest, double(now - m_last[size_t(s)]) / 1000.0);
    }
    for (const Warning& w : warnings) {
        const double lost_for = silence[size_t(w.number - AlarmModel::TensionMeterLost)];
        m_model->set_condition(w.number, lost_for >= 0 && switched_on(w.enabled_key), lost_for);
    }
}

void SensorLossAlarms::sl_forget()
{
    m_last.fill(-1);
    m_timer->stop();
    // With every entry at -1 this reports all five conditions as false, which the stopped timer no
    // longer would.
    sl_check();
}
