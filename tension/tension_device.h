#pragma once
// The warp tension meter: polls it over the one port of its port manager, decodes its
// readings in the JSON-stream or the line protocol, calibrates them and emits the
// finished readings with the block speeds. GUI thread only: the port's signals reach
// it queued, and every slot and property is meant for the GUI thread and QML.

#include "records/measurement_records.h"
#include "tension/block_speed_tracker.h"
#include "tension/tension_calibration.h"
#include "tension/tension_command_frames.h"

#include <QLatin1String>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

class Port;
class PortManager;

class TensionDevice : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ is_connected NOTIFY connectedChanged)
    Q_PROPERTY(QString left_tara READ left_tara NOTIFY leftTaraChanged)
    Q_PROPERTY(QString right_tara READ right_tara NOTIFY rightTaraChanged)
    Q_PROPERTY(int raw_left_tara READ raw_left_tara NOTIFY rawLeftTaraChanged)
    Q_PROPERTY(int raw_right_tara READ raw_right_tara NOTIFY rawRightTaraChanged)
    Q_PROPERTY(float scale_tension_left READ scale_tension_left WRITE set_scale_tension_left NOTIFY kfLTensionChanged)
    Q_PROPERTY(float scale_tension_right READ scale_tension_right WRITE set_scale_tension_right
                   NOTIFY kfRTensionChanged)
    Q_PROPERTY(float scale_length_left READ scale_length_left WRITE set_scale_length_left NOTIFY kfLLengthChanged)
    Q_PROPERTY(float scale_length_right READ scale_length_right WRITE set_scale_length_right NOTIFY kfRLengthChanged)
public:
    using Clock = std::function<qint64()>;

    explicit TensionDevice(QObject* parent = nullptr);
    ~TensionDevice() override;

    QString left_tara() const;
    QString right_tara() const;
    int raw_left_tara() const;
    int raw_right_tara() const;
    float scale_tension_left() const;
    float scale_tension_right() const;
    float scale_length_left() const;
    float scale_length_right() const;
    // Each setter stores the coefficient, writes its settings key and notifies.
    void set_scale_tension_left(float value);
    void set_scale_tension_right(float value);
    void set_scale_length_left(float value);
    void set_scale_length_right(float value);

    // The time of a reading in milliseconds on a clock that never steps back or jumps;
    // the system's monotonic clock by default.
    void set_clock(Clock clock);
    // The port in use; null after the settings page deleted it and added none.
    Port* port() const;

signals:
    void sg_error(QString _str_error);
    void sg_tensor_packet(KoDataTensionStruct _m_tension_data);
    // Every reading as the meter measured it, calibrated but outside the filter window
    // (valid, time and speeds unset), emitted just before its finished packet.
    void sg_tension_reading(KoDataTensionStruct reading);
    void connectedChanged();
    void leftTaraChanged();
    void rightTaraChanged();
    void rawLeftTaraChanged();
    void rawRightTaraChanged();
    void kfLTensionChanged();
    void kfRTensionChanged();
    void kfLLengthChanged();
    void kfRLengthChanged();
    void sg_clear_min_len_alarm();

public slots:
    PortManager* get_port_mgr();
    void set_interval(int _mssec);
    void set_filter_ping_count(int _cnt);
    bool is_connected();
    int get_current_left_tara();
    int get_current_right_tara();
    short get_current_left_length();
    short get_current_right_length();
    void setup_left_tara(int _tara);
    void setup_right_tara(int _tara);
    void sl_start();
    void sl_stop();
    void sl_rx_vendel_data(QByteArray _line);
    void sl_rx_ko_data(QByteArray _raw, uint _cnt);
    void sl_send_req();
    void sl_send_req_zero_len();

private:
    // What one locked step has to announce once the lock is released, in this order.
    struct Announcements {
        bool no_data_error = false;
        bool connection_dropped = false;
        bool connected = false;
        bool packet = false;
        bool clear_min_len_alarm = false;
    };

    // Sets a calibration value, stores it under its settings key and announces it.
    template <typename T>
    void set_calibration(T& field, T value, QLatin1String key, void (TensionDevice::*changed)());
    // A raw block of the port and the stream position of its first byte.
    void take_raw_block(QByteArray block, qint64 position);
    void decode_raw_block(const QByteArray& block, qint64 position);
    void choose_port();
    void adopt_port(Port* port);
    void follow_port_set();
    bool use_line_protocol() const;
    int poll_interval() const;
    // The poll period to use for a set one: the default for one too short or not a
    // number, logged once while the same value keeps coming.
    int checked_interval(const QVariant& interval_ms);
    void send_interval_command();
    void process_reading();
    // `silent_ticks`: the poll ticks that passed since the reading before.
    void finish_reading(Announcements& announce, int silent_ticks);
    void perform_length_reset();
    void count_missed_tick(Announcements& announce);
    void drop_connection(Announcements& announce);
    void announce(const Announcements& announce);

    KoDataTensionStruct m_current{};
    KoDataTensionStruct m_reading{};    // the newest reading outside the filter window
    KoDataTensionStruct m_raw{};        // as the meter's channels report it
    KoDataTensionStruct m_raw_sides{};  // the same after the side swap
    QTimer m_poll_timer;
    TensionCalibration m_calibration;
    BlockSpeedTracker m_speed;
    QMutex m_lock;
    PortManager* m_port_manager = nullptr;
    QPointer<Port> m_port;
    TensionCommandFrames m_frames;
    int m_command_clock = 0;
    int m_missed_ticks = 0;
    // The clock's time of the last finished reading; none before the first.
    std::optional<qint64> m_last_reading_ms;
    bool m_connected = false;
    bool m_length_reset_requested = false;
    bool m_swap_sides = false;
    QString m_rejected_interval;
    Clock m_clock;
};
