// The hub's chart side driven step by step with a set clock, a fake chart and a fake
// cursor: recording through the update cycle, the marker and its snapshot, playback,
// the trawl chart's depth range, keeping and removing files, retention cleaning.

#include "data/ko_controller_data.h"
#include "data/data_file_codec.h"
#include "data/ko_data_source.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_log_cleaner.h"
#include "data/ko_trawl_controller_data.h"
#include "fake_chart.h"
#include "fake_cursor.h"
#include "hub_packets.h"
#include "hub_test_case.h"
#include "settings/ko_settings.h"
#include "signal_log.h"
#include "tests/data/data_test_support.h"

#include <QDir>
#include <QFile>
#include <QValueAxis>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Loads, saves and cleans run on worker threads: on a loaded machine they take many
// seconds, so every wait for their outcome is long; it ends as soon as the state is there.
constexpr int settle_ms = 60000;

using hub_test::door;
using namespace data_test;
using hub_test::value_record;

KoDataTensionStruct tension(int l_tension, int length = 100)
{
    KoDataTensionStruct record;
    record.l_tension = l_tension;
    record.r_tension = 2 * l_tension;
    record.l_length = qint16(length);
    record.r_length = qint16(length + 1);
    return record;
}

// The main screen's tension and trawl charts, stand-ins sharing their axes, given to a
// hub; declared after it, they go before it.
struct HubCharts {
    explicit HubCharts(KoDataSource& hub)
    {
        hub.initialize(&tension, &x_axis, &y_axis);
        hub.initialize_depth(&trawl, &x_axis, &y_axis);
    }
    FakeChart tension;
    FakeChart trawl;
    QValueAxis x_axis;
    QValueAxis y_axis;
};

const QStringList marker_signals{"valid_horRevealChanged", "valid_revealChanged", "valid_posChanged",
                                 "valid_speedChanged", "valid_courseChanged", "valid_trawlChanged",
                                 "valid_sensorDepthPortChanged", "valid_sensorDepthStarboardChanged",
                                 "posChanged", "speedChanged", "courseChanged", "sg_new_tension_data",
                                 "sg_new_trawl_data"};

} // namespace

class TestKoDataSourceCharts : public HubTestCase {
    Q_OBJECT

    static QString data_folder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

    // One update cycle `seconds` after the last, after a tension and trawl reading.
    void record_cycle(KoDataSource& hub, int l_tension, float headrope, qint64 seconds = 3)
    {
        m_now += seconds;
        hub.sl_tensor_packet(tension(l_tension));
        hub.sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(headrope));
        hub.sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(20));
        hub.sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(15.6f));
        hub.sl_tw_sensor_depth_packet(door(33, 1));
        hub.update_data();
    }

    // A hub that has the vessel's position and has recorded two cycles: 1 t with a 30 m
    // headrope at +3, 2 t with 33 m at +6.
    std::unique_ptr<KoDataSource> hub_with_a_recording()
    {
        auto hub = make_hub();
        KoPositionDataNmeaStruct position;
        position.latitude = 5443.1234;
        hub->sl_position_packet(position);
        record_cycle(*hub, 1000, 30);  // at +3
        record_cycle(*hub, 2000, 33);  // at +6
        return hub;
    }

