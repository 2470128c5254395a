/*
 * Exercises the UDP, TCP client and TCP server transports over loopback sockets, chiefly through a
 * Port that runs them; the property lists and the quiet-read rule are checked without one.
 * started_port wires a Port to its recorder and then starts it. Results come back to the test's
 * thread as queued signals and monitor lines, so the cases wait with the QTRY macros, which keep
 * the event loop turning for the test's own sockets as well. Monitor lines tell the server's
 * clients apart by address and port. Two cases hook a transport's signal directly to act on its
 * worker while a connection is being accepted.
 */
#include "port_test_support.h"

#include "ports/port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <QSemaphore>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace port_test;
using namespace ko_test;

namespace {

// Started with its events recorded from the first signal on.
std::unique_ptr<Port> started_port(PortObject* transport, const QStringList& prop, PortEvents& events,
                                   const QByteArray& terminator = "\n")
{
    // The Port is handed the bare transport pointer, and no case deletes it. A case that needs the
    // transport later keeps its own copy of the pointer only to connect to its signals.
    auto port = std::make_unique<Port>(transport);
    events.attach(port.get());
    // As the port manager does: the server transport's own lines go to the monitor.
    QObject::connect(transport, &PortObject::sg_inner_monitor_string, port.get(), &Port::set_monitor_string);
    port->set_terminator(terminator);
    // The true argument starts the port, so the recorder, the monitor connection and the
    // terminator have to be in place before this call.
    port->set_property(prop, true);
    return port;
}

// The remote port comes before the local one: the list sends to the first number and listens on
// the second.
QStringList udp_list(quint16 remote, quint16 local)
{
    return {QStringLiteral("UdpPort"), QStringLiteral("127.0.0.1"), QString::number(remote), QString::number(local)};
}

QStringList tcp_list(quint16 port)
{
    return {QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(port)};
}

QStringList server_list(quint16 port)
{
    return {QStringLiteral("TcpServerPort"), QString::number(port)};
}

// A client of the server port under test, driven from the test's thread.
struct Client {
    // Blocks until the connection is up, at most 5 seconds. The system completes a handshake
    // before the server accepts it, so a connected client may still be unknown to the server; the
    // cases wait for its "Added connection" line where that matters.
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
    }
    // The server names a client by its peer address, which is this socket's local end, so the
    // string matches the one in the monitor lines.
    QString origin() const
    {
        return QStringLiteral("127.0.0.1:") + QString::number(socket.localPort());
    }
    QTcpSocket socket;
    QByteArray received;
};

// Takes the accepted connections' descriptors itself, so that a test can hand one to a
// transport the way the server port does.
class DescriptorServer : public QTcpServer {
public:
    QList<qintptr> descriptors;

protected:
    // Without a call to the base class no QTcpSocket is made for the descriptor, so it stays open
    // until whoever receives it closes it.
    void incomingConnection(qintptr socket_descriptor) override { descriptors.append(socket_descriptor); }
};

// A socket's state moves on as this thread's event loop handles its events, so the count is as of
// the last events processed and is polled where a change is expected.
int count_in_state(const std::vector<std::unique_ptr<QTcpSocket>>& sockets, QAbstractSocket::SocketState state)
{
    return int(std::count_if(sockets.begin(), sockets.end(), [state](const auto& socket) { return socket->state() == state; }));
}

} // namespace

// Each case builds its own Port on freshly chosen port numbers, so the cases do not depend on
// their order. A slot ending in _data supplies the rows for the slot of the same name without the
// ending.
class TestNetworkPorts : public QObject {
    Q_OBJECT
private slots:
    void udp_receives_datagrams_and_sends_each_write_as_one()
    {
        QUdpSocket peer;
        // Port 0 lets the system choose a number; localPort then gives it to the port under test
        // as its remote end.
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 local = free_udp_port();
        PortEvents events;
        auto port = started_port(new UdpPort, udp_list(peer.localPort(), local), events);
        // A datagram sent before the port has bound its socket would be lost, and nothing would
        // send it again.
        QTRY_COMPARE(events.ready, 1);
        peer.writeDatagram("$GPZDA,1\r\n", QHostAddress::LocalHost, local);
        // The terminator is a bare line feed, yet the carriage return before it must be gone from
        // the line too.
        QTRY_COMPARE(events.lines, QList<QByteArray>{"$GPZDA,1"});
        port->write_line("$PKORV,a\r\n");
        QTRY_VERIFY(peer.hasPendingDatagrams());
        // The buffer takes the size of the first waiting datagram, so a write split over two
        // datagrams would show up as a shorter array in the comparison.
        QByteArray datagram(static_cast<int>(peer.pendingDatagramSize()), '\0');
        peer.readDatagram(datagram.data(), datagram.size());
        QCOMPARE(datagram, QByteArray("$PKORV,a\r\n"));
    }

