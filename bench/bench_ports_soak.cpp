// Reliability runs of the ports: open/close cycles of every transport, a TCP server with
// 24 clients (within its limit of 32) connecting, sending and leaving at random, a TCP
// client whose server goes down and comes back, a serial line whose device vanishes and
// returns, and ports destroyed while their worker is blocked. Prints what happened; run
// it under the sanitizer build to have leaks and memory errors reported too.
// Usage: bench_ports_soak [cycles, default 1000] [random-clients seconds, default 30]

#include "bench_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"
#include "tests/support/free_ports.h"
#include "tests/support/full_backlog_listener.h"
#include "tests/support/pty_pair.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Linux lists one directory per thread here, the main thread included.
int thread_count()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Counts the signals of one port. As the context object of the connections it makes the lambdas
// run in its own thread, so plain ints are enough even if a signal is emitted elsewhere, but they
// only advance while that thread's event loop runs. Its destruction also cuts the connections.
struct Counts : QObject {
    int ready = 0;
    int stop = 0;
    int errors = 0;
    int lines = 0;
    explicit Counts(Port* port)
    {
        connect(port, &Port::sg_ready, this, [this] { ++ready; });
        connect(port, &Port::sg_stop, this, [this] { ++stop; });
        connect(port, &Port::sg_fatal_error, this, [this] { ++errors; });
        connect(port, &Port::sg_readed_line, this, [this] { ++lines; });
    }
};

// Applies the same settings again and again to one port and waits each time for one more ready
// signal. The caller has created the transport before the thread and memory baselines are taken
// here.
void open_close_cycles(const char* name, PortObject* transport, const QStringList& prop, int cycles)
{
    const long rss_before = bench::resident_kib();
    const int threads_before = thread_count();
    QElapsedTimer clock;
    clock.start();
    int completed = 0;
    {
        Port port(transport);
        // Declared after the port, so it goes first and no signal sent during the port's
        // destruction reaches it.
        Counts counts(&port);
        for (int i = 0; i < cycles; ++i) {
            port.set_property(prop, true);
            // The test is for equality: a missing ready signal and a surplus one both run into the
            // 10 s limit. The loop then ends, and the completed count stays below the number of
            // cycles.
            if (!bench::run_until([&] { return counts.ready == i + 1; }, 10000))
                break;
            ++completed;
        }
        std::printf("%-28s %4d/%d cycles in %6.2f s  ready %d stop %d errors %d", name, completed, cycles,
                    clock.elapsed() / 1000.0, counts.ready, counts.stop, counts.errors);
    }
    // Printed outside the block, so the second thread count and memory figure are taken after the
    // port has been destroyed.
    std::printf("  threads %d -> %d  RSS %ld -> %ld KiB\n", threads_before, thread_count(), rss_before,
                bench::resident_kib());
    std::fflush(stdout);
}

