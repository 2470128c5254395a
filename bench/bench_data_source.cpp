// Time on the GUI thread of the data hub's three busy paths, with a set clock and the
// recording folders in a temporary directory:
//  - one update cycle with every value valid and a full sounder history (3599 soundings),
//    the bottom point found by the lag, recording into chunks without a chart;
//  - one marker report (values looked up in the tension and trawl chunks of a recorded
//    day, thirteen signals) while the cursor is dragged across the day at 120 Hz;
//  - one player tick of a day replayed at x60 with a fake chart: the step, the window
//    moving (chunks loaded from their files and unloaded) and the marker at the new time.
// Prints median, p99 and maximum per path in microseconds; asserts nothing. The current
// chunk is handed to the file writer once a minute of recording, which shows in the
// update cycle's p99.
// Usage: bench_data_source [cycles, default 20000] [folder for the recordings, default
// the system's temporary folder]

#include "../tests/data/fake_chart.h"
#include "../tests/data/hub_packets.h"
#include "data/ko_controller_data.h"
#include "data/ko_trawl_controller_data.h"
#include "data/ko_data_source.h"
#include "data/ko_log_cleaner.h"
#include "settings/ko_settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QValueAxis>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using hub_test::door;
using hub_test::value_record;
using SteadyClock = std::chrono::steady_clock;

constexpr qint64 day_start = 1700000000;
constexpr qint64 day_seconds = 86400;
constexpr qint64 update_period = 3;

void print_figures(const char* name, std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto at = [&us](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    std::printf("%-52s n=%-7zu median %8.2f us   p99 %8.2f us   max %9.2f us\n", name, us.size(), at(0.5), at(0.99),
                us.back());
}

template <typename F>
double time_us(F&& f)
{
    const auto start = SteadyClock::now();
    f();
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}

// One moment of a tow: every instrument delivers, the readings change with time.
void feed_tow(KoDataSource& hub, qint64 t)
{
    const int phase = int(t % 600);
    KoDataTensionStruct tension;
    tension.l_tension = 3000 + phase;
    tension.r_tension = 3100 + phase;
    tension.l_length = 400;
    tension.r_length = 402;
    tension.l_block_speed = 0.1f;
    hub.sl_tensor_packet(tension);
    KoPositionDataNmeaStruct position;
    position.latitude = 5443.1234 + double(phase) / 1000;
    position.longitude = -2030.456;
    hub.sl_position_packet(position);
    KoSpeedDataNmeaStruct speed;
    speed.speed = 4;
    hub.sl_speed_packet(speed);
    KoCourseDataNmeaStruct course;
    course.course = 123.4f;
    hub.sl_course_packet(course);
    KoDepthDataNmeaStruct sounding;
    sounding.depth = 180 + float(phase % 7);
    hub.sl_sounder_depth_packet(sounding);
    hub.sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(150 + float(phase % 11)));
    hub.sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(12));
    hub.sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(80));
    hub.sl_tw_sensor_depth_packet(door(140, 0));
    hub.sl_tw_sensor_depth_packet(door(140, 1));
}

void bench_update_cycle(int cycles)
{
    qint64 now = day_start;
    KoDataSource hub;
    hub.set_clock([&now] { return now; });
    // A full history: one sounding a second for the last hour.
    KoDepthDataNmeaStruct sounding;
    for (now = day_start - 3600; now < day_start; ++now) {
        sounding.depth = 180 + float(now % 13);
        hub.sl_sounder_depth_packet(sounding);
    }
    std::vector<double> us;
    us.reserve(size_t(cycles));
    for (int i = 0; i < cycles; ++i) {
        now += update_period;
        feed_tow(hub, now);
        us.push_back(time_us([&hub] { hub.update_data(); }));
    }
    if (!hub.is_bottom_point_valid() || hub.sounder_history_size() != KoSounderHistory::capacity)
        std::printf("unexpected: bottom point %d, history %d\n", hub.is_bottom_point_valid(), hub.sounder_history_size());
    print_figures("update cycle, full history, lag method", us);
}

