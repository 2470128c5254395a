#pragma once
// One end-to-end run: the instrument simulator and the monitor program as separate
// processes on loopback, the monitor with a temporary application-data folder and a
// prepared settings.json, the simulator's console and the monitor's NMEA output
// collected as they arrive. Main thread only.

#include "output_reader.h"
#include "sim_process.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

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
    QVector<SimLine> sim_lines() const { return m_sim.lines(); }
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
    QString sim_errors() const { return m_sim.errors(); }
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

    QVector<WarpOutput> outputs() const { return m_output.outputs(); }
    // Lines of the output that are not a length sentence followed by a tension sentence.
    QStringList stray_output_lines() const { return m_output.stray_lines(); }

    qint64 now_ms() const { return m_clock.elapsed(); }

private:
    QProcessEnvironment child_environment() const;
    QString monitor_folder() const;

    QElapsedTimer m_clock;
    QTemporaryDir m_dir;
    SimProcess m_sim{m_clock};
    QProcess m_monitor;
    int m_sim_run = -1;
    quint16 m_output_port = 0;
    QJsonObject m_given_settings;
    OutputReader m_output{m_clock};
    QByteArray m_monitor_stderr;
};
