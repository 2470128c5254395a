// A write to an open port wakes its worker at once: the peer receives the message while
// the worker would otherwise still sit in its read wait (half a second with no traffic).
// Each transport is driven against a real peer: a loopback socket or a pseudo-terminal.

#include "port_test_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace port_test;
using namespace ko_test;

namespace {

// The port under test and the far end of its link, with a way to read what arrived.
struct Link {
    std::unique_ptr<Port> port;
    std::function<QByteArray()> read_some;
    // Whatever the peer needs kept alive.
    std::unique_ptr<QObject> peer;
    std::unique_ptr<PtyPair> pty;
};

std::unique_ptr<Port> started(PortObject* transport, const QStringList& prop)
{
    auto port = std::make_unique<Port>(transport);
    QObject::connect(transport, &PortObject::sg_inner_monitor_string, port.get(), &Port::set_monitor_string);
    port->set_terminator("\n");
    port->set_property(prop, true);
    return port;
}

QByteArray read_socket(QAbstractSocket* socket)
{
    socket->waitForReadyRead(1);
    return socket->readAll();
}

bool open_tcp_client(Link& link)
{
    auto* server = new QTcpServer;
    link.peer.reset(server);
    if (!server->listen(QHostAddress::LocalHost, 0))
        return false;
    link.port = started(new TcpPort, {"TcpPort", "127.0.0.1", QString::number(server->serverPort())});
    if (!server->waitForNewConnection(10000))
        return false;
    QTcpSocket* accepted = server->nextPendingConnection();
    link.read_some = [accepted] { return read_socket(accepted); };
    return true;
}

bool open_tcp_server(Link& link)
{
    const quint16 port_number = free_tcp_port();
    link.port = started(new TcpServerPort, {"TcpServerPort", QString::number(port_number)});
    auto* client = new QTcpSocket;
    link.peer.reset(client);
    QElapsedTimer clock;
    clock.start();
    // Connected once the server listens, then served once it is listed.
    while (clock.elapsed() < 10000 && client->state() != QAbstractSocket::ConnectedState) {
        client->connectToHost(QHostAddress::LocalHost, port_number);
        if (!client->waitForConnected(1000))
            client->abort();
    }
    const QString added = QStringLiteral("Added connection: 127.0.0.1:") + QString::number(client->localPort());
    while (clock.elapsed() < 10000 && !link.port->get_monitor().contains(added))
        QTest::qWait(5);
    link.read_some = [client] { return read_socket(client); };
    return link.port->get_monitor().contains(added);
}

bool open_udp(Link& link)
{
    auto* receiver = new QUdpSocket;
    link.peer.reset(receiver);
    if (!receiver->bind(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    link.port = started(new UdpPort, {"UdpPort", "127.0.0.1", QString::number(receiver->localPort()),
                                      QString::number(free_udp_port())});
    link.read_some = [receiver] {
        receiver->waitForReadyRead(1);
        QByteArray data;
        while (receiver->hasPendingDatagrams()) {
            QByteArray datagram(static_cast<int>(receiver->pendingDatagramSize()), '\0');
            receiver->readDatagram(datagram.data(), datagram.size());
            data += datagram;
        }
        return data;
    };
    return true;
}

bool open_serial(Link& link)
{
    link.pty = std::make_unique<PtyPair>();
    if (!link.pty->ok())
        return false;
    link.port = started(new SerialPort, {"SerialPort", link.pty->slave_path(), "115200"});
    PtyPair* pty = link.pty.get();
    link.read_some = [pty] {
        QThread::msleep(1);
        return pty->read_available();
    };
    return true;
}

} // namespace

class TestPortWriteWake : public QObject {
    Q_OBJECT
private slots:
    void a_write_reaches_the_peer_without_waiting_out_the_read_wait_data()
    {
        QTest::addColumn<QString>("transport");
        for (const char* transport : {"tcp client", "tcp server", "udp", "serial"})
            QTest::newRow(transport) << QString::fromLatin1(transport);
    }

    void a_write_reaches_the_peer_without_waiting_out_the_read_wait()
    {
        QFETCH(QString, transport);
        Link link;
        const bool opened = transport == QLatin1String("tcp client") ? open_tcp_client(link)
            : transport == QLatin1String("tcp server")               ? open_tcp_server(link)
            : transport == QLatin1String("udp")                      ? open_udp(link)
                                                                     : open_serial(link);
        QVERIFY(opened);
        QTRY_VERIFY_WITH_TIMEOUT(link.port->is_connected(), 10000);

        // Each write comes while the worker waits for input that never comes. Waiting
        // out a read slice would take tens of milliseconds each time; a woken worker
        // sends at once. The median keeps a few passes delayed by a loaded machine from
        // deciding it, the bound is generous for a wake-up.
        constexpr int writes = 15;
        std::vector<qint64> delivery_ms;
        for (int i = 0; i < writes; ++i) {
            QTest::qWait(20 + (i * 7) % 40);
            const QByteArray message = "$PKWAKE," + QByteArray::number(i) + "\r\n";
            QByteArray received;
            QElapsedTimer clock;
            clock.start();
            link.port->write_line(message);
            while (!received.contains(message) && clock.elapsed() < 10000)
                received += link.read_some();
            QVERIFY2(received.contains(message), received.constData());
            delivery_ms.push_back(clock.elapsed());
        }
        std::sort(delivery_ms.begin(), delivery_ms.end());
        const qint64 median = delivery_ms.at(writes / 2);
        QVERIFY2(median < 25, qPrintable(QStringLiteral("median %1 ms, longest %2 ms").arg(median).arg(delivery_ms.back())));
    }
};

QTEST_GUILESS_MAIN(TestPortWriteWake)
#include "tst_port_write_wake.moc"
