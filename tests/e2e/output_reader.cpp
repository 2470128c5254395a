/*
 * Reads the monitor's output socket on a serving thread and joins its lines into messages of two
 * sentences. Calls that touch the socket go through on_thread(), while the collected lists are
 * copied out under m_lock. A length sentence waits in m_length_sentence until the next line
 * decides whether it becomes a message or a stray.
 */
#include "output_reader.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int retry_ms = 100;

} // namespace

OutputReader::OutputReader(const QElapsedTimer& clock)
    : m_clock(clock)
    , m_socket(new QTcpSocket)
{
    m_socket->moveToThread(&m_thread);
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] { take_output(); });
    QObject::connect(m_socket, &QAbstractSocket::stateChanged, m_socket,
                     [this](QAbstractSocket::SocketState state) { m_connected = state == QAbstractSocket::ConnectedState; });
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, m_socket, [this] {
        if (m_watching)
            QTimer::singleShot(retry_ms, m_socket, [this] { connect_again(); });
    });
    m_thread.start();
}

OutputReader::~OutputReader()
{
    // The socket has to be deleted on its own thread while the event loop still runs; after quit()
    // the blocking call would never return.
    on_thread([this] { delete m_socket; });
    m_thread.quit();
    m_thread.wait();
}

// Waits until `work` is done, so it may capture the caller's locals by reference; called from the
// serving thread itself it would deadlock.
template <typename Work>
void OutputReader::on_thread(Work work)
{
    QMetaObject::invokeMethod(m_socket, work, Qt::BlockingQueuedConnection);
}

void OutputReader::watch(quint16 port)
{
    on_thread([&] {
        m_port = port;
        m_watching = true;
        connect_again();
    });
}

void OutputReader::connect_again()
{
    if (m_watching && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);
}

void OutputReader::close()
{
    on_thread([this] {
        // Cleared first, so a retry already scheduled does nothing when it fires.
        m_watching = false;
        m_socket->abort();
    });
}

void OutputReader::take_output()
{
    const QByteArray bytes = m_socket->readAll();
    const qint64 now = m_clock.elapsed();
    QMutexLocker lock(&m_lock);
    m_pending += bytes;
    for (int end = m_pending.indexOf("\r\n"); end >= 0; end = m_pending.indexOf("\r\n")) {
        const QByteArray line = m_pending.left(end + 2);
        m_pending.remove(0, end + 2);
        if (line.startsWith("@TAWWL,") && m_length_sentence.isEmpty()) {
            m_length_sentence = line;
        } else if (line.startsWith("@TAWWT,") && !m_length_sentence.isEmpty()) {
            m_outputs.append({now, m_length_sentence + line});
            m_length_sentence.clear();
        } else {
            // Two length sentences in a row land here as one stray entry, and neither starts a new
            // message.
            m_stray_lines << QString::fromLatin1(m_length_sentence + line);
            m_length_sentence.clear();
        }
    }
}

QVector<WarpOutput> OutputReader::outputs() const
{
    QMutexLocker lock(&m_lock);
    return m_outputs;
}

QStringList OutputReader::stray_lines() const
{
    QMutexLocker lock(&m_lock);
    return m_stray_lines;
}
