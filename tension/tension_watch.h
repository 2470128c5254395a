#pragma once
// Watches the live tension of both warps: the trend of each (tonnes per minute over the
// last 30 s, with a direction for the screen's arrow) and the hook-up warning of each.
// It takes the meter's readings outside the filter window and the speed over ground from
// whichever source is connected; readings that stop for longer than the validity time
// leave the trend unknown and end any warning. GUI thread only.

#include "records/measurement_records.h"
#include "tension/hookup_detector.h"
#include "tension/tension_trend.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class TensionWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool trend_valid READ trend_valid NOTIFY trendChanged)
    Q_PROPERTY(double l_trend READ l_trend NOTIFY trendChanged)  // tonnes per minute
    Q_PROPERTY(double r_trend READ r_trend NOTIFY trendChanged)
    Q_PROPERTY(Direction l_direction READ l_direction NOTIFY trendChanged)
    Q_PROPERTY(Direction r_direction READ r_direction NOTIFY trendChanged)
    Q_PROPERTY(bool l_hookup READ l_hookup NOTIFY hookupChanged)
    Q_PROPERTY(bool r_hookup READ r_hookup NOTIFY hookupChanged)
public:
    enum Direction { Falling, Steady, Rising };
    Q_ENUM(Direction)
    enum Side { Port, Starboard };
    Q_ENUM(Side)

    // A trend within this of zero shows as steady: a swell's 30 s line stays inside it.
    static constexpr double steady_band_t_per_min = 1.0;
    static constexpr int trend_window_ms = 30000;

    // Milliseconds on a clock that never steps back; the monotonic clock by default.
    using Clock = std::function<qint64()>;

    // validity_ms: how long a reading or a speed counts as current.
    explicit TensionWatch(int validity_ms = 5000, QObject* parent = nullptr);

    void set_clock(Clock clock);
    // Makes `import KoTension 1.0` give QML the type's enums by name; the resources run
    // it at start (ui/tension_watch_type.cpp), harmless twice.
    static void register_qml_type();

    bool trend_valid() const;
    double l_trend() const;
    double r_trend() const;
    Direction l_direction() const;
    Direction r_direction() const;
    bool l_hookup() const { return m_raised[Port]; }
    bool r_hookup() const { return m_raised[Starboard]; }

    static Direction direction_of(double t_per_min);

public slots:
    void sl_tension_reading(KoDataTensionStruct reading);
    void sl_speed_packet(KoSpeedDataNmeaStruct speed);
    // Everything learnt is forgotten and any warning ends (the readings stopped, or they
    // come from another source now).
    void sl_forget();

signals:
    void trendChanged();
    void hookupChanged();
    // The hook-up condition of one side began or ended, with the tension in tonnes.
    void sg_hookup(int side, bool holds, double tension_t);

private:
    void publish_hookup(Side side, bool raised, double tension_t);
    std::optional<double> current_speed(qint64 now) const;

    Clock m_clock;
    int m_validity_ms;
    QTimer m_silence;  // the readings stopped
    std::array<TensionTrend, 2> m_trends{TensionTrend(trend_window_ms), TensionTrend(trend_window_ms)};
    std::array<HookupDetector, 2> m_detectors;
    std::array<bool, 2> m_raised{};
    double m_speed_kn = 0;
    qint64 m_speed_at = -1;
};
