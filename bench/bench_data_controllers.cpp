// Timing tool of the recorded data: prints its figures, asserts nothing.
//  1. a day of files (8 chunks x 3 families) entering the window: time until ready and
//     the longest gap between ticks of a 1 ms GUI-thread timer;
//  2. a 24 h run on a settable clock, the window scrolled every simulated hour: resident
//     memory after 1 h and 24 h, live series, the p99 of one update cycle's appends;
//  3. a window move that loads nothing with 20,000 files listed;
//  4. a rescan of 20,000 files, and the cleaner over 100,000 files with the GUI timer's
//     longest gap meanwhile.

#include "bench/bench_support.h"
#include "data/data_file_codec.h"
#include "data/ko_controller_data.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_log_cleaner.h"
#include "data/ko_trawl_controller_data.h"
#include "tests/data/fake_chart.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <cstdio>
#include <memory>

namespace {

// Drives the three data controllers, and the cleaner on its own, from the main thread against
// temporary folders and, for the controllers, a fake chart. Files are written through
// data_file_codec or left empty, then the controllers list them and show a window. No event loop
// runs by itself, so the steps that load or clean wait in bench::run_until before they read their
// figures. Simulated time starts at k_t0 and moves only where a step advances it, so the recorded
// times do not depend on the date of the run.
constexpr qint64 k_t0 = 1600000000;

// Ticks every millisecond and remembers the longest time between two ticks.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        // The lambda keeps this, so a meter must stay at its address while it ticks.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest_ms = 0;
        m_clock.start();
        // The clock restarts from zero, so m_last has to go back with it: a value left from an
        // earlier run would make the first gap negative and hide it from the maximum.
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        // Counts the stretch since the last tick. If the thread was busy for the final 40 ms, no
        // timeout was delivered in that time and the gap would otherwise be lost.
        tick();
        m_timer.stop();
        return m_longest_ms;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        // Nanoseconds to milliseconds: ticks at 3,000,000 and 20,500,000 ns give a gap of 17.5. An
        // idle thread shows about 1, the timer's own interval.
        m_longest_ms = std::max(m_longest_ms, (now - m_last) / 1e6);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_longest_ms = 0;
};

KoTensionSample tension(qint64 t, int i)
{
    KoTensionSample s;
    s.time = int32_t(t);
    // The two moduli differ so that the two values do not repeat in step: i = 980 gives 2003 and
    // 1980.
    s.tension = {true, 0, 0.5f, 0.25f, 2000 + i % 977, 1000 + i % 991, 400, 300};
    s.position = {true, 0, 5530.5 + i * 1e-4, -2010.25};
    s.speed = {true, 0, 4.0f};
    s.course = {true, 0, 90.0f};
    return s;
}

KoTrawlSample trawl(qint64 t, int i)
{
    KoTrawlSample s;
    s.time = int32_t(t);
    s.valid = true;
    s.headrope_depth = 50 + i % 13;
    s.opening = 8;
    return s;
}

KoDepthSample depth(qint64 t, int i)
{
    KoDepthSample s;
    s.time = int32_t(t);
    s.valid = true;
    s.depth = 100 + i % 17;
    return s;
}

// Members are destroyed in reverse order, so the controllers go first, while the chart, the axes,
// the clock and the folder they were given still exist. Keep the controllers declared last.
struct Controllers {
    QTemporaryDir dir;
    FakeChart chart;
    QValueAxis x_axis, y_axis;
    qint64 clock = k_t0;
    std::unique_ptr<KoControllerData> tension_controller;
    std::unique_ptr<KoTrawlControllerData> trawl_controller;
    std::unique_ptr<KoDepthControllerData> depth_controller;

    QString base() const { return dir.path() + "/"; }
    void create()
    {
        tension_controller = std::make_unique<KoControllerData>(base());
        trawl_controller = std::make_unique<KoTrawlControllerData>(base() + "ropes_trawl/");
        depth_controller = std::make_unique<KoDepthControllerData>(base() + "depth_trawl/");
        for (KoControllerBase* c : all()) {
            // The controllers read the clock through this rig, so advancing the clock member moves
            // the time for all three at once, and the rig must not move in memory.
            c->set_clock([this] { return clock; });
            c->initialize(&chart, &x_axis, &y_axis);
        }
    }
    // The pointers are null until create() has run, so neither this nor show() may be used on a
    // rig that sets up fewer than three controllers.
    std::vector<KoControllerBase*> all() const
    {
        return {tension_controller.get(), trawl_controller.get(), depth_controller.get()};
    }
    void show(int from, int to)
    {
        for (KoControllerBase* c : all())
            c->set_current_show_range(from, to);
    }
};

