/*
 * Listens for TCP clients and treats them as one peer. accept_clients() adds sockets to a shared
 * list and wires their data to the received signal; write() sends to that list, and a socket
 * leaves it when it disconnects or in drop_clients(). open() settles the port, which
 * set_reachable() uses again when it resumes listening.
 */
#include "tools/instrument-sim/tcp_server_link.h"

#include "tools/instrument-sim/sim_report.h"

#include <QTcpSocket>

namespace {

// A client that stops reading must not make the simulator buffer without end.
const qint64 kMaxUnsentBytes = 1 << 20;
// The monitor needs one connection; a few more allow a second look, not a flood.
const int kMaxClients = 8;

} // namespace

TcpServerLink::TcpServerLink(const QString& name, const LinkSetup& setup, SimReport* report)
    : SimLink(name, report, nullptr)
    , m_address(setup.local_address)
    , m_port(setup.local_port)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpServerLink::accept_clients);
}

TcpServerLink::~TcpServerLink()
{
    // The server owns its sockets and is destroyed after m_clients. Without this call their
    // disconnected signals would reach the handler below when the list is already gone.
    drop_clients();
}

QString TcpServerLink::open()
{
    if (!m_server.listen(m_address, m_port))
        return QStringLiteral("%1: cannot listen on %2:%3: %4")
            .arg(name(), m_address.toString())
            .arg(m_port)
            .arg(m_server.errorString());
    // Kept for set_reachable() as well, so that a client finds the server on the same port after
    // an outage.
    m_port = m_server.serverPort(); // the one chosen when 0 was asked for
    return QString();
}

void TcpServerLink::accept_clients()
{
    // One signal can stand for several waiting connections, so take them until none is left.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        if (m_clients.size() >= kMaxClients) {
            report()->problem(QStringLiteral("%1: refused a client, %2 are connected already").arg(name()).arg(kMaxClients));
            // Refused before it is listed or connected to any handler, so its end causes no
            // "disconnected" notice.
            client->abort();
            client->deleteLater();
            continue;
        }
        // Small messages go out at once instead of being held back to fill a packet.
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_clients << client;
        report()->notice(QStringLiteral("%1: client %2:%3 connected")
                             .arg(name(), client->peerAddress().toString())
                             .arg(client->peerPort()));
        connect(client, &QTcpSocket::readyRead, this, [this, client] { emit sg_received(client->readAll()); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_clients.removeOne(client);
            // Deleted later because this runs inside a signal of the socket itself.
            client->deleteLater();
            report()->notice(QStringLiteral("%1: client disconnected").arg(name()));
        });
    }
}

void TcpServerLink::write(const QByteArray& bytes)
{
    for (QTcpSocket* client : qAsConst(m_clients)) {
        // Tested before writing, so the queue can pass 1 MiB by one message. A client over the
        // limit misses this message; the others still get it.
        if (client->bytesToWrite() > kMaxUnsentBytes) {
            if (!m_overflow_reported)
                report()->problem(QStringLiteral("%1: a client reads nothing, data for it is dropped").arg(name()));
            m_overflow_reported = true;
            continue;
        }
        m_overflow_reported = false;
        client->write(bytes);
    }
}

void TcpServerLink::set_reachable(bool reachable)
{
    if (reachable) {
        // Asking for a link that is already listening changes nothing.
        if (!m_server.isListening() && !m_server.listen(m_address, m_port))
            report()->problem(QStringLiteral("%1: cannot listen again: %2").arg(name(), m_server.errorString()));
        return;
    }
    // Stop listening first, so that a dropped client cannot come straight back.
    m_server.close();
    drop_clients();
}

void TcpServerLink::drop_clients()
{
    const QList<QTcpSocket*> clients = m_clients;
    m_clients.clear();
    for (QTcpSocket* client : clients) {
        // With the handlers cut off, abort() neither changes the list nor prints a notice. The
        // sockets must then be deleted here, as the disconnect handler no longer does it.
        client->disconnect(this);
        client->abort();
        client->deleteLater();
    }
}

QString TcpServerLink::where() const
{
    return QStringLiteral("TCP server on %1:%2").arg(m_address.toString()).arg(m_port);
}
