#include "ports/tcp_server_port.h"

#include "platform/platform.h"
#include "ports/synchro_tcp_server.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

// A server with no traffic wakes its worker twice a second; a new connection, a client's
// line, a message to send or a close ends the wait at once.
constexpr int k_accept_wait_ms = 500;
// Connections the system queues until the worker accepts them all at once: enough for a
// burst of many clients at the same moment, which a short queue would silently lose.
constexpr int k_listen_backlog = 1024;

} // namespace

TcpServerPort::TcpServerPort(QObject* parent) : PortObject(parent) {}

TcpServerPort::~TcpServerPort()
{
    delete m_server;
}

QStringList TcpServerPort::get_property()
{
    return {QStringLiteral("TcpServerPort"), QString::number(port_number())};
}

bool TcpServerPort::set_property(const QStringList& prop)
{
    quint16 number = 0;
    if (prop.size() < 2 || prop.at(0) != QLatin1String("TcpServerPort") || !port_number_from_text(prop.at(1), number))
        return false;
    QMutexLocker lock(&m_config_lock);
    m_port_number = number;
    return true;
}

void TcpServerPort::close_port()
{
    m_server->close_clients();
}

QString TcpServerPort::open_port()
{
    const quint16 port = port_number();
    if (m_server->isListening())
        m_server->close();
    m_server->dispose_finished_clients();
    if (!m_server->listen(QHostAddress::Any, port))
        return tr("Server initialization error on port: ") + QString::number(port);
    platform::widen_listen_backlog(m_server->socketDescriptor(), k_listen_backlog);
    return QString();
}

QString TcpServerPort::write_port(const QByteArray& data)
{
    m_server->write_to_clients(data);
    return QString();
}

QString TcpServerPort::read_port(QByteArray& out)
{
    m_server->dispose_finished_clients();
    // Connections are accepted inside the wait, as the listening socket reports them.
    wait_until(k_accept_wait_ms, [this] { return m_server->has_received_data(); });
    out = m_server->take_received_data();
    return QString();
}

bool TcpServerPort::init_port()
{
    m_server = new SynchroTcpServer;
    m_server->setObjectName(QStringLiteral("tcp_server_%1").arg(port_number()));
    connect(m_server, &SynchroTcpServer::sg_inner_monitor_string, this, &PortObject::sg_inner_monitor_string,
            Qt::DirectConnection);
    // The clients' lines are handed over on their own workers: the server's worker is
    // woken to pass them on at once.
    connect(m_server, &SynchroTcpServer::sg_data_arrived, this, [this] { wake_worker(); }, Qt::DirectConnection);
    connect(m_server, &SynchroTcpServer::sg_client_count_changed, this,
            [this](int count) { m_client_count.store(count); }, Qt::DirectConnection);
    return true;
}

void TcpServerPort::deinit_port()
{
    qDebug() << "Удаление TCP серверного сокета: " << port_number();
    m_client_count.store(0);
    m_server->deleteLater();
    m_server = nullptr;
}

void TcpServerPort::flush_port()
{
    m_server->flush_clients();
}

bool TcpServerPort::can_write()
{
    return m_client_count.load() > 0;
}

bool TcpServerPort::monitor_rx()
{
    return false;
}

quint16 TcpServerPort::port_number() const { return locked(m_port_number); }
void TcpServerPort::set_port_number(quint16 value) { set_locked(m_port_number, value); }