// A driver thread plays the clients with blocking socket calls, while this thread runs the event
// loop that delivers the port's signals. At the end the driver's totals are compared with what the
// port reported.
void random_clients(int seconds)
{
    const quint16 port_number = ko_test::free_tcp_port();
    auto port = std::make_unique<Port>(new TcpServerPort);
    QObject::connect(port->transport(), &PortObject::sg_inner_monitor_string, port.get(), &Port::set_monitor_string);
    port->set_terminator("\n");
    Counts counts(port.get());
    port->set_property({"TcpServerPort", QString::number(port_number)}, true);
    bench::run_until([&] { return port->is_connected(); }, 5000);
    int added = 0;
    int removed = 0;
    QObject::connect(port->transport(), &PortObject::sg_inner_monitor_string, &counts, [&](QString line) {
        added += line.startsWith(QStringLiteral("Added connection: ")) ? 1 : 0;
        removed += line.startsWith(QStringLiteral("Removed client: ")) ? 1 : 0;
    });

    // Written by the driver and read here, hence atomic. The value of sent is also the number
    // placed in the next sentence.
    std::atomic<int> sent{0};
    std::atomic<int> connects{0};
    std::atomic<bool> done{false};
    const long rss_before = bench::resident_kib();
    std::thread driver([&] {
        // The fixed seed gives the same series of choices in every run; how far the series gets
        // still depends on timing.
        std::mt19937 random(12345);
        // An empty slot is a client that is not connected. The sockets are created, used and
        // destroyed in this thread alone, as Qt requires.
        std::vector<std::unique_ptr<QTcpSocket>> sockets(24);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            auto& socket = sockets[random() % sockets.size()];
            // An empty slot connects whatever the action is. For a connected one, 0 to 7 send and
            // 8 or 9 leave, so a client sends 0.8 / 0.2 = 4 sentences on average before it goes.
            const unsigned action = random() % 10;
            if (!socket) {
                socket = std::make_unique<QTcpSocket>();
                socket->connectToHost(QHostAddress::LocalHost, port_number);
                if (socket->waitForConnected(2000))
                    ++connects;
                else
                    socket.reset();
            } else if (action < 8) {
                // fetch_add returns the value before the increment, so the numbers run from 0
                // without gaps, and sent equals the count of sentences written.
                socket->write("$SOAK," + QByteArray::number(sent.fetch_add(1)) + ",abcdefghijklmnopqrstuvwxyz*00\r\n");
                socket->waitForBytesWritten(100);
            } else {
                socket->disconnectFromHost();
                // disconnectFromHost may finish at once when nothing is left to send. Waiting on a
                // socket that is already unconnected would only produce a warning from Qt.
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
                socket.reset();
            }
            // Pauses for 200 to 999 microseconds between actions.
            std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 800));
        }
        for (auto& socket : sockets) {
            if (socket) {
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
            }
        }
        // Set last, after the remaining clients have left, so that sent and connects no longer
        // change once the main thread sees it.
        done = true;
    });
    // The join must come after this loop: joining at once would stop the event loop for the whole
    // run and hold back the port's signals. The limit leaves a minute on top, 90 s for a run of 30
    // s.
    bench::run_until([&] { return done.load(); }, seconds * 1000 + 60000);
    driver.join();
    // The driver may finish before the last lines and removals have been reported. What is still
    // missing after 5 s appears as lost in the output.
    bench::run_until([&] { return counts.lines >= sent.load() && removed >= connects.load(); }, 5000);
    std::printf("%-28s %d s: connections %d, added %d, removed %d, lines sent %d received %d lost %d, "
                "threads now %d, RSS %ld -> %ld KiB\n",
                "TCP server, 24 random", seconds, connects.load(), added, removed, sent.load(), counts.lines,
                sent.load() - counts.lines, thread_count(), rss_before, bench::resident_kib());
    std::fflush(stdout);
    // Destroys the port while the counters that its signals write to are still in scope.
    port.reset();
}

void server_down_and_back(int times)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port_number = server.serverPort();
    // Sockets from nextPendingConnection are children of the server. Declared after it, this
    // vector deletes them first and each removes itself from its parent; in the opposite order
    // they would be deleted twice.
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* peer = server.nextPendingConnection())
            peers.emplace_back(peer);
    });
    Port port(new TcpPort);
    // Shorter than the 500 ms the server stays down, so that reopen attempts fall into the outage.
    port.set_reopen_interval(200);
    Counts counts(&port);
    port.set_property({"TcpPort", "127.0.0.1", QString::number(port_number)}, true);
    int reconnected = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i) {
        if (!bench::run_until([&] { return counts.ready == i + 1; }, 15000))
            break;
        ++reconnected;
        // Closing the server only ends the listening; connections already accepted live on.
        // Clearing the peers is what breaks the client's connection.
        server.close();
        peers.clear();
        bench::run_until([&] { return counts.stop == i + 1; }, 5000);
        // Down for a while: some reopen attempts fail.
        bench::run_for(500);
        // The same port number again, because the client keeps the settings it was given at the
        // start.
        server.listen(QHostAddress::LocalHost, port_number);
    }
    // One ready signal belongs to the first open and one to each outage: 21 for 20 outages.
    bench::run_until([&] { return counts.ready == times + 1; }, 15000);
    std::printf("%-28s %d/%d reconnections in %.1f s, ready %d stop %d fatal errors %d, failed opens in monitor %d\n",
                "TCP client, server flapping", reconnected, times, clock.elapsed() / 1000.0, counts.ready, counts.stop,
                counts.errors, port.get_monitor().filter(QStringLiteral("Error open port: ")).size());
    std::fflush(stdout);
}

