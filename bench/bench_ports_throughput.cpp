// Throughput, loss and latency of NMEA-sized lines (70 bytes) through each transport to
// the owner's sg_readed_line on the GUI thread: UDP, TCP client, TCP server with four
// clients and a pseudo-terminal serial line. Each line carries its sequence number and
// the moment it was sent; the receiver counts the lines that never came and the delay
// from sending to the slot.
// Usage: bench_ports_throughput [seconds per run, default 5]

#include "bench_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"
#include "tests/support/free_ports.h"
#include "tests/support/pty_pair.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The length on the wire, CR LF included. The receiver expects 68, because a line must reach the
// slot without those two bytes.
constexpr int k_line_size = 70;

// The steady clock never steps back, and both threads read it in one process, so a send time and
// an arrival time can be subtracted directly.
qint64 now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

QByteArray make_line(int seq)
{
    QByteArray line = "$BNCH," + QByteArray::number(seq) + "," + QByteArray::number(now_ns()) + ",";
    // The padding takes up the varying length of the two numbers. With seq 7 and a 15-digit time
    // the head is 24 bytes, so 44 fillers make 68 and CR LF makes 70. The longest head, 10 and 19
    // digits, is 37 bytes, so the filler length stays positive.
    line.append(QByteArray(k_line_size - 2 - line.size(), 'x'));
    line.append("\r\n");
    return line;
}