void write_file(const QString& path, const QByteArray& bytes)
{
    // The file is closed when the function returns, so its bytes are written out before a caller
    // goes on to list the folder.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void day_entering_the_window()
{
    Controllers rig;
    QDir().mkpath(rig.base() + "ropes_trawl");
    QDir().mkpath(rig.base() + "depth_trawl");
    // The eight chunks cover this day without a hole: 3600 samples 3 s apart make 10,800 s, and 8
    // x 10,800 is 86,400. The day ends a full day before the rig's clock.
    const qint64 day = k_t0 - 2 * 86400;
    for (int chunk = 0; chunk < 8; ++chunk) {
        const qint64 start = day + chunk * 10800;
        QVector<KoTensionSample> t;
        QVector<KoTrawlSample> w;
        QVector<KoDepthSample> d;
        for (int i = 0; i < 3600; ++i) {
            t.append(tension(start + 3 * i, i));
            w.append(trawl(start + 3 * i, i));
            d.append(depth(start + 3 * i, i));
        }
        write_file(rig.base() + QString::number(start) + ".ndat", data_file_codec::encode_tension(t));
        write_file(rig.base() + "ropes_trawl/" + QString::number(start) + ".ntwr", data_file_codec::encode_trawl(w));
        write_file(rig.base() + "depth_trawl/" + QString::number(start) + ".ndpt", data_file_codec::encode_depth(d));
    }
    rig.create();
    // Listing comes before the meter and the stopwatch start, so only the loading is measured.
    for (KoControllerBase* c : rig.all())
        c->rescan_available_files();
    GapMeter meter;
    meter.start();
    QElapsedTimer ready;
    ready.start();
    rig.show(int(day), int(day + 86400));
    // True once no listed chunk is still waiting for its data; a controller without chunks does
    // not hold it back.
    const auto all_loaded = [&rig] {
        for (KoControllerBase* c : rig.all())
            for (const auto& entry : c->chunks())
                if (!entry.second->is_loaded())
                    return false;
        return true;
    };
    const bool done = bench::run_until(all_loaded, 10000);
    const double ready_ms = ready.nsecsElapsed() / 1e6;
    const double gap = meter.stop();
    std::printf("day of files entering the window (24 files): ready in %.1f ms%s, longest GUI gap %.2f ms, "
                "series %d\n",
                ready_ms, done ? "" : " (NOT ALL LOADED)", gap, rig.chart.live_series());
}

void run_24_hours()
{
    Controllers rig;
    rig.create();
    std::vector<double> cycle_us;
    cycle_us.reserve(28800);
    long rss_1h = 0;
    int series_1h = 0;
    QElapsedTimer timer;
    for (int cycle = 1; cycle <= 28800; ++cycle) {
        // 28,800 cycles of 3 s make 86,400 s, so the last sample lies exactly 24 h after k_t0.
        rig.clock += 3;
        timer.start();
        rig.tension_controller->add_sample(tension(rig.clock, cycle));
        rig.trawl_controller->add_sample(trawl(rig.clock, cycle));
        rig.depth_controller->add_sample(depth(rig.clock, cycle));
        cycle_us.push_back(timer.nsecsElapsed() / 1e3);
        // A simulated minute is a real one for the file writer: let it finish, untimed.
        if (cycle % 20 == 0) {
            for (KoControllerBase* c : rig.all())
                c->wait_for_saves();
        }
        // 1200 cycles of 3 s are one hour. The first five jumps back land before the first sample;
        // at the sixth hour the window starts at k_t0 and meets recorded data.
        if (cycle % 1200 == 0) {
            const int now = int(rig.clock);
            // Back six hours, then follow the present again.
            rig.show(now - 6 * 3600, now - 6 * 3600 + 600);
            bench::run_until([&rig] {
                for (KoControllerBase* c : rig.all())
                    for (const auto& entry : c->chunks())
                        if (!entry.second->is_loaded())
                            return false;
                return true;
            }, 10000);
            rig.show(now - 600, now);
            // Objects given to deleteLater() are normally freed when control returns to an event
            // loop, and none is running here. Sending these events first keeps objects already due
            // for deletion out of the memory and series figures.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Read after the scroll, like the final figures: cycle 28,800 is also a multiple of
            // 1200, so both readings are taken at the same point of the hourly round.
            if (cycle == 1200) {
                rss_1h = bench::resident_kib();
                series_1h = rig.chart.live_series();
            }
            if (cycle % (6 * 1200) == 0)
                std::printf("  after %2d h: resident %ld KiB, live series %d\n", cycle / 1200, bench::resident_kib(),
                            rig.chart.live_series());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("24 h at 3 s: resident %ld KiB after 1 h, %ld KiB after 24 h (+%ld KiB); live series %d after 1 h, "
                "%d after 24 h; update cycle appends p50 %.1f us, p99 %.1f us, max %.1f us\n",
                rss_1h, bench::resident_kib(), bench::resident_kib() - rss_1h, series_1h, rig.chart.live_series(),
                bench::percentile(cycle_us, 0.5), bench::percentile(cycle_us, 0.99),
                bench::percentile(cycle_us, 1.0));
}

void many_files_listed()
{
    Controllers rig;
    // Names one hour apart, the last at k_t0 - 3600.
    for (int i = 0; i < 20000; ++i)
        write_file(rig.base() + QString::number(k_t0 - 20000 * 3600 + qint64(i) * 3600) + ".ndat", QByteArray());
    // Only this controller is made, so the rig's all(), show() and create() are left alone in this
    // step.
    rig.tension_controller = std::make_unique<KoControllerData>(rig.base());
    rig.tension_controller->set_clock([&rig] { return rig.clock; });
    rig.tension_controller->initialize(&rig.chart, &rig.x_axis, &rig.y_axis);
    QElapsedTimer timer;
    timer.start();
    rig.tension_controller->rescan_available_files();
    const double rescan_ms = timer.nsecsElapsed() / 1e6;
    // Windows between the files' starts: each move loads nothing.
    std::vector<double> move_us;
    for (int i = 0; i < 2000; ++i) {
        // The window slides one second per move and stays clear of the files: its earliest start
        // is 103,600 s after the last listed name.
        const int from = int(k_t0 + 100000 + i);
        timer.start();
        rig.tension_controller->set_current_show_range(from, from + 600);
        move_us.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::printf("20,000 files listed: rescan %.1f ms on the GUI thread (%zu times); window move that loads nothing "
                "p50 %.2f us, p99 %.2f us\n",
                rescan_ms, rig.tension_controller->available_times().size(), bench::percentile(move_us, 0.5),
                bench::percentile(move_us, 0.99));
}

void cleaner_over_many_files()
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    QDir().mkpath(base + "ropes_trawl");
    QDir().mkpath(base + "depth_trawl");
    const QStringList folders{base, base + "ropes_trawl/", base + "depth_trawl/"};
    const QStringList extensions{".ndat", ".ntwr", ".ndpt"};
    // The same index picks folder and extension, so the two lists must keep the same order. The
    // base folder gets 33,334 files and the others 33,333 each, with names far below k_t0.
    for (int i = 0; i < 100000; ++i)
        write_file(folders[i % 3] + QString::number(1000000 + i) + extensions[i % 3], QByteArray());
    GapMeter meter;
    // Started before the cleaner is constructed, so work its constructor does on this thread
    // counts towards the gap.
    meter.start();
    QElapsedTimer timer;
    timer.start();
    KoLogCleaner cleaner(folders[0], folders[1], folders[2], k_t0, 0, nullptr);
    bool finished = false;
    QObject::connect(&cleaner, &KoLogCleaner::sg_finished, [&finished] { finished = true; });
    bench::run_until([&finished] { return finished; }, 120000);
    const double gap = meter.stop();
    int left = 0;
    // Counted after the meter has stopped, so listing the folders adds nothing to the gap.
    // QDir::Files leaves the two subfolders out of the base folder's count.
    for (const QString& folder : folders)
        left += QDir(folder).entryList(QDir::Files).size();
    std::printf("cleaner over 100,000 files: finished in %.0f ms, %d files left, longest GUI gap %.2f ms\n",
                timer.nsecsElapsed() / 1e6, left, gap);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first step, because timers and posted events need the application
    // object. Each step makes its own temporary folder, so no files carry over, but resident
    // memory belongs to the whole process and can include what an earlier step left allocated.
    QCoreApplication app(argc, argv);
    day_entering_the_window();
    run_24_hours();
    many_files_listed();
    cleaner_over_many_files();
    return 0;
}
