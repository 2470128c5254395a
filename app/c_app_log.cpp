#include "app/c_app_log.h"

#include "platform/platform.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstdlib>

namespace {

QMutex& log_mutex()
{
    static QMutex mutex;
    return mutex;
}

// Set while this thread holds the log's mutex. Whatever runs under it may itself emit a
// Qt message; the handler must then not wait for the mutex this thread already holds.
thread_local bool t_holds_log_lock = false;

// The log's mutex, marked as held by this thread for as long as it is.
class LogLock {
public:
    LogLock()
        : m_lock(&log_mutex())
    {
        t_holds_log_lock = true;
    }
    ~LogLock() { t_holds_log_lock = false; }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    QMutexLocker m_lock;
};

QString with_source(const char* format, const QMessageLogContext& context, const QString& message)
{
    // One pass for all three values, so "%2" inside the message stays as it is.
    return QString::fromUtf8(format).arg(message, QString::fromUtf8(context.file ? context.file : ""),
                                         QString::number(context.line));
}

} // namespace

cAppLog::cAppLog()
{
    qInstallMessageHandler(&cAppLog::handle_message);
    connect(&m_memory_timer, &QTimer::timeout, this, &cAppLog::report_memory);
}

cAppLog* cAppLog::instance()
{
    static cAppLog* log = new cAppLog;  // lives until process exit, past every other object
    return log;
}

void cAppLog::init(const QString& folder, const QString& file_name, bool memory_report)
{
    {
        const LogLock lock;
        m_enabled = true;
        m_file_path = folder + file_name;
    }
    // Outside the lock: mkpath warns about an empty name, and that warning is logged.
    QDir().mkpath(folder);
    if (memory_report) {
        m_memory_timer.setInterval(30000);
        m_memory_timer.start();
    }
}

void cAppLog::set_dev_mode(bool on)
{
    const LogLock lock;
    m_dev_mode = on;
}

QString cAppLog::format_text(QtMsgType type, const QMessageLogContext& context,
                             const QString& message, bool dev_mode)
{
    switch (type) {
    case QtDebugMsg:
        return dev_mode ? QStringLiteral("D: '%1'").arg(message) : QString();
    case QtInfoMsg:
        return message.isNull() ? QStringLiteral("") : message;
    case QtWarningMsg:
        return dev_mode ? with_source("W: '%1' \n\t\t\tfile : '%2'' line: '%3'", context, message)
                        : QStringLiteral("W: '%1'").arg(message);
    case QtCriticalMsg:
        return dev_mode ? with_source("!!! C: '%1'\n\t\t\tfile : '%2'' line: '%3'", context, message)
                        : QStringLiteral("!!! C: '%1'").arg(message);
    case QtFatalMsg:
        return dev_mode ? with_source("F: '%1'\n\t\t\tfile : '%2'' line: '%3'", context, message)
                        : QStringLiteral("F: '%1'").arg(message);
    }
    return QString();
}

void cAppLog::handle_message(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (t_holds_log_lock) {
        // Raised by the log's own work: to the console, never into a second lock.
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        return;
    }
    cAppLog* log = instance();
    const LogLock lock;
    if (!log->m_enabled)
        return;
    const QString text = format_text(type, context, message, log->m_dev_mode);
    if (!text.isNull())
        log->write_entry(text);
    if (type == QtFatalMsg)
        std::abort();
}

void cAppLog::write_entry(const QString& text)
{
    const QString header = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd/MM/yyyy"))
        + QStringLiteral("\t[") + QString::number(platform::current_process_id())
        + QStringLiteral("] [") + QString::number(platform::current_thread_id()) + QStringLiteral("]");
    // Opened and closed per entry: nothing waits in a buffer when the process is killed.
    QFile file(m_file_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((header + QLatin1Char(':') + text + QLatin1Char('\n')).toUtf8());
    file.close();
}

void cAppLog::report_memory()
{
    const platform::ProcessMemory process = platform::process_memory();
    if (process.ok) {
        qDebug() << "Использование памяти: "
                 << QStringLiteral("[Пиковая: %1Mb][Текущая: %2Mb]")
                        .arg(process.peak_mib).arg(process.current_mib);
    } else {
        qWarning() << "Не удалось получить используемую память процесса";
        m_memory_timer.stop();
    }
    const platform::SystemMemoryLoad system = platform::system_memory_load();
    if (system.ok)
        qDebug() << "Память компьютера: " << QStringLiteral("[Использовано: %1%]").arg(system.load_percent);
    else
        qWarning() << "Не удалось получить глобальную используемую память";
}

void cAppLog::debug(QString _str_debug)
{
    qDebug() << _str_debug;
}
