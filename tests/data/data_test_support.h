/*
 * Builds valid samples for the data tests, moves whole files to and from memory, and counts log
 * messages through Qt's process-wide message handler. The run builder and the file reader rest on
 * the simpler helpers above them. Living MessageCounter objects form a linked stack with shared
 * static state behind one mutex, so they must be destroyed in the reverse order of their creation,
 * as nested scopes do.
 */
#pragma once
// Small helpers of the data tests: samples, files written and read with the shipped
// codec, and a count of the log messages that match a text.

#include "data/data_file_codec.h"
#include "data/ko_samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace data_test {

// The sample and its tension part carry the same time, narrowed to 32 bits, and both warps get a
// fixed length of 100.
inline KoTensionSample tension_sample(qint64 time, int l_tension, int r_tension = 0)
{
    KoTensionSample s;
    s.time = int32_t(time);
    s.tension.valid = true;
    s.tension.time = int32_t(time);
    s.tension.l_tension = l_tension;
    s.tension.r_tension = r_tension;
    s.tension.l_length = 100;
    s.tension.r_length = 100;
    return s;
}

inline KoTrawlSample trawl_sample(qint64 time, float headrope, float opening)
{
    KoTrawlSample s;
    s.time = int32_t(time);
    s.valid = true;
    s.headrope_depth = headrope;
    s.opening = opening;
    return s;
}

inline KoDepthSample depth_sample(qint64 time, float depth)
{
    KoDepthSample s;
    s.time = int32_t(time);
    s.valid = true;
    s.depth = depth;
    return s;
}

// Replaces an existing file; a short write counts as failure.
inline bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decode status is dropped, so this suits tests that look only at the samples.
inline QVector<KoTensionSample> read_tension_file(const QString& path)
{
    QVector<KoTensionSample> samples;
    data_file_codec::decode_tension(read_bytes(path), &samples);
    return samples;
}

// A chunk of count samples every step seconds from start, tensions 1000 + i kg.
inline QVector<KoTensionSample> tension_run(qint64 start, int count, int step = 3)
{
    QVector<KoTensionSample> samples;
    // Start 100 with count 3 gives times 100, 103, 106 and port tensions 1000, 1001, 1002.
    for (int i = 0; i < count; ++i)
        samples.append(tension_sample(start + qint64(i) * step, 1000 + i));
    return samples;
}

// deleteLater() normally waits for an event loop; this carries out the pending deletions at once,
// for all objects.
inline void run_deferred_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the messages containing a text while it lives; counters nest, and every
// message still reaches the handler that was there before them.
class MessageCounter {
public:
    explicit MessageCounter(const QString& text)
        : m_text(text)
    {
        // The lock is held while the handler is installed, so a message from another thread waits
        // until base_handler is set.
        QMutexLocker lock(&mutex());
        m_outer = top();
        // Only the outermost counter installs the handler; inner ones just join the stack.
        if (!m_outer)
            base_handler() = qInstallMessageHandler(&MessageCounter::handle);
        top() = this;
    }
    ~MessageCounter()
    {
        QMutexLocker lock(&mutex());
        top() = m_outer;
        if (!m_outer)
            qInstallMessageHandler(base_handler());
    }
    int count() const
    {
        QMutexLocker lock(&mutex());
        return m_count;
    }

private:
    static QMutex& mutex()
    {
        static QMutex instance;
        return instance;
    }
    static MessageCounter*& top()
    {
        static MessageCounter* instance = nullptr;
        return instance;
    }
    static QtMessageHandler& base_handler()
    {
        static QtMessageHandler instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler base = nullptr;
        {
            QMutexLocker lock(&mutex());
            // Each living counter whose text occurs adds one, however often the text is repeated
            // in the message.
            for (MessageCounter* counter = top(); counter; counter = counter->m_outer)
                counter->m_count += message.contains(counter->m_text) ? 1 : 0;
            // The handler is copied under the lock but called after it is released: the mutex is
            // not recursive, so a handler that logged something itself would otherwise deadlock.
            base = base_handler();
        }
        if (base)
            base(type, context, message);
    }

    const QString m_text;
    MessageCounter* m_outer = nullptr;
    int m_count = 0;
};

} // namespace data_test