// The port opens a symbolic link whose name stays the same while the pseudo-terminal behind it is
// replaced, much as an adapter returns under its old device name.
void device_vanishes(int times)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("adapter"));
    Port port(new SerialPort);
    port.set_reopen_interval(100);
    port.set_terminator("\n");
    Counts counts(&port);
    auto pty = std::make_unique<ko_test::PtyPair>();
    QFile::link(pty->slave_path(), link);
    port.set_property({"SerialPort", link, "4800"}, true);
    int cycles = 0;
    for (int i = 0; i < times; ++i) {
        if (!bench::run_until([&] { return counts.ready == i + 1; }, 10000))
            break;
        pty->release_slave();
        ::write(pty->master_fd(), "$X\n", 3);
        // The line written above must come through in every cycle, which shows that the reopened
        // port really reads and is not merely open.
        bench::run_until([&] { return counts.lines == i + 1; }, 5000);
        pty.reset();
        // The freed terminal number may be handed out again at once: the name goes with it.
        QFile::remove(link);
        if (!bench::run_until([&] { return counts.stop == i + 1; }, 5000))
            break;
        ++cycles;
        // The new terminal may have another path, so the link is made afresh; the port finds it at
        // its next reopen attempt.
        pty = std::make_unique<ko_test::PtyPair>();
        QFile::link(pty->slave_path(), link);
    }
    std::printf("%-28s %d/%d vanish-and-return cycles, ready %d stop %d fatal errors %d lines %d\n",
                "serial device vanishing", cycles, times, counts.ready, counts.stop, counts.errors, counts.lines);
    std::fflush(stdout);
}

// setup must return a port whose worker is already blocked. Only the destruction is timed; the
// time setup takes to get there stays out of the figures.
template <typename Setup>
void destroy_while_blocked(const char* what, int times, Setup setup)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        std::unique_ptr<Port> port = setup();
        QElapsedTimer clock;
        clock.start();
        port.reset();
        // Nanoseconds to milliseconds, keeping the fraction that elapsed() would cut off.
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("%-28s destroyed %d times: median %.1f ms, max %.1f ms\n", what, times, bench::percentile(ms, 0.5),
                bench::percentile(ms, 1.0));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int random_seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;

    ko_test::PtyPair pty;
    open_close_cycles("serial pty open/close", new SerialPort, {"SerialPort", pty.slave_path(), "115200"}, cycles);
    open_close_cycles("UDP open/close", new UdpPort,
                      {"UdpPort", "127.0.0.1", QString::number(ko_test::free_udp_port()), QString::number(ko_test::free_udp_port())},
                      cycles);
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                peers.emplace_back(peer);
                // Keeps at most 64 server-side sockets, so that a thousand cycles do not use up
                // the descriptors. The oldest goes first, as its cycle is long over.
                if (peers.size() > 64)
                    peers.erase(peers.begin());
            }
        });
        open_close_cycles("TCP client open/close", new TcpPort, {"TcpPort", "127.0.0.1", QString::number(server.serverPort())},
                          cycles);
    }
    open_close_cycles("TCP server open/close", new TcpServerPort, {"TcpServerPort", QString::number(ko_test::free_tcp_port())},
                      cycles);

    random_clients(random_seconds);
    server_down_and_back(20);
    device_vanishes(20);

    // Takes connections but sends nothing, so a connected client has nothing to read.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    destroy_while_blocked("blocked in a TCP read", 20, [&] {
        auto port = std::make_unique<Port>(new TcpPort);
        port->set_property({"TcpPort", "127.0.0.1", QString::number(silent.serverPort())}, true);
        bench::run_until([&] { return port->is_connected(); }, 5000);
        // Being connected does not yet mean waiting in a read; the pause gives the worker time to
        // get there.
        bench::run_for(150);
        return port;
    });
    ko_test::FullBacklogListener full_queue;
    destroy_while_blocked("blocked in a TCP connect", 20, [&] {
        // A loopback listener whose queue is full: the connect waits for its five seconds.
        auto port = std::make_unique<Port>(new TcpPort);
        port->set_property({"TcpPort", "127.0.0.1", QString::number(full_queue.port())}, true);
        // There is no wait for is_connected here, since the connect is meant to be still pending
        // when the port is destroyed.
        bench::run_for(150);
        return port;
    });
    ko_test::PtyPair full;
    destroy_while_blocked("blocked in a serial write", 20, [&] {
        auto port = std::make_unique<Port>(new SerialPort);
        port->set_property({"SerialPort", full.slave_path(), "300"}, true);
        bench::run_until([&] { return port->is_connected(); }, 5000);
        // One MiB is far more than a pseudo-terminal buffers, and nothing reads the master side,
        // so the write cannot finish.
        port->write_raw(QByteArray(1 << 20, 'w'));
        bench::run_for(150);
        return port;
    });
    return 0;
}
