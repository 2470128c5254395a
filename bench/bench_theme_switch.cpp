// Timing tool of the theme switch: on the composed sample screen (or another page of the
// picture tool), the time from setting the theme to the first frame in the new colours,
// over many switches. Prints figures, asserts none. Run on a display with the software
// renderer, e.g.
//   taskset -c 0,1 xvfb-run -a env QT_QUICK_BACKEND=software ./bench/bench_theme_switch [switches] [page]
#include "bench/bench_support.h"
#include "qml/quick_ui_setup.h"
#include "settings/ko_settings.h"
#include "tools/ui-gallery/gallery_renderer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    setup_quick_ui();
    KoSettings store;
    GalleryRenderer renderer;
    if (!renderer.errors().isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(renderer.errors()));
        return 1;
    }
    const QString page = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sample");
    if (renderer.render(page).isNull()) {
        std::fprintf(stderr, "the %s page drew no frame\n", qPrintable(page));
        return 1;
    }
    const int switches = argc > 1 ? std::atoi(argv[1]) : 40;
    std::vector<double> times;
    for (double ms : renderer.time_theme_switches(switches))
        times.push_back(ms);
    if (times.empty())
        return 1;
    std::printf("theme switch on the %s page, %zu switches: median %.1f ms, p95 %.1f ms, max %.1f ms\n",
                qPrintable(page), times.size(), bench::percentile(times, 0.5), bench::percentile(times, 0.95),
                bench::percentile(times, 1.0));
    return 0;
}
