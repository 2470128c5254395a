// Timing tool of the main screen's charts over a recorded day: one redraw after a window
// move and its cost per point drawn, a drag's frame rate, the longest stall of the GUI
// thread while the window's chunks load, the CPU of playback at x60, and a window of
// 10,000 small recordings (load, redraw, series, shutdown). Beside it, in the same run and
// window size, the floor: Qt Charts' own qmloscilloscope example (Debian's
// qtcharts5-examples, built into this tool from its sources), two series of 1024 points
// replaced and drawn, timed the same way. Prints its figures; asserts nothing.
//   xvfb-run -a taskset -c 0,1 bench_charts [--small] [picture.png [theme]]
// With a file name it also saves the chart area as it stands after the redraws, in the
// given theme (0 day to 3 inverted night) with the difference areas shown. With --small
// it runs only the window of 10,000 small recordings (and records no day first), for
// repeated before/after runs of that case; its picture is of that window.
// Records 24 h at the 3 s period into a temporary folder first (a hub of its own), then
// opens the chart area on a second hub that reads those files.

#include "app/c_app_log.h"
#include "data/data_file_codec.h"
#include "data/ko_controller_data.h"
#include "data/ko_data_source.h"
#include "qml/quick_ui_setup.h"
#include "settings/ko_settings.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QFile>
#include <QAreaSeries>
#include <QLineSeries>
#include <QXYSeries>

#ifdef KO_QMLOSCILLOSCOPE_DIR
#include "datasource.h"
#endif

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Yesterday, from midnight UTC: within the retention the second hub's cleaner keeps.
const qint64 day_start = (QDateTime::currentSecsSinceEpoch() / 86400 - 1) * 86400;
constexpr int period = 3;
constexpr int day_cycles = 24 * 3600 / period;

qint64 g_now = day_start;

void record_day(KoDataSource& hub)
{
    for (int i = 0; i < day_cycles; ++i) {
        KoDataTensionStruct reading;
        // A slow swell with a sharp peak every 20 minutes, as when the net snags.
        const double swell = 2000 + 800 * std::sin(i / 300.0);
        reading.l_tension = int(swell + (i % 400 == 0 ? 3000 : 0));
        reading.r_tension = int(swell * 0.9);
        reading.l_length = 600;
        reading.r_length = 610;
        hub.sl_tensor_packet(reading);
        KoTwSurfaceHeadDataNmeaStruct up;
        up.value = float(40 + 5 * std::sin(i / 200.0));
        hub.sl_tw_up_packet(up);
        KoTWDepthDataNmeaStruct to_bottom;
        to_bottom.value = float(20 + 10 * std::sin(i / 150.0));
        hub.sl_tw_depth_packet(to_bottom);
        KoTWRevealDataNmeaStruct opening;
        opening.value = 12;
        hub.sl_tw_reveal_packet(opening);
        KoDepthDataNmeaStruct sounding;
        sounding.depth = float(up.value + to_bottom.value);
        hub.sl_sounder_depth_packet(sounding);
        hub.update_data();
        g_now += period;
    }
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * (values.size() - 1) + 0.5))];
}

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The machine's load over the last minute (the first field of /proc/loadavg): the other
// processes that share the cores inflate every time printed here.
double load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// Runs the event loop until the window has shown a new frame (or a second has passed).
double ms_until_next_frame(QQuickWindow* window, const std::function<void()>& change)
{
    QEventLoop loop;
    QElapsedTimer clock;
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    clock.start();
    change();
    window->update();
    loop.exec();
    QObject::disconnect(swapped);
    return clock.nsecsElapsed() / 1e6;
}

// Longest gap between the ticks of a 1 ms timer on the GUI thread while `ms` pass.
double longest_stall_ms(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 t = clock.nsecsElapsed();
        longest = std::max(longest, t - last);
        last = t;
    });
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return longest / 1e6;
}

// Points the chart's series hold, lines and area edges, and its series.
std::pair<int, int> points_and_series_of(QObject* chart)
{
    int points = 0;
    const int count = chart->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QtCharts::QAbstractSeries* series = nullptr;
        QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries*, series), Q_ARG(int, i));
        if (auto* area = qobject_cast<QtCharts::QAreaSeries*>(series)) {
            for (QtCharts::QLineSeries* edge : {area->upperSeries(), area->lowerSeries()})
                points += edge ? edge->count() : 0;
        } else if (auto* line = qobject_cast<QtCharts::QXYSeries*>(series)) {
            points += line->count();
        }
    }
    return {points, count};
}

