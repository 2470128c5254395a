/*
 * Runs the instrument simulator and the monitor as child processes that share one temporary
 * folder, and gives a test their output, settings and log. The usual order is start_simulator,
 * then tension_port_settings, which builds the monitor's input settings from what the simulator
 * printed, then start_monitor, which adds an output port, writes the settings file and connects to
 * that port. The calls that return a QString error give an empty one on success. Waiting is done
 * with QTest::qWaitFor, which keeps the event loop running so that the children's output can
 * arrive meanwhile.
 */
#include "e2e_rig.h"

#include "tests/support/free_ports.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// Generous bounds: both programs are sanitizer builds and share the machine with other tests.
constexpr int start_timeout_ms = 30000;
constexpr int stop_timeout_ms = 30000;

// Used twice in the settings: as an entry in the list of output ports and as the key that holds
// that port's details. The two must match.
const QString output_port_id = QStringLiteral("nmea_mgr_out_1");

} // namespace

E2eRig::E2eRig(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

E2eRig::~E2eRig()
{
    // The monitor ends before the simulator it is connected to. The error text is dropped, as a
    // destructor has nobody to return it to.
    if (m_monitor.state() != QProcess::NotRunning)
        stop_monitor();
    stop_simulator();
}

QProcessEnvironment E2eRig::child_environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This has to agree with monitor_folder, which looks under data in the same temporary folder.
    // If they differ, the monitor does not find the settings written for it.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // No display and no graphics hardware are needed with these two.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // The monitor here is judged by what it sends, on time. Its leaks are the in-process
    // tests' business: finding Qt Quick's image cache by full stacks at every allocation
    // slows the whole screen down far enough to make it late.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

QString E2eRig::monitor_folder() const
{
    return m_dir.filePath(QStringLiteral("data/warp-monitor"));
}

// Runs count from 0 but the names from 1: run 0 is trace.txt and run 1 is trace-2.txt.
QString E2eRig::trace_path(int run) const
{
    return m_dir.filePath(run <= 0 ? QStringLiteral("trace.txt") : QStringLiteral("trace-%1.txt").arg(run + 1));
}

QString E2eRig::start_simulator(const QStringList& arguments)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // Counted up before the start, so that a "ready" line left from an earlier run is not taken
    // for this one's.
    ++m_sim_run;
    const QString error = m_sim.start(QStringLiteral(KO_INSTRUMENT_SIM),
                                      arguments + QStringList{QStringLiteral("--verbose"), QStringLiteral("--trace"), trace_path()},
                                      child_environment(), m_sim_run, start_timeout_ms);
    if (!error.isEmpty())
        return QStringLiteral("the simulator did not start: ") + error;
    // Also true once the simulator has ended, so a crash at the start is reported at once and not
    // after the full timeout. That is why running() is asked again after the wait.
    const auto ready = [this] {
        const QVector<SimLine> lines = m_sim.lines();
        return !m_sim.running() || std::any_of(lines.cbegin(), lines.cend(), [this](const SimLine& l) {
                   return l.run == m_sim_run && l.text == "ready";
               });
    };
    if (!QTest::qWaitFor(ready, start_timeout_ms) || !m_sim.running())
        return QStringLiteral("the simulator is not ready: ") + sim_errors();
    return QString();
}

