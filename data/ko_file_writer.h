#pragma once
// Writes data files atomically on a thread of its own, in the order they were handed
// over, so the GUI thread never waits for a disk while it records. write() and flush()
// on the thread that created the writer; the result arrives there by the event loop.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class KoFileWriter {
public:
    // Called on the creating thread with the error text, empty for success.
    using Done = std::function<void(const QString& error)>;

    KoFileWriter();
    ~KoFileWriter();
    KoFileWriter(const KoFileWriter&) = delete;
    KoFileWriter& operator=(const KoFileWriter&) = delete;

    // Queues bytes for path, replacing bytes for the same path that are still waiting (their
    // done is then never called); done runs on context's thread. The context must stay alive
    // until the write has finished (flush() before deleting it); its pending result is
    // dropped with it.
    void write(const QString& path, QByteArray bytes, QObject* context, Done done);
    // Blocks until every queued write has finished (their results may still be queued).
    void flush();

private:
    struct Job {
        QString path;
        QByteArray bytes;
        QObject* context;
        Done done;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
