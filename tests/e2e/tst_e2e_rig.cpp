// The rig itself: the simulator must run on while the test's own thread is busy, as it
// is for minutes when a test runs the program's whole screen in its own process on a
// loaded machine. A simulator that stalled then would starve the program of readings,
// and the test would blame the program for a meter that had really gone quiet.
#include "e2e_rig.h"

#include "tests/support/free_ports.h"

#include <QFile>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {

int trace_seconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

} // namespace

class TestE2eRig : public QObject {
    Q_OBJECT

private slots:
    // At 50 rounds a second the simulator's console fills a pipe's 64 KB within three
    // seconds; the thread holding the rig is kept from its events for ten.
    void simulator_runs_on_while_the_test_thread_is_busy()
    {
        E2eRig rig;
        const QString nmea_to = QStringLiteral("udp:0:127.0.0.1:%1").arg(ko_test::free_udp_port());
        const QString error = rig.start_simulator({"--meter-link", "tcp-server:0", "--nmea-link", nmea_to, "--nmea-rate", "50"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int before = trace_seconds(rig.trace_path());
        constexpr int busy_seconds = 10;
        std::this_thread::sleep_for(std::chrono::seconds(busy_seconds));
        const int during = trace_seconds(rig.trace_path()) - before;
        QVERIFY2(during >= busy_seconds - 3, qPrintable(QStringLiteral("the simulator's trace grew by %1 seconds in %2")
                                                            .arg(during)
                                                            .arg(busy_seconds)));
        rig.stop_simulator();
        QVERIFY(rig.sim_lines().size() > busy_seconds * 50 * 5);
    }
};

QTEST_GUILESS_MAIN(TestE2eRig)
#include "tst_e2e_rig.moc"
