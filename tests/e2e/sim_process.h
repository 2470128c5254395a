#pragma once
// The instrument simulator as a child process served by a thread of its own. The
// simulator writes its console with blocking writes: were its pipe emptied only by the
// test's main thread, a main thread busy for half a minute (a test that runs the
// program's whole screen in its own process, on a loaded machine) would leave the pipe
// full, and the simulator would stall on its next line: no readings, no trace, a silent
// meter the program rightly reports. Here the console is taken in as it comes.

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

// One line the simulator printed, with the rig's time of its arrival.
struct SimLine {
    qint64 at_ms;
    QString text;
    // Which start of the simulator printed it: 0 for the first.
    int run = 0;
};

class SimProcess {
public:
    // `clock` stamps the lines; it must outlive this object.
    explicit SimProcess(const QElapsedTimer& clock);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts the program, its lines marked with `run`; an error text, empty once it runs.
    QString start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  int run, int timeout_ms);
    bool running() const { return m_running; }
    // SIGTERM, then the rest of its console is taken in.
    void stop(int timeout_ms);
    // SIGKILL, as a crash or a pulled plug ends it.
    void kill(int timeout_ms);

    // What it printed on stdout so far, line by line, and on stderr.
    QVector<SimLine> lines() const;
    QString errors() const;

private:
    // Called on the serving thread.
    void take_output();
    void take_errors();
    void end(bool killed, int timeout_ms);
    // Runs `work` on the serving thread and waits for it.
    template <typename Work>
    void on_thread(Work work);

    const QElapsedTimer& m_clock;
    QThread m_thread;
    QProcess* m_process;
    std::atomic<bool> m_running{false};
    mutable QMutex m_lock;
    QByteArray m_pending;
    int m_run = 0;
    QVector<SimLine> m_lines;
    QByteArray m_errors;
};
