#include "app/c_app_log.h"

#include "platform/platform.h"

#include <QCoreApplication>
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

// Past this many different entries held in the repeat window, the oldest are let go
// (their counts written), so that a stream of ever-new texts cannot grow it without end.
constexpr int k_max_repeats_kept = 1000;

} // namespace

cAppLog::cAppLog()
    : m_clock([] { return QDateTime::currentDateTime(); })
{
    qInstallMessageHandler(&cAppLog::handle_message);
    connect(&m_memory_timer, &QTimer::timeout, this, &cAppLog::report_memory);
    m_repeat_timer.setInterval(static_cast<int>(repeat_window_ms));
    connect(&m_repeat_timer, &QTimer::timeout, this, [this] { flush_repeats(); });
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
    m_repeat_timer.start();
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { flush_repeats(true); },
                Qt::UniqueConnection);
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
    if (type == QtFatalMsg) {
        log->write_entry(text);
        std::abort();
    }
    if (!text.isNull())
        log->write_limited(text);
}

void cAppLog::set_clock(std::function<QDateTime()> clock)
{
    const LogLock lock;
    m_clock = std::move(clock);
}

QString cAppLog::with_repeat_count(const QString& text, qint64 repeats)
{
    return repeats > 0 ? text + QStringLiteral(" (повторов: %1)").arg(repeats) : text;
}

void cAppLog::write_limited(const QString& text)
{
    const QDateTime now = m_clock();
    const auto it = m_repeats.find(text);
    if (it != m_repeats.end()) {
        const qint64 since = it->last_written.msecsTo(now);
        // A clock set back starts a new window rather than holding the entry back for
        // as long as it was set back.
        if (since >= 0 && since < repeat_window_ms) {
            ++it->held_back;
            return;
        }
        write_entry(with_repeat_count(text, it->held_back), now);
        *it = {now, 0};
        return;
    }
    if (m_repeats.size() >= k_max_repeats_kept) {
        for (auto oldest = m_repeats.begin(); oldest != m_repeats.end();) {
            if (oldest->held_back > 0)
                write_entry(with_repeat_count(oldest.key(), oldest->held_back), now);
            oldest = m_repeats.erase(oldest);
        }
    }
    write_entry(text, now);
    m_repeats.insert(text, {now, 0});
}

void cAppLog::flush_repeats(bool everything)
{
    const LogLock lock;
    const QDateTime now = m_clock();
    for (auto it = m_repeats.begin(); it != m_repeats.end();) {
        const qint64 since = it->last_written.msecsTo(now);
        if (!everything && since >= 0 && since < repeat_window_ms) {
            ++it;
            continue;
        }
        if (it->held_back > 0 && m_enabled)
            write_entry(with_repeat_count(it.key(), it->held_back), now);
        it = m_repeats.erase(it);
    }
}

void cAppLog::write_entry(const QString& text)
{
    write_entry(text, m_clock());
}

void cAppLog::write_entry(const QString& text, const QDateTime& now)
{
    const QString header = now.toString(QStringLiteral("hh:mm:ss dd/MM/yyyy"))
        + QStringLiteral("\t[") + QString::number(platform::current_process_id())
        + QStringLiteral("] [") + QString::number(platform::current_thread_id()) + QStringLiteral("]");
    const QByteArray entry = (header + QLatin1Char(':') + text + QLatin1Char('\n')).toUtf8();
    // Opened and closed per entry: nothing waits in a buffer when the process is killed.
    QFile file(m_file_path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(entry) == entry.size()
        && file.flush();
    const QString error = file.errorString();
    file.close();
    if (written) {
        m_write_failed = false;
        return;
    }
    // A full or read-only disk must not leave the program mute: the entries go to the
    // console instead, after one line that says why.
    if (!m_write_failed) {
        m_write_failed = true;
        std::fprintf(stderr, "Журнал не записывается (%s: %s), записи выводятся сюда.\n", qUtf8Printable(m_file_path),
                     qUtf8Printable(error));
    }
    std::fwrite(entry.constData(), 1, static_cast<size_t>(entry.size()), stderr);
    std::fflush(stderr);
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