    void udp_ports_share_a_local_port()
    {
        const quint16 local = free_udp_port();
        PortEvents first_events;
        PortEvents second_events;
        auto first = started_port(new UdpPort, udp_list(free_udp_port(), local), first_events);
        // Same local number, different remote ones. If the sockets did not share their address,
        // the second bind would fail and leave an entry in its errors.
        auto second = started_port(new UdpPort, udp_list(free_udp_port(), local), second_events);
        QTRY_VERIFY(first->is_connected() && second->is_connected());
        QVERIFY(first_events.errors.isEmpty());
        QVERIFY(second_events.errors.isEmpty());
    }

    void udp_send_to_a_name_fails_and_closes()
    {
        auto* transport = new UdpPort;
        PortEvents events;
        auto port = started_port(transport, {QStringLiteral("UdpPort"), QStringLiteral("not-an-address"),
                                             QStringLiteral("9"), QString::number(free_udp_port())}, events);
        // The bad host name does not keep the port from opening, since only the local end is bound
        // then; the failure is due at the first write.
        QTRY_VERIFY(port->is_connected());
        port->write_line("x");
        QTRY_VERIFY2(events.stop == 1, qPrintable(port->get_monitor().join('|')));
        // Read without another wait: by the time the stop is seen, the write error must have been
        // reported, and only once.
        QCOMPARE(events.errors, QStringList{QStringLiteral("Port write error: Error write data to udp socket")});
    }

