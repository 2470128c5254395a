// CPU used by the whole process while ports wait: one serial port with no line chosen
// (it stays Idle), one open UDP port with no traffic, one TCP client connected to a
// silent server, one TCP server with no clients, and eight such ports together.
// Usage: bench_ports_idle_cpu [seconds per case, default 10]

#include "bench_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"
#include "tests/support/free_ports.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

struct Case {
    const char* name;
    int serial = 0;
    int udp = 0;
    int tcp_client = 0;
    int tcp_server = 0;
};

std::unique_ptr<Port> make_port(PortObject* transport, const QStringList& prop)
{
    auto port = std::make_unique<Port>(transport);
    port->set_property(prop, true);
    return port;
}

void measure(const Case& c, int seconds, QTcpServer& silent_server)
{
    std::vector<std::unique_ptr<Port>> ports;
    for (int i = 0; i < c.serial; ++i)
        ports.push_back(make_port(new SerialPort, {"SerialPort", "-", "4800"}));
    for (int i = 0; i < c.udp; ++i)
        ports.push_back(make_port(new UdpPort, {"UdpPort", "127.0.0.1", QString::number(ko_test::free_udp_port()),
                                                QString::number(ko_test::free_udp_port())}));
    for (int i = 0; i < c.tcp_client; ++i)
        ports.push_back(make_port(new TcpPort, {"TcpPort", "127.0.0.1", QString::number(silent_server.serverPort())}));
    for (int i = 0; i < c.tcp_server; ++i)
        ports.push_back(make_port(new TcpServerPort, {"TcpServerPort", QString::number(ko_test::free_tcp_port())}));

    // Let every port reach its waiting state (the serial one fails its open and idles).
    const bool settled = bench::run_until([&] {
        for (const auto& port : ports) {
            const bool is_serial = qobject_cast<SerialPort*>(port->transport()) != nullptr;
            if (is_serial ? port->state() != Port::Idle || port->get_monitor().size() < 2 : !port->is_connected())
                return false;
        }
        return true;
    }, 10000);
    bench::run_for(500);

    const double cpu_before = bench::process_cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    bench::run_for(seconds * 1000);
    const double cpu = bench::process_cpu_seconds() - cpu_before;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("%-34s ports %2zu  settled %-3s  cpu %.4f s over %.1f s  = %.3f %% of one core\n", c.name,
                ports.size(), settled ? "yes" : "no", cpu, elapsed, 100.0 * cpu / elapsed);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTcpServer silent_server;
    silent_server.listen(QHostAddress::LocalHost, 0);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent_server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* peer = silent_server.nextPendingConnection())
            held.emplace_back(peer);
    });

    const Case cases[] = {
        {"baseline (no port)", 0, 0, 0, 0},
        {"serial \"-\" (Idle)", 1, 0, 0, 0},
        {"UDP open, no traffic", 0, 1, 0, 0},
        {"TCP client, silent server", 0, 0, 1, 0},
        {"TCP server, no clients", 0, 0, 0, 1},
        {"8 ports (2 of each kind)", 2, 2, 2, 2},
    };
    for (const Case& c : cases)
        measure(c, seconds, silent_server);
    return 0;
}
