// The chart controllers against a fake chart and real files in a temporary folder:
// chunking, merging, values at a time, the shown window with its loads and unloads,
// keeping, listing, removal and the series they leave behind.

#include "data/ko_controller_data.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_trawl_controller_data.h"
#include "settings/ko_settings.h"
#include "tests/data/data_test_support.h"
#include "tests/data/fake_chart.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <memory>

using namespace data_test;

namespace {

constexpr qint64 k_t0 = 1600000000;

// Chunks load on the loader pool's threads, slowly on a loaded machine; the wait ends
// as soon as the chunk has loaded.
constexpr int k_load_timeout_ms = 60000;

// One controller of each family on a temporary folder, a fake chart, two axes and a
// clock the test moves.
struct Rig {
    QTemporaryDir dir;
    FakeChart chart;
    QValueAxis x_axis;
    QValueAxis y_axis;
    qint64 clock = k_t0;
    std::unique_ptr<KoControllerData> tension;

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(qint64 dt, const char* extension) const
    {
        return folder() + QString::number(dt) + QLatin1String(extension);
    }

    KoControllerData& make_tension(bool with_chart = true)
    {
        tension = std::make_unique<KoControllerData>(folder());
        tension->set_clock([this] { return clock; });
        if (with_chart)
            tension->initialize(&chart, &x_axis, &y_axis);
        return *tension;
    }
    template <typename Controller> std::unique_ptr<Controller> make(const QString& sub)
    {
        auto controller = std::make_unique<Controller>(folder() + sub);
        controller->set_clock([this] { return clock; });
        controller->initialize(&chart, &x_axis, &y_axis);
        return controller;
    }
    // Records samples at their own times, the clock following them.
    void record(const QVector<KoTensionSample>& samples)
    {
        for (const KoTensionSample& s : samples) {
            clock = s.time;
            tension->add_sample(s);
        }
    }
};

bool wait_loaded(KoControllerBase& controller, int dt)
{
    KoChunkBase* chunk = controller.chunk(dt);
    if (!chunk)
        return false;
    QSignalSpy loaded(chunk, &KoChunkBase::sg_loaded);
    return chunk->is_loaded() || loaded.wait(k_load_timeout_ms);
}

std::vector<int> relative(const std::vector<int>& times)
{
    std::vector<int> out;
    for (int t : times)
        out.push_back(int(t - k_t0));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class TestChunkControllers : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings_home;
    std::unique_ptr<KoSettings> m_settings;

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", m_settings_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_settings_home.path().toLocal8Bit());
        m_settings = std::make_unique<KoSettings>();
    }
    void cleanupTestCase() { m_settings.reset(); }

    void chunk_boundaries_data()
    {
        QTest::addColumn<int>("period_ms");
        QTest::addColumn<QVector<int>>("times");
        QTest::addColumn<std::vector<int>>("starts");
        QTest::newRow("gap of 5 s continues") << 3000 << QVector<int>{0, 3, 6, 11} << std::vector<int>{0};
        QTest::newRow("gap of 6 s starts a chunk") << 3000 << QVector<int>{0, 3, 6, 12} << std::vector<int>{0, 12};
        QTest::newRow("clock back 1 s") << 3000 << QVector<int>{0, 3, 6, 5, 8} << std::vector<int>{0, 5};
        QTest::newRow("clock back 1 h") << 3000 << QVector<int>{0, 3, 6, -3600, -3597}
                                        << std::vector<int>{-3600, 0};
        QTest::newRow("period 500 ms: 6 s is still a gap") << 500 << QVector<int>{0, 1, 2, 8} << std::vector<int>{0, 8};
        QTest::newRow("period 6000 ms: samples 6 s apart stay together")
            << 6000 << QVector<int>{0, 6, 12, 18, 24} << std::vector<int>{0};
        QTest::newRow("period 6000 ms: 13 s is a gap") << 6000 << QVector<int>{0, 6, 19} << std::vector<int>{0, 19};
        QTest::newRow("period 50 ms counts as 3000 ms") << 50 << QVector<int>{0, 3, 6} << std::vector<int>{0};
    }
    void chunk_boundaries()
    {
        QFETCH(int, period_ms);
        QFETCH(QVector<int>, times);
        QFETCH(std::vector<int>, starts);
        settings_set_value(QStringLiteral("period_update_log_msec"), period_ms);
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        int tension = 1000;
        for (int t : times) {
            rig.clock = k_t0 + t;
            controller.add_sample(tension_sample(k_t0 + t, tension += 100));
        }
        settings_set_value(QStringLiteral("period_update_log_msec"), 3000);
        QCOMPARE(relative(controller.available_times()), starts);
        // Every sample went somewhere: a step back is never dropped.
        int recorded = 0;
        for (const auto& entry : controller.chunks())
            recorded += entry.second->sample_count();
        QCOMPARE(recorded, times.size());
    }

