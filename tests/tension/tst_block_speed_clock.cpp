// The block speed through a step of the system's wall clock, as a GPS or NTP time fix
// makes one. This program replaces the C library's clock functions with ones that add
// offsets the test moves, so the device runs on its own default clock while the test
// decides what the wall clock and the monotonic clock read.

#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"

#include "meter_object.h"

#include <QTimer>
#include <QtTest>

#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

namespace {

// Only the test's own thread sees the moved clocks: the other threads' timed waits
// (Qt Test's watchdog, the port's worker) keep deadlines the kernel agrees with.
thread_local bool t_moved_clocks = false;
long long g_wall_offset_ms = 0;
long long g_monotonic_offset_ms = 0;
// While set, both clocks stand still but for the offsets: the time the test's own code
// takes between two readings (long, on a loaded machine) must not show up in a speed.
bool g_clocks_stopped = false;
timespec g_stopped_wall{};
timespec g_stopped_monotonic{};

void add_ms(timespec* ts, long long ms)
{
    long long ns = ts->tv_nsec + (ms % 1000) * 1000000;
    ts->tv_sec += time_t(ms / 1000 + (ns >= 1000000000 ? 1 : ns < 0 ? -1 : 0));
    ts->tv_nsec = long((ns % 1000000000 + 1000000000) % 1000000000);
}

bool is_wall_clock(clockid_t id)
{
    return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE;
}

bool is_monotonic_clock(clockid_t id)
{
    return id == CLOCK_MONOTONIC || id == CLOCK_MONOTONIC_COARSE || id == CLOCK_MONOTONIC_RAW || id == CLOCK_BOOTTIME;
}

} // namespace

extern "C" int clock_gettime(clockid_t id, timespec* ts) noexcept
{
    using Real = int (*)(clockid_t, timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(id, ts);
    if (result != 0 || !t_moved_clocks)
        return result;
    if (is_wall_clock(id)) {
        if (g_clocks_stopped)
            *ts = g_stopped_wall;
        add_ms(ts, g_wall_offset_ms);
    } else if (is_monotonic_clock(id)) {
        if (g_clocks_stopped)
            *ts = g_stopped_monotonic;
        add_ms(ts, g_monotonic_offset_ms);
    }
    return result;
}

namespace {

// Stops the test thread's clocks for its lifetime, where they are now.
class StoppedClocks {
public:
    StoppedClocks()
    {
        timespec wall{};
        timespec monotonic{};
        clock_gettime(CLOCK_REALTIME, &wall);
        clock_gettime(CLOCK_MONOTONIC, &monotonic);
        add_ms(&wall, -g_wall_offset_ms);
        add_ms(&monotonic, -g_monotonic_offset_ms);
        g_stopped_wall = wall;
        g_stopped_monotonic = monotonic;
        g_clocks_stopped = true;
    }
    ~StoppedClocks() { g_clocks_stopped = false; }
    StoppedClocks(const StoppedClocks&) = delete;
    StoppedClocks& operator=(const StoppedClocks&) = delete;
};

} // namespace

extern "C" int gettimeofday(timeval* tv, void* tz) noexcept
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (tz != nullptr)
        static_cast<struct timezone*>(tz)->tz_minuteswest = static_cast<struct timezone*>(tz)->tz_dsttime = 0;
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
    return 0;
}

class TestBlockSpeedClock : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};

private slots:
    void initTestCase()
    {
        t_moved_clocks = true;
    }

    void the_offsets_move_the_clocks()
    {
        const qint64 wall = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer monotonic;
        monotonic.start();
        g_wall_offset_ms += 3'600'000;
        g_monotonic_offset_ms += 5'000;
        QVERIFY(QDateTime::currentMSecsSinceEpoch() - wall >= 3'600'000);
        QVERIFY(monotonic.elapsed() >= 5'000);
    }

    void wall_clock_steps_leave_the_speed_alone_data()
    {
        QTest::addColumn<qint64>("wall_step_ms");
        QTest::newRow("an hour back") << qint64(-3'600'000);
        QTest::newRow("an hour ahead") << qint64(3'600'000);
        QTest::newRow("ten seconds back") << qint64(-10'000);
    }

    void wall_clock_steps_leave_the_speed_alone()
    {
        QFETCH(qint64, wall_step_ms);
        KoSettings settings;
        TensionDevice device;
        device.findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->blockSignals(true);
        device.sl_start();
        QVector<float> speeds;
        connect(&device, &TensionDevice::sg_tensor_packet, this,
                [&speeds](KoDataTensionStruct packet) { speeds << packet.r_block_speed; });

        // One raw length unit per second, two from the wall clock's step on.
        constexpr int step_tick = 12;
        const float one_unit_per_second = 1.94384f * 1.13f;
        int length = 100;
        auto reading = [&device, &length] {
            const QByteArray object = meter_object(0, length, 0, length);
            device.sl_rx_ko_data(object, uint(object.size()));
        };
        const StoppedClocks stopped;
        reading();
        for (int tick = 0; tick < step_tick + 5; ++tick) {
            device.sl_send_req();
            g_monotonic_offset_ms += 1000;
            g_wall_offset_ms += 1000 + (tick == step_tick ? wall_step_ms : 0);
            length += tick < step_tick ? 1 : 2;
            reading();
        }
        // The connecting reading and the settle ticks have no speed; then one unit per
        // second until the step.
        for (int i = 6; i <= step_tick; ++i)
            QVERIFY2(qAbs(speeds.at(i) - one_unit_per_second) < 0.01f, qPrintable(QString::number(speeds.at(i))));
        // From the step on the speed climbs towards two units per second, never frozen
        // or dropping to nothing.
        for (int i = step_tick + 2; i < speeds.size(); ++i) {
            QVERIFY2(speeds.at(i) > speeds.at(i - 1), qPrintable(QString::number(speeds.at(i))));
            QVERIFY2(speeds.at(i) < 2 * one_unit_per_second + 0.01f, qPrintable(QString::number(speeds.at(i))));
        }
    }
};

QTEST_GUILESS_MAIN(TestBlockSpeedClock)
#include "tst_block_speed_clock.moc"
