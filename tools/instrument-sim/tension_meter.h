#pragma once
// The warp tension meter's side of its two protocols. JSON stream: after an interval
// command frame it streams its readings at the commanded period; the reset frame zeroes
// its lengths. Line protocol: it answers every "D\r" with one reading and zeroes its
// lengths on "N\r". Anything else it receives is reported and ignored. Main thread only.

#include "tools/instrument-sim/command_frame_reader.h"
#include "tools/instrument-sim/meter_reading.h"
#include "tools/instrument-sim/tow_state.h"

#include <QObject>
#include <QTimer>

class FaultInjector;
class SimReport;

class TensionMeter : public QObject {
    Q_OBJECT
public:
    enum class Protocol { JsonStream, Line };

    // The ten-byte check values of the five command frames, in the order of the
    // commands: periods 250, 500, 750 and 1000 ms, then the length reset.
    using CheckValues = QVector<QByteArray>;
    static const int kCommandCount = 5;

    TensionMeter(Protocol protocol, const CheckValues& checks, FaultInjector* output, SimReport* report,
        QObject* parent = nullptr);

    // The frames the meter obeys, built from the check values.
    static QVector<QByteArray> json_frames(const CheckValues& checks);

    void set_values(const TowState& state);
    MeterReading reading() const;
    int stream_period_ms() const;

public slots:
    void sl_received(const QByteArray& bytes);

private:
    void obey(int command);
    void zero_lengths();
    void send_reading();

    Protocol m_protocol;
    CommandFrameReader m_reader;
    FaultInjector* m_output;
    SimReport* m_report;
    QTimer m_stream_timer;
    TowState m_state;
    double m_zero_starboard_m = 0;
    double m_zero_port_m = 0;
};
