/*
 * Carries one simulated link over a single UDP socket. After open() has bound the local end,
 * readyRead drives read_datagrams(), which emits the payloads that come from the configured peer
 * and reports the rest. write() and set_reachable() both go by the socket's bound state, so
 * closing the socket stops traffic in both directions until a new bind succeeds.
 */
#include "tools/instrument-sim/udp_link.h"

#include "tools/instrument-sim/sim_report.h"

#include <QNetworkDatagram>

UdpLink::UdpLink(const QString& name, const LinkSetup& setup, SimReport* report)
    : SimLink(name, report, nullptr)
    , m_local_address(setup.local_address)
    , m_local_port(setup.local_port)
    , m_remote_address(setup.remote_address)
    , m_remote_port(setup.remote_port)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpLink::read_datagrams);
}

QString UdpLink::open()
{
    if (!bind())
        return QStringLiteral("%1: cannot bind UDP %2:%3: %4")
            .arg(name(), m_local_address.toString())
            .arg(m_local_port)
            .arg(m_socket.errorString());
    // Because the actual port is stored, a later bind() from set_reachable() asks for the same
    // number again.
    m_local_port = m_socket.localPort(); // the one chosen when 0 was asked for
    return QString();
}

bool UdpLink::bind()
{
    return m_socket.bind(m_local_address, m_local_port);
}

void UdpLink::read_datagrams()
{
    // One readyRead can stand for several queued datagrams, so the queue is drained here.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // The conversion lets an IPv4 sender reported in IPv4-mapped IPv6 form still equal the
        // plain IPv4 address.
        const bool from_peer = datagram.senderAddress().isEqual(m_remote_address, QHostAddress::ConvertV4MappedToIPv4)
            && datagram.senderPort() == m_remote_port;
        if (!from_peer) {
            report()->problem(QStringLiteral("%1: ignored %2 bytes from %3:%4, not the configured peer")
                                  .arg(name())
                                  .arg(datagram.data().size())
                                  .arg(datagram.senderAddress().toString())
                                  .arg(datagram.senderPort()));
            continue;
        }
        emit sg_received(datagram.data());
    }
}

void UdpLink::write(const QByteArray& bytes)
{
    // While the link is closed the bytes are dropped without a report.
    if (m_socket.state() == QAbstractSocket::BoundState)
        m_socket.writeDatagram(bytes, m_remote_address, m_remote_port);
}

void UdpLink::set_reachable(bool reachable)
{
    if (!reachable) {
        m_socket.close();
        return;
    }
    if (m_socket.state() != QAbstractSocket::BoundState && !bind())
        report()->problem(QStringLiteral("%1: cannot bind again: %2").arg(name(), m_socket.errorString()));
}

QString UdpLink::where() const
{
    return QStringLiteral("UDP %1:%2 to %3:%4")
        .arg(m_local_address.toString())
        .arg(m_local_port)
        .arg(m_remote_address.toString())
        .arg(m_remote_port);
}
