#pragma once
// One end-to-end run: the instrument simulator and the monitor program as separate
// processes on loopback, the monitor with a temporary application-data folder and a
// prepared settings.json, the simulator's console and the monitor's NMEA output
// collected as they arrive. Main thread only.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QVector>

// One line the simulator printed, with the rig's time of its arrival.
struct SimLine {
    qint64 at_ms;
    QString text;
    // Which start of the simulator printed it: 0 for the first.
    int run = 0;
};

// One message of the monitor's output port: the length and the tension sentence.
struct WarpOutput {
    qint64 at_ms;
    QByteArray sentences;
};

class E2eRig : public QObject {
    Q_OBJECT
public:
    explicit E2eRig(QObject* parent = nullptr);
    ~E2eRig() override;

    // Starts the simulator with these arguments plus --verbose and --trace, and waits
    // until it is ready. An error text, empty on success. After it has ended it can be
    // started again: each run writes a trace of its own.
    QString start_simulator(const QStringList& arguments);
    // The first capture of `pattern` in what the simulator printed so far, or empty.
    QString sim_capture(const QString& pattern) const;
    const QVector<SimLine>& sim_lines() const { return m_sim_lines; }
    // When the first line matching `pattern` arrived, at `after_ms` or later; -1 if none has.
    qint64 sim_line_time(const QString& pattern, qint64 after_ms = -1) const;
    // The monitor's settings for its tension port on the simulator's meter link (TCP
    // client to the simulator's server, or the pseudo-terminal as a serial line with
    // the line protocol); empty when the simulator printed neither.
    QJsonObject tension_port_settings() const;
    // The trace of the simulator's latest run, or of the run given.
    QString trace_path() const { return trace_path(m_sim_run); }
    QString trace_path(int run) const;
    int sim_run() const { return m_sim_run; }
    // What the simulator reported on stderr so far: what it could not do or ignored.
    QString sim_errors() const { return QString::fromUtf8(m_sim_errors); }
    // Ends the simulator and takes in the rest of its console.
    void stop_simulator();
    // SIGKILL, as a crash or a pulled plug ends it: nothing of it says goodbye.
    void kill_simulator();

    // Writes settings.json from `settings` with the NMEA output port added, starts the
    // monitor and connects to its output. An error text, empty on success.
    QString start_monitor(QJsonObject settings);
    // The settings.json written for the monitor, output port included.
    const QJsonObject& given_settings() const { return m_given_settings; }
    bool monitor_running() const;
    // SIGTERM, as a system shutdown sends it; an error text unless the monitor shut down
    // cleanly with exit code 0.
    QString stop_monitor();
    // The monitor's settings.json as it is now (it saves it at shutdown).
    QJsonObject saved_settings() const;
    // The monitor's log.txt as it is now.
    QString log_text() const;
    // The end of what the monitor wrote to stderr so far (sanitizer reports land there).
    QString monitor_errors();

    // Collects the output of a monitor in this process from its TCP server port, as
    // start_monitor() does for the program.
    void watch_output(quint16 port);

    const QVector<WarpOutput>& outputs() const { return m_outputs; }
    // Lines of the output that are not a length sentence followed by a tension sentence.
    const QStringList& stray_output_lines() const { return m_stray_lines; }

    qint64 now_ms() const { return m_clock.elapsed(); }

private:
    QProcessEnvironment child_environment() const;
    QString monitor_folder() const;
    void take_sim_output();
    void connect_output();
    void take_output();

    QElapsedTimer m_clock;
    QTemporaryDir m_dir;
    QProcess m_sim;
    QProcess m_monitor;
    QByteArray m_sim_pending;
    QByteArray m_sim_errors;
    QVector<SimLine> m_sim_lines;
    int m_sim_run = -1;
    quint16 m_output_port = 0;
    bool m_output_in_process = false;
    QJsonObject m_given_settings;
    QTcpSocket m_output;
    QByteArray m_monitor_stderr;
    bool m_monitor_stopping = false;
    QByteArray m_output_pending;
    QByteArray m_length_sentence;
    QVector<WarpOutput> m_outputs;
    QStringList m_stray_lines;
};