// Sends `count` lines at `rate` per second through `send`, in 1 ms batches.
void paced_send(int rate, int count, const std::function<void(const QByteArray&)>& send,
                const std::function<void()>& flush)
{
    const Clock::time_point start = Clock::now();
    int sent = 0;
    while (sent < count) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The number due comes from the whole time since the start, not from the last sleep, so a
        // late wake-up is made up by a larger batch. At 10000 lines per second, 2.5 ms in, 26
        // lines are due; the added one lets the first line go at once.
        const int due = std::min(count, static_cast<int>(elapsed * rate) + 1);
        while (sent < due)
            send(make_line(sent++));
        flush();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Tallies one run. It is a QObject so that it can be the context of the connection: a signal from
// another thread is then queued to the thread the receiver lives on.
struct Receiver : QObject {
    std::vector<char> seen;
    std::vector<double> latencies_ms;
    int received = 0;
    int duplicates = 0;
    int malformed = 0;

    explicit Receiver(int count) : seen(static_cast<size_t>(count), 0) {}

    void take(const QByteArray& line)
    {
        const qint64 arrived = now_ns();
        // The fields are the tag, the sequence number, the send time and the filler. For a missing
        // field value() gives an empty array, whose conversion fails, so a torn line ends up as
        // malformed.
        const QList<QByteArray> fields = line.split(',');
        bool ok_seq = false;
        bool ok_ts = false;
        const int seq = fields.value(1).toInt(&ok_seq);
        const qint64 sent = fields.value(2).toLongLong(&ok_ts);
        // The range check must come before seen is indexed. The length check also catches lines
        // cut or joined on the way whose first fields still read well.
        if (!ok_seq || !ok_ts || seq < 0 || seq >= static_cast<int>(seen.size()) || line.size() != k_line_size - 2) {
            ++malformed;
            return;
        }
        // A repeated number adds neither to received nor to the latencies, so received cannot
        // exceed the count sent and the loss cannot turn negative.
        if (seen[static_cast<size_t>(seq)]) {
            ++duplicates;
            return;
        }
        seen[static_cast<size_t>(seq)] = 1;
        ++received;
        latencies_ms.push_back((arrived - sent) / 1e6);
    }
};

struct Run {
    const char* transport;
    int rate;
};

void report(const char* transport, int rate, int count, const Receiver& receiver, double seconds)
{
    // Lost is whatever was not received as a valid line, so a malformed line shows under both bad
    // and lost. When nothing arrived, percentile gives 0, and a latency of 0.000 then means no
    // data.
    std::printf("%-22s rate %6d/s  sent %7d  received %7d  lost %6d  dup %d  bad %d  "
                "latency median %7.3f ms  p99 %8.3f ms  (%.1f s)\n",
                transport, rate, count, receiver.received, count - receiver.received, receiver.duplicates,
                receiver.malformed, bench::percentile(receiver.latencies_ms, 0.5),
                bench::percentile(receiver.latencies_ms, 0.99), seconds);
    std::fflush(stdout);
}

// Waits (running the events of this thread) for the sender to start, then for it to
// finish and for the lines to arrive; the seconds from the sender's start to the end.
double timed_receive(const std::atomic<bool>& sender_ready, const std::atomic<bool>& sender_done,
                     const Receiver& receiver, int count, int seconds)
{
    // The results of the three waits are not used: after a timeout the run goes on and the missing
    // lines count as lost. The clock starts after the first wait, which keeps the set-up out of
    // the time. The last wait is included, so a 5 s run that loses lines reports about 8 s.
    bench::run_until([&] { return sender_ready.load(); }, 10000);
    QElapsedTimer clock;
    clock.start();
    bench::run_until([&] { return sender_done.load(); }, seconds * 1000 + 60000);
    bench::run_until([&] { return receiver.received >= count; }, 3000);
    return clock.elapsed() / 1000.0;
}

// Runs one measurement: the port under test lives on this (GUI) thread, the sender on
// a thread of its own.
void measure(const char* transport, int rate, int seconds,
             const std::function<std::unique_ptr<Port>(std::promise<quint16>&, std::shared_future<quint16>&)>& make_port,
             const std::function<void(std::shared_future<quint16>, int rate, int count, std::atomic<bool>& ready)>& sender)
{
    const int count = rate * seconds;
    Receiver receiver(count);
    std::promise<quint16> endpoint;
    std::shared_future<quint16> endpoint_future = endpoint.get_future().share();
    std::unique_ptr<Port> port = make_port(endpoint, endpoint_future);
    // Connected before the sender thread starts, so none of its lines can be emitted unheard.
    QObject::connect(port.get(), &Port::sg_readed_line, &receiver, [&receiver](QByteArray line) { receiver.take(line); });
    std::atomic<bool> sender_ready{false};
    std::atomic<bool> sender_done{false};
    // The thread holds references to the locals of this function, so it must be joined before they
    // go. make_port must have fulfilled the promise, or the sender would block on the future for
    // good.
    std::thread thread([&] {
        sender(endpoint_future, rate, count, sender_ready);
        sender_done = true;
    });
    const double elapsed = timed_receive(sender_ready, sender_done, receiver, count, seconds);
    thread.join();
    report(transport, rate, count, receiver, elapsed);
    port.reset();
}

std::unique_ptr<Port> start(PortObject* transport, const QStringList& prop)
{
    // The terminator is set before the property list. That list starts with the transport's name,
    // followed by its address settings.
    auto port = std::make_unique<Port>(transport);
    port->set_terminator("\n");
    port->set_property(prop, true);
    return port;
}

void udp_run(int rate, int seconds)
{
    measure("UDP", rate, seconds,
        [](std::promise<quint16>& endpoint, std::shared_future<quint16>&) {
            const quint16 local = ko_test::free_udp_port();
            auto port = start(new UdpPort, {"UdpPort", "127.0.0.1", QString::number(ko_test::free_udp_port()), QString::number(local)});
            bench::run_until([&] { return port->is_connected(); }, 5000);
            // Published only after the wait for the connection, and it is the local port, since
            // that is where the sender must aim.
            endpoint.set_value(local);
            return port;
        },
        [](std::shared_future<quint16> endpoint, int rate, int count, std::atomic<bool>& ready) {
            // Created inside the sender's thread, because a Qt socket must be used in the thread
            // it belongs to.
            QUdpSocket socket;
            const quint16 target = endpoint.get();
            ready = true;
            // Each datagram is handed to the system at once, so there is nothing to flush. A
            // refused one is not sent again and shows up as lost.
            paced_send(rate, count, [&](const QByteArray& line) { socket.writeDatagram(line, QHostAddress::LocalHost, target); },
                       [] {});
        });
}

} // namespace

// The TCP client run needs the listening end before the port exists, so it is written out.
static void tcp_client_measure(int rate, int seconds)
{
    const int count = rate * seconds;
    Receiver receiver(count);
    std::promise<quint16> listening;
    std::atomic<bool> sender_ready{false};
    std::atomic<bool> sender_done{false};
    std::thread thread([&] {
        QTcpServer server;
        // Port 0 lets the system pick a free port. The number is passed on only after listen, so
        // the client does not try to connect too early.
        server.listen(QHostAddress::LocalHost, 0);
        listening.set_value(server.serverPort());
        if (!server.waitForNewConnection(10000)) {
            // Both flags are raised so that the GUI thread does not sit out its long waits for a
            // sender that has given up.
            sender_ready = true;
            sender_done = true;
            return;
        }
        // The socket is also a child of the server. Declared after it, it is destroyed first,
        // which avoids a double delete.
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        // Let the port pass its open before the first line comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sender_ready = true;
        // This thread runs no event loop, so write only fills the buffer and waitForBytesWritten
        // does the sending.
        paced_send(rate, count, [&](const QByteArray& line) { peer->write(line); },
                   [&] { while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(100)) {} });
        sender_done = true;
        while (peer->state() == QAbstractSocket::ConnectedState && !peer->waitForDisconnected(100) && sender_done.load() && receiver.received < count) {}
    });
    const quint16 port_number = listening.get_future().get();
    auto port = start(new TcpPort, {"TcpPort", "127.0.0.1", QString::number(port_number)});
    QObject::connect(port.get(), &Port::sg_readed_line, &receiver, [&receiver](QByteArray line) { receiver.take(line); });
    const double elapsed = timed_receive(sender_ready, sender_done, receiver, count, seconds);
    // The port goes before the join, unlike in the other runs: when lines are lost, the thread's
    // last loop ends only once the peer is disconnected.
    port.reset();
    thread.join();
    report("TCP client", rate, count, receiver, elapsed);
}

