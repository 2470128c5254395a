#include "data/ko_file_writer.h"

#include "settings/atomic_file.h"

KoFileWriter::KoFileWriter()
    : m_thread([this] { run(); })
{
}

KoFileWriter::~KoFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void KoFileWriter::write(const QString& path, QByteArray bytes, QObject* context, Done done)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A newer snapshot of a file still waiting replaces it: on a slow disk the queue
        // holds one snapshot per file, not one per save.
        for (Job& waiting : m_jobs) {
            if (waiting.path == path) {
                waiting.bytes = std::move(bytes);
                waiting.context = context;
                waiting.done = std::move(done);
                return;
            }
        }
        m_jobs.push_back({path, std::move(bytes), context, std::move(done)});
    }
    m_wake.notify_one();
}

void KoFileWriter::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void KoFileWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // Stopping still writes what was queued: it is somebody's recording.
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        const QString error = write_file_atomically(job.path, job.bytes);
        job.bytes.clear();
        QMetaObject::invokeMethod(
            job.context, [done = std::move(job.done), error] { done(error); }, Qt::QueuedConnection);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}