// The same over both charts.
std::pair<int, int> points_and_series_of_charts(QObject* charts)
{
    std::pair<int, int> both{0, 0};
    for (const char* name : {"tension_chart", "trawl_chart"}) {
        const auto one = points_and_series_of(qvariant_cast<QObject*>(charts->property(name)));
        both.first += one.first;
        both.second += one.second;
    }
    return both;
}

struct Floor {
    double median_ms = 0;
    double p95_ms = 0;
    double cpu_ms = 0;
    int points = 0;
};

#ifdef KO_QMLOSCILLOSCOPE_DIR
// The qmloscilloscope example's ScopeView in a window of the given size, its own 60 Hz
// timer stopped and its series drawn without OpenGL: each frame timed is its two series
// replaced, as its timer does, and drawn.
Floor measure_floor(int width, int height)
{
    Floor floor;
    DataSource source(nullptr);
    // An engine of its own: nothing of the example stays with the charts' one.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("dataSource"), &source);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport \"file://%1/qml/qmloscilloscope\"\n"
                                     "Window { width: %2; height: %3; visible: true\n"
                                     "  property alias scope: scope\n"
                                     "  ScopeView { id: scope; anchors.fill: parent } }\n")
                          .arg(QStringLiteral(KO_QMLOSCILLOSCOPE_DIR))
                          .arg(width)
                          .arg(height)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/bench_floor.qml")));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "floor: %s\n", qPrintable(component.errorString()));
        return floor;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* scope = qvariant_cast<QObject*>(root->property("scope"));
    // The example asks for OpenGL series, which the software renderer never draws: the
    // floor would be an empty chart. Its own switch draws them as ours are drawn.
    scope->setProperty("openGL", false);
    for (QObject* child : scope->findChildren<QObject*>()) {
        if (QByteArray(child->metaObject()->className()).startsWith("QQmlTimer"))
            child->setProperty("running", false);
    }
    std::vector<QtCharts::QAbstractSeries*> series;
    for (int i = 0; i < 2; ++i) {
        QtCharts::QAbstractSeries* one = nullptr;
        QMetaObject::invokeMethod(scope, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries*, one), Q_ARG(int, i));
        series.push_back(one);
    }
    ms_until_next_frame(window, [] {});
    const auto frame = [&] {
        for (QtCharts::QAbstractSeries* one : series)
            source.update(one);
    };
    for (int i = 0; i < 10; ++i)
        ms_until_next_frame(window, frame);
    std::vector<double> frames;
    const double cpu_before = cpu_seconds();
    for (int i = 0; i < 60; ++i)
        frames.push_back(ms_until_next_frame(window, frame));
    floor.cpu_ms = (cpu_seconds() - cpu_before) * 1000 / double(frames.size());
    floor.median_ms = percentile(frames, 0.5);
    floor.p95_ms = percentile(frames, 0.95);
    for (QtCharts::QAbstractSeries* one : series)
        floor.points += static_cast<QtCharts::QXYSeries*>(one)->count();
    return floor;
}
#endif

// 10,000 one-sample recordings, 1.44 s apart, from `from` on.
void write_small_recordings(const QString& folder, qint64 from, int count)
{
    for (int i = 0; i < count; ++i) {
        const qint64 start = from + qint64(i) * 144 / 100;
        KoTensionSample sample;
        sample.time = int32_t(start);
        sample.tension.valid = true;
        sample.tension.l_tension = 1500 + (i % 40) * 20;
        sample.tension.r_tension = 1400;
        QFile file(folder + QString::number(start) + QStringLiteral(".ndat"));
        if (file.open(QIODevice::WriteOnly))
            file.write(data_file_codec::encode_tension({sample}));
    }
}

} // namespace

