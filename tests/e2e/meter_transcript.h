#pragma once
// What the monitor's tension port received from the simulator, rebuilt from the
// simulator's --verbose console: the bytes it wrote while a client was connected,
// garbage included, and the readings among them that the monitor takes in by its own
// rules (JSON objects longer than 40 bytes; lines of exactly 22 printable characters).

#include "e2e_rig.h"

#include <QHash>
#include <QVector>

// One reading as the monitor takes it in: raw counts and lengths, starboard first, and
// the values the simulator's trace holds for it.
struct MeterSample {
    int r_raw = 0;
    int l_raw = 0;
    int r_length = 0;
    int l_length = 0;
    QHash<QString, int> trace_values;
    qint64 at_ms = 0;
    // Counts the meter's TCP clients: a new one is a new connection of the monitor.
    int link_session = 0;
};

class MeterTranscript {
public:
    enum class Protocol { JsonStream, Line };

    MeterTranscript(Protocol protocol, const QVector<SimLine>& console);

    const QVector<MeterSample>& readings() const { return m_readings; }
    int garbage_bursts() const { return m_garbage_bursts; }
    // Empty when every reading carries the values of one second of the trace, the
    // seconds in order; otherwise what does not fit.
    QString check_against_trace(const QString& trace_path) const;

private:
    void take_bytes(const QByteArray& bytes, qint64 at_ms);
    void take_json(qint64 at_ms);
    void take_lines(qint64 at_ms);

    Protocol m_protocol;
    QByteArray m_pending;
    QVector<MeterSample> m_readings;
    int m_garbage_bursts = 0;
    bool m_answered = false;  // the line protocol: the meter has answered a first poll
    int m_link_session = 0;
};
