#include "ports/synchro_tcp_server.h"

#include "ports/port.h"
#include "ports/tcp_port.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTcpSocket>

namespace {

// Every client costs a thread and two descriptors: beyond this many, a connection is
// closed as soon as it is accepted.
constexpr int k_max_clients = 32;

void close_connection(qintptr socket_descriptor)
{
    QTcpSocket connection;
    if (connection.setSocketDescriptor(socket_descriptor))
        connection.abort();
}

} // namespace

SynchroTcpServer::SynchroTcpServer(QObject* parent) : QTcpServer(parent) {}

SynchroTcpServer::~SynchroTcpServer()
{
    close();
    // Stop them all first so that their workers end side by side, then delete them.
    const QList<Port*> clients = findChildren<Port*>(QString(), Qt::FindDirectChildrenOnly);
    for (Port* client : clients)
        client->request_stop();
    {
        QMutexLocker lock(&m_client_lock);
        m_clients.clear();
        m_retired.clear();
    }
    qDeleteAll(clients);
}

int SynchroTcpServer::live_client_count() const
{
    // The clients in the list, those still being adopted, but not those already ending.
    QMutexLocker lock(&m_client_lock);
    return findChildren<Port*>(QString(), Qt::FindDirectChildrenOnly).size() - m_retired.size();
}

void SynchroTcpServer::refuse_connection(qintptr socket_descriptor)
{
    close_connection(socket_descriptor);
    if (m_refusal_reported)
        return;
    m_refusal_reported = true;
    emit sg_inner_monitor_string(tr("Client limit reached, further connections are closed: ") + QString::number(k_max_clients));
    qWarning().noquote() << "SynchroTcpServer.incomingConnection: Достигнут предел клиентов" << k_max_clients
                         << "на" << objectName() << ", новые соединения закрываются.";
}

void SynchroTcpServer::incomingConnection(qintptr socket_descriptor)
{
    if (live_client_count() >= k_max_clients) {
        refuse_connection(socket_descriptor);
        return;
    }
    m_refusal_reported = false;
    auto* client = new Port(new TcpPort(socket_descriptor, nullptr), this);
    client->setObjectName(objectName() + QStringLiteral("_client"));
    emit sg_inner_monitor_string(tr("Incoming connection..."));
    client->set_terminator(QByteArrayLiteral("\n"));
    // This thread runs no event loop, and a client's end is reported here, not logged.
    client->set_lines_on_worker(true);
    client->set_log_failures(false);
    // These run on the client's worker, at the moment it emits.
    connect(client, &Port::sg_ready, this, [this, client] { add_client(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_stop, this, [this, client] { remove_client(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_fatal_error, this, [this, client](QString error) {
        emit sg_inner_monitor_string(peer_text(client) + QStringLiteral(" ") + error);
        retire_if_never_added(client);
    }, Qt::DirectConnection);
    connect(client, &Port::sg_readed_line, this, [this, client](QByteArray line) {
        emit sg_inner_monitor_string(peer_text(client) + QStringLiteral("< ") + QString::fromLatin1(line));
        sl_readed_data_port(line);
    }, Qt::DirectConnection);
    client->update_property_port();
    if (!client->isRunning() && !client->isFinished()) {
        // No thread for it (the system is out of them): its transport closes the
        // connection as the port goes.
        emit sg_inner_monitor_string(tr("Client could not be started, connection closed."));
        qWarning().noquote() << "SynchroTcpServer.incomingConnection: Не удалось запустить клиента на" << objectName()
                             << ", соединение закрыто.";
        delete client;
    }
}

void SynchroTcpServer::add_client(Port* client)
{
    {
        QMutexLocker lock(&m_client_lock);
        if (!m_retired.contains(client)) {
            emit sg_inner_monitor_string(tr("Added connection: ") + peer_text(client));
            m_clients.append(client);
            emit sg_client_count_changed(m_clients.size());
            return;
        }
    }
    // Adopted only after the server was closed: it is not let in, and ends now.
    retire_client(client);
}

void SynchroTcpServer::remove_client(Port* client)
{
    {
        QMutexLocker lock(&m_client_lock);
        if (!m_clients.contains(client))
            return;
        emit sg_inner_monitor_string(tr("Removed client: ") + peer_text(client));
        m_clients.removeOne(client);
        m_retired.append(client);
        emit sg_client_count_changed(m_clients.size());
    }
    retire_client(client);
}

void SynchroTcpServer::retire_if_never_added(Port* client)
{
    // A connection whose adoption failed never reaches the list and is not reopened:
    // end its worker instead of leaving it idle until the server goes.
    {
        QMutexLocker lock(&m_client_lock);
        if (m_clients.contains(client))
            return;
        if (!m_retired.contains(client))
            m_retired.append(client);
    }
    retire_client(client);
}

void SynchroTcpServer::retire_client(Port* client)
{
    // The port cannot be deleted here: this runs on its own worker, and its destruction
    // waits for that worker. The server's worker deletes it once the worker has ended.
    client->request_stop();
}

bool SynchroTcpServer::has_clients() const
{
    QMutexLocker lock(&m_client_lock);
    return !m_clients.isEmpty();
}

void SynchroTcpServer::write_to_clients(const QByteArray& data)
{
    QMutexLocker lock(&m_client_lock);
    for (Port* client : qAsConst(m_clients))
        client->write_line(data);
}

void SynchroTcpServer::flush_clients()
{
    QMutexLocker lock(&m_client_lock);
    for (Port* client : qAsConst(m_clients))
        client->request_flush();
}

void SynchroTcpServer::close_clients()
{
    if (isListening())
        close();
    QList<Port*> clients;
    {
        QMutexLocker lock(&m_client_lock);
        clients.swap(m_clients);
        // Besides the listed clients, those accepted but still being adopted: they must
        // not join the list once the server is closed. Stopping one before it has adopted
        // its connection would leave the connection open, so add_client ends it instead.
        const QList<Port*> children = findChildren<Port*>(QString(), Qt::FindDirectChildrenOnly);
        for (Port* child : children) {
            if (!m_retired.contains(child))
                m_retired.append(child);
        }
        emit sg_client_count_changed(0);
    }
    for (Port* client : qAsConst(clients))
        retire_client(client);
    QMutexLocker lock(&m_data_lock);
    m_received_data.clear();
}

QByteArray SynchroTcpServer::take_received_data(int wait_ms)
{
    QMutexLocker lock(&m_data_lock);
    if (m_received_data.isEmpty() && wait_ms > 0)
        m_data_arrived.wait(&m_data_lock, static_cast<unsigned long>(wait_ms));
    QByteArray data;
    data.swap(m_received_data);
    return data;
}

void SynchroTcpServer::dispose_finished_clients()
{
    QList<Port*> finished;
    {
        QMutexLocker lock(&m_client_lock);
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            if ((*it)->isFinished()) {
                finished.append(*it);
                it = m_retired.erase(it);
            } else {
                ++it;
            }
        }
    }
    qDeleteAll(finished);
}

void SynchroTcpServer::sl_readed_data_port(QByteArray _str)
{
    QMutexLocker lock(&m_data_lock);
    m_received_data.append(_str);
    m_received_data.append('\n');
    m_data_arrived.wakeAll();
}

QString SynchroTcpServer::peer_text(Port* client)
{
    const QStringList prop = client->get_property();
    return prop.value(1) + QStringLiteral(":") + prop.value(2);
}