// The recorded day: a 4 h window loaded from files, redraws, the floor beside them, a
// drag and playback.
template <typename SetWindowEnd>
void measure_day(QQuickWindow* window, KoDataSource& hub, QObject* charts, const SetWindowEnd& set_window_end, int argc,
                 char** argv)
{
    // The window jumps to noon: the chunks of 08:00 to 12:00 load from their files.
    const double stall = [&] {
        set_window_end(day_start + 12 * 3600);
        return longest_stall_ms(1500);
    }();
    const auto points_and_series = [charts] { return points_and_series_of_charts(charts); };
    const auto drawn = points_and_series();
    std::printf("window of 4 h loaded from files: longest GUI stall %.1f ms; %d points in %d series of both charts\n",
                stall, drawn.first, drawn.second);

    std::vector<double> redraws;
    const double redraw_cpu_before = cpu_seconds();
    for (int i = 0; i < 40; ++i)
        redraws.push_back(ms_until_next_frame(window, [&] { set_window_end(day_start + 12 * 3600 + (i % 2) * 600); }));
    const double redraw_cpu_ms = (cpu_seconds() - redraw_cpu_before) * 1000 / double(redraws.size());
    const double redraw_median = percentile(redraws, 0.5);
    const int redraw_points = points_and_series().first;
    std::printf("redraw after a window move: median %.1f ms, p95 %.1f ms, %d points: %.2f ms per 1000 points; "
                "CPU %.1f ms a frame\n",
                redraw_median, percentile(redraws, 0.95), redraw_points, redraw_median * 1000 / std::max(1, redraw_points),
                redraw_cpu_ms);
    // The picture before the floor's window comes and goes.
    if (argc > 1) {
        hub.calc_tw_auto_range();
        ms_until_next_frame(window, [] {});
        window->grabWindow().save(QString::fromLocal8Bit(argv[1]));
    }
#ifdef KO_QMLOSCILLOSCOPE_DIR
    const Floor floor = measure_floor(window->width(), window->height());
    const double floor_per_point = floor.median_ms * 1000 / std::max(1, floor.points);
    std::printf("floor, qmloscilloscope in the same run and size: median frame %.1f ms, p95 %.1f ms, %d points: "
                "%.2f ms per 1000 points; charts per point %.2fx the floor; CPU %.1f ms a frame, charts per point "
                "%.2fx the floor's\n",
                floor.median_ms, floor.p95_ms, floor.points, floor_per_point,
                (redraw_median * 1000 / std::max(1, redraw_points)) / std::max(1e-9, floor_per_point), floor.cpu_ms,
                (redraw_cpu_ms / std::max(1, redraw_points)) / std::max(1e-9, floor.cpu_ms / std::max(1, floor.points)));
#else
    std::printf("floor: qmloscilloscope not built (install qtcharts5-examples)\n");
#endif


    std::vector<double> drag;
    const double drag_cpu_before = cpu_seconds();
    for (int i = 0; i < 60; ++i)
        drag.push_back(ms_until_next_frame(window, [&] { set_window_end(day_start + 12 * 3600 - i * 24); }));
    std::printf("drag: median frame %.1f ms, %.0f frames per second; CPU %.1f ms a frame\n", percentile(drag, 0.5),
                1000.0 / std::max(0.1, percentile(drag, 0.5)), (cpu_seconds() - drag_cpu_before) * 1000 / double(drag.size()));

    hub.enable_play(true);
    hub.set_player_pos(uint(day_start + 6 * 3600));
    hub.set_player_speed(60);
    hub.enable_play_playeer(true);
    const double cpu_before = cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpu_seconds() - cpu_before;
    std::printf("playback x60 for %.0f s: %.1f %% of one core, now at %+lld s from the start\n",
                wall.elapsed() / 1000.0, 100.0 * cpu / (wall.elapsed() / 1000.0),
                static_cast<long long>(hub.current_second_show() - (day_start + 6 * 3600)));
    hub.enable_play(false);

}

