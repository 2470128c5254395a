/*
 * Binds a short-lived socket to loopback port 0, lets the system choose the number and returns it;
 * 0 means failure.
 */
#include "tests/support/free_ports.h"

#include <QTcpServer>
#include <QUdpSocket>

namespace ko_test {

quint16 free_tcp_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

quint16 free_udp_port()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace ko_test