    void property_lists_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("result");
        // These three lists are what a newly built transport reports. A refused list must leave
        // them as they are, so they are the expected result of the refused rows.
        const QStringList udp{"UdpPort", "127.0.0.1", "11001", "11001"};
        const QStringList tcp{"TcpPort", "127.0.0.1", "11002"};
        const QStringList server{"TcpServerPort", "61001"};
        QTest::newRow("udp full") << QStringList{"UdpPort", "127.0.0.2", "2000", "3000"} << true
                                  << QStringList{"UdpPort", "127.0.0.2", "2000", "3000"};
        QTest::newRow("udp three elements") << QStringList{"UdpPort", "127.0.0.2", "2000"} << false << udp;
        QTest::newRow("udp other tag") << QStringList{"TcpPort", "127.0.0.2", "2000", "3000"} << false << udp;
        QTest::newRow("udp remote garbage") << QStringList{"UdpPort", "h", "abc", "3000"} << false << udp;
        QTest::newRow("udp local negative") << QStringList{"UdpPort", "h", "2000", "-5"} << false << udp;
        QTest::newRow("udp remote 0") << QStringList{"UdpPort", "h", "0", "3000"} << false << udp;
        // The range has to be checked before the number is narrowed: cut to 16 bits, 70000 would
        // become 4464 and -5 would become 65531, both valid ports.
        QTest::newRow("udp local 70000") << QStringList{"UdpPort", "h", "2000", "70000"} << false << udp;
        // 65535 is the highest port that is accepted; the lowest, 1, is tried in the full server
        // row.
        QTest::newRow("tcp full") << QStringList{"TcpPort", "host", "65535"} << true << QStringList{"TcpPort", "host", "65535"};
        QTest::newRow("tcp two elements") << QStringList{"TcpPort", "host"} << false << tcp;
        QTest::newRow("tcp other tag") << QStringList{"UdpPort", "host", "1", "2"} << false << tcp;
        QTest::newRow("tcp garbage") << QStringList{"TcpPort", "host", "x"} << false << tcp;
        QTest::newRow("tcp 0") << QStringList{"TcpPort", "host", "0"} << false << tcp;
        QTest::newRow("tcp 70000") << QStringList{"TcpPort", "host", "70000"} << false << tcp;
        QTest::newRow("tcp -5") << QStringList{"TcpPort", "host", "-5"} << false << tcp;
        QTest::newRow("server full") << QStringList{"TcpServerPort", "1"} << true << QStringList{"TcpServerPort", "1"};
        QTest::newRow("server one element") << QStringList{"TcpServerPort"} << false << server;
        // The last character is a letter, not a digit. A conversion that stopped at the first bad
        // character would accept this as 6100.
        QTest::newRow("server garbage") << QStringList{"TcpServerPort", "6100l"} << false << server;
        QTest::newRow("server 0") << QStringList{"TcpServerPort", "0"} << false << server;
        QTest::newRow("server 70000") << QStringList{"TcpServerPort", "70000"} << false << server;
        QTest::newRow("server -5") << QStringList{"TcpServerPort", "-5"} << false << server;
    }

    // Each list goes to the transport of the kind its expected result names.
    void property_lists()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, accepted);
        QFETCH(QStringList, result);
        std::unique_ptr<PortObject> transport;
        // Chosen by the input list instead, a row with a foreign tag would meet the wrong
        // transport: "udp other tag" carries TcpPort but has to be refused by a UdpPort.
        if (result.first() == QLatin1String("UdpPort"))
            transport = std::make_unique<UdpPort>();
        else if (result.first() == QLatin1String("TcpPort"))
            transport = std::make_unique<TcpPort>();
        else
            transport = std::make_unique<TcpServerPort>();
        QCOMPARE(transport->set_property(list), accepted);
        // Compared after a refusal as well, so that no part of a bad list sticks: "udp local
        // negative" has a usable host and remote port, and neither may be taken over.
        QCOMPARE(transport->get_property(), result);
    }

    void refused_port_number_leaves_the_running_port_alone()
    {
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        PortEvents events;
        const QStringList good = udp_list(peer.localPort(), free_udp_port());
        auto port = started_port(new UdpPort, good, events);
        QTRY_COMPARE(events.ready, 1);
        // Has to come before the call that warns. QtTest fails the case if an announced message
        // never appears, so this also requires the warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Не удалось установить параметры порта: ")));
        // Only the remote number is out of range; the valid local port 1 must not be applied on
        // its own.
        QVERIFY(!port->set_property({QStringLiteral("UdpPort"), QStringLiteral("127.0.0.1"), QStringLiteral("70000"), QStringLiteral("1")}, true));
        QCOMPARE(port->get_property(), good);
        QVERIFY(port->is_connected());
        QCOMPARE(events.stop, 0);
    }

    void a_quiet_read_keeps_only_a_connected_socket_data()
    {
        // A row is alive only when the state is connected and the last error is harmless: a wait
        // that timed out, or UnknownSocketError, which a socket reports before anything has gone
        // wrong.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("last_error");
        QTest::addColumn<bool>("alive");
        QTest::newRow("connected, wait timed out")
            << int(QAbstractSocket::ConnectedState) << int(QAbstractSocket::SocketTimeoutError) << true;
        QTest::newRow("connected, no error yet")
            << int(QAbstractSocket::ConnectedState) << int(QAbstractSocket::UnknownSocketError) << true;
        // The state alone is not enough: here it still says connected although the peer has
        // already closed.
        QTest::newRow("connected, peer closed")
            << int(QAbstractSocket::ConnectedState) << int(QAbstractSocket::RemoteHostClosedError) << false;
        QTest::newRow("unconnected, wait timed out")
            << int(QAbstractSocket::UnconnectedState) << int(QAbstractSocket::SocketTimeoutError) << false;
        QTest::newRow("unconnected, no error")
            << int(QAbstractSocket::UnconnectedState) << int(QAbstractSocket::UnknownSocketError) << false;
        QTest::newRow("closing, wait timed out")
            << int(QAbstractSocket::ClosingState) << int(QAbstractSocket::SocketTimeoutError) << false;
    }

    void a_quiet_read_keeps_only_a_connected_socket()
    {
        QFETCH(int, state);
        QFETCH(int, last_error);
        QFETCH(bool, alive);
        // The rule is a static function of state and error, so combinations that are hard to bring
        // about with a live socket can be tried directly.
        QCOMPARE(TcpPort::quiet_but_alive(QAbstractSocket::SocketState(state), QAbstractSocket::SocketError(last_error)),
                 alive);
    }

    void tcp_client_connects_once_the_server_is_up()
    {
        const quint16 port_number = free_tcp_port();
        auto port = std::make_unique<Port>(new TcpPort);
        // A short interval lets at least two failed attempts fit into the default wait of the
        // check below.
        port->set_reopen_interval(100);
        PortEvents events(port.get());
        port->set_property(tcp_list(port_number), true);
        // Nothing listens on the number yet, so each attempt adds a monitor line, while the error
        // signal is expected once for the whole outage.
        QTRY_VERIFY(count_starting_with(port->get_monitor(), QStringLiteral("Error open port: ")) >= 2);
        QCOMPARE(events.errors.size(), 1);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, port_number));
        // No call from the test brings this about: the port has to find the new server by its own
        // repeated attempts.
        QTRY_COMPARE(events.ready, 1);
        QVERIFY(port->is_connected());
        // A read wait that merely times out is no error: the port stays open past it.
        QTest::qWait(700);
        QVERIFY(port->is_connected());
        // The one error is still that of the failed attempts, which count neither as further
        // errors nor as a stop.
        QCOMPARE(events.errors.size(), 1);
        QCOMPARE(events.stop, 0);
    }

    void server_announces_clients_and_merges_their_lines()
    {
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        Client a(port_number);
        // The second client connects only after this line is seen. On failure the monitor is
        // printed together with the origin that was looked for.
        QTRY_VERIFY2(port->get_monitor().contains(QStringLiteral("Added connection: ") + a.origin()), qPrintable(port->get_monitor().join('|') + a.origin()));
        Client b(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + b.origin()));
        QCOMPARE(port->get_monitor().count(QStringLiteral("Incoming connection...")), 2);

        QList<QByteArray> expected;
        for (int i = 0; i < 20; ++i) {
            const QByteArray from_a = "$A," + QByteArray::number(i);
            const QByteArray from_b = "$B," + QByteArray::number(i);
            // Cut mid-line on purpose: each client's port joins its own pieces.
            a.socket.write(from_a.left(2));
            b.socket.write(from_b + "\r\n");
            a.socket.write(from_a.mid(2) + "\r\n");
            a.socket.flush();
            b.socket.flush();
            expected << from_a << from_b;
        }
        // Twenty rounds with one line from each client make 40 lines.
        QTRY_COMPARE(events.lines.size(), expected.size());
        // Lines of different clients may arrive interleaved in any order, so both lists are sorted
        // before they are compared. The order is by bytes, with "$A,10" before "$A,2", which does
        // no harm as both sides use it.
        QList<QByteArray> sorted_lines = events.lines;
        std::sort(sorted_lines.begin(), sorted_lines.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted_lines, expected);
        // The clients' monitor lines are queued on their own, after a hand-over that may
        // already have taken every line.
        QTRY_VERIFY(port->get_monitor().contains(a.origin() + QStringLiteral("< $A,19")));
        QTRY_VERIFY(port->get_monitor().contains(b.origin() + QStringLiteral("< $B,19")));
        // Each line is in the monitor once, by its client; the server does not add its own.
        QCOMPARE(count_starting_with(port->get_monitor(), QStringLiteral("<")), 0);
    }

    void server_fans_out_writes_and_forgets_removed_clients()
    {
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);

        const int monitor_before = port->get_monitor().size();
        // With no client connected the line must vanish: it leaves nothing in the monitor and is
        // not kept for clients that come later.
        port->write_line("$LOST\r\n");
        QCOMPARE(port->get_monitor().size(), monitor_before);

        Client a(port_number);
        Client b(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + b.origin()));
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + a.origin()));
        port->write_line("$ONE\r\n");
        // The macro evaluates its expression again on each pass, so the assignment inside it
        // gathers what has arrived so far and a line delivered in pieces is still found.
        QTRY_VERIFY((a.received += a.socket.readAll()).contains("$ONE\r\n"));
        QTRY_VERIFY((b.received += b.socket.readAll()).contains("$ONE\r\n"));
        // TCP keeps the order of bytes, so a line held back from before would have reached the
        // client ahead of "$ONE".
        QVERIFY(!a.received.contains("$LOST"));

        const QString a_origin = a.origin();
        WarningLog log;
        a.socket.disconnectFromHost();
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Removed client: ") + a_origin));
        // A client leaving is traffic, not a failure: the monitor says why, the log nothing.
        QCOMPARE(count_starting_with(port->get_monitor(), a_origin + QStringLiteral(" Port read error: ")), 1);
        QCOMPARE(log.lines(), QStringList());
        port->write_line("$TWO\r\n");
        // The other client must still get its data after the first one has gone.
        QTRY_VERIFY((b.received += b.socket.readAll()).contains("$TWO\r\n"));

        // The same peer connecting again is a new client with its new port.
        Client again(port_number);
        // The monitor still holds the old client's "Added connection" line. With an equal origin
        // the wait below would be met by that old entry.
        QVERIFY(again.origin() != a_origin);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + again.origin()));
    }

    void closing_the_server_closes_every_client()
    {
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        Client a(port_number);
        Client b(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + b.origin()));
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + a.origin()));
        port->request_close();
        // One stop for the port as a whole, however many clients it had.
        QTRY_COMPARE(events.stop, 1);
        // The test never closes these sockets itself, so this state shows that the server's side
        // ended the connection.
        QTRY_COMPARE(a.socket.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(b.socket.state(), QAbstractSocket::UnconnectedState);
        port->write_line("$NONE\r\n");
        // The closed port must not record the write as sent.
        QVERIFY(!port->get_monitor().contains(QStringLiteral(">$NONE\r\n")));
    }

    void closing_the_server_ends_a_client_still_being_adopted()
    {
        const quint16 port_number = free_tcp_port();
        auto* transport = new TcpServerPort;
        PortEvents events;
        auto port = started_port(transport, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        // The close is asked for on the server's worker the moment it accepts the
        // connection, before the client's own worker has adopted it.
        connect(transport, &PortObject::sg_inner_monitor_string, this, [&port](QString line) {
            // The context object lives on the test's thread, so a default connection would be
            // queued there and the client might be adopted before the close was asked for.
            if (line == QLatin1String("Incoming connection..."))
                port->request_close();
        }, Qt::DirectConnection);
        Client a(port_number);
        QTRY_COMPARE(events.stop, 1);
        QTRY_COMPARE(a.socket.state(), QAbstractSocket::UnconnectedState);
        // A client dropped before its adoption is never announced, although its connection had
        // been accepted.
        QVERIFY(!port->get_monitor().contains(QStringLiteral("Added connection: ") + a.origin()));
    }

    void a_burst_past_the_places_leaves_the_newest_clients_served()
    {
        WarningLog log;
        const quint16 port_number = free_tcp_port();
        auto* transport = new TcpServerPort;
        PortEvents events;
        auto port = started_port(transport, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        // The server's worker is held at the first connection, so that the whole burst
        // has to wait in the system's queue.
        QSemaphore gate;
        std::atomic<bool> held{false};
        connect(transport, &PortObject::sg_inner_monitor_string, this, [&](QString line) {
            // The exchange returns false just once, so only the first connection waits at the
            // gate. The flag is atomic because the worker sets it and the test's thread reads it.
            if (line == QLatin1String("Incoming connection...") && !held.exchange(true))
                gate.tryAcquire(1, 20000);
        }, Qt::DirectConnection);

        constexpr int burst = 120;
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < burst; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, port_number);
        }
        // The system completes these handshakes by itself, so all 120 sockets can report a
        // connection while the server's worker stands still.
        QTRY_COMPARE_WITH_TIMEOUT(count_in_state(clients, QAbstractSocket::ConnectedState), burst, 10000);
        // Without this check the burst might have been accepted one by one and the case would
        // prove nothing about a full queue.
        QVERIFY(held.load());
        gate.release();

        // Every connection is let in, each past the 32nd in the place of the oldest: 32
        // are served at the end, none left waiting, the replacement logged once.
        QTRY_COMPARE_WITH_TIMEOUT(count_in_state(clients, QAbstractSocket::UnconnectedState), burst - 32, 10000);
        // A client whose worker was still adopting it when a line went out misses that
        // line, not the next: the line is written again until every one left has it.
        const auto all_served = [&clients] {
            // Nothing reads from these sockets, so the waiting bytes only grow and a client that
            // has been served once stays counted. Closed sockets are passed over.
            for (const auto& client : clients) {
                if (client->state() == QAbstractSocket::ConnectedState && client->bytesAvailable() < 7)
                    return false;
            }
            return true;
        };
        // While someone is still unserved, the comma expression sends the line again and yields
        // false, which makes the macro wait and try once more. The inner parentheses keep the
        // comma from splitting the macro's arguments.
        QTRY_VERIFY_WITH_TIMEOUT(all_served() || (port->write_line("$HELLO\r\n"), false), 20000);
        QCOMPARE(count_in_state(clients, QAbstractSocket::ConnectedState), 32);
        // 88 replacements in one burst, one log line.
        QCOMPARE(log.count(QStringLiteral("мест клиентов")), 1);
        // The newest one was let in last and is served.
        QCOMPARE(clients.back()->state(), QAbstractSocket::ConnectedState);
    }

    void a_new_client_takes_the_place_of_the_oldest_stuck_one()
    {
        WarningLog log;
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        // Clients that never read a byte, each in its place before the next comes, as
        // dead connections of a device that reconnects without closing its old ones.
        std::vector<std::unique_ptr<Client>> stuck;
        // Taken while connected: a closed socket no longer knows its port.
        QStringList origins;
        for (int i = 0; i < 32; ++i) {
            stuck.push_back(std::make_unique<Client>(port_number));
            stuck.back()->socket.setReadBufferSize(1);
            origins.append(stuck.back()->origin());
            // Waiting here fixes the order of arrival, so origins runs from the oldest client to
            // the newest and the checks below can tell who has to go next.
            QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + origins.back()));
        }
        for (int i = 0; i < 3; ++i)
            port->write_line("$STUCK\r\n");

        Client late(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + late.origin()));
        // No wait is needed: the oldest client's removal must already be in the monitor when the
        // newcomer is announced.
        QVERIFY(port->get_monitor().contains(QStringLiteral("Removed client: ") + origins.first()));
        // Its connection is closed indeed: read on, it ends.
        stuck.front()->socket.setReadBufferSize(0);
        QTRY_COMPARE(stuck.front()->socket.state(), QAbstractSocket::UnconnectedState);
        port->write_line("$FRESH\r\n");
        QTRY_VERIFY((late.received += late.socket.readAll()).contains("$FRESH\r\n"));

        // A second newcomer in the same burst: the next oldest goes, still one log line.
        Client later(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + later.origin()));
        // The second of the stuck clients is the oldest now, as the first has already lost its
        // place.
        QVERIFY(port->get_monitor().contains(QStringLiteral("Removed client: ") + origins.at(1)));
        QCOMPARE(log.count(QStringLiteral("мест клиентов")), 1);
        QCOMPARE(count_starting_with(port->get_monitor(), QStringLiteral("Removed client: ")), 2);

        // A place set free by a client that leaves ends the burst: the next one that has
        // to replace the oldest is logged again.
        const QString leaving = origins.back();
        stuck.back()->socket.disconnectFromHost();
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Removed client: ") + leaving));
        // Before this the 32 places held 30 stuck clients and the two newcomers. One stuck client
        // has left, so 31 are taken and this connection fits without replacing anyone.
        Client into_the_free_place(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + into_the_free_place.origin()));
        QVERIFY(!port->get_monitor().contains(QStringLiteral("Removed client: ") + origins.at(2)));
        // All 32 places are taken again, so the oldest one left, the third of the stuck clients,
        // has to go.
        Client past_the_places(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + past_the_places.origin()));
        QVERIFY(port->get_monitor().contains(QStringLiteral("Removed client: ") + origins.at(2)));
        QCOMPARE(log.count(QStringLiteral("мест клиентов")), 2);
    }

    void a_client_that_never_reads_is_closed()
    {
        WarningLog log;
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        Client reader(port_number);
        QByteArray read_bytes;
        // Only the tail of each read is kept, so that megabytes of filler do not pile up. "$STILL"
        // with its line end is 8 bytes long, so it fits into the 16 kept when it arrives last.
        connect(&reader.socket, &QTcpSocket::readyRead, this, [&] { read_bytes += reader.socket.readAll().right(16); });
        // Reads nothing: a small receive window, and nothing taken out of it.
        Client sleeper(port_number);
        sleeper.socket.setReadBufferSize(1);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + sleeper.origin()));
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + reader.origin()));

        // Each message is below the bound, which a client that reads never reaches.
        const QByteArray message = QByteArray(192 * 1024, 'n') + "\r\n";
        const QString removed = QStringLiteral("Removed client: ") + sleeper.origin();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && !port->get_monitor().contains(removed)) {
            // What the sleeper does not take adds up on the server's side, 196610 bytes with each
            // message, until the server gives that client up or the 30 seconds are over.
            port->write_line(message);
            // Runs the event loop so that the reader empties its socket and the monitor is brought
            // up to date. Without it the reader would fall behind like the sleeper.
            QTest::qWait(5);
        }
        // Only the last 400 characters are printed, since the monitor may hold messages of this
        // size.
        QVERIFY2(port->get_monitor().contains(removed), qPrintable(port->get_monitor().join('|').right(400)));
        QCOMPARE(log.count(QStringLiteral("не читает данные")), 1);
        // The other client is served on.
        read_bytes.clear();
        // Large messages may still be on their way to the reader, so this line can arrive well
        // after them.
        port->write_line("$STILL\r\n");
        QTRY_VERIFY(read_bytes.contains("$STILL\r\n"));
        QVERIFY(!port->get_monitor().contains(QStringLiteral("Removed client: ") + reader.origin()));
    }

