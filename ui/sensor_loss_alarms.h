#pragma once
// The conditions of the sensor-loss warnings 020–024 for the alarm model. A sensor whose
// records have arrived since the start (or since the data source was switched) and then
// stop for longer than their validity time raises its warning; a sensor never heard
// (a vessel without trawl sensors) never does. Each warning has its switch on the
// Alarms page. The clock is settable for tests. GUI thread only.

#include "ui/alarm_model.h"

#include <QObject>

#include <array>
#include <functional>

class QTimer;

class SensorLossAlarms : public QObject {
    Q_OBJECT
public:
    // The trawl sensors share one warning: it holds while any of them is lost.
    enum Sensor {
        TensionMeter,
        Position,
        Speed,
        SounderDepth,
        TrawlHeadrope,
        TrawlBottomDistance,
        TrawlOpening,
        TrawlSpread,
        TrawlDoors,
        SensorCount
    };
    Q_ENUM(Sensor)

    // As long as the hub keeps a value valid without a new record.
    static constexpr qint64 validity_ms = 5000;
    static constexpr int check_interval_ms = 1000;

    // Milliseconds on any steadily increasing scale.
    using Clock = std::function<qint64()>;

    // The model is not owned and outlives this.
    explicit SensorLossAlarms(AlarmModel* model, QObject* parent = nullptr);

    void set_clock(Clock clock) { m_clock = std::move(clock); }
    static AlarmModel::Number number_of(Sensor sensor);
    bool seen(Sensor sensor) const { return m_last[sensor] >= 0; }

public slots:
    void sl_received(SensorLossAlarms::Sensor sensor);
    // Compares every sensor's last record with the clock; the timer calls it each second.
    void sl_check();
    // Another data source: what the old one delivered says nothing about the new one.
    void sl_forget();

private:
    AlarmModel* m_model;
    Clock m_clock;
    QTimer* m_timer;
    std::array<qint64, SensorCount> m_last;
};
