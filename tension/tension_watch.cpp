/*
 * Feeds each tension reading into a trend and a hookup detector per side and tells listeners what
 * changed. Speed packets arrive separately and are just stored with their time; the next reading
 * uses the stored speed if it is still fresh. Each reading also restarts a silence timer, and when
 * that runs out both sides are cleared and raised hookups are withdrawn. Trends, detectors and
 * speed age share one replaceable clock, which is read on arrival.
 */
#include "tension/tension_watch.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QQmlEngine>

#include <chrono>
#include <cmath>

namespace {

qint64 monotonic_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

HookupDetector::Sensitivity sensitivity_setting()
{
    // Text that is not a number converts to 0 and so selects Low; numbers other than 0 and 2 mean
    // Normal.
    switch (settings_value(settings_key::hookup_sensitivity).toInt()) {
    case 0:
        return HookupDetector::Sensitivity::Low;
    case 2:
        return HookupDetector::Sensitivity::High;
    default:
        return HookupDetector::Sensitivity::Normal;
    }
}

}  // namespace

TensionWatch::TensionWatch(int validity_ms, QObject* parent)
    : QObject(parent), m_clock(&monotonic_ms), m_validity_ms(validity_ms)
{
    // One silence clears the state once. The timer first starts with a reading, so nothing is
    // forgotten before one has come.
    m_silence.setSingleShot(true);
    m_silence.setInterval(validity_ms);
    connect(&m_silence, &QTimer::timeout, this, &TensionWatch::sl_forget);
}

void TensionWatch::register_qml_type()
{
    // The static initialiser runs once, so repeated calls do not register the type again.
    static const bool registered = [] {
        qmlRegisterUncreatableType<TensionWatch>("KoTension", 1, 0, "TensionWatch",
                                                 QStringLiteral("the program's one tension watch"));
        return true;
    }();
    Q_UNUSED(registered)
}

void TensionWatch::set_clock(Clock clock)
{
    // The clock has to hold a callable, as calling an empty std::function throws. Stored times
    // come from the clock before, so it belongs in place before the first packet.
    m_clock = std::move(clock);
}

bool TensionWatch::trend_valid() const
{
    return m_trends[Port].valid() && m_trends[Starboard].valid();
}

double TensionWatch::l_trend() const
{
    return m_trends[Port].slope_per_minute();
}

double TensionWatch::r_trend() const
{
    return m_trends[Starboard].slope_per_minute();
}

TensionWatch::Direction TensionWatch::l_direction() const
{
    // A trend that is not yet valid has slope 0 and reads as Steady; trend_valid() tells the two
    // apart.
    return direction_of(l_trend());
}

TensionWatch::Direction TensionWatch::r_direction() const
{
    return direction_of(r_trend());
}

TensionWatch::Direction TensionWatch::direction_of(double t_per_min)
{
    if (t_per_min > steady_band_t_per_min)
        return Rising;
    if (t_per_min < -steady_band_t_per_min)
        return Falling;
    return Steady;
}

void TensionWatch::sl_tension_reading(KoDataTensionStruct reading)
{
    const qint64 now = m_clock();
    m_silence.start();
    const bool enabled = settings_value(settings_key::hookup_alarm).toBool();
    const HookupDetector::Sensitivity sensitivity = sensitivity_setting();
    const std::optional<double> speed = current_speed(now);
    // Thousandths become whole units here: 12500 gives 12.5.
    const double tensions[2] = {reading.l_tension / 1000.0, reading.r_tension / 1000.0};
    const double lengths[2] = {double(reading.l_length), double(reading.r_length)};
    for (Side side : {Port, Starboard}) {
        m_trends[side].add(now, tensions[side]);
        HookupDetector& detector = m_detectors[side];
        detector.set_sensitivity(sensitivity);
        // Off, the detector still learns the sea, so switching it on is ready at once.
        const bool raised = detector.add_reading(now, tensions[side], lengths[side], speed) && enabled;
        publish_hookup(side, raised, tensions[side]);
    }
    emit trendChanged();
}

void TensionWatch::sl_speed_packet(KoSpeedDataNmeaStruct speed)
{
    // The decoders leave `valid` to the hub, which takes every packet as a reading.
    if (!std::isfinite(speed.speed))
        return;
    m_speed_kn = speed.speed;
    m_speed_at = m_clock();
}

std::optional<double> TensionWatch::current_speed(qint64 now) const
{
    // A negative time means no speed has been stored yet. A speed exactly m_validity_ms old still
    // counts.
    if (m_speed_at < 0 || now - m_speed_at > m_validity_ms)
        return std::nullopt;
    return m_speed_kn;
}

void TensionWatch::sl_forget()
{
    for (Side side : {Port, Starboard}) {
        m_trends[side].clear();
        m_detectors[side].reset();
        // Withdrawing goes through the same path as raising, so listeners hear of it only for a
        // side that was raised, with tension 0.
        publish_hookup(side, false, 0);
    }
    emit trendChanged();
}

void TensionWatch::publish_hookup(Side side, bool raised, double tension_t)
{
    if (m_raised[side] == raised)
        return;
    // Stored before the signals, so a directly connected slot already sees the new state. Readings
    // that leave the state unchanged emit nothing here.
    m_raised[side] = raised;
    emit hookupChanged();
    emit sg_hookup(side, raised, tension_t);
}