// A recorded day in the current data folder: written when the recording hub ends.
void record_day()
{
    qint64 now = day_start;
    KoDataSource hub;
    hub.set_clock([&now] { return now; });
    for (; now < day_start + day_seconds; now += update_period) {
        feed_tow(hub, now);
        hub.update_data();
    }
}

// A hub at the end of the recorded day with both charts on fakes, its construction's
// cleaner finished (it lists the recorded files when it ends).
struct ChartedHub {
    qint64 now = day_start + day_seconds;
    KoDataSource hub;
    FakeChart tension_chart;
    FakeChart trawl_chart;
    QValueAxis x_axis;
    QValueAxis y_axis;

    ChartedHub()
    {
        hub.set_clock([this] { return now; });
        hub.initialize(&tension_chart, &x_axis, &y_axis);
        hub.initialize_depth(&trawl_chart, &x_axis, &y_axis);
        while (!hub.findChildren<KoLogCleaner*>().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

void bench_marker_drag()
{
    ChartedHub charted;
    KoDataSource& hub = charted.hub;
    hub.set_current_show_range(int(day_start), int(day_start + day_seconds));
    // Wait (at most a minute) for the chunks of the day to load.
    const auto all_loaded = [&hub] {
        for (const KoControllerBase* controller :
             {static_cast<const KoControllerBase*>(hub.tension_controller()),
              static_cast<const KoControllerBase*>(hub.trawl_controller())}) {
            for (const auto& entry : controller->chunks()) {
                if (!entry.second->is_loaded())
                    return false;
            }
        }
        return true;
    };
    QElapsedTimer waited;
    waited.start();
    while (!all_loaded() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("%zu tension and %zu trawl chunks loaded\n", hub.tension_controller()->chunks().size(),
                hub.trawl_controller()->chunks().size());
    std::vector<double> us;
    // A drag across the whole day: 120 reports a second for 60 s of dragging.
    const int reports = 120 * 60;
    for (int i = 0; i < reports; ++i) {
        const int t = int(day_start + (day_seconds - 10) * i / reports + 1);
        us.push_back(time_us([&hub, t] { hub.sl_marker_pos_changed(t); }));
    }
    if (!hub.is_valid_trawl_up_rope())
        std::printf("unexpected: the marker found no trawl values\n");
    print_figures("marker report over a recorded day (120 Hz drag)", us);
}

void bench_replay()
{
    ChartedHub charted;
    KoDataSource& hub = charted.hub;
    hub.enable_play(true);
    hub.set_player_pos(uint(day_start));
    hub.set_player_speed(60);
    std::vector<double> us;
    // The screen's part of a tick: an hour's window ending at the player's time, the
    // cursor on it; loaded chunks arrive between ticks.
    const int ticks = int(day_seconds / 6);
    for (int i = 0; i < ticks; ++i) {
        us.push_back(time_us([&hub] {
            hub.step_player();
            const int t = hub.current_second_show_low();
            hub.set_current_show_range(t - 3600, t);
            hub.sl_marker_pos_changed(t);
            QCoreApplication::processEvents();
        }));
    }
    print_figures("player tick, a day at x60, fake chart", us);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int cycles = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    std::printf("recordings under %s\n", qPrintable(folder));
    QTemporaryDir home(folder + QStringLiteral("/bench_data_source-XXXXXX"));
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    KoSettings settings;
    // The cleaner must not remove the recorded day, which lies in the past.
    settings_set_value(QStringLiteral("saving_log_days"), 100000);

    bench_update_cycle(cycles);
    {
        QTemporaryDir day(folder + QStringLiteral("/bench_data_source-XXXXXX"));
        qputenv("XDG_DATA_HOME", day.path().toUtf8());
        settings_set_value(QStringLiteral("saving_log_days"), 100000);
        const double record_ms = time_us([] { record_day(); }) / 1000;
        std::printf("a day recorded in %.0f ms\n", record_ms);
        bench_marker_drag();
        bench_replay();
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    }
    return 0;
}
