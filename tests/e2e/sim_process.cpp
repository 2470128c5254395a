/*
 * Runs the simulator process on a serving thread and cuts its console into time-stamped lines.
 * Once constructed, the QProcess is used on that thread alone: its signals are handled there, and
 * start(), stop() and kill() send their work over with on_thread() and wait. Callers get copies of
 * the lines and errors under m_lock, and the running flag is atomic, so another thread can ask for
 * them while output arrives.
 */
#include "sim_process.h"

#include <QMetaObject>
#include <QMutexLocker>

SimProcess::SimProcess(const QElapsedTimer& clock)
    : m_clock(clock)
    , m_process(new QProcess)
{
    m_process->moveToThread(&m_thread);
    // Queued onto the serving thread, the process's own: the handlers run there.
    QObject::connect(m_process, &QProcess::readyReadStandardOutput, m_process, [this] { take_output(); });
    QObject::connect(m_process, &QProcess::readyReadStandardError, m_process, [this] { take_errors(); });
    QObject::connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), m_process,
                     [this] { m_running = false; });
    m_thread.start();
}

SimProcess::~SimProcess()
{
    // The process is ended and deleted while its thread still runs an event loop, since
    // on_thread() would wait for ever after quit().
    stop(30000);
    on_thread([this] { delete m_process; });
    m_thread.quit();
    m_thread.wait();
}

template <typename Work>
void SimProcess::on_thread(Work work)
{
    QMetaObject::invokeMethod(m_process, work, Qt::BlockingQueuedConnection);
}

QString SimProcess::start(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int run, int timeout_ms)
{
    QString error;
    on_thread([&] {
        {
            // A killed run may have left half a line.
            QMutexLocker lock(&m_lock);
            m_pending.clear();
            m_run = run;
        }
        m_process->setProcessEnvironment(environment);
        m_process->start(program, arguments);
        // Waiting here settles the result within this call: the caller gets either a started
        // process or an error text.
        if (m_process->waitForStarted(timeout_ms))
            m_running = true;
        else
            error = m_process->errorString();
    });
    return error;
}

void SimProcess::stop(int timeout_ms)
{
    end(false, timeout_ms);
}

void SimProcess::kill(int timeout_ms)
{
    end(true, timeout_ms);
}

void SimProcess::end(bool killed, int timeout_ms)
{
    on_thread([&] {
        if (m_process->state() == QProcess::NotRunning)
            return;
        if (killed)
            m_process->kill();
        else
            m_process->terminate();
        // The wait holds up the serving thread's event loop, so what is left in the pipes is read
        // by hand right after it.
        m_process->waitForFinished(timeout_ms);
        take_output();
        take_errors();
        // Stays true if the process outlasted timeout_ms.
        m_running = m_process->state() != QProcess::NotRunning;
    });
}

void SimProcess::take_output()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    // One stamp for all lines this read completes; a line that came in two pieces gets the time of
    // the second.
    const qint64 now = m_clock.elapsed();
    QMutexLocker lock(&m_lock);
    m_pending += bytes;
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_lines.append({now, QString::fromUtf8(m_pending.left(end)), m_run});
        m_pending.remove(0, end + 1);
    }
}

void SimProcess::take_errors()
{
    const QByteArray bytes = m_process->readAllStandardError();
    QMutexLocker lock(&m_lock);
    m_errors += bytes;
}

QVector<SimLine> SimProcess::lines() const
{
    QMutexLocker lock(&m_lock);
    return m_lines;
}

QString SimProcess::errors() const
{
    QMutexLocker lock(&m_lock);
    return QString::fromUtf8(m_errors);
}
