#include "ports/tcp_port.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTimer>

namespace {

constexpr int k_connect_timeout_ms = 5000;
constexpr int k_read_wait_ms = 500;
constexpr int k_disconnect_wait_ms = 1000;
// A peer that leaves this much of our output unread is not reading at all: the
// connection is closed rather than letting the output grow without limit.
constexpr qint64 k_unsent_limit = 256 * 1024;
// An accepted peer silent for a minute is probed every 10 s; six probes unanswered and the
// connection is closed, so a device that vanished frees its place within two minutes.
constexpr int k_keepalive_idle_s = 60;
constexpr int k_keepalive_interval_s = 10;
constexpr int k_keepalive_probes = 6;

} // namespace

TcpPort::TcpPort(QObject* parent) : PortObject(parent) {}

TcpPort::TcpPort(qintptr socket_descriptor, QObject* parent)
    : PortObject(parent), m_socket_descriptor(socket_descriptor)
{
}

TcpPort::~TcpPort()
{
    delete m_socket;
    // An accepted connection that was never adopted (its port never ran, or was ended
    // before it opened) is still this transport's to close.
    if (m_socket_descriptor != 0 && !m_descriptor_adopted)
        close_descriptor(m_socket_descriptor);
}

void TcpPort::close_descriptor(qintptr socket_descriptor)
{
    QTcpSocket connection;
    if (connection.setSocketDescriptor(socket_descriptor))
        connection.abort();
}

QStringList TcpPort::get_property()
{
    QMutexLocker lock(&m_config_lock);
    return {QStringLiteral("TcpPort"), m_host_name, QString::number(m_port_number)};
}

bool TcpPort::set_property(const QStringList& prop)
{
    quint16 number = 0;
    if (prop.size() < 3 || prop.at(0) != QLatin1String("TcpPort") || !port_number_from_text(prop.at(2), number))
        return false;
    QMutexLocker lock(&m_config_lock);
    m_host_name = prop.at(1);
    m_port_number = number;
    return true;
}

void TcpPort::close_port()
{
    m_socket->disconnectFromHost();
    const QDeadlineTimer deadline(k_disconnect_wait_ms);
    while (m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()
           && !end_requested())
        m_socket->waitForDisconnected(wait_slice_ms);
    m_socket->abort();
}

QString TcpPort::open_port()
{
    return m_socket_descriptor != 0 ? adopt_connection() : connect_to_host();
}

QString TcpPort::adopt_connection()
{
    if (m_descriptor_adopted)
        return tr("The connection has ended");
    if (!m_socket->setSocketDescriptor(m_socket_descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite))
        return m_socket->errorString();
    m_descriptor_adopted = true;
    if (!platform::enable_tcp_keepalive(m_socket->socketDescriptor(), k_keepalive_idle_s, k_keepalive_interval_s,
                                        k_keepalive_probes))
        qWarning().noquote() << "TcpPort.adopt_connection: Не удалось включить keepalive для клиента.";
    // A listener on every address sees IPv4 peers as mapped IPv6 addresses; the operator
    // knows them by their IPv4 form.
    QHostAddress peer = m_socket->peerAddress();
    bool is_ipv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&is_ipv4);
    if (is_ipv4)
        peer = QHostAddress(ipv4);
    QMutexLocker lock(&m_config_lock);
    m_port_number = m_socket->peerPort();
    m_host_name = peer.toString();
    return QString();
}

QString TcpPort::connect_to_host()
{
    QString host;
    quint16 port = 0;
    {
        QMutexLocker lock(&m_config_lock);
        host = m_host_name;
        port = m_port_number;
    }
    // QAbstractSocket's blocking connect cannot be cut short, so the connection (and the
    // name lookup before it) runs in a local event loop woken every slice; a port being
    // destroyed then gives up within one slice instead of after five seconds.
    QEventLoop loop;
    QTimer slice;
    slice.setInterval(wait_slice_ms);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    m_socket->connectToHost(host, port, QIODevice::ReadWrite);
    slice.start();
    const QDeadlineTimer deadline(k_connect_timeout_ms);
    while (m_socket->state() != QAbstractSocket::ConnectedState
           && m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()
           && !end_requested())
        loop.exec();
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return QString();
    QString error = m_socket->errorString();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        error = QCoreApplication::translate("QAbstractSocket", "Socket operation timed out");
    m_socket->abort();
    return error;
}

QString TcpPort::write_port(const QByteArray& data)
{
    m_socket->write(data);
    // What the system takes now goes at once; what stays behind the peer has not read.
    m_socket->flush();
    if (m_socket->bytesToWrite() <= k_unsent_limit)
        return QString();
    // An accepted client's failures are not logged by its port: this one is, once.
    if (m_socket_descriptor != 0)
        qWarning().noquote() << "TcpPort.write_port: Клиент" << host_name() + QStringLiteral(":") + QString::number(port_number())
                             << "не читает данные, соединение закрыто.";
    return tr("The peer does not read, more than %1 KB unsent").arg(k_unsent_limit / 1024);
}

QString TcpPort::read_port(QByteArray& out)
{
    // Data, the end of the connection, a message to send or a close ends the wait.
    wait_until(k_read_wait_ms, [this] {
        return m_socket->bytesAvailable() > 0 || m_socket->state() != QAbstractSocket::ConnectedState;
    });
    if (m_socket->bytesAvailable() > 0) {
        out = m_socket->readAll();
        return QString();
    }
    if (quiet_but_alive(m_socket->state(), m_socket->error()))
        return QString();
    return m_socket->errorString();
}

bool TcpPort::quiet_but_alive(QAbstractSocket::SocketState state, QAbstractSocket::SocketError last_error)
{
    // A socket that is no longer connected must not look alive, whatever its last error.
    return state == QAbstractSocket::ConnectedState
        && (last_error == QAbstractSocket::SocketTimeoutError || last_error == QAbstractSocket::UnknownSocketError);
}

bool TcpPort::init_port()
{
    m_socket = new QTcpSocket;
    return true;
}

void TcpPort::deinit_port()
{
    m_socket->deleteLater();
    m_socket = nullptr;
}

void TcpPort::flush_port()
{
    m_socket->flush();
}

QString TcpPort::host_name() const { return locked(m_host_name); }
quint16 TcpPort::port_number() const { return locked(m_port_number); }
void TcpPort::set_host_name(const QString& value) { set_locked(m_host_name, value); }
void TcpPort::set_port_number(quint16 value) { set_locked(m_port_number, value); }
