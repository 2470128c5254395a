// Frame times and CPU of a screen with every instrument: first fed new readings at the
// tension meter's rate and animating towards them, then with nothing changing, then
// with only the tow clock running. Frame times come from the scene graph's render-loop
// timing log, CPU from /proc/self/stat. Run it under an X server with the software
// renderer (bench/instruments/run_instruments_render.sh does so on two cores).
// Usage: bench_instruments_render [seconds per phase, default 20]

#include "qml/quick_ui_setup.h"
#include "settings/ko_settings.h"
#include "app/c_app_log.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

struct Frame {
    int total_ms;
    int render_ms;
};

QMutex g_frames_mutex;
std::vector<Frame> g_frames;
// The same frames timed to the microsecond: from the window's update request, which
// the software render loop handles by polishing, synchronising, rendering and flushing
// at once, to its frameSwapped signal.
std::vector<double> g_precise_ms;
QtMessageHandler g_previous_handler = nullptr;

class FrameTimer : public QObject {
public:
    explicit FrameTimer(QQuickWindow* window) : QObject(window)
    {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_clock.isValid())
                g_precise_ms.push_back(m_clock.nsecsElapsed() / 1e6);
            m_clock.invalidate();
        }, Qt::DirectConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_clock.start();
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
};

void collect_frame_times(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (qstrcmp(context.category, "qt.scenegraph.time.renderloop") == 0) {
        static const QRegularExpression frame(QStringLiteral("renderloop in (\\d+)ms.*render=(\\d+)"));
        const QRegularExpressionMatch match = frame.match(message);
        if (match.hasMatch()) {
            QMutexLocker lock(&g_frames_mutex);
            g_frames.push_back({match.captured(1).toInt(), match.captured(2).toInt()});
        }
        return;
    }
    g_previous_handler(type, context, message);
}

// utime + stime of this process, in seconds.
double process_cpu_seconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

void run_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename T>
double percentile(std::vector<T> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

void measure(const char* phase, int seconds)
{
    {
        QMutexLocker lock(&g_frames_mutex);
        g_frames.clear();
    }
    g_precise_ms.clear();
    const double cpu_before = process_cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    run_for(seconds * 1000);
    const double cpu = process_cpu_seconds() - cpu_before;
    const double elapsed = wall.elapsed() / 1000.0;

    std::vector<int> totals;
    std::vector<int> renders;
    {
        QMutexLocker lock(&g_frames_mutex);
        for (const Frame& f : g_frames) {
            totals.push_back(f.total_ms);
            renders.push_back(f.render_ms);
        }
    }
    std::printf("%s: CPU %.1f %% of one core\n"
                "  render-loop log (whole ms): %zu frames (%.1f/s), frame median %.0f p95 %.0f max %.0f ms,"
                " render part median %.0f p95 %.0f ms\n"
                "  timed frames: %zu, median %.2f ms p95 %.2f ms max %.2f ms\n",
                phase, 100.0 * cpu / elapsed, totals.size(), totals.size() / elapsed, percentile(totals, 0.5),
                percentile(totals, 0.95), percentile(totals, 1.0), percentile(renders, 0.5),
                percentile(renders, 0.95), g_precise_ms.size(), percentile(g_precise_ms, 0.5),
                percentile(g_precise_ms, 0.95), percentile(g_precise_ms, 1.0));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    KoSettings settings;
    setup_quick_ui();

    // The application log takes over Qt's messages when it is first used: take them
    // after it, and hand it all but the frame times.
    cAppLog* log = cAppLog::instance();
    g_previous_handler = qInstallMessageHandler(collect_frame_times);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));
    engine.rootContext()->setContextProperty(QStringLiteral("korv_log"), log);
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), settings.map());
    engine.load(QUrl(QStringLiteral("qrc:/bench/InstrumentScreen.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject* screen = engine.rootObjects().first();
    new FrameTimer(qobject_cast<QQuickWindow*>(screen));
    std::printf("renderer: %s, %d s per phase\n",
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("default")
                                                                       : QQuickWindow::sceneGraphBackend()),
                seconds);

    QMetaObject::invokeMethod(screen, "start_tow_clock");
    run_for(2000);
    measure("animating at the meter rate", seconds);

    screen->setProperty("feeding", false);
    QMetaObject::invokeMethod(screen, "stop_tow_clock");
    run_for(2500);
    measure("nothing changing", seconds);

    QMetaObject::invokeMethod(screen, "start_tow_clock");
    run_for(1500);
    measure("only the tow clock running", seconds);
    return 0;
}