#ifdef Q_OS_LINUX
    void accepted_clients_are_kept_alive_by_probes()
    {
        const quint16 port_number = free_tcp_port();
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(port_number), events);
        QTRY_COMPARE(events.ready, 1);
        Client client(port_number);
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Added connection: ") + client.origin()));
        // The server's end of this connection is a descriptor of this very process: the
        // one whose peer is the client.
        int accepted = -1;
        for (int fd = 0; fd < 4096 && accepted < 0; ++fd) {
            sockaddr_storage peer {};
            socklen_t length = sizeof peer;
            // Descriptors that are closed, are no sockets or have no peer make getpeername fail
            // and are skipped. The client's own end is left out by its number.
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || fd == client.socket.socketDescriptor())
                continue;
            // The family decides which structure to read: a server listening on both protocols
            // sees an IPv4 client as an IPv6 address. Ports are stored in network byte order,
            // hence ntohs.
            const quint16 peer_port = peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port)
                                                                 : ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
            if (peer_port == client.socket.localPort())
                accepted = fd;
        }
        QVERIFY(accepted >= 0);
        const auto option = [accepted](int level, int name) {
            int value = -1;
            socklen_t length = sizeof value;
            // An option that cannot be read comes back as -1, which matches neither the enabled
            // flag nor a positive idle time.
            return ::getsockopt(accepted, level, name, &value, &length) == 0 ? value : -1;
        };
        QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
        // A vanished peer is given up within minutes, not the system's two hours.
        QVERIFY(option(IPPROTO_TCP, TCP_KEEPIDLE) > 0);
        // The longest silence is the idle time plus one interval for each unanswered probe. The
        // usual Linux values, 7200 + 75 * 9 = 7875 seconds, are far above the limit of 300.
        QVERIFY(option(IPPROTO_TCP, TCP_KEEPIDLE) + option(IPPROTO_TCP, TCP_KEEPINTVL) * option(IPPROTO_TCP, TCP_KEEPCNT)
                <= 5 * 60);
    }
