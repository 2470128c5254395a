// Output latency of the ports: a timer on the GUI thread writes one sentence per tick to
// a port, as the NMEA output does once a second, and a peer thread blocked in poll() on
// the far end stamps its arrival. Prints, per transport, the milliseconds from the tick
// to the peer having the sentence (p50, p99, longest), and what that makes of a reading
// that waits for the next tick of the 1000 ms output timer.
// Usage: bench_ports_output_latency [ticks per transport, default 200] [tick ms, default 50]

#include "bench_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"
#include "tests/support/free_ports.h"
#include "tests/support/pty_pair.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

double ms_since(steady::time_point start, steady::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The far end: reads from a descriptor and stamps every sequence number it sees.
class Peer {
public:
    // Takes over fd and closes it in the destructor, so the caller must not close it as well. The
    // arrivals start as default time points, and that value later means "never arrived". The
    // thread starts in the body, after the lock, the vector and the stop flag it uses have been
    // built.
    explicit Peer(int fd, int expected) : m_fd(fd), m_arrivals(static_cast<size_t>(expected))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Peer()
    {
        // The thread looks at this flag at least every 50 ms, when its poll() times out. It is
        // joined before the close, so it cannot read from a descriptor number that has already
        // been given back.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    // Returns a copy under the lock, because the peer thread may still be storing stamps. A
    // default time point means the sequence has not been seen, and a sequence outside the expected
    // range throws from at().
    steady::time_point arrival(int sequence)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_arrivals.at(static_cast<size_t>(sequence));
    }

private:
    void run()
    {
        QByteArray pending;
        char buffer[4096];
        while (!m_stop) {
            // poll() returns as soon as data is there, so the 50 ms do not add to the latency.
            // They only bound how long the destructor waits for the thread.
            pollfd waiting{m_fd, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            // Stamped right after the read, before any parsing or locking, so that this work is
            // not counted as latency. Sentences that arrive in one read share the stamp.
            const steady::time_point now = steady::now();
            if (got <= 0)
                continue;
            // A read may end in the middle of a sentence, so the unfinished rest stays here for
            // the next one: "$PKLAT,1" followed by "2\r\n" gives sequence 12, not 1.
            pending.append(buffer, static_cast<int>(got));
            // "$PKLAT,<sequence>\r\n"
            for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                const int comma = line.indexOf(',');
                bool ok = false;
                // For "$PKLAT,12\r" the comma is at 6, mid(7) gives "12\r", and trimmed() drops
                // the carriage return before the conversion.
                const int sequence = line.mid(comma + 1).trimmed().toInt(&ok);
                std::lock_guard<std::mutex> lock(m_lock);
                // Anything that is not a number within the expected range is dropped, which also
                // guards the vector index. If a sequence came twice, the later stamp would replace
                // the earlier one.
                if (ok && sequence >= 0 && sequence < static_cast<int>(m_arrivals.size()))
                    m_arrivals[static_cast<size_t>(sequence)] = now;
            }
        }
    }

    int m_fd;
    std::mutex m_lock;
    std::vector<steady::time_point> m_arrivals;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Makes either a bound loopback socket (a stream one also listens) or one connected to the given
// port. A refused connect closes the socket and returns -1, which the TCP server case uses to try
// again.
int loopback_socket(int type, quint16 port, bool listening)
{
    const int fd = ::socket(AF_INET, type, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listening) {
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (type == SOCK_STREAM)
            ::listen(fd, 1);
    } else if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::unique_ptr<Port> started(PortObject* transport, const QStringList& prop)
{
    auto port = std::make_unique<Port>(transport);
    port->set_property(prop, true);
    return port;
}

struct Figures {
    double p50 = 0;
    double p99 = 0;
    double longest = 0;
    int lost = 0;
};

// Sends the numbered sentences and pairs each write time with the arrival of the same number. Both
// stamps come from the steady clock of one process, so they can be subtracted although two threads
// took them.
Figures tick_and_measure(Port& port, Peer& peer, int ticks, int tick_ms)
{
    std::vector<steady::time_point> written(static_cast<size_t>(ticks));
    int sequence = 0;
    QTimer output;
    // Qt's default coarse timer may shift ticks by several percent to group wakeups; the precise
    // type keeps the ticks close to tick_ms.
    output.setTimerType(Qt::PreciseTimer);
    QObject::connect(&output, &QTimer::timeout, [&] {
        // The timer may fire again before run_until sees that the last sentence is out; without
        // this check such a tick would write past the end of the vector.
        if (sequence >= ticks)
            return;
        // Taken before write_line, so the time spent handing the sentence to the port is part of
        // the result.
        written[static_cast<size_t>(sequence)] = steady::now();
        port.write_line("$PKLAT," + QByteArray::number(sequence) + "\r\n");
        ++sequence;
    });
    output.start(tick_ms);
    // The limit is four times the nominal duration plus 10 s: 200 ticks of 50 ms nominally take 10
    // s and may take up to 50 s.
    bench::run_until([&] { return sequence >= ticks; }, ticks * tick_ms * 4 + 10000);
    output.stop();
    // Gives the last sentences time to arrive before the missing ones are counted as lost.
    bench::run_for(300);

    Figures figures;
    std::vector<double> latencies;
    for (int i = 0; i < ticks; ++i) {
        const steady::time_point arrived = peer.arrival(i);
        // Lost sentences are only counted; they do not enter the percentiles, so these must be
        // read together with the lost figure.
        if (arrived == steady::time_point())
            ++figures.lost;
        else
            latencies.push_back(ms_since(written[static_cast<size_t>(i)], arrived));
    }
    figures.p50 = bench::percentile(latencies, 0.50);
    figures.p99 = bench::percentile(latencies, 0.99);
    figures.longest = bench::percentile(latencies, 1.0);
    return figures;
}

void report(const char* transport, const Figures& figures)
{
    // A reading waits for the next tick of the 1000 ms output timer: at worst a whole
    // period, then the path above.
    std::printf("%-11s tick->peer p50 %7.3f ms  p99 %7.3f ms  longest %7.3f ms  lost %d   reading->sentence p99 <= %.1f ms\n",
                transport, figures.p50, figures.p99, figures.longest, figures.lost, 1000.0 + figures.p99);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument ends up at the minimum of 10
    // and not at the default of 200.
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int tick_ms = argc > 2 ? std::max(5, std::atoi(argv[2])) : 50;
    std::printf("%d ticks of %d ms per transport\n", ticks, tick_ms);

    {
        const quint16 listen_port = ko_test::free_tcp_port();
        const int listener = loopback_socket(SOCK_STREAM, listen_port, true);
        auto port = started(new TcpPort, {"TcpPort", "127.0.0.1", QString::number(listen_port)});
        int accepted = -1;
        // The zero timeout keeps this check from blocking the event loop, which the port needs in
        // order to connect in the meantime.
        bench::run_until([&] {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 0) > 0)
                accepted = ::accept(listener, nullptr, nullptr);
            return accepted >= 0 && port->is_connected();
        }, 10000);
        ::close(listener);
        // Closing the listener does not touch the accepted connection. The peer is declared after
        // the port, so at the end of the block it stops and closes its end first.
        Peer peer(accepted, ticks);
        report("tcp client", tick_and_measure(*port, peer, ticks, tick_ms));
    }
    {
        const quint16 server_port = ko_test::free_tcp_port();
        auto port = started(new TcpServerPort, {"TcpServerPort", QString::number(server_port)});
        int client = -1;
        bench::run_until([&] {
            if (client < 0 && port->is_connected())
                client = loopback_socket(SOCK_STREAM, server_port, false);
            // A TCP connect can succeed while the connection still waits in the listen queue. Only
            // the monitor line shows that the server has taken the client, and a sentence written
            // before that could miss it.
            return client >= 0 && port->get_monitor().join('|').contains(QStringLiteral("Added connection: "));
        }, 10000);
        Peer peer(client, ticks);
        report("tcp server", tick_and_measure(*port, peer, ticks, tick_ms));
    }
    {
        const quint16 peer_port = ko_test::free_udp_port();
        // Bound before the port starts, so the first datagram already has a receiver.
        const int receiver = loopback_socket(SOCK_DGRAM, peer_port, true);
        auto port = started(new UdpPort, {"UdpPort", "127.0.0.1", QString::number(peer_port),
                                          QString::number(ko_test::free_udp_port())});
        bench::run_until([&] { return port->is_connected(); }, 10000);
        Peer peer(receiver, ticks);
        report("udp", tick_and_measure(*port, peer, ticks, tick_ms));
    }
    {
        ko_test::PtyPair pty;
        auto port = started(new SerialPort, {"SerialPort", pty.slave_path(), "115200"});
        bench::run_until([&] { return port->is_connected(); }, 10000);
        // The peer closes the descriptor it is given, so it gets a duplicate and the pair's own
        // master descriptor stays open.
        Peer peer(::dup(pty.master_fd()), ticks);
        report("serial", tick_and_measure(*port, peer, ticks, tick_ms));
    }
    return 0;
}
