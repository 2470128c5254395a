#include "ports/synchro_tcp_server.h"

#include "ports/port.h"
#include "ports/tcp_port.h"

#include <QMutexLocker>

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

void SynchroTcpServer::incomingConnection(qintptr socket_descriptor)
{
    auto* client = new Port(new TcpPort(socket_descriptor, nullptr), this);
    client->setObjectName(objectName() + QStringLiteral("_client"));
    emit sg_inner_monitor_string(tr("Incoming connection..."));
    client->set_terminator(QByteArrayLiteral("\n"));
    // These run on the client's worker, at the moment it emits.
    connect(client, &Port::sg_ready, this, [this, client] { add_client(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_stop, this, [this, client] { remove_client(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_fatal_error, this, [this, client] { retire_if_never_added(client); },
            Qt::DirectConnection);
    connect(client, &Port::sg_readed_line, this, [this, client](QByteArray line) {
        emit sg_inner_monitor_string(peer_text(client) + QStringLiteral("< ") + QString::fromLatin1(line));
        sl_readed_data_port(line);
    }, Qt::DirectConnection);
    client->update_property_port();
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
