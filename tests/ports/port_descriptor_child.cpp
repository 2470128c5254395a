// Child process of the port manager test: restores two full sets of UDP ports with the
// process's descriptor limit lowered to a little above what it has open, so that the
// ports run out of descriptors. Prints "started N refused M" and ends normally, unless
// the shortage ended it first.

#include "platform/platform.h"
#include "ports/port.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ko_test::AppDataFolder folder;
    const QStringList names{QStringLiteral("nmea_mgr_in"), QStringLiteral("nmea_mgr_out")};
    const int ports = PortManager::max_ports * names.size();
    for (const QString& name : names) {
        QStringList ids;
        for (int i = 1; i <= PortManager::max_ports; ++i) {
            const QString id = name + QStringLiteral("_%1").arg(i);
            ids.append(id);
            settings_set_value(id, QStringList{"UdpPort", "127.0.0.1", QString::number(ko_test::free_udp_port()),
                                               QString::number(ko_test::free_udp_port())});
        }
        settings_set_value(name, ids);
    }

    // Room for about a dozen ports beyond what the program keeps free for itself.
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t open_now = limit.rlim_cur - static_cast<rlim_t>(platform::free_descriptors());
    limit.rlim_cur = open_now + 64 + 24;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;

    PortManager input;
    PortManager output;
    input.setObjectName(names.at(0));
    output.setObjectName(names.at(1));
    input.restore_ports();
    output.restore_ports();
    const auto count = [&](const std::function<bool(PortManager&, const QString&)>& test) {
        int n = 0;
        for (PortManager* manager : {&input, &output}) {
            for (const QString& id : manager->get_all_ports())
                n += test(*manager, id) ? 1 : 0;
        }
        return n;
    };
    const auto started = [&] { return count([](PortManager& m, const QString& id) { return m.is_connected(id); }); };
    const auto refused = [&] {
        return count([](PortManager& m, const QString& id) {
            return m.get_port(id)->get_monitor().join('|').contains(QStringLiteral("No free descriptors"));
        });
    };
    QElapsedTimer clock;
    clock.start();
    // Generous: on a loaded machine 64 workers take their time to start.
    while (clock.elapsed() < 120000 && started() + refused() < ports) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    std::printf("started %d refused %d\n", started(), refused());
    std::fflush(stdout);
    return 0;
}