int main(int argc, char** argv)
{
    const bool small_only = argc > 1 && QByteArray(argv[1]) == "--small";
    if (small_only) {
        --argc;
        ++argv;
    }
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    setup_quick_ui();
    std::printf("machine load (1 min average) at the start: %.1f\n", load_average());
    KoSettings settings;
    settings_set_value(QStringLiteral("period_update_log_msec"), 3600 * 1000);

    if (!small_only) {
        KoDataSource recorder;
        recorder.set_clock([] { return g_now; });
        QElapsedTimer clock;
        clock.start();
        record_day(recorder);
        std::printf("recorded 24 h (%d cycles) in %.1f s\n", day_cycles, clock.elapsed() / 1000.0);
    }

    auto owned_hub = std::make_unique<KoDataSource>();
    KoDataSource& hub = *owned_hub;
    hub.set_clock([] { return g_now; });
    hub.update_data();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));
    engine.rootContext()->setContextProperty(QStringLiteral("data_source"), &hub);
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), settings.map());
    engine.rootContext()->setContextProperty(QStringLiteral("data_settings"), &settings);
    engine.rootContext()->setContextProperty(QStringLiteral("korv_log"), cAppLog::instance());
    settings_set_value(QStringLiteral("saved_scale"), 14400);
    if (argc > 2) {
        settings_set_value(QStringLiteral("theme"), QString::fromLocal8Bit(argv[2]).toInt());
        settings_set_value(QStringLiteral("graph_diff"), true);
    }
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Menu 1.0\n"
                      "import Theme 1.0\n"
                      "Window { width: 1280; height: 420; visible: true; color: Qt.darker(Theme.colors.bg, 1.5)\n"
                      "  property alias charts: charts\n"
                      "  MainCharts { id: charts; anchors.fill: parent } }\n",
                      QUrl(QStringLiteral("qrc:/bench_charts.qml")));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* charts = qvariant_cast<QObject*>(root->property("charts"));
    auto* cursor = qvariant_cast<QObject*>(charts->property("cursor"));
    const auto set_window_end = [&](qint64 end) {
        cursor->setProperty("pos", double(g_now));
        cursor->setProperty("offset", double(end - g_now));
        QMetaObject::invokeMethod(charts, "correct_show_range");
    };
    ms_until_next_frame(window, [] {});
    // The hub lists its files once its first retention clean has run.
    longest_stall_ms(1000);
    if (!small_only)
        measure_day(window, hub, charts, set_window_end, argc, argv);
    else
        // As playback leaves it: the marker on a recorded second, whose values are looked
        // up again as chunks load.
        hub.sl_marker_pos_changed(int(day_start + 6 * 3600));

    // A flapping meter's day: 10,000 small recordings inside one 4 h window.
    const qint64 small_from = day_start - 30000;
    write_small_recordings(hub.tension_controller()->folder(), small_from, 10000);
    hub.tension_controller()->rescan_available_files();
    QElapsedTimer loading;
    loading.start();
    // The move itself runs before the stall's timer can tick: timed on its own.
    double small_move_ms = 0;
    const double small_stall = [&] {
        set_window_end(small_from + 14400);
        small_move_ms = loading.nsecsElapsed() / 1e6;
        return longest_stall_ms(100);
    }();
    const auto all_loaded = [&hub] {
        for (const auto& entry : hub.tension_controller()->chunks()) {
            if (!entry.second->is_loaded())
                return false;
        }
        return true;
    };
    double longest_while_loading = small_stall;
    while (!all_loaded() && loading.elapsed() < 120000)
        longest_while_loading = std::max(longest_while_loading, longest_stall_ms(100));
    longest_while_loading = std::max(longest_while_loading, longest_stall_ms(200));
    const double load_s = loading.elapsed() / 1000.0;
    std::vector<double> small_redraws;
    const double small_cpu_before = cpu_seconds();
    for (int i = 0; i < 20; ++i)
        small_redraws.push_back(ms_until_next_frame(window, [&] { set_window_end(small_from + 14400 + (i % 2) * 600); }));
    const auto small_drawn = points_and_series_of_charts(charts);
    std::printf("10,000 small recordings in the window: the move into it %.1f ms; %zu chunks loaded in %.1f s, "
                "longest GUI stall %.1f ms; %d series, %d points; redraw median %.1f ms, p95 %.1f ms; CPU %.1f ms a "
                "frame\n",
                small_move_ms, hub.tension_controller()->chunks().size(), load_s, longest_while_loading, small_drawn.second,
                small_drawn.first, percentile(small_redraws, 0.5), percentile(small_redraws, 0.95),
                (cpu_seconds() - small_cpu_before) * 1000 / double(small_redraws.size()));

    // With --small the picture is of the small recordings' window.
    if (small_only && argc > 1) {
        ms_until_next_frame(window, [] {});
        window->grabWindow().save(QString::fromLocal8Bit(argv[1]));
    }

    QElapsedTimer shutdown;
    shutdown.start();
    root.reset();
    owned_hub.reset();
    std::printf("shutdown with them loaded (screen, then hub and its chunks): %.0f ms\n", shutdown.nsecsElapsed() / 1e6);
    std::printf("machine load (1 min average) at the end: %.1f\n", load_average());
    return 0;
}
