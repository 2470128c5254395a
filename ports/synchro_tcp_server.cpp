#include "ports/synchro_tcp_server.h"

#include "ports/port.h"
#include "ports/tcp_port.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTcpSocket>

#include <algorithm>

namespace {

// Every client costs a thread and two descriptors: beyond this many, a new connection
// takes the place of the oldest.
constexpr int k_max_clients = 32;

} // namespace

SynchroTcpServer::SynchroTcpServer(QObject* parent) : QTcpServer(parent) {}

SynchroTcpServer::~SynchroTcpServer()
{
    close();
    // Stop them all first so that their workers end side by side, then delete them.
    QList<Port*> clients;
    {
        QMutexLocker lock(&m_client_lock);
        for (const Client& client : qAsConst(m_clients))
            clients.append(client.port);
        m_clients.clear();
    }
    for (Port* client : qAsConst(clients))
        client->request_stop();
    qDeleteAll(clients);
}

SynchroTcpServer::Client* SynchroTcpServer::find_client(Port* client)
{
    for (Client& entry : m_clients) {
        if (entry.port == client)
            return &entry;
    }
    return nullptr;
}

void SynchroTcpServer::drop_client(Port* client)
{
    m_clients.erase(std::remove_if(m_clients.begin(), m_clients.end(),
                                   [client](const Client& entry) { return entry.port == client; }),
                    m_clients.end());
}

int SynchroTcpServer::count_clients(ClientState state) const
{
    QMutexLocker lock(&m_client_lock);
    return static_cast<int>(std::count_if(m_clients.cbegin(), m_clients.cend(),
                                          [state](const Client& client) { return client.state == state; }));
}

int SynchroTcpServer::count_live_clients() const
{
    QMutexLocker lock(&m_client_lock);
    return static_cast<int>(std::count_if(m_clients.cbegin(), m_clients.cend(), [](const Client& client) {
        return client.state == ClientState::adopting || client.state == ClientState::listed;
    }));
}

void SynchroTcpServer::make_room()
{
    Port* oldest = nullptr;
    {
        QMutexLocker lock(&m_client_lock);
        // The longest served client goes; only a burst of clients all still being
        // adopted leaves the oldest of those instead.
        Client* victim = nullptr;
        for (Client& client : m_clients) {
            if (client.state == ClientState::listed) {
                victim = &client;
                break;
            }
            if (!victim && client.state == ClientState::adopting)
                victim = &client;
        }
        if (!victim)
            return;
        oldest = victim->port;
        if (victim->state == ClientState::listed) {
            emit sg_inner_monitor_string(tr("Removed client: ") + peer_text(oldest));
            victim->state = ClientState::retired;
            emit sg_client_count_changed(count_clients(ClientState::listed));
        } else {
            victim->state = ClientState::retired;
        }
    }
    end_client(oldest);
    if (m_replacement_reported)
        return;
    m_replacement_reported = true;
    emit sg_inner_monitor_string(tr("All client places taken, the oldest client makes room: ") + QString::number(k_max_clients));
    qWarning().noquote() << "SynchroTcpServer.incomingConnection: Все" << k_max_clients << "мест клиентов на" << objectName()
                         << "заняты, новый клиент занимает место самого старого.";
}