// The pattern needs a capture group: the text of its first group in the first matching line is the
// result. Empty means that no line matched.
QString E2eRig::sim_capture(const QString& pattern) const
{
    const QRegularExpression expression(pattern);
    for (const SimLine& line : m_sim.lines()) {
        const QRegularExpressionMatch match = expression.match(line.text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString();
}

// Lines stamped exactly after_ms count too. The result is -1 when nothing matches.
qint64 E2eRig::sim_line_time(const QString& pattern, qint64 after_ms) const
{
    const QRegularExpression expression(pattern);
    for (const SimLine& line : m_sim.lines()) {
        if (line.at_ms >= after_ms && expression.match(line.text).hasMatch())
            return line.at_ms;
    }
    return -1;
}

QJsonObject E2eRig::tension_port_settings() const
{
    const QString id = QStringLiteral("tension_device_mgr_port_1");
    QJsonObject settings{{QStringLiteral("tension_device_mgr_port"), QJsonArray{id}},
                         {QStringLiteral("tension_device_mgr_port_terminal_data_end"), QString()}};
    const QString tcp_port = sim_capture(QStringLiteral("^meter: TCP server on 127\\.0\\.0\\.1:(\\d+)$"));
    const QString pty_path = sim_capture(QStringLiteral("^meter: pseudo-terminal (\\S+)$"));
    if (!tcp_port.isEmpty()) {
        settings.insert(id, QJsonArray{QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), tcp_port});
    } else if (!pty_path.isEmpty()) {
        settings.insert(id, QJsonArray{QStringLiteral("SerialPort"), pty_path, QStringLiteral("9600"), QStringLiteral("8"),
                                       QStringLiteral("NoParity"), QStringLiteral("OneStop")});
        settings.insert(QStringLiteral("use_vendel"), true);
    } else {
        return QJsonObject();
    }
    return settings;
}

void E2eRig::stop_simulator()
{
    m_sim.stop(stop_timeout_ms);
}

void E2eRig::kill_simulator()
{
    m_sim.kill(stop_timeout_ms);
}

void E2eRig::watch_output(quint16 port)
{
    m_output_port = port;
    m_output.watch(port);
}

// The settings are taken by value, so the keys set here replace the caller's without changing the
// caller's object.
QString E2eRig::start_monitor(QJsonObject settings)
{
    m_output_port = ko_test::free_tcp_port();
    settings.insert(QStringLiteral("demo_mode"), false);
    settings.insert(QStringLiteral("nmea_mgr_out"), QJsonArray{output_port_id});
    settings.insert(QStringLiteral("nmea_mgr_out_terminal_data_end"), QString());
    settings.insert(output_port_id, QJsonArray{QStringLiteral("TcpServerPort"), QString::number(m_output_port)});
    m_given_settings = settings;
    if (!QDir().mkpath(monitor_folder()))
        return QStringLiteral("cannot make ") + monitor_folder();
    QFile file(monitor_folder() + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(settings).toJson()) < 0)
        return QStringLiteral("cannot write ") + file.fileName();
    // Closed before the monitor starts, as bytes still in the file's buffer would be missing when
    // it reads the settings.
    file.close();

    m_monitor.setProcessEnvironment(child_environment());
    m_monitor.start(QStringLiteral(KO_WARP_MONITOR), QStringList());
    if (!m_monitor.waitForStarted(start_timeout_ms))
        return QStringLiteral("the monitor did not start: ") + m_monitor.errorString();
    // A connection shows that the monitor has read its settings and is listening, so the test can
    // go on from there.
    m_output.watch(m_output_port);
    if (!QTest::qWaitFor([this] { return m_output.connected() || !monitor_running(); }, start_timeout_ms)
        || !monitor_running())
        return QStringLiteral("no connection to the monitor's output port: ") + monitor_errors();
    return QString();
}

bool E2eRig::monitor_running() const
{
    return m_monitor.state() == QProcess::Running;
}

QString E2eRig::stop_monitor()
{
    m_output.close();
    // A monitor that ended by itself is an error here even with exit code 0, and so is a second
    // call after a good stop.
    if (m_monitor.state() == QProcess::NotRunning)
        return QStringLiteral("the monitor had ended: ") + monitor_errors();
    m_monitor.terminate();
    if (!m_monitor.waitForFinished(stop_timeout_ms)) {
        m_monitor.kill();
        // Waits for the killed process too, so that none is left behind when the rig goes.
        m_monitor.waitForFinished(stop_timeout_ms);
        return QStringLiteral("the monitor did not end on SIGTERM");
    }
    // AddressSanitizer ends a program with a non-zero code after a report, so such a report in the
    // monitor makes the stop fail as well.
    if (m_monitor.exitStatus() != QProcess::NormalExit || m_monitor.exitCode() != 0)
        return QStringLiteral("the monitor ended with code %1: ").arg(m_monitor.exitCode()) + monitor_errors();
    return QString();
}

// Read from the disk at each call: until the monitor saves, this is what start_monitor wrote. A
// missing or unreadable file gives an empty object.
QJsonObject E2eRig::saved_settings() const
{
    QFile file(monitor_folder() + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString E2eRig::log_text() const
{
    QFile log(monitor_folder() + QStringLiteral("/log.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

QString E2eRig::monitor_errors()
{
    // Reading takes the bytes out of the process, so they are gathered in a member and a later
    // call still has the earlier ones. Only the last 4000 bytes are returned.
    m_monitor_stderr += m_monitor.readAllStandardError();
    return QString::fromUtf8(m_monitor_stderr.right(4000));
}
