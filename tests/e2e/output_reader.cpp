#include "output_reader.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpSocket>

namespace {

// A refused connection is known at once on loopback; this only bounds one try.
constexpr int connect_try_ms = 1000;

} // namespace

OutputReader::OutputReader(const QElapsedTimer& clock)
    : m_clock(clock)
    , m_socket(new QTcpSocket)
{
    m_socket->moveToThread(&m_thread);
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] { take_output(); });
    m_thread.start();
}

OutputReader::~OutputReader()
{
    on_thread([this] { delete m_socket; });
    m_thread.quit();
    m_thread.wait();
}

template <typename Work>
void OutputReader::on_thread(Work work)
{
    QMetaObject::invokeMethod(m_socket, work, Qt::BlockingQueuedConnection);
}

bool OutputReader::try_connect(quint16 port)
{
    bool connected = false;
    on_thread([&] {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            m_socket->abort();
            m_socket->connectToHost(QHostAddress::LocalHost, port);
            m_socket->waitForConnected(connect_try_ms);
        }
        connected = m_socket->state() == QAbstractSocket::ConnectedState;
    });
    return connected;
}

void OutputReader::close()
{
    on_thread([this] { m_socket->abort(); });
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