private slots:
    void controllers_in_their_folders()
    {
        auto hub = make_hub();
        QCOMPARE(hub->tension_controller()->folder(), data_folder() + "/");
        QCOMPARE(hub->depth_controller()->folder(), data_folder() + "/depth_trawl/");
        QCOMPARE(hub->trawl_controller()->folder(), data_folder() + "/ropes_trawl/");
        QVERIFY(QFileInfo(data_folder() + "/ropes_trawl").isDir());
        QVERIFY(QFileInfo(data_folder() + "/depth_trawl").isDir());
        QVERIFY(QMetaType::type("QAbstractAxis *") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QAbstractSeries *") != QMetaType::UnknownType);
        QTimer* player = hub->findChild<QTimer*>(QStringLiteral("player_timer"));
        QVERIFY(player && !player->isActive());
        QCOMPARE(player->interval(), 100);
    }

    void cycle_records_into_the_three_controllers()
    {
        auto hub = make_hub();
        HubCharts charts(*hub);
        QCOMPARE(charts.tension.live_series(), 4);
        QCOMPARE(charts.trawl.live_series(), 2);
        for (int i = 0; i < 3; ++i)
            record_cycle(*hub, 1000 * (i + 1), 30.0f + float(i));
        QCOMPARE(hub->tension_controller()->current_chunk()->sample_count(), 3);
        QCOMPARE(hub->trawl_controller()->current_chunk()->sample_count(), 3);
        QCOMPARE(hub->depth_controller()->current_chunk()->sample_count(), 3);
        QCOMPARE(hub->depth_controller()->max_depth(), 52.0f);
    }

    void pause_then_two_reports()
    {
        auto hub = make_hub();
        FakeCursor cursor;
        hub->set_connect_marker_pos(&cursor);
        // The hub's first cycle may have run meanwhile on a loaded machine, and moved the
        // marker to the present: the skipped report must leave it where it was.
        const qint64 before = hub->marker_time();
        hub->pause_update();
        emit cursor.sg_marker_time_changed(qint32(start_time - 100));
        QCOMPARE(hub->marker_time(), before);
        emit cursor.sg_marker_time_changed(qint32(start_time - 50));
        QCOMPARE(hub->marker_time(), start_time - 50);
    }

    void marker_connection_made_once()
    {
        auto hub = make_hub();
        FakeCursor cursor;
        hub->set_connect_marker_pos(&cursor);
        hub->set_connect_marker_pos(&cursor);
        SignalLog log(hub.get());
        emit cursor.sg_marker_time_changed(qint32(start_time));
        QCOMPARE(log.take().count("sg_new_trawl_data"), 1);
        // And the pause still skips exactly the next report.
        hub->pause_update();
        emit cursor.sg_marker_time_changed(qint32(start_time - 7));
        QCOMPARE(hub->marker_time(), start_time);
        QVERIFY(log.take().isEmpty());
    }

    void past_marker_shows_the_recording()
    {
        auto hub = hub_with_a_recording();
        record_cycle(*hub, 4000, 36);  // at +9, the present
        QVERIFY(hub->is_live_shown());

        SignalLog log(hub.get());
        hub->sl_marker_pos_changed(int(start_time + 4));
        QCOMPARE(log.take(), marker_signals + QStringList{"liveShownChanged"});
        QVERIFY(!hub->is_live_shown());
        QCOMPARE(hub->get_l_tension(), 1.333f);
        QCOMPARE(hub->get_r_tension(), 2.666f);
        QCOMPARE(hub->get_trawl_up_rope(), 31.0f);
        QCOMPARE(hub->get_trawl_starboard_sensor_depth(), 33.0f);
        QVERIFY(hub->is_valid_pos());
        QVERIFY(hub->is_valid_speed());
        QVERIFY(hub->is_valid_trawl_up_rope());
        QCOMPARE(hub->latitude(), QStringLiteral("54°43.123N"));
        // The alarms still see the present.
        QCOMPARE(hub->get_live_l_tension(), 4.0f);

        // Nothing recorded there: no value at all, not even the lengths of another moment.
        hub->sl_marker_pos_changed(int(start_time - 1000));
        QVERIFY(!hub->is_valid_pos());
        QVERIFY(!hub->is_valid_speed());
        QVERIFY(!hub->is_valid_course());
        QVERIFY(!hub->is_valid_trawl_up_rope());
        QVERIFY(!hub->is_valid_trawl_starboard_sensor_depth());
        QCOMPARE(hub->get_l_tension(), 0.0f);
        QCOMPARE(hub->get_ship_speed(), 0.0f);
        QCOMPARE(hub->get_l_length(), 0.0f);
        QCOMPARE(hub->get_r_length(), 0.0f);
        QCOMPARE(hub->get_trawl_up_rope(), 0.0f);
    }

    // The marker stands on recordings still loading: once the chunks are in, it shows
    // the values of its second, whatever the order the loads finish in.
    void marker_values_follow_the_chunks_that_load()
    {
        const qint64 first = start_time - 20000;
        for (int i = 0; i < 30; ++i) {
            const qint64 start = first + qint64(i) * 300;
            QVERIFY(write_bytes(data_folder() + QStringLiteral("/%1.ndat").arg(start),
                                data_file_codec::encode_tension(tension_run(start, 60))));
        }
        auto hub = make_hub();
        HubCharts charts(*hub);
        hub->tension_controller()->rescan_available_files();
        const qint64 marked = first + 29 * 300 + 5 * 3;  // the sixth sample of the last
        hub->sl_marker_pos_changed(int(marked));
        hub->set_current_show_range(int(first), int(first + 30 * 300));
        QTRY_COMPARE_WITH_TIMEOUT(hub->get_l_tension(), 1.005f, settle_ms);
        QVERIFY(hub->is_valid_tension());
        hub->sl_marker_pos_changed(int(first + 3));
        QCOMPARE(hub->get_l_tension(), 1.001f);
    }

    void marker_at_the_present_shows_live_values()
    {
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        m_now += 1;
        hub->sl_tensor_packet(tension(5000, 222));
        SignalLog log(hub.get());
        hub->sl_marker_pos_changed(int(hub->current_second_show()));
        QCOMPARE(log.take(), marker_signals);
        QVERIFY(hub->is_live_shown());
        QCOMPARE(hub->get_l_tension(), 5.0f);
        QCOMPARE(hub->get_l_length(), 222.0f);
        QCOMPARE(hub->get_trawl_up_rope(), 30.0f);
        // The next cycle moves the present on and the marker standing on it with it: the
        // screen stays live, reading the new values, before the cursor reports.
        m_now += 3;
        hub->sl_tensor_packet(tension(6000, 223));
        hub->update_data();
        QVERIFY(hub->is_live_shown());
        QCOMPARE(hub->marker_time(), hub->current_second_show());
        QCOMPARE(hub->get_l_tension(), 6.0f);
        QVERIFY(!log.take().contains("liveShownChanged"));
    }

    // Under the playback band the instruments never read the present: nothing until a
    // recording is chosen, then the chosen second's recorded values before Play, and no
    // value at all where the recording has none.
    void playback_shows_recorded_values_only()
    {
        auto hub = hub_with_a_recording();
        m_now += 1;
        hub->sl_tensor_packet(tension(9000, 500));
        hub->sl_marker_pos_changed(int(hub->current_second_show()));  // the cursor on now
        QCOMPARE(hub->get_l_tension(), 9.0f);

        hub->enable_play(true);
        QVERIFY(!hub->is_live_shown());
        QCOMPARE(hub->get_l_tension(), 0.0f);
        QCOMPARE(hub->get_r_tension(), 0.0f);
        QCOMPARE(hub->get_l_length(), 0.0f);
        QCOMPARE(hub->get_trawl_up_rope(), 0.0f);
        QVERIFY(!hub->is_valid_pos());
        QVERIFY(!hub->is_valid_trawl_up_rope());

        SignalLog log(hub.get());
        hub->set_player_pos(uint(start_time + 6));
        const QStringList told = log.take();
        QVERIFY2(told.contains("sg_new_tension_data") && told.contains("sg_new_trawl_data"), qPrintable(told.join(' ')));
        QCOMPARE(hub->get_l_tension(), 2.0f);
        QCOMPARE(hub->get_r_tension(), 4.0f);
        QCOMPARE(hub->get_l_length(), 100.0f);
        QCOMPARE(hub->get_trawl_up_rope(), 33.0f);
        QVERIFY(hub->is_valid_pos());
        QCOMPARE(hub->latitude(), QStringLiteral("54°43.123N"));

        hub->set_player_pos(uint(start_time - 1000));
        QCOMPARE(hub->get_l_tension(), 0.0f);
        QCOMPARE(hub->get_l_length(), 0.0f);
        QCOMPARE(hub->get_trawl_up_rope(), 0.0f);
        QVERIFY(!hub->is_valid_pos());
        QVERIFY(!hub->is_valid_trawl_up_rope());
    }

    // A recording whose chunk is still on disk when it is chosen shows its values as soon
    // as the chunk has loaded, with no step of the player or report of the cursor.
    void chosen_recording_shows_once_its_chunk_has_loaded()
    {
        const qint64 start = start_time - 7200;
        QVERIFY(QDir().mkpath(data_folder() + QStringLiteral("/ropes_trawl")));
        QVERIFY(write_bytes(data_folder() + QStringLiteral("/%1.ldat").arg(start),
                            data_file_codec::encode_tension(tension_run(start, 200))));
        QVERIFY(write_bytes(data_folder() + QStringLiteral("/ropes_trawl/%1.ltwr").arg(start),
                            data_file_codec::encode_trawl({trawl_sample(start, 40, 12), trawl_sample(start + 600, 42, 12)})));
        auto hub = make_hub();
        HubCharts charts(*hub);
        QCOMPARE(hub->get_play_files(), QStringList{QString::number(start)});

        hub->enable_play(true);
        hub->set_player_pos(uint(start + 30));
        QCOMPARE(hub->get_l_tension(), 0.0f);  // not loaded yet: nothing, not the present
        hub->set_current_show_range(int(start + 30 - 600), int(start + 30));
        // tension_run: 1000 + i kg at start + 3 i seconds.
        QTRY_COMPARE_WITH_TIMEOUT(hub->get_l_tension(), 1.010f, settle_ms);
        QCOMPARE(hub->get_l_length(), 100.0f);
        QTRY_COMPARE_WITH_TIMEOUT(hub->get_trawl_up_rope(), 40.1f, settle_ms);
    }

    // A recording's position, spread and door values show their readouts while the
    // cursor stands on them, and leave nothing behind: back at the present, an
    // instrument this run never heard has no readout and no value.
    void recorded_values_leave_no_live_reading_behind()
    {
        const qint64 start = start_time - 7200;
        QVector<KoTensionSample> tensions = tension_run(start, 200);
        for (KoTensionSample& sample : tensions) {
            sample.position.valid = true;
            sample.position.latitude = 5443.1234;
        }
        KoTrawlSample trawl = trawl_sample(start, 40, 12);
        trawl.hor_opening = 60;
        trawl.port_door_depth = 33;
        trawl.starboard_door_depth = 34;
        KoTrawlSample later = trawl;
        later.time = int32_t(start + 600);
        QVERIFY(QDir().mkpath(data_folder() + QStringLiteral("/ropes_trawl")));
        QVERIFY(write_bytes(data_folder() + QStringLiteral("/%1.ldat").arg(start),
                            data_file_codec::encode_tension(tensions)));
        QVERIFY(write_bytes(data_folder() + QStringLiteral("/ropes_trawl/%1.ltwr").arg(start),
                            data_file_codec::encode_trawl({trawl, later})));
        auto hub = make_hub();
        HubCharts charts(*hub);
        const auto nothing_shown = [&hub]() -> QString {
            const std::pair<const char*, bool> flags[] = {
                {"pos_show", hub->is_pos_show()},
                {"valid_pos", hub->is_valid_pos()},
                {"show_hor_reveal", hub->is_show_hor_reveal()},
                {"valid_hor_reveal", hub->is_valid_trawl_hor_reveal()},
                {"show_port_door", hub->is_show_port_sensor_depth()},
                {"valid_port_door", hub->is_valid_trawl_port_sensor_depth()},
                {"show_starboard_door", hub->is_show_starboard_sensor_depth()},
                {"valid_starboard_door", hub->is_valid_trawl_starboard_sensor_depth()}};
            QStringList raised;
            for (const auto& [name, raised_flag] : flags) {
                if (raised_flag)
                    raised << QLatin1String(name);
            }
            return raised.join(QLatin1Char(' '));
        };
        QCOMPARE(nothing_shown(), QString());

        hub->sl_marker_pos_changed(int(start + 30));
        hub->set_current_show_range(int(start + 30 - 600), int(start + 30));
        QTRY_COMPARE_WITH_TIMEOUT(hub->get_trawl_hor_reveal(), 60.0f, settle_ms);
        QTRY_VERIFY_WITH_TIMEOUT(hub->is_valid_pos(), settle_ms);
        QVERIFY(!hub->is_live_shown());
        QVERIFY(hub->is_pos_show());
        QVERIFY(hub->is_show_hor_reveal());
        QVERIFY(hub->is_show_port_sensor_depth());
        QVERIFY(hub->is_show_starboard_sensor_depth());
        QCOMPARE(hub->get_trawl_starboard_sensor_depth(), 34.0f);

        hub->sl_marker_pos_changed(int(hub->current_second_show()));
        QVERIFY(hub->is_live_shown());
        QCOMPARE(nothing_shown(), QString());
        // Nor a cycle later, and nothing reaches the alarms as live.
        m_now += 3;
        hub->update_data();
        QCOMPARE(nothing_shown(), QString());
    }

    // A full-screen toggle pauses the marker: the cursor's next report is skipped. The
    // marker standing on the present still rides with it, so no history is shown.
    void a_paused_marker_on_the_present_stays_live()
    {
        auto hub = make_hub();
        FakeCursor cursor;
        hub->set_connect_marker_pos(&cursor);
        record_cycle(*hub, 1000, 30);
        emit cursor.sg_marker_time_changed(qint32(hub->current_second_show()));
        QVERIFY(hub->is_live_shown());
        QSignalSpy shown(hub.get(), &KoDataSource::liveShownChanged);
        hub->pause_update();
        for (int cycle = 0; cycle < 3; ++cycle) {
            record_cycle(*hub, 2000 + cycle, 31);
            QVERIFY2(hub->is_live_shown(), qPrintable(QStringLiteral("cycle %1").arg(cycle)));
            emit cursor.sg_marker_time_changed(qint32(hub->current_second_show()));
            QVERIFY(hub->is_live_shown());
            QCOMPARE(hub->get_l_tension(), 2.0f + 0.001f * float(cycle));
        }
        QCOMPARE(shown.count(), 0);
        // Moved off the present by the operator, it is history until it comes back.
        emit cursor.sg_marker_time_changed(qint32(hub->current_second_show() - 60));
        QVERIFY(!hub->is_live_shown());
        record_cycle(*hub, 3000, 32);
        QVERIFY(!hub->is_live_shown());
    }

    void player_speeds_data()
    {
        QTest::addColumn<uint>("speed");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<qint64>("advance");
        QTest::newRow("x1, nine ticks") << 1u << 9 << qint64(0);
        QTest::newRow("x1, ten ticks") << 1u << 10 << qint64(1);
        QTest::newRow("x1, a minute") << 1u << 600 << qint64(60);
        QTest::newRow("x10, one tick") << 10u << 1 << qint64(1);
        QTest::newRow("x10, ten ticks") << 10u << 10 << qint64(10);
        QTest::newRow("x60, ten ticks") << 60u << 10 << qint64(60);
    }

    void player_speeds()
    {
        QFETCH(uint, speed);
        QFETCH(int, ticks);
        QFETCH(qint64, advance);
        auto hub = make_hub();
        hub->enable_play(true);
        const uint from = uint(start_time - 3600);
        hub->set_player_pos(from);
        QCOMPARE(hub->current_second_show(), qint64(from));
        QCOMPARE(hub->marker_time(), qint64(from));
        hub->set_player_speed(speed);
        QSignalSpy updates(hub.get(), &KoDataSource::graphUpdate);
        for (int i = 0; i < ticks; ++i)
            hub->step_player();
        QCOMPARE(updates.count(), ticks);
        QCOMPARE(hub->current_second_show(), qint64(from) + advance);
        // The update cycle records on but leaves the player's time alone.
        hub->update_data();
        QCOMPARE(hub->current_second_show(), qint64(from) + advance);
    }

    void player_timer_drives_the_player()
    {
        auto hub = make_hub();
        hub->enable_play(true);
        hub->set_player_pos(uint(start_time));
        hub->set_player_speed(10);
        hub->enable_play_playeer(true);
        QVERIFY(hub->is_player_running());
        QTRY_VERIFY_WITH_TIMEOUT(hub->current_second_show() >= start_time + 2, settle_ms);
        hub->enable_play_playeer(false);
        QVERIFY(!hub->is_player_running());
        QVERIFY(!hub->findChild<QTimer*>(QStringLiteral("player_timer"))->isActive());
    }

    void play_mode_on_and_off()
    {
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        hub->sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(60));
        SignalLog log(hub.get());
        hub->enable_play(true);
        QCOMPARE(log.take(), (QStringList{"valid_posChanged", "valid_speedChanged", "valid_courseChanged",
                                          "valid_horRevealChanged", "valid_sensorDepthPortChanged",
                                          "valid_sensorDepthStarboardChanged", "valid_revealChanged",
                                          "valid_trawlChanged", "posChanged", "speedChanged", "courseChanged",
                                          "sg_new_tension_data", "sg_new_trawl_data", "playModeChanged",
                                          "liveShownChanged"}));
        QVERIFY(hub->is_play_mode());
        QVERIFY(!hub->is_show_hor_reveal());
        hub->set_player_pos(uint(start_time - 500));
        hub->set_player_speed(10);
        hub->enable_play_playeer(true);
        log.take();

        m_now = start_time + 100;
        hub->enable_play(false);
        QCOMPARE(log.take(), (QStringList{"valid_revealChanged", "valid_posChanged", "valid_speedChanged",
                                          "valid_courseChanged", "valid_horRevealChanged",
                                          "valid_sensorDepthPortChanged", "valid_sensorDepthStarboardChanged",
                                          "valid_trawlChanged", "posChanged", "speedChanged", "courseChanged",
                                          "sg_new_tension_data", "sg_new_trawl_data", "graphUpdate",
                                          "playModeChanged"}));
        QVERIFY(!hub->is_play_mode());
        QVERIFY(!hub->is_player_running());
        QVERIFY(!hub->findChild<QTimer*>(QStringLiteral("player_timer"))->isActive());
        QCOMPARE(hub->current_second_show(), start_time + 100);
        // The snapshot is the live copy until the cursor reports the present.
        QCOMPARE(hub->get_l_tension(), 1.0f);
    }

    void auto_range_data()
    {
        QTest::addColumn<float>("headrope");  // negative: no trawl
        QTest::addColumn<float>("bottom");    // negative: none
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::newRow("trawl in the last two minutes") << 37.2f << -1.0f << 20.0f << 95.0f;
        QTest::newRow("no trawl, shallow bottom") << -1.0f << -1.0f << 0.0f << 50.0f;
        QTest::newRow("no trawl, bottom at 50 m") << -1.0f << 50.0f << 0.0f << 75.0f;
    }

    void auto_range()
    {
        QFETCH(float, headrope);
        QFETCH(float, bottom);
        QFETCH(float, min);
        QFETCH(float, max);
        settings_set_value("manual_speed", 0);
        auto hub = make_hub();
        hub->set_current_show_range(int(start_time - 600), int(start_time + 600));
        for (int i = 0; i < 3; ++i) {
            m_now += 3;
            if (headrope >= 0) {
                hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(headrope));
                hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(52.8f - 37.2f));
            }
            if (bottom >= 0) {
                KoDepthDataNmeaStruct sounding;
                sounding.depth = bottom;
                hub->sl_sounder_depth_packet(sounding);
            }
            hub->update_data();
        }
        QSignalSpy changed(hub.get(), &KoDataSource::twGraphRangeChanged);
        hub->calc_tw_auto_range();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(hub->tw_graph_min(), min);
        QCOMPARE(hub->tw_graph_max(), max);
    }

    void auto_range_follows_the_marker_a_second_later()
    {
        settings_set_value("auto_mode_graph", true);
        auto hub = make_hub();
        QCOMPARE(hub->tw_graph_max(), 25.0f);
        QSignalSpy changed(hub.get(), &KoDataSource::twGraphRangeChanged);
        hub->sl_marker_pos_changed(int(start_time));
        QCOMPARE(changed.count(), 0);
        QVERIFY(changed.wait(settle_ms));
        QCOMPARE(hub->tw_graph_max(), 50.0f);
    }

    // A drag reports the marker a hundred times a second: the range is worked out once for
    // the burst, not once for every report.
    void a_dragged_marker_works_out_the_range_once()
    {
        settings_set_value("auto_mode_graph", true);
        auto hub = make_hub();
        QSignalSpy changed(hub.get(), &KoDataSource::twGraphRangeChanged);
        for (int i = 0; i < 100; ++i)
            hub->sl_marker_pos_changed(int(start_time - 100 + i));
        QVERIFY(changed.wait(settle_ms));
        QTest::qWait(300);
        QCOMPARE(changed.count(), 1);
    }

    void delayed_calls_end_with_the_hub()
    {
        // Under the address sanitizer a call on the destroyed hub would end the test.
        settings_set_value("auto_mode_graph", true);
        auto* hub = new KoDataSource();
        hub->sl_marker_pos_changed(int(start_time));
        QSignalSpy gone(hub, &QObject::destroyed);
        delete hub;
        QCOMPARE(gone.count(), 1);
        QTest::qWait(1300);
    }

    void source_change_starts_new_chunks()
    {
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        const int live_start = hub->tension_controller()->current_chunk()->start_time();
        hub->sl_switch_demo_mode();
        record_cycle(*hub, 1000, 30);
        for (KoControllerBase* controller : std::initializer_list<KoControllerBase*>{
                 hub->tension_controller(), hub->depth_controller(), hub->trawl_controller()}) {
            QCOMPARE(controller->current_chunk()->start_time(), int(start_time + 6));
            QCOMPARE(controller->current_chunk()->sample_count(), 1);
            QVERIFY(controller->chunk(live_start));
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data_folder() + QStringLiteral("/%1.ndat").arg(live_start)), settle_ms);
    }

    void saving_and_removal_reach_all_controllers()
    {
        auto hub = make_hub();
        hub->enable_save(true);
        QVERIFY(hub->is_saving());
        QVERIFY(hub->tension_controller()->is_saving() && hub->depth_controller()->is_saving()
                && hub->trawl_controller()->is_saving());
        hub->enable_save(false);
        QVERIFY(!hub->tension_controller()->is_saving() && !hub->depth_controller()->is_saving()
                && !hub->trawl_controller()->is_saving());

        const QStringList files{"/1600000000.ndat", "/ropes_trawl/1600000000.ltwr", "/depth_trawl/1600000000.ndpt"};
        for (const QString& name : files) {
            QFile file(data_folder() + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        hub->remove_file_data(1600000000u);
        for (const QString& name : files)
            QVERIFY2(!QFile::exists(data_folder() + name), qPrintable(name));
    }

    // Deleting a tension recording of [start, start + 597] takes its files, the trawl and
    // depth files of its start time, and beyond them only those of its kind lying wholly
    // in its span.
    void deleting_a_recording_data()
    {
        QTest::addColumn<bool>("tension_kept");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("removed");
        const QString trawl = QStringLiteral("ropes_trawl");
        const QString depth = QStringLiteral("depth_trawl");
        struct Row {
            const char* name;
            bool tension_kept;
            QString family;
            int from, to;
            bool kept, removed;
        };
        const Row rows[] = {
            {"same start, automatic", false, trawl, 0, 597, false, true},
            {"same start, the other kind", false, depth, 0, 900, true, true},
            {"inside, automatic with automatic", false, trawl, 3, 300, false, true},
            {"inside, kept with kept", true, depth, 6, 597, true, true},
            {"inside, kept with automatic", false, trawl, 3, 300, true, false},
            {"inside, automatic with kept", true, depth, 6, 300, false, false},
            {"starts inside, runs on for hours", false, trawl, 300, 300 + 5 * 3600, false, false},
            {"ends one second after", true, trawl, 3, 598, true, false},
            {"starts after", false, depth, 700, 800, false, false},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.tension_kept << row.family << row.from << row.to << row.kept << row.removed;
    }
    void deleting_a_recording()
    {
        QFETCH(bool, tension_kept);
        QFETCH(QString, family);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, kept);
        QFETCH(bool, removed);
        auto hub = make_hub();
        const qint64 start = 1600100000;
        const QString tension_path = data_folder() + QStringLiteral("/%1%2").arg(start).arg(tension_kept ? ".ldat" : ".ndat");
        QVERIFY(write_bytes(tension_path, data_file_codec::encode_tension(tension_run(start, 200))));
        const qint64 file_start = start + from;
        QByteArray bytes;
        if (family == QStringLiteral("ropes_trawl"))
            bytes = data_file_codec::encode_trawl({trawl_sample(file_start, 30, 10), trawl_sample(start + to, 31, 10)});
        else
            bytes = data_file_codec::encode_depth({depth_sample(file_start, 60), depth_sample(start + to, 61)});
        const QString extension = family == QStringLiteral("ropes_trawl") ? (kept ? ".ltwr" : ".ntwr")
                                                                           : (kept ? ".ldpt" : ".ndpt");
        const QString path = data_folder() + QStringLiteral("/%1/%2%3").arg(family).arg(file_start).arg(extension);
        QVERIFY(write_bytes(path, bytes));
        for (KoControllerBase* controller : {static_cast<KoControllerBase*>(hub->tension_controller()),
                                             static_cast<KoControllerBase*>(hub->depth_controller()),
                                             static_cast<KoControllerBase*>(hub->trawl_controller())})
            controller->rescan_available_files();
        hub->remove_file_data(uint(start));
        QVERIFY(!QFile::exists(tension_path));
        QCOMPARE(!QFile::exists(path), removed);
        KoControllerBase* alongside = family == QStringLiteral("ropes_trawl")
            ? static_cast<KoControllerBase*>(hub->trawl_controller())
            : static_cast<KoControllerBase*>(hub->depth_controller());
        const auto& listed = alongside->available_times();
        QCOMPARE(std::find(listed.begin(), listed.end(), int(file_start)) == listed.end(), removed);
    }

    // A meter lost for longer than its readings stay valid and back within the gap that
    // starts a chunk: its new stretch is a chunk of its own, so the chart shows the gap
    // instead of a line joining the two.
    void a_lost_meter_leaves_a_gap()
    {
        auto hub = make_hub();
        for (int i = 0; i < 4; ++i)
            record_cycle(*hub, 1000 + 10 * i, 30, 1);
        KoChunkBase* before = hub->tension_controller()->current_chunk();
        QVERIFY(before);
        const qint64 last_reading = m_now;
        while (hub->is_live_tension_valid()) {
            m_now += 1;
            hub->update_data();
            QVERIFY(m_now < last_reading + 30);
        }
        QVERIFY(m_now - before->last_time() <= 5);
        m_now += 1;
        hub->sl_tensor_packet(tension(2000));
        hub->update_data();
        KoChunkBase* after = hub->tension_controller()->current_chunk();
        QVERIFY(after);
        QVERIFY(after != before);
        QCOMPARE(after->start_time(), int(m_now));
        QCOMPARE(after->sample_count(), 1);
        QVERIFY(after->start_time() - before->last_time() <= 5);
    }

    void play_list_is_the_tension_controllers()
    {
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        for (int dt : {1600000000, 1600010000}) {
            QFile file(data_folder() + QStringLiteral("/%1.ndat").arg(dt));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        hub->tension_controller()->rescan_available_files();
        QCOMPARE(hub->get_play_files(), (QStringList{"1600010000", "1600000000"}));
    }

    // The recording being written heads the player's list, plays up to its newest sample
    // and on as it grows, and cannot be removed while it records.
    void recording_in_progress_plays_up_to_its_newest_sample()
    {
        auto hub = make_hub();
        QCOMPARE(hub->get_play_list(), QVariantList());
        QFile older(data_folder() + QStringLiteral("/1600000000.ndat"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();
        hub->tension_controller()->rescan_available_files();
        for (int i = 0; i < 5; ++i)
            record_cycle(*hub, 1000 * (i + 1), 30);
        const int recording = hub->tension_controller()->current_chunk()->start_time();
        const QVariantList list = hub->get_play_list();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toMap().value("time").toDouble(), double(recording));
        QCOMPARE(list[0].toMap().value("recording").toBool(), true);
        QCOMPARE(list[1].toMap().value("time").toDouble(), 1600000000.0);
        QCOMPARE(list[1].toMap().value("recording").toBool(), false);
        QCOMPARE(hub->play_file_end(uint(recording)), double(m_now));

        // Played second by second up to its newest sample, the values are those recorded.
        hub->enable_play(true);
        hub->set_player_pos(uint(recording));
        hub->set_player_speed(10);
        while (hub->current_second_show() < m_now)
            hub->step_player();
        QCOMPARE(hub->current_second_show(), m_now);
        hub->sl_marker_pos_changed(int(hub->current_second_show()));
        QCOMPARE(hub->get_l_tension(), 5.0f);
        // It goes on recording while it plays, and the new sample plays too.
        record_cycle(*hub, 6000, 30);
        for (int i = 0; i < 3; ++i)
            hub->step_player();
        QCOMPARE(hub->current_second_show(), m_now);
        hub->sl_marker_pos_changed(int(hub->current_second_show()));
        QCOMPARE(hub->get_l_tension(), 6.0f);

        hub->remove_file_data(uint(recording));
        QCOMPARE(hub->tension_controller()->current_chunk()->start_time(), recording);
        QCOMPARE(hub->get_play_list().value(0).toMap().value("time").toDouble(), double(recording));
        hub->save_recordings_now();
        QVERIFY(QFile::exists(data_folder() + QStringLiteral("/%1.ndat").arg(recording)));
        QCOMPARE(read_tension_file(data_folder() + QStringLiteral("/%1.ndat").arg(recording)).size(), 6);
    }

    // What the player lists, newest first: start time and whether the demonstration made it.
    static QList<QPair<int, bool>> listed(KoDataSource& hub)
    {
        QList<QPair<int, bool>> rows;
        for (const QVariant& entry : hub.get_play_list()) {
            const QVariantMap row = entry.toMap();
            rows << qMakePair(row.value("time").toInt(), row.value("demonstration").toBool());
        }
        return rows;
    }

    // The demonstration's recordings are told from the instruments' in the play list, the
    // same after a restart; the data files keep their format and a folder of an older
    // version (no side file) lists every recording as the instruments'.
    void demonstration_recordings_are_marked()
    {
        const QString side_file = data_folder() + QStringLiteral("/demo_recordings.txt");
        int live_before = 0, demonstration = 0, live_after = 0;
        {
            auto hub = make_hub();
            for (int i = 0; i < 3; ++i)
                record_cycle(*hub, 1000, 30);
            live_before = hub->tension_controller()->current_chunk()->start_time();
            QVERIFY(!QFile::exists(side_file));
            // Back to back, three seconds apart: only the source tells the recordings apart.
            hub->set_demonstration(true);
            for (int i = 0; i < 3; ++i)
                record_cycle(*hub, 2000, 30);
            demonstration = hub->tension_controller()->current_chunk()->start_time();
            QCOMPARE(demonstration, live_before + 9);
            QCOMPARE(listed(*hub), (QList<QPair<int, bool>>{{demonstration, true}, {live_before, false}}));
            hub->set_demonstration(false);
            for (int i = 0; i < 3; ++i)
                record_cycle(*hub, 3000, 30);
            live_after = hub->tension_controller()->current_chunk()->start_time();
            QCOMPARE(listed(*hub), (QList<QPair<int, bool>>{{live_after, false}, {demonstration, true}, {live_before, false}}));
        }
        // The data files are the ones of any recording; the side file names the one.
        for (int recording : {live_before, demonstration, live_after}) {
            const auto samples = read_tension_file(data_folder() + QStringLiteral("/%1.ndat").arg(recording));
            QVERIFY(!samples.isEmpty());
            QCOMPARE(samples.first().time, recording);
            QCOMPARE(samples.last().time, recording + 6);
        }
        QFile side(side_file);
        QVERIFY(side.open(QIODevice::ReadOnly));
        QCOMPARE(side.readAll(), QByteArray::number(demonstration) + '\n');
        side.close();

        // After a restart, with garbage and a recording that is gone in the side file.
        QVERIFY(side.open(QIODevice::Append));
        side.write("garbage\n-5\n1600000000\n\n12abc\n");
        side.close();
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30, 100);
        const int now_recording = hub->tension_controller()->current_chunk()->start_time();
        QCOMPARE(listed(*hub), (QList<QPair<int, bool>>{{now_recording, false}, {live_after, false},
                                                        {demonstration, true}, {live_before, false}}));

        // Deleting it takes it from the side file, with what was not a recording.
        hub->remove_file_data(uint(demonstration));
        QVERIFY(side.open(QIODevice::ReadOnly));
        QCOMPARE(side.readAll(), QByteArray());
        side.close();

    }

    // A mark the retention cleaner left behind (its recording deleted, the list not yet
    // written again) does not make a new recording of the same second, after the clock
    // was set back, the demonstration's.
    void a_left_over_mark_is_not_taken_by_a_new_recording()
    {
        QFile side(data_folder() + QStringLiteral("/demo_recordings.txt"));
        QVERIFY(side.open(QIODevice::WriteOnly));
        side.write(QByteArray::number(m_now + 3) + '\n');
        side.close();
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        QCOMPARE(listed(*hub), (QList<QPair<int, bool>>{{int(m_now), false}}));
    }

    // An older folder, without the side file: every recording is the instruments'.
    void recordings_of_an_older_folder_are_the_instruments()
    {
        for (int dt : {1600000000, 1600010000}) {
            QFile file(data_folder() + QStringLiteral("/%1.ndat").arg(dt));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto hub = make_hub();
        record_cycle(*hub, 1000, 30);
        const int recording = hub->tension_controller()->current_chunk()->start_time();
        QCOMPARE(listed(*hub), (QList<QPair<int, bool>>{{recording, false}, {1600010000, false}, {1600000000, false}}));
        QVERIFY(!QFile::exists(data_folder() + QStringLiteral("/demo_recordings.txt")));
    }

    void cleaner_once_per_four_hours()
    {
        m_now = 1700006400 - 7;  // a four-hour boundary 7 s ahead
        auto hub = make_hub();
        const auto cleaners = [&hub] { return hub->findChildren<KoLogCleaner*>().size(); };

        // A file that appears meanwhile is listed once a cleaner has finished.
        QFile file(data_folder() + QStringLiteral("/1700000000.ndat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        hub->update_data();  // 6400 - 7: the period of the construction
        QCOMPARE(cleaners(), 0);
        m_now += 3;
        hub->update_data();  // - 4
        QCOMPARE(cleaners(), 0);
        m_now += 6;
        hub->update_data();  // + 2: a new period, though not its first second
        QCOMPARE(cleaners(), 1);
        m_now += 3;
        hub->update_data();  // + 5: the same period
        m_now += 14400;
        hub->update_data();  // the next period, while the last cleaner has not reported
        QCOMPARE(cleaners(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(cleaners(), 0, settle_ms);
        QVERIFY(hub->tension_controller()->available_times().front() == 1700000000);
        m_now += 3;
        hub->update_data();  // that period's clean, now that none runs
        QCOMPARE(cleaners(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(cleaners(), 0, settle_ms);
    }

    // The clock of the PC set right by GPS: a week of recordings survives a start with
    // the clock far ahead, a step of 8 days ahead while recording, and a step back, each
    // noticed in the log.
    void clock_steps_delete_no_recordings()
    {
        const qint64 recorded_until = start_time - 1000;
        QStringList paths;
        for (qint64 t = recorded_until - 6 * 86400; t <= recorded_until; t += 3 * 3600) {
            paths << data_folder() + QStringLiteral("/%1.ndat").arg(t)
                  << data_folder() + QStringLiteral("/ropes_trawl/%1.ntwr").arg(t + 3)
                  << data_folder() + QStringLiteral("/depth_trawl/%1.ndpt").arg(t + 3);
        }
        QDir().mkpath(data_folder() + QStringLiteral("/ropes_trawl"));
        QDir().mkpath(data_folder() + QStringLiteral("/depth_trawl"));
        for (const QString& path : paths)
            QVERIFY(write_bytes(path, QByteArray()));
        const auto all_there = [&paths] {
            return std::all_of(paths.begin(), paths.end(), [](const QString& p) { return QFile::exists(p); });
        };
        MessageCounter ahead(QStringLiteral("KoLogCleaner: Часы ушли вперёд или запись прерывалась"));
        MessageCounter behind(QStringLiteral("KoLogCleaner: Часы отстают от последней записи"));

        // The clean of the construction runs by the wall clock, years ahead of these
        // recordings, as a start with the clock stepped ahead.
        auto hub = make_hub();
        const auto cleaners = [&hub] { return hub->findChildren<KoLogCleaner*>().size(); };
        QVERIFY(all_there());
        QCOMPARE(ahead.count(), 1);

        // At the recordings' time, then stepped 8 days ahead while recording; the clean of
        // the next four-hour period keeps everything.
        for (int i = 0; i < 3; ++i)
            record_cycle(*hub, 1000 + i, 30);
        m_now += 8 * 86400;
        record_cycle(*hub, 1100, 30);  // a new four-hour period: its clean
        QTRY_COMPARE_WITH_TIMEOUT(cleaners(), 0, settle_ms);
        QVERIFY(all_there());
        // A minute recorded under the new clock reaches its file.
        for (int i = 0; i < 21; ++i)
            record_cycle(*hub, 1101 + i, 30);
        hub->tension_controller()->wait_for_saves();
        m_now += 14400;
        record_cycle(*hub, 1200, 30);
        QCOMPARE(cleaners(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(cleaners(), 0, settle_ms);
        QVERIFY(all_there());
        QVERIFY(ahead.count() >= 2);

        // Stepped back three days: nothing goes either, and the step is told.
        m_now -= 3 * 86400 + 14400;
        record_cycle(*hub, 1300, 30);
        m_now += 14400;
        record_cycle(*hub, 1301, 30);
        QVERIFY(cleaners() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(cleaners(), 0, settle_ms);
        QVERIFY(all_there());
        QCOMPARE(behind.count(), 1);
    }
};

int main(int argc, char* argv[])
{
    // The chart series need a GUI application.
    QApplication app(argc, argv);
    TestKoDataSourceCharts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ko_data_source_charts.moc"