#endif

    void a_connection_never_adopted_is_closed_by_its_transport()
    {
        DescriptorServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QTRY_COMPARE(server.descriptors.size(), 1);
        // The client has to be connected first, or the unconnected state expected at the end could
        // be the one it started in.
        QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
        // A client port whose worker never ran, as when its thread cannot start or the
        // server goes before the worker has adopted the connection.
        delete new Port(new TcpPort(server.descriptors.first(), nullptr));
        // The test's server never closes the descriptors it collects, so the client sees the end
        // only if the transport closes the one it was given. A leaked descriptor would leave it
        // connected until the wait runs out.
        QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    }

    void server_on_a_taken_port_reports_it()
    {
        QTcpServer squatter;
        // Listening on any address makes the number taken whichever local address the server port
        // binds.
        QVERIFY(squatter.listen(QHostAddress::Any, 0));
        PortEvents events;
        auto port = started_port(new TcpServerPort, server_list(squatter.serverPort()), events);
        QTRY_COMPARE(events.errors.size(), 1);
        // The message has to name the port, which the system chose, so the expected text is built
        // from the squatter's number.
        QCOMPARE(events.errors.first(), QStringLiteral("Error open port: Server initialization error on port: ")
                                             + QString::number(squatter.serverPort()));
    }
};

// Creates a QCoreApplication without a display; its event loop is what delivers the queued signals
// and the sockets' events to the cases.
QTEST_GUILESS_MAIN(TestNetworkPorts)
#include "tst_network_ports.moc"