    // A full chunk stops being current and is on disk at once.
    void full_chunk_is_saved_when_the_next_begins()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, KoChunkBase::k_max_samples + 1, 1));
        QCOMPARE(relative(controller.available_times()), (std::vector<int>{0, 3600}));
        QCOMPARE(controller.chunk(int(k_t0))->sample_count(), KoChunkBase::k_max_samples);
        controller.wait_for_saves();
        const QVector<KoTensionSample> on_disk = read_tension_file(rig.path(k_t0, ".ndat"));
        QCOMPARE(on_disk.size(), KoChunkBase::k_max_samples);
        QCOMPARE(on_disk.last().tension.l_tension, 1000 + KoChunkBase::k_max_samples - 1);
    }

    void steady_readings_merge()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        for (int t : {0, 3, 6})
            controller.add_sample(tension_sample(k_t0 + t, 2500, 2500));
        auto* chunk = static_cast<KoChunkData*>(controller.current_chunk());
        QCOMPARE(chunk->sample_count(), 2);
        QCOMPARE(chunk->samples().last().time, int32_t(k_t0 + 6));
        const QString suffix = QString::number(k_t0);
        QXYSeries* l = rig.chart.series_named(QStringLiteral("l_series") + suffix);
        auto* la = rig.chart.series_named<QAreaSeries>(QStringLiteral("la_series") + suffix);
        auto* ra = rig.chart.series_named<QAreaSeries>(QStringLiteral("ra_series") + suffix);
        QVERIFY(l && la && ra);
        QXYSeries* ld = la->upperSeries();
        QVERIFY(ld);
        QCOMPARE(l->pointsVector(), (QVector<QPointF>{{double(k_t0), 2.5}, {double(k_t0 + 6), 2.5}}));
        QCOMPARE(ld->pointsVector(), (QVector<QPointF>{{double(k_t0), 0.0}, {double(k_t0 + 6), 0.0}}));
        controller.add_sample(tension_sample(k_t0 + 9, 3000, 2500));
        QCOMPARE(chunk->sample_count(), 3);
        QCOMPARE(ld->points().last(), QPointF(double(k_t0 + 9), 0.5));
        QCOMPARE(ra->upperSeries()->points().last(), QPointF(double(k_t0 + 9), 0.0));
    }

    // A hidden series is kept empty (the chart works out every series it holds) and is
    // filled when it is shown again, with what was recorded meanwhile.
    void hidden_series_stay_empty_until_shown()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 10));
        auto* port_difference = rig.chart.series_named<QAreaSeries>(QStringLiteral("la_series") + QString::number(k_t0));
        QXYSeries* port = rig.chart.series_named(QStringLiteral("l_series") + QString::number(k_t0));
        QVERIFY(port_difference && port);
        QCOMPARE(port_difference->upperSeries()->count(), 10);
        port_difference->setVisible(false);
        QCOMPARE(port_difference->upperSeries()->count(), 0);
        rig.record(tension_run(k_t0 + 30, 5));
        QCOMPARE(port_difference->upperSeries()->count(), 0);
        QCOMPARE(port->count(), 15);
        port_difference->setVisible(true);
        QCOMPARE(port_difference->upperSeries()->count(), 15);
        QCOMPARE(controller.current_chunk()->sample_count(), 15);
    }

    // A window widened in steps of under a tenth each still redraws once the steps add up.
    void small_column_steps_add_up_to_a_redraw()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 1000));
        KoChunkBase* chunk = controller.current_chunk();
        QXYSeries* l = rig.chart.series_named(QStringLiteral("l_series") + QString::number(k_t0));
        QVERIFY(l);
        chunk->set_column_seconds(10);
        const int at_ten = l->count();
        for (double seconds : {10.5, 11.0, 11.5, 12.0})
            chunk->set_column_seconds(seconds);
        QVERIFY2(l->count() < at_ten, qPrintable(QString::number(l->count())));
    }

    // The tension stands still while the vessel tows on: every fix stays in the record.
    void steady_tension_keeps_the_track()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        for (int t : {0, 3, 6, 9}) {
            KoTensionSample sample = tension_sample(k_t0 + t, 2500, 2500);
            sample.position.valid = true;
            sample.position.latitude = 5545.0 + t / 1000.0;
            sample.position.longitude = 3737.0;
            controller.add_sample(sample);
        }
        auto* chunk = static_cast<KoChunkData*>(controller.current_chunk());
        QCOMPARE(chunk->sample_count(), 4);
        KoTensionSample at;
        at.time = int32_t(k_t0 + 6);
        QVERIFY(controller.value_at(at));
        QCOMPARE(at.position.latitude, 5545.006);
    }

    void tension_value_at_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("l_tension");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("receive_time");
        QTest::newRow("first sample copied unchanged") << 0 << true << 1000 << true << int(k_t0);
        QTest::newRow("a third of the way") << 1 << true << 1333 << true << int(k_t0 + 100);
        QTest::newRow("at the second sample, validity of the first") << 3 << true << 2000 << true << int(k_t0 + 100);
        QTest::newRow("past the last sample") << 4 << false << 0 << false << 0;
        QTest::newRow("before the chunk") << -1 << false << 0 << false << 0;
    }
    void tension_value_at()
    {
        QFETCH(int, at);
        QFETCH(bool, found);
        QFETCH(int, l_tension);
        QFETCH(bool, valid);
        QFETCH(int, receive_time);
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        controller.add_sample(tension_sample(k_t0, 1000));
        KoTensionSample second = tension_sample(k_t0 + 3, 2000);
        second.tension.valid = false;
        controller.add_sample(second);
        rig.clock = k_t0 + 100;
        KoTensionSample asked;
        asked.time = int32_t(k_t0 + at);
        QCOMPARE(controller.value_at(asked), found);
        QCOMPARE(asked.tension.l_tension, l_tension);
        QCOMPARE(asked.tension.valid, valid);
        QCOMPARE(asked.tension.time, receive_time);
        QVERIFY(!asked.position.valid);
    }

    // The window starts far inside a chunk that began long before the load margin.
    void chunk_starting_long_before_the_window_is_loaded()
    {
        Rig rig;
        const qint64 old_start = k_t0 - 20000;
        QVERIFY(write_bytes(rig.path(old_start, ".ndat"), data_file_codec::encode_tension(tension_run(old_start, 3600))));
        KoControllerData& controller = rig.make_tension();
        controller.rescan_available_files();
        const int from = int(old_start + 9000);
        controller.set_current_show_range(from, from + 600);
        QVERIFY(wait_loaded(controller, int(old_start)));
        KoTensionSample asked;
        asked.time = from + 300;
        QVERIFY(controller.value_at(asked));
        QCOMPARE(asked.tension.l_tension, 1000 + 3100);
        // Drawn: the samples of the window, and the one beyond each end that carries the
        // line to the edge.
        const QXYSeries* port = rig.chart.series_named(QStringLiteral("l_series") + QString::number(old_start));
        QVERIFY(port);
        const auto drawn_within = [port](int first, int last) {
            return port->at(0).x() < first && port->at(1).x() >= first && port->at(port->count() - 1).x() > last
                && port->at(port->count() - 2).x() <= last;
        };
        QCOMPARE(port->count(), 201 + 2);
        QVERIFY(drawn_within(from, from + 600));
        // A window moved by less than its width is cut anew: nothing outside it is drawn.
        controller.set_current_show_range(from + 90, from + 690);
        QCOMPARE(port->count(), 201 + 2);
        QVERIFY(drawn_within(from + 90, from + 690));
    }

    // Chunks wholly inside both windows of a move, or wholly outside both, are not cut
    // anew; those at the edges are.
    void moved_window_cuts_the_chunks_at_its_edges()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        for (qint64 start : {k_t0, k_t0 + 1000, k_t0 + 2000})
            rig.record(tension_run(start, 101));  // 300 s each, gaps between them
        QCOMPARE(controller.chunks().size(), size_t(3));
        const auto port = [&](qint64 start) {
            return rig.chart.series_named(QStringLiteral("l_series") + QString::number(start));
        };
        controller.set_current_show_range(int(k_t0 + 900), int(k_t0 + 2100));
        QCOMPARE(port(k_t0 + 2000)->count(), 34 + 1);
        for (int to : {2200, 2150, 2400}) {
            controller.set_current_show_range(int(k_t0 + 950), int(k_t0) + to);
            QCOMPARE(port(k_t0)->count(), 0);
            QCOMPARE(port(k_t0 + 1000)->count(), 101);
            // The samples up to the window's end and the one beyond it.
            const int within = std::min(101, (to - 2000) / 3 + 1);
            QCOMPARE(port(k_t0 + 2000)->count(), std::min(101, within + 1));
        }
        // Back over the first chunk's end: it is cut anew too.
        controller.set_current_show_range(int(k_t0 + 150), int(k_t0 + 1200));
        QCOMPARE(port(k_t0)->count(), 51 + 1);
        QCOMPARE(port(k_t0 + 2000)->count(), 0);
    }

    // More chunks than draw series of their own: each drawing chunk shows its run (itself
    // and its followers) joined, cut to the window like one chunk, with the one point
    // beyond each end that carries the line to the edge; together they show every point
    // within the window once.
    void runs_of_followers_cut_to_the_window_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Seconds from the first chunk's start; chunks of 3 samples (0, 3, 6 s) every 100 s.
        QTest::newRow("all of them") << -10 << 3700;
        QTest::newRow("edges in the gaps") << 250 << 1650;
        QTest::newRow("edges within chunks") << 203 << 1603;
        QTest::newRow("edges on samples") << 206 << 1600;
        QTest::newRow("the last chunks only") << 2750 << 5000;
        QTest::newRow("before all of them") << -3000 << -100;
        QTest::newRow("within one gap") << 410 << 490;
    }
    void runs_of_followers_cut_to_the_window()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Rig rig;
        const qint64 first = k_t0 - 20000;
        const int count = 3 * KoControllerBase::k_most_drawing_chunks;
        for (int i = 0; i < count; ++i) {
            const qint64 start = first + qint64(i) * 100;
            QVERIFY(write_bytes(rig.path(start, ".ndat"), data_file_codec::encode_tension(tension_run(start, 3))));
        }
        KoControllerData& tension = rig.make_tension();
        tension.rescan_available_files();
        const auto drawn_ports = [&] {
            int points = 0;
            for (const auto& entry : tension.chunks()) {
                if (const QXYSeries* port = rig.chart.series_named(QStringLiteral("l_series%1").arg(entry.first)))
                    points += port->count();
            }
            return points;
        };
        // Every chunk in the window loaded and drawn (the followers once their leaders
        // hear of their loads).
        tension.set_current_show_range(int(first) - 10, int(first) + 3700);
        QTRY_COMPARE_WITH_TIMEOUT(drawn_ports(), 3 * count, k_load_timeout_ms);

        tension.set_current_show_range(int(first) + from, int(first) + to);
        QVector<double> shown_within;
        int drawing = 0;
        for (const auto& entry : tension.chunks()) {
            const KoChunkBase* leader = entry.second;
            if (!leader->draws() || leader == tension.current_chunk())
                continue;
            ++drawing;
            QVector<double> joined;
            for (const KoChunkBase* member : leader->drawn_members()) {
                for (const KoTensionSample& s : static_cast<const KoChunkData*>(member)->samples())
                    joined.append(s.time);
            }
            QVector<double> expected;
            const double low = double(first + from);
            const double high = double(first + to);
            if (!joined.isEmpty() && joined.last() >= low && joined.first() <= high) {
                for (int i = 0; i < joined.size(); ++i) {
                    const bool inside = joined[i] >= low && joined[i] <= high;
                    const bool last_before = joined[i] < low && (i + 1 == joined.size() || joined[i + 1] >= low);
                    const bool first_after = joined[i] > high && (i == 0 || joined[i - 1] <= high);
                    if (inside || last_before || first_after)
                        expected.append(joined[i]);
                    if (inside)
                        shown_within.append(joined[i]);
                }
            }
            const QXYSeries* port = rig.chart.series_named(QStringLiteral("l_series%1").arg(entry.first));
            QVERIFY(port);
            QVector<double> drawn;
            for (const QPointF& p : port->pointsVector())
                drawn.append(p.x());
            QCOMPARE(drawn, expected);
        }
        QVERIFY2(drawing > 1 && drawing <= KoControllerBase::k_most_drawing_chunks, qPrintable(QString::number(drawing)));
        QVector<double> within;
        for (int i = 0; i < count; ++i) {
            for (int at : {0, 3, 6}) {
                const qint64 t = first + qint64(i) * 100 + at;
                if (t >= first + from && t <= first + to)
                    within.append(double(t));
            }
        }
        std::sort(shown_within.begin(), shown_within.end());
        QCOMPARE(shown_within, within);
    }

    // A chunk dropped while the window stands is read again at the next move, however
    // small: here the automatic file it was read from goes, the kept one of the same start
    // time stays.
    void chunk_dropped_within_the_window_is_read_again_at_the_next_move()
    {
        Rig rig;
        const qint64 start = k_t0 - 20000;
        QVERIFY(write_bytes(rig.path(start, ".ldat"), data_file_codec::encode_tension(tension_run(start, 50))));
        QVERIFY(write_bytes(rig.path(start + 1000, ".ndat"), data_file_codec::encode_tension(tension_run(start + 1000, 40))));
        QVERIFY(write_bytes(rig.path(start + 1000, ".ldat"), data_file_codec::encode_tension(tension_run(start + 1000, 20))));
        KoControllerData& tension = rig.make_tension();
        tension.rescan_available_files();
        tension.set_current_show_range(int(start), int(start) + 1500);
        QVERIFY(wait_loaded(tension, int(start)));
        QVERIFY(wait_loaded(tension, int(start) + 1000));
        QCOMPARE(tension.chunk(int(start) + 1000)->sample_count(), 20);
        tension.remove_files_within(start + 500, start + 1200, false);
        QVERIFY(!QFileInfo::exists(rig.path(start + 1000, ".ndat")));
        QCOMPARE(tension.chunk(int(start) + 1000), nullptr);
        tension.set_current_show_range(int(start) + 1, int(start) + 1501);
        QVERIFY(wait_loaded(tension, int(start) + 1000));
        QCOMPARE(tension.chunk(int(start) + 1000)->sample_count(), 20);
    }

    // A chunk made for a listed start time finds its file in the loader pool: the kept
    // one before the automatic one, and none when it went after the listing.
    void listed_files_are_found_in_the_loader_data()
    {
        QTest::addColumn<int>("automatic");  // samples in the automatic file, -1 for none
        QTest::addColumn<int>("kept");       // in the kept file
        QTest::addColumn<bool>("removed");   // the files go between the listing and the load
        QTest::addColumn<int>("loaded");
        QTest::newRow("automatic") << 30 << -1 << false << 30;
        QTest::newRow("kept") << -1 << 20 << false << 20;
        QTest::newRow("both: the kept one") << 30 << 20 << false << 20;
        QTest::newRow("gone since the listing") << 30 << -1 << true << 0;
    }
    void listed_files_are_found_in_the_loader()
    {
        QFETCH(int, automatic);
        QFETCH(int, kept);
        QFETCH(bool, removed);
        QFETCH(int, loaded);
        Rig rig;
        const qint64 start = k_t0 - 20000;
        if (automatic >= 0)
            QVERIFY(write_bytes(rig.path(start, ".ndat"), data_file_codec::encode_tension(tension_run(start, automatic))));
        if (kept >= 0)
            QVERIFY(write_bytes(rig.path(start, ".ldat"), data_file_codec::encode_tension(tension_run(start, kept))));
        KoControllerData& tension = rig.make_tension();
        tension.rescan_available_files();
        if (removed) {
            QVERIFY(QFile::remove(rig.path(start, ".ndat")));
        }
        tension.set_current_show_range(int(start), int(start) + 600);
        QCOMPARE(tension.is_kept_recording(int(start)), kept >= 0);
        QVERIFY(wait_loaded(tension, int(start)));
        const KoChunkBase* chunk = tension.chunk(int(start));
        QCOMPARE(chunk->sample_count(), loaded);
        QCOMPARE(chunk->is_kept(), kept >= 0);
        QCOMPARE(tension.is_kept_recording(int(start)), kept >= 0);
        QVERIFY(!chunk->is_protected());
    }

    // The files become known only at the first rescan; a window set before it shows them then.
    void window_set_before_the_listing_loads_at_the_rescan()
    {
        Rig rig;
        const qint64 old_start = k_t0 - 20000;
        QVERIFY(write_bytes(rig.path(old_start, ".ndat"), data_file_codec::encode_tension(tension_run(old_start, 600))));
        KoControllerData& controller = rig.make_tension();
        controller.set_current_show_range(int(old_start) + 300, int(old_start) + 900);
        QVERIFY(!controller.chunk(int(old_start)));
        controller.rescan_available_files();
        QVERIFY(wait_loaded(controller, int(old_start)));
        KoTensionSample asked;
        asked.time = old_start + 600;
        QVERIFY(controller.value_at(asked));
    }

    // Leaving the window writes a chunk's unsaved samples and deletes all its series;
    // moving back loads it again. The number of live series stays the same.
    void window_moves_keep_series_constant()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 50));
        rig.record(tension_run(k_t0 + 1000, 10));  // a gap: the first chunk is no longer current
        QCOMPARE(rig.chart.live_series(), 8);
        const int far = int(k_t0 + 6000);
        controller.set_current_show_range(far, far + 600);
        QCOMPARE(controller.chunk(int(k_t0)), nullptr);
        QCOMPARE(rig.chart.live_series(), 4);
        QCOMPARE(read_tension_file(rig.path(k_t0, ".ndat")).size(), 50);
        for (int i = 0; i < 100; ++i) {
            controller.set_current_show_range(int(k_t0) - 300 + i, int(k_t0) + 300);
            QVERIFY(wait_loaded(controller, int(k_t0)));
            QCOMPARE(rig.chart.live_series(), 8);
            controller.set_current_show_range(far + i, far + 600);
            run_deferred_deletes();
            QCOMPARE(rig.chart.live_series(), 4);
        }
        QCOMPARE(rig.chart.attached_series(), 4);
        QCOMPARE(read_tension_file(rig.path(k_t0, ".ndat")).size(), 50);
    }

    // Unloading or removing a chunk that is still reading its file: the file is neither
    // rewritten nor resurrected, and nothing arrives afterwards.
    void unload_or_remove_during_load_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("unload") << false;
        QTest::newRow("remove") << true;
    }
    void unload_or_remove_during_load()
    {
        QFETCH(bool, remove);
        Rig rig;
        const qint64 old_start = k_t0 - 100000;
        const QByteArray bytes = data_file_codec::encode_tension(tension_run(old_start, 3600));
        QVERIFY(write_bytes(rig.path(old_start, ".ndat"), bytes));
        // A chunk between them, so the old one cannot reach into the new window.
        QVERIFY(write_bytes(rig.path(k_t0 - 5000, ".ndat"), data_file_codec::encode_tension({})));
        KoControllerData& controller = rig.make_tension();
        controller.rescan_available_files();
        controller.set_current_show_range(int(old_start), int(old_start) + 600);
        QVERIFY(controller.chunk(int(old_start)));
        if (remove)
            controller.remove_file_data(int(old_start));
        else
            controller.set_current_show_range(int(k_t0), int(k_t0) + 600);
        QCOMPARE(controller.chunk(int(old_start)), nullptr);
        // The loader has been joined: whatever it handed over is posted by now.
        QCoreApplication::processEvents();
        run_deferred_deletes();
        QCOMPARE(rig.chart.live_series(), 4 * int(controller.chunks().size()));
        QCOMPARE(QFileInfo::exists(rig.path(old_start, ".ndat")), !remove);
        if (!remove)
            QCOMPARE(read_bytes(rig.path(old_start, ".ndat")), bytes);
        QCOMPARE(std::count(controller.available_times().begin(), controller.available_times().end(), int(old_start)),
                 remove ? 0 : 1);
    }

    // Switching saving on while a chunk loads keeps it once loaded, and writes the
    // current chunk as a kept file at once.
    void enable_save_during_load()
    {
        Rig rig;
        const qint64 old_start = k_t0 - 3000;
        QVERIFY(write_bytes(rig.path(old_start, ".ndat"), data_file_codec::encode_tension(tension_run(old_start, 100))));
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 5));
        controller.rescan_available_files();
        controller.set_current_show_range(int(old_start), int(k_t0) + 60);
        QVERIFY(!controller.chunk(int(old_start))->is_loaded());
        controller.enable_save(true);
        QCOMPARE(read_tension_file(rig.path(k_t0, ".ldat")).size(), 5);
        QVERIFY(wait_loaded(controller, int(old_start)));
        QVERIFY(controller.chunk(int(old_start))->is_kept());
        QVERIFY(!QFileInfo::exists(rig.path(old_start, ".ndat")));
        QCOMPARE(read_tension_file(rig.path(old_start, ".ldat")).size(), 100);
    }

    // What the user asked to keep is written from memory when its automatic file has
    // gone (the cleaner) or cannot be renamed.
    void keeping_without_the_automatic_file_writes_from_memory()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 30));
        rig.record(tension_run(k_t0 + 500, 3));
        controller.wait_for_saves();
        QVERIFY(QFileInfo::exists(rig.path(k_t0, ".ndat")));
        QVERIFY(QFile::remove(rig.path(k_t0, ".ndat")));
        controller.enable_save(true);
        QCOMPARE(read_tension_file(rig.path(k_t0, ".ldat")).size(), 30);
        QVERIFY(!controller.chunk(int(k_t0))->has_unsaved());
    }

    void listing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<std::vector<int>>("listed");
        QTest::newRow("kept and automatic of one chunk listed once")
            << QStringList{"100.ldat", "100.ndat", "200.ndat"} << std::vector<int>{100, 200};
        QTest::newRow("names not written by the program")
            << QStringList{" 123.ndat", "+123.ndat", "0123.ndat", "notes.ndat", "-5.ndat", "99999999999.ndat",
                           "300.ntwr", "300.txt", "300.ndat.bak"}
            << std::vector<int>{};
        QTest::newRow("numeric order across name lengths") << QStringList{"99.ndat", "1000.ldat"}
                                                           << std::vector<int>{99, 1000};
    }
    void listing()
    {
        QFETCH(QStringList, files);
        QFETCH(std::vector<int>, listed);
        Rig rig;
        for (const QString& name : files)
            QVERIFY(write_bytes(rig.folder() + name, data_file_codec::encode_tension({})));
        QVERIFY(QDir(rig.folder()).mkdir(QStringLiteral("400.ndat")));
        KoControllerData& controller = rig.make_tension(false);
        controller.rescan_available_files();
        QCOMPARE(controller.available_times(), listed);
    }

    // A rescan (after the cleaner) keeps the chunks that have no file yet.
    void rescan_keeps_chunks_without_files_and_play_list()
    {
        Rig rig;
        QVERIFY(write_bytes(rig.path(100, ".ndat"), data_file_codec::encode_tension({})));
        QVERIFY(write_bytes(rig.path(200, ".ldat"), data_file_codec::encode_tension({})));
        KoControllerData& controller = rig.make_tension(false);
        QCOMPARE(controller.get_play_files(), QStringList());
        controller.initialize(&rig.chart, &rig.x_axis, &rig.y_axis);
        controller.rescan_available_files();
        QCOMPARE(controller.available_times(), (std::vector<int>{100, 200, int(k_t0)}));
        QCOMPARE(controller.get_play_files(), (QStringList{"200", "100"}));
        controller.remove_file_data(int(k_t0));
        QVERIFY(controller.current_chunk());
        QCOMPARE(controller.available_times().back(), int(k_t0));
    }

    // A file of another version, or one too large to be ours, is never written over.
    void foreign_files_left_untouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray version_2 = data_file_codec::encode_tension(tension_run(0, 3));
        version_2[0] = 2;
        QTest::newRow("version 2") << version_2;
        QTest::newRow("over a megabyte") << QByteArray(1100 * 1024, char(1));
    }
    void foreign_files_left_untouched()
    {
        QFETCH(QByteArray, bytes);
        Rig rig;
        const qint64 old_start = k_t0 - 2000;
        QVERIFY(write_bytes(rig.path(old_start, ".ndat"), bytes));
        {
            KoControllerData& controller = rig.make_tension();
            controller.rescan_available_files();
            controller.set_current_show_range(int(old_start), int(k_t0));
            QVERIFY(wait_loaded(controller, int(old_start)));
            QCOMPARE(controller.chunk(int(old_start))->sample_count(), 0);
            controller.enable_save(true);
            controller.set_current_show_range(int(k_t0) + 9000, int(k_t0) + 9600);
            rig.tension.reset();
        }
        QCOMPARE(read_bytes(rig.path(old_start, ".ndat")), bytes);
        QVERIFY(!QFileInfo::exists(rig.path(old_start, ".ldat")));
    }

    // Recording goes on without a chart; the series appear when one attaches.
    void records_without_a_chart()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension(false);
        rig.record(tension_run(k_t0 + 10, 4));
        QCOMPARE(controller.current_chunk()->sample_count(), 4);
        QCOMPARE(rig.chart.live_series(), 0);
        controller.initialize(&rig.chart, &rig.x_axis, &rig.y_axis);
        QCOMPARE(rig.chart.live_series(), 4);
        QCOMPARE(rig.chart.series_named(QStringLiteral("r_series") + QString::number(k_t0 + 10))->count(), 4);
    }

    // A chart that refuses a series: logged once per chunk, the samples still recorded.
    void missing_series_logged_once()
    {
        Rig rig;
        rig.chart.refused_prefixes = QStringList{QStringLiteral("l_series")};
        MessageCounter initialize_messages(QStringLiteral("KoChunkData.initialize: Объект l-series null"));
        MessageCounter set_data_messages(QStringLiteral("KoChunkData.set_data: Not all series iniialized"));
        KoControllerData& controller = rig.make_tension();
        rig.record(tension_run(k_t0, 5));
        QCOMPARE(controller.current_chunk()->sample_count(), 5);
        QCOMPARE(initialize_messages.count(), 1);
        QCOMPARE(set_data_messages.count(), 1);
    }

    // Deleting a kept tension chunk takes the kept trawl and bottom chunks recorded within
    // its span; automatic ones recorded then are another kind and stay.
    void deleting_a_day_deletes_all_of_it()
    {
        Rig rig;
        const qint64 day = k_t0 - 50000;
        QVERIFY(write_bytes(rig.path(day, ".ldat"), data_file_codec::encode_tension(tension_run(day, 100))));
        QDir(rig.folder()).mkpath(QStringLiteral("ropes_trawl"));
        QDir(rig.folder()).mkpath(QStringLiteral("depth_trawl"));
        for (qint64 dt : {day + 10, day + 200, day + 400})
            QVERIFY(write_bytes(rig.folder() + QStringLiteral("ropes_trawl/%1.ntwr").arg(dt),
                                data_file_codec::encode_trawl({trawl_sample(dt, 10, 5)})));
        QVERIFY(write_bytes(rig.folder() + QStringLiteral("depth_trawl/%1.ldpt").arg(day + 5),
                            data_file_codec::encode_depth({depth_sample(day + 5, 50)})));
        KoControllerData& tension = rig.make_tension();
        auto trawl = rig.make<KoTrawlControllerData>(QStringLiteral("ropes_trawl/"));
        auto depth = rig.make<KoDepthControllerData>(QStringLiteral("depth_trawl/"));
        for (KoControllerBase* controller : std::initializer_list<KoControllerBase*>{&tension, trawl.get(), depth.get()})
            controller->rescan_available_files();
        const qint64 end = tension.chunk_span_end(int(day));
        QCOMPARE(end, day + 99 * 3);
        const bool kept = tension.is_kept_recording(int(day));
        QVERIFY(kept);
        tension.remove_file_data(int(day));
        trawl->remove_files_within(day, end, kept);
        depth->remove_files_within(day, end, kept);
        QVERIFY(!QFileInfo::exists(rig.path(day, ".ldat")));
        QCOMPARE(trawl->available_times(),
                 (std::vector<int>{int(day + 10), int(day + 200), int(day + 400), int(k_t0)}));
        QCOMPARE(depth->available_times(), (std::vector<int>{int(k_t0)}));
    }

    // Ten thousand small recordings in a four-hour window (a flapping meter): the chart
    // holds a bounded number of series whatever the number of chunks, each recording is
    // drawn, and the widest gap stays a gap.
    void many_small_recordings_draw_in_few_series()
    {
        Rig rig;
        const qint64 from = k_t0 - 20000;
        const int count = 10000;
        std::vector<qint64> starts;
        for (int i = 0; i < count; ++i) {
            // 1.44 s apart on average; a four-minute pause after the first half.
            const qint64 start = from + qint64(i) * 144 / 100 + (i >= count / 2 ? 240 : 0);
            starts.push_back(start);
            QVERIFY(write_bytes(rig.path(start, ".ndat"),
                                data_file_codec::encode_tension({tension_sample(start, 1000 + i % 50)})));
        }
        KoControllerData& tension = rig.make_tension();
        tension.rescan_available_files();
        tension.set_current_show_range(int(from), int(from + 14400 + 240));
        QCOMPARE(int(tension.chunks().size()), count + 1);  // and the current chunk, at k_t0
        const auto all_loaded = [&tension] {
            return std::all_of(tension.chunks().begin(), tension.chunks().end(),
                               [](const auto& entry) { return entry.second->is_loaded(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(all_loaded(), 120000);
        QCoreApplication::processEvents();
        // Four series a drawing chunk.
        QVERIFY2(rig.chart.attached_series() <= 4 * KoControllerBase::k_most_drawing_chunks,
                 qPrintable(QString::number(rig.chart.attached_series())));
        int drawing = 0;
        int port_points = 0;
        for (const auto& entry : tension.chunks()) {
            if (!entry.second->draws())
                continue;
            ++drawing;
            if (auto* port = rig.chart.series_named(QStringLiteral("l_series%1").arg(entry.first)))
                port_points += port->count();
        }
        QVERIFY(drawing <= KoControllerBase::k_most_drawing_chunks);
        QCOMPARE(port_points, count);
        // The first chunk after the pause draws, so the pause shows.
        QVERIFY(tension.chunk(int(starts[count / 2]))->draws());
    }

    // A file that cannot be removed keeps its start time listed, with a log line.
    void undeletable_file_stays_listed()
    {
        Rig rig;
        QVERIFY(write_bytes(rig.path(500, ".ndat"), data_file_codec::encode_tension({})));
        QVERIFY(QDir(rig.folder()).mkdir(QStringLiteral("500.ldat")));
        KoControllerData& controller = rig.make_tension();
        controller.rescan_available_files();
        MessageCounter warnings(QStringLiteral("KoChunkData::remove_file_data: Не удалось удалить файл"));
        controller.remove_file_data(500);
        QVERIFY(!QFileInfo::exists(rig.path(500, ".ndat")));
        QCOMPARE(controller.available_times().front(), 500);
        QCOMPARE(warnings.count(), 1);
    }

    void trawl_and_depth_ranges()
    {
        Rig rig;
        auto trawl = rig.make<KoTrawlControllerData>(QStringLiteral("ropes_trawl/"));
        auto depth = rig.make<KoDepthControllerData>(QStringLiteral("depth_trawl/"));
        float min = 0;
        float max = 0;
        QVERIFY(!trawl->min_max(k_t0 - 120, k_t0, min, max));
        trawl->add_sample(trawl_sample(k_t0, 20, 5));
        KoTrawlSample invalid = trawl_sample(k_t0 + 3, 1, 100);
        invalid.valid = false;
        trawl->add_sample(invalid);
        trawl->add_sample(trawl_sample(k_t0 + 6, 15, 4));
        trawl->add_sample(trawl_sample(k_t0 + 20, 30, 9));  // a new chunk
        QVERIFY(trawl->min_max(k_t0, k_t0 + 20, min, max));
        QCOMPARE(min, 15.0f);
        QCOMPARE(max, 39.0f);
        QVERIFY(trawl->min_max(k_t0, k_t0 + 6, min, max));
        QCOMPARE(max, 25.0f);
        KoTrawlSample asked;
        asked.time = int32_t(k_t0 + 4);
        QVERIFY(trawl->value_at(asked));
        QCOMPARE(asked.headrope_depth, 15.0f + (1.0f - 15.0f) * 2.0f / 3.0f);
        QVERIFY(!asked.valid);

        QCOMPARE(depth->max_depth(), 10.0f);
        depth->add_sample(depth_sample(k_t0, 7));
        QCOMPARE(depth->max_depth(), 10.0f);
        depth->add_sample(depth_sample(k_t0 + 3, 63.5f));
        QCOMPARE(depth->max_depth(), 63.5f);
        auto* bottom = rig.chart.series_named<QAreaSeries>(QStringLiteral("area_depth") + QString::number(k_t0));
        QVERIFY(bottom && bottom->upperSeries());
        QCOMPARE(bottom->upperSeries()->count(), 2);
        auto* area = rig.chart.series_named<QAreaSeries>(QStringLiteral("area_trawl") + QString::number(k_t0));
        QVERIFY(area && area->upperSeries() && area->lowerSeries());
        QCOMPARE(area->lowerSeries()->points().first(), QPointF(double(k_t0), 25.0));
    }

    // The current chunk reaches the disk every 60 s while it records.
    void current_chunk_written_every_minute()
    {
        Rig rig;
        KoControllerData& controller = rig.make_tension();
        const auto on_disk = [&] {
            controller.wait_for_saves();
            return read_tension_file(rig.path(k_t0, ".ndat")).size();
        };
        rig.record(tension_run(k_t0, 1));
        QCOMPARE(on_disk(), 1);
        rig.record(tension_run(k_t0 + 3, 19));  // up to 57 s
        QCOMPARE(on_disk(), 1);
        QVERIFY(controller.current_chunk()->has_unsaved());
        rig.record({tension_sample(k_t0 + 60, 5000)});
        QCOMPARE(on_disk(), 21);
        QVERIFY(!controller.current_chunk()->has_unsaved());
        // A sample added while a save is on its way is not covered by that save.
        rig.record(tension_run(k_t0 + 63, 20));  // the save at 120 s is handed over
        rig.record({tension_sample(k_t0 + 123, 5200)});
        QCOMPARE(on_disk(), 41);
        QVERIFY(controller.current_chunk()->has_unsaved());
    }
};

QTEST_GUILESS_MAIN(TestChunkControllers)
#include "tst_chunk_controllers.moc"