static void tcp_server_measure(int rate, int seconds, int clients)
{
    const int count = rate * seconds;
    Receiver receiver(count);
    const quint16 port_number = ko_test::free_tcp_port();
    auto port = start(new TcpServerPort, {"TcpServerPort", QString::number(port_number)});
    QObject::connect(port.get(), &Port::sg_readed_line, &receiver, [&receiver](QByteArray line) { receiver.take(line); });
    bench::run_until([&] { return port->is_connected(); }, 5000);
    std::atomic<bool> sender_ready{false};
    std::atomic<bool> sender_done{false};
    std::thread thread([&] {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < clients; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QHostAddress::LocalHost, port_number);
            sockets.back()->waitForConnected(5000);
        }
        // The server accepts within one of its passes and each client port adopts its socket.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sender_ready = true;
        size_t next = 0;
        paced_send(rate, count, [&](const QByteArray& line) { sockets[next++ % sockets.size()]->write(line); },
                   [&] {
                       for (auto& socket : sockets)
                           while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(100)) {}
                   });
        // Raised before the sockets close, so the receiving side starts its 3 s wait for late
        // lines while the connections are still up.
        sender_done = true;
        // The sockets stay open until the lines are in, for at most four seconds.
        for (int waited = 0; receiver.received < count && waited < 200; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    const double elapsed = timed_receive(sender_ready, sender_done, receiver, count, seconds);
    thread.join();
    port.reset();
    const std::string transport = "TCP server, " + std::to_string(clients) + " clients";
    report(transport.c_str(), rate, count, receiver, elapsed);
}

static void serial_measure(int rate, int seconds)
{
    const int count = rate * seconds;
    Receiver receiver(count);
    ko_test::PtyPair pty;
    auto port = start(new SerialPort, {"SerialPort", pty.slave_path(), "115200"});
    QObject::connect(port.get(), &Port::sg_readed_line, &receiver, [&receiver](QByteArray line) { receiver.take(line); });
    bench::run_until([&] { return port->is_connected(); }, 5000);
    std::atomic<bool> sender_done{false};
    // No ready flag is needed here: the port has been waited for before the thread starts, so the
    // clock can start directly.
    QElapsedTimer clock;
    clock.start();
    std::thread thread([&] {
        paced_send(rate, count, [&](const QByteArray& line) {
            qint64 done = 0;
            while (done < line.size()) {
                // A write may take only part of a line. If 40 bytes go, the next asks for the
                // other 30. The line keeps its first time stamp, so waiting for room counts as
                // latency.
                const ssize_t n = ::write(pty.master_fd(), line.constData() + done, static_cast<size_t>(line.size() - done));
                if (n > 0)
                    done += n;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }, [] {});
        sender_done = true;
    });
    bench::run_until([&] { return sender_done.load(); }, seconds * 1000 + 60000);
    bench::run_until([&] { return receiver.received >= count; }, 3000);
    const double elapsed = clock.elapsed() / 1000.0;
    thread.join();
    port.reset();
    // A pseudo-terminal does not slow data to the baud rate, so the label follows the requested
    // rate: 164 is the paced run, 2000 the unpaced one.
    report(rate <= 165 ? "serial pty @115200" : "serial pty (unpaced)", rate, count, receiver, elapsed);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, as are negative values.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    for (const int rate : {2000, 10000, 50000})
        udp_run(rate, seconds);
    for (const int rate : {2000, 10000, 50000})
        tcp_client_measure(rate, seconds);
    for (const int rate : {2000, 10000, 50000})
        tcp_server_measure(rate, seconds, 4);
    // 115200 baud with 10 bits per byte is 11520 bytes/s: 164 lines of 70 bytes.
    serial_measure(164, seconds);
    // 2000 lines are 140000 bytes per second, about twelve times what a real 115200 line carries.
    serial_measure(2000, seconds);
    return 0;
}
