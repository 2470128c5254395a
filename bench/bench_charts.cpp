// Timing tool of the main screen's charts over a recorded day: one redraw after a window
// move, a drag's frame rate, the longest stall of the GUI thread while the window's chunks
// load, and the CPU of playback at x60. Prints its figures; asserts nothing.
//   xvfb-run -a taskset -c 0,1 bench_charts [picture.png [theme]]
// With a file name it also saves the chart area as it stands after the redraws, in the
// given theme (0 day to 3 inverted night) with the difference areas shown.
// Records 24 h at the 3 s period into a temporary folder first (a hub of its own), then
// opens the chart area on a second hub that reads those files.

#include "app/c_app_log.h"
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

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    setup_quick_ui();
    KoSettings settings;
    settings_set_value(QStringLiteral("period_update_log_msec"), 3600 * 1000);

    {
        KoDataSource recorder;
        recorder.set_clock([] { return g_now; });
        QElapsedTimer clock;
        clock.start();
        record_day(recorder);
        std::printf("recorded 24 h (%d cycles) in %.1f s\n", day_cycles, clock.elapsed() / 1000.0);
    }

    KoDataSource hub;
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

    // The window jumps to noon: the chunks of 08:00 to 12:00 load from their files.
    const double stall = [&] {
        set_window_end(day_start + 12 * 3600);
        return longest_stall_ms(1500);
    }();
    QQmlExpression count_points(engine.rootContext(), root.get(),
                                QStringLiteral("(function () { var c = charts.tension_chart; var n = 0;"
                                               " for (var i = 0; i < c.count; ++i) n += c.series(i).count || 0;"
                                               " return n + ' points in ' + c.count + ' series' })()"));
    const QString points = count_points.evaluate().toString();
    std::printf("window of 4 h loaded from files: longest GUI stall %.1f ms, %s of the tension chart\n", stall,
                qPrintable(points));

    std::vector<double> redraws;
    for (int i = 0; i < 40; ++i)
        redraws.push_back(ms_until_next_frame(window, [&] { set_window_end(day_start + 12 * 3600 + (i % 2) * 600); }));
    std::printf("redraw after a window move: median %.1f ms, p95 %.1f ms\n", percentile(redraws, 0.5),
                percentile(redraws, 0.95));

    if (argc > 1) {
        hub.calc_tw_auto_range();
        ms_until_next_frame(window, [] {});
        window->grabWindow().save(QString::fromLocal8Bit(argv[1]));
    }

    std::vector<double> drag;
    for (int i = 0; i < 60; ++i)
        drag.push_back(ms_until_next_frame(window, [&] { set_window_end(day_start + 12 * 3600 - i * 24); }));
    std::printf("drag: median frame %.1f ms, %.0f frames per second\n", percentile(drag, 0.5),
                1000.0 / std::max(0.1, percentile(drag, 0.5)));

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
    root.reset();
    return 0;
}