void SynchroTcpServer::incomingConnection(qintptr socket_descriptor)
{
    // Those being adopted count as well as the listed ones; those already ending do not.
    // A place held by a client that never reads or by a connection its device has
    // forgotten must not lock everyone else out: the newest client takes it.
    if (count_live_clients() >= k_max_clients)
        make_room();
    else
        m_replacement_reported = false;
    auto* client = new Port(new TcpPort(socket_descriptor, nullptr), this);
    client->setObjectName(objectName() + QStringLiteral("_client"));
    emit sg_inner_monitor_string(tr("Incoming connection..."));
    client->set_terminator(QByteArrayLiteral("\n"));
    // This thread runs no event loop, and a client's end is reported here, not logged.
    client->set_lines_on_worker(true);
    client->set_log_failures(false);
    {
        QMutexLocker lock(&m_client_lock);
        m_clients.append({client, ClientState::adopting});
    }
    // These run on the client's worker, at the moment it emits.
    connect(client, &Port::sg_ready, this, [this, client] { on_client_ready(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_stop, this, [this, client] { on_client_stopped(client); }, Qt::DirectConnection);
    connect(client, &Port::sg_fatal_error, this, [this, client](QString error) {
        emit sg_inner_monitor_string(peer_text(client) + QStringLiteral(" ") + error);
        on_client_failed(client);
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
        {
            QMutexLocker lock(&m_client_lock);
            drop_client(client);
        }
        delete client;
    }
}

void SynchroTcpServer::on_client_ready(Port* client)
{
    {
        QMutexLocker lock(&m_client_lock);
        Client* entry = find_client(client);
        if (entry && entry->state == ClientState::adopting) {
            emit sg_inner_monitor_string(tr("Added connection: ") + peer_text(client));
            // Listed at the end, so that the listed clients stand in the order they came.
            drop_client(client);
            m_clients.append({client, ClientState::listed});
            emit sg_client_count_changed(count_clients(ClientState::listed));
            return;
        }
    }
    // Adopted only after the server was closed: it is not let in, and ends now.
    end_client(client);
}

void SynchroTcpServer::on_client_stopped(Port* client)
{
    {
        QMutexLocker lock(&m_client_lock);
        Client* entry = find_client(client);
        if (!entry || entry->state != ClientState::listed)
            return;
        emit sg_inner_monitor_string(tr("Removed client: ") + peer_text(client));
        entry->state = ClientState::retired;
        emit sg_client_count_changed(count_clients(ClientState::listed));
    }
    end_client(client);
}

void SynchroTcpServer::on_client_failed(Port* client)
{
    // A connection whose adoption failed never reaches the list and is not reopened:
    // end its worker instead of leaving it idle until the server goes. A listed client
    // that fails is retired when its port stops.
    {
        QMutexLocker lock(&m_client_lock);
        Client* entry = find_client(client);
        if (entry && entry->state == ClientState::listed)
            return;
        if (entry)
            entry->state = ClientState::retired;
    }
    end_client(client);
}

void SynchroTcpServer::end_client(Port* client)
{
    // The server's worker deletes it once its worker has ended.
    client->request_stop();
}

bool SynchroTcpServer::has_clients() const
{
    return count_clients(ClientState::listed) > 0;
}

void SynchroTcpServer::write_to_clients(const QByteArray& data)
{
    QMutexLocker lock(&m_client_lock);
    for (const Client& client : qAsConst(m_clients)) {
        if (client.state == ClientState::listed)
            client.port->write_line(data);
    }
}

void SynchroTcpServer::flush_clients()
{
    QMutexLocker lock(&m_client_lock);
    for (const Client& client : qAsConst(m_clients)) {
        if (client.state == ClientState::listed)
            client.port->request_flush();
    }
}

void SynchroTcpServer::close_clients()
{
    if (isListening())
        close();
    QList<Port*> listed;
    {
        QMutexLocker lock(&m_client_lock);
        // The clients still being adopted are retired too: they must not join the list
        // once the server is closed. Stopping one before it has adopted its connection
        // would leave the connection open, so on_client_ready ends it instead.
        for (Client& client : m_clients) {
            if (client.state == ClientState::listed)
                listed.append(client.port);
            client.state = ClientState::retired;
        }
        emit sg_client_count_changed(0);
    }
    for (Port* client : qAsConst(listed))
        end_client(client);
    QMutexLocker lock(&m_data_lock);
    m_received_data.clear();
}

bool SynchroTcpServer::has_received_data()
{
    QMutexLocker lock(&m_data_lock);
    return !m_received_data.isEmpty();
}

QByteArray SynchroTcpServer::take_received_data()
{
    QMutexLocker lock(&m_data_lock);
    QByteArray data;
    data.swap(m_received_data);
    return data;
}

void SynchroTcpServer::dispose_finished_clients()
{
    QList<Port*> finished;
    {
        QMutexLocker lock(&m_client_lock);
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (it->state == ClientState::retired && it->port->isFinished()) {
                finished.append(it->port);
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    qDeleteAll(finished);
}

void SynchroTcpServer::sl_readed_data_port(QByteArray _str)
{
    {
        QMutexLocker lock(&m_data_lock);
        m_received_data.append(_str);
        m_received_data.append('\n');
    }
    emit sg_data_arrived();
}

QString SynchroTcpServer::peer_text(Port* client)
{
    const QStringList prop = client->get_property();
    return prop.value(1) + QStringLiteral(":") + prop.value(2);
}
