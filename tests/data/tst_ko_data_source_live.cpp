// The hub's live values driven through its packet slots and update cycle with a set
// clock: validity and staleness, the signals in order, the bottom point under the trawl,
// the near-bottom test and the settings it reads.

#include "data/ko_data_source.h"
#include "hub_packets.h"
#include "hub_test_case.h"
#include "settings/ko_settings.h"
#include "signal_log.h"

#include <QtTest>

#include <limits>
#include <memory>

namespace {

using hub_test::door;
using hub_test::value_record;

// Tensions go in as integers a thousand times the figure the hub's getters return, so the defaults
// 1500 and 2500 read back as 1.5 and 2.5. The two sides differ in tension and in the sign of block
// speed, so a mix-up of left and right fails a comparison.
KoDataTensionStruct tension(int l_length, int r_length, int l_tension = 1500, int r_tension = 2500)
{
    KoDataTensionStruct record;
    record.l_block_speed = 0.5f;
    record.r_block_speed = -0.25f;
    record.l_tension = l_tension;
    record.r_tension = r_tension;
    // The record holds lengths as qint16, so a test may not pass more than 32767 here; the cast
    // would silently change a larger number.
    record.l_length = qint16(l_length);
    record.r_length = qint16(r_length);
    return record;
}

KoSpeedDataNmeaStruct speed(float knots)
{
    // Only the speed is filled in. The validity part of the record keeps its default, on which the
    // signal lists expected in packet_signals() depend.
    KoSpeedDataNmeaStruct record;
    record.speed = knots;
    return record;
}

KoDepthDataNmeaStruct sounding(float depth)
{
    KoDepthDataNmeaStruct record;
    record.depth = depth;
    return record;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Time is m_now, which moves only when a test changes it, so staleness is
// checked to the exact second without waiting. The usual pattern is to build a hub, attach a
// SignalLog, feed packets, move the clock, call update_data() by hand and compare signals and
// getters. Only the last two tests wait on the real event loop.
class TestKoDataSourceLive : public HubTestCase {
    Q_OBJECT

    // Feeds the hub one sounding per second from `from` seconds ago up to now, each
    // `depth_base` minus its age, so the depth tells how old the chosen sounding is.
    void sound_each_second(KoDataSource& hub, int from, int to_ago = 0, float depth_base = 1000)
    {
        // The hub stamps a sounding with the clock at the moment it arrives, so the clock itself
        // is wound back for each packet and restored afterwards. Without the restore, packets fed
        // later in the test would carry the time of the last sounding.
        const qint64 now = m_now;
        // Runs from the oldest to the newest, so receive times only rise. With from = 200 and
        // to_ago = 3 it feeds 198 soundings, from 800 m at 200 s old to 997 m at 3 s old.
        for (int age = from; age >= to_ago; --age) {
            m_now = now - age;
            hub.sl_sounder_depth_packet(sounding(depth_base - float(age)));
        }
        m_now = now;
    }

private slots:
    // Pins the edge of the staleness rule: an age of exactly 5 s is still valid and 6 s is not.
    // Going stale zeroes tensions and block speeds but keeps the warp lengths, so code that reads
    // a length must not take it as proof of a live sensor.
    void tension_goes_stale_after_five_seconds()
    {
        auto hub = make_hub();
        SignalLog log(hub.get());
        hub->sl_tensor_packet(tension(120, 130));
        QCOMPARE(log.take(), QStringList{"sg_new_tension_data"});
        QVERIFY(hub->is_live_tension_valid());

        // The cycle may emit other signals here, so only the absence of the tension signal is
        // tested. take() also empties the log, which lets the next check count signals of its own
        // cycle alone.
        m_now = start_time + 5;
        hub->update_data();
        QVERIFY(!log.take().contains("sg_new_tension_data"));
        QCOMPARE(hub->get_live_l_tension(), 1.5f);
        QCOMPARE(hub->get_live_r_tension(), 2.5f);

        m_now = start_time + 6;
        hub->update_data();
        // Four values drop to zero at once, yet they are announced with one signal, not one per
        // side or per value.
        QCOMPARE(log.take().count("sg_new_tension_data"), 1);
        QVERIFY(!hub->is_live_tension_valid());
        QCOMPARE(hub->get_live_l_tension(), 0.0f);
        QCOMPARE(hub->get_live_r_tension(), 0.0f);
        QCOMPARE(hub->get_live_l_block_speed(), 0.0f);
        QCOMPARE(hub->get_live_r_block_speed(), 0.0f);
        QCOMPARE(hub->get_live_l_length(), 120.0f);
        QCOMPARE(hub->get_live_r_length(), 130.0f);

        // Stale once: the next cycle has nothing to report.
        m_now = start_time + 9;
        hub->update_data();
        QVERIFY(!log.take().contains("sg_new_tension_data"));
    }

    // Receive times and the shown second have to be held in 64 bits. The packet arrives at the
    // 32-bit maximum minus 2 and is tested at maximum plus 3, an age of 5 s. Held in 32 bits, the
    // later second would not fit and the age could not come out as 5.
    void times_beyond_32_bits_stay_in_order()
    {
        // A receive time near the end of the 32-bit range, staleness tested past it.
        m_now = std::numeric_limits<qint32>::max() - 2;
        auto hub = make_hub();
        hub->sl_tensor_packet(tension(120, 130));
        m_now += 5;
        hub->update_data();
        QVERIFY(hub->is_live_tension_valid());
        QCOMPARE(hub->current_second_show(), qint64(std::numeric_limits<qint32>::max()) + 3);
        // One second more makes the age 6 s, so the same limit must hold when the two times lie on
        // either side of the 32-bit edge.
        m_now += 1;
        hub->update_data();
        QVERIFY(!hub->is_live_tension_valid());
    }

    // Each row gives the signals of a first packet and of an identical second one. For the trawl
    // sensors the validity signal comes only on the change from invalid to valid, so it is missing
    // from the second list.
    void packet_signals_data()
    {
        // The number selects the case in the switch of packet_signals(), so rows and cases must be
        // changed together. A kind without a case feeds nothing, which would go unnoticed in a row
        // that expects empty lists.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("tension") << 0 << QStringList{"sg_new_tension_data"} << QStringList{"sg_new_tension_data"};
                // The producers leave every record invalid, so each one reports its validity.
        QTest::newRow("position") << 1 << QStringList{"valid_posChanged", "posChanged"}
                                  << QStringList{"valid_posChanged", "posChanged"};
        QTest::newRow("speed") << 2 << QStringList{"valid_speedChanged", "speedChanged"}
                               << QStringList{"valid_speedChanged", "speedChanged"};
        QTest::newRow("course") << 3 << QStringList{"valid_courseChanged", "courseChanged"}
                                << QStringList{"valid_courseChanged", "courseChanged"};
        // Soundings and trawl depths announce nothing on arrival. Their effect shows in the next
        // update cycle, when the bottom point is worked out from them.
        QTest::newRow("sounder") << 4 << QStringList() << QStringList();
        QTest::newRow("trawl depth") << 5 << QStringList() << QStringList();
        QTest::newRow("headrope") << 6 << QStringList{"valid_trawlChanged", "sg_new_trawl_data"}
                                  << QStringList{"sg_new_trawl_data"};
        QTest::newRow("opening") << 7 << QStringList{"valid_revealChanged", "sg_new_trawl_data"}
                                 << QStringList{"sg_new_trawl_data"};
        QTest::newRow("horizontal opening") << 8 << QStringList{"valid_horRevealChanged", "sg_new_trawl_data"}
                                            << QStringList{"sg_new_trawl_data"};
        QTest::newRow("port door") << 9 << QStringList{"valid_sensorDepthPortChanged", "sg_new_trawl_data"}
                                   << QStringList{"sg_new_trawl_data"};
        QTest::newRow("starboard door") << 10
                                        << QStringList{"valid_sensorDepthStarboardChanged", "sg_new_trawl_data"}
                                        << QStringList{"sg_new_trawl_data"};
        // Side 2 is neither port (0) nor starboard (1). The packet still reports new trawl data,
        // but no door's validity changes.
        QTest::newRow("door of no side") << 11 << QStringList{"sg_new_trawl_data"} << QStringList{"sg_new_trawl_data"};
    }

    void packet_signals()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        auto hub = make_hub();
        SignalLog log(hub.get());
        // The packets go straight into the slots with the clock standing still, so no update cycle
        // or staleness check can add signals between the two feeds.
        const auto feed = [&] {
            switch (kind) {
            case 0: hub->sl_tensor_packet(tension(100, 100)); break;
            case 1: hub->sl_position_packet(KoPositionDataNmeaStruct()); break;
            case 2: hub->sl_speed_packet(speed(3)); break;
            case 3: hub->sl_course_packet(KoCourseDataNmeaStruct()); break;
            case 4: hub->sl_sounder_depth_packet(sounding(40)); break;
            case 5: hub->sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(10)); break;
            case 6: hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(30)); break;
            case 7: hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(8)); break;
            case 8: hub->sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(60)); break;
            case 9: hub->sl_tw_sensor_depth_packet(door(20, 0)); break;
            case 10: hub->sl_tw_sensor_depth_packet(door(21, 1)); break;
            case 11: hub->sl_tw_sensor_depth_packet(door(22, 2)); break;
            }
        };
        feed();
        QCOMPARE(log.take(), first);
        feed();
        QCOMPARE(log.take(), second);
    }

    // All 6000 soundings arrive within the same second of the set clock, so age cannot thin them
    // out; the limit checked here is one on their number.
    void sounder_history_keeps_the_last_3599()
    {
        auto hub = make_hub();
        for (int i = 0; i < 6000; ++i)
            hub->sl_sounder_depth_packet(sounding(float(i)));
        QCOMPARE(hub->sounder_history_size(), 3599);
    }

    void records_set_their_show_flags_and_door_sides()
    {
        auto hub = make_hub();
        hub->sl_position_packet(KoPositionDataNmeaStruct());
        hub->sl_speed_packet(speed(3));
        hub->sl_course_packet(KoCourseDataNmeaStruct());
        hub->sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(60));
        hub->sl_tw_sensor_depth_packet(door(21, 1));
        // The odd depth of 99 would show up if a record with an unknown side were stored under
        // either door. Starboard must keep its 21 and port its initial 0.
        hub->sl_tw_sensor_depth_packet(door(99, 2));
        QVERIFY(hub->is_pos_show() && hub->is_speed_show() && hub->is_course_show());
        QVERIFY(hub->is_show_hor_reveal());
        QVERIFY(hub->is_show_starboard_sensor_depth());
        QVERIFY(!hub->is_show_port_sensor_depth());
        QVERIFY(!hub->is_valid_trawl_port_sensor_depth());
        QCOMPARE(hub->get_trawl_starboard_sensor_depth(), 21.0f);
        QCOMPARE(hub->get_trawl_port_sensor_depth(), 0.0f);
    }

    // Follows one full set of sensors through the cycles at 5, 6, 10 and 11 s after their packets.
    // The lists are compared whole, so both the order of the signals and the absence of others are
    // part of the contract.
    void stale_values_and_their_signals_in_cycle_order()
    {
        auto hub = make_hub();
        hub->sl_tensor_packet(tension(100, 100));
        KoPositionDataNmeaStruct position;
        // Coordinates are degrees times 100 plus minutes, so 5443.1234 is 54 degrees and 43.1234
        // minutes. A negative longitude means west.
        position.latitude = 5443.1234;
        position.longitude = -2030.456;
        hub->sl_position_packet(position);
        hub->sl_speed_packet(speed(12.37f));
        KoCourseDataNmeaStruct course;
        course.course = 123.45f;
        hub->sl_course_packet(course);
        hub->sl_sounder_depth_packet(sounding(80));
        hub->sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(20));
        hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(30));
        hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(8));
        hub->sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(60));
        hub->sl_tw_sensor_depth_packet(door(20, 0));
        hub->sl_tw_sensor_depth_packet(door(21, 1));
        // The log is attached after the feeding, so the signals of the packets themselves stay out
        // of the lists below.
        SignalLog log(hub.get());

        m_now = start_time + 5;
        hub->update_data();
        // The marker has not moved off the present: it rides along, the screen stays live.
        QCOMPARE(log.take(), (QStringList{"sg_tension_recorded", "sg_new_trawl_data", "sg_new_trawl_depth_data",
                                          "graphUpdate"}));
        QVERIFY(hub->is_live_shown());
        QVERIFY(hub->is_bottom_point_valid());
        // The headrope at 30 m plus the trawl depth of 20 m gives 50 m. The sounder's 80 m is at
        // hand too but is not used while both trawl values are live.
        QCOMPARE(hub->bottom_point(), 50.0f);
        QCOMPARE(hub->speed_for_calculation(), 12.37f);
        QCOMPARE(hub->sounder_history_size(), 1);

        // Every sensor is now 6 s old and is dropped in a fixed order, with graphUpdate last, so a
        // listener to that signal finds the validity flags already settled. Neither the
        // recorded-tension nor the trawl-depth signal comes, as there is no live value behind
        // them.
        m_now = start_time + 6;
        hub->update_data();
        QCOMPARE(log.take(), (QStringList{"sg_new_tension_data", "valid_posChanged", "valid_speedChanged",
                                          "valid_courseChanged", "valid_revealChanged", "valid_horRevealChanged",
                                          "valid_sensorDepthPortChanged", "valid_sensorDepthStarboardChanged",
                                          "valid_trawlChanged", "graphUpdate"}));
        // The lone sounding is gone at 6 s. Age alone does not decide this: in bottom_point() a
        // sounding 93 s old is still picked while newer ones keep coming.
        QCOMPARE(hub->sounder_history_size(), 0);
        QCOMPARE(hub->current_second_show(), start_time + 6);
        // The bottom point found at 5 s is valid until 10 s; one second later it is not.
        QVERIFY(hub->is_bottom_point_valid());
        m_now = start_time + 10;
        hub->update_data();
        QVERIFY(hub->is_bottom_point_valid());
        m_now = start_time + 11;
        hub->update_data();
        QVERIFY(!hub->is_bottom_point_valid());
        // Live values keep their last figures; the speed falls back to the manual 5 kn.
        QCOMPARE(hub->speed_for_calculation(), 5.0f);
        QCOMPARE(hub->get_live_l_length(), 100.0f);
    }

    // Switching the source hides what was shown and makes the opening and door values invalid at
    // once, without waiting for them to go stale. The clock does not move and no cycle runs, so
    // everything seen here comes from the switch itself.
    void show_reset_clears_flags_and_reports_in_order()
    {
        auto hub = make_hub();
        hub->sl_position_packet(KoPositionDataNmeaStruct());
        hub->sl_speed_packet(speed(3));
        hub->sl_course_packet(KoCourseDataNmeaStruct());
        hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(8));
        hub->sl_tw_hor_reveal_packet(value_record<KoTWHorRevealDataNmeaStruct>(60));
        hub->sl_tw_sensor_depth_packet(door(20, 0));
        hub->sl_tw_sensor_depth_packet(door(21, 1));
        SignalLog log(hub.get());
        hub->sl_switch_demo_mode();
        // valid_trawlChanged is expected although no headrope was ever fed: the reset sends it
        // whether or not the flag changed.
        QCOMPARE(log.take(), (QStringList{"valid_posChanged", "valid_speedChanged", "valid_courseChanged",
                                          "valid_horRevealChanged", "valid_sensorDepthPortChanged",
                                          "valid_sensorDepthStarboardChanged", "valid_trawlChanged"}));
        QVERIFY(!hub->is_pos_show() && !hub->is_speed_show() && !hub->is_course_show());
        QVERIFY(!hub->is_show_hor_reveal() && !hub->is_show_port_sensor_depth()
                && !hub->is_show_starboard_sensor_depth());
        QVERIFY(!hub->is_valid_trawl_hor_reveal() && !hub->is_valid_trawl_port_sensor_depth()
                && !hub->is_valid_trawl_starboard_sensor_depth() && !hub->is_valid_trawl_reveal());
        // Position, speed and course stay valid; their next records bring the flags back.
        QVERIFY(hub->is_valid_pos() && hub->is_valid_speed() && hub->is_valid_course());
        hub->sl_position_packet(KoPositionDataNmeaStruct());
        QVERIFY(hub->is_pos_show());
    }

    // The headrope is shown once its sensor has spoken: before that there is no value to
    // show, only the zero the hub starts with. A lost sensor stays shown (its value goes
    // invalid); another source or the player's start and end make it unheard again until
    // its next packet, while the live headrope stays valid for the bottom test.
    void headrope_shown_once_heard_data()
    {
        // Names the event that headrope_shown_once_heard() plays after the first headrope packet.
        // The two flags are compared separately because shown and valid can differ both ways: a
        // lost sensor is shown but invalid, and after a source switch it is valid but not shown.
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("valid");
        QTest::newRow("heard") << "nothing" << true << true;
        QTest::newRow("heard, then lost") << "silence" << true << false;
        QTest::newRow("another source") << "source switch" << false << true;
        QTest::newRow("playback begins") << "play" << false << false;
        QTest::newRow("playback ends") << "play and back" << false << true;
    }

    void headrope_shown_once_heard()
    {
        QFETCH(QString, event);
        QFETCH(bool, shown);
        QFETCH(bool, valid);
        auto hub = make_hub();
        // The flag is read through the property system by name, as a binding in the interface
        // would read it, so renaming the property breaks this test too.
        const auto flag = [&hub] { return hub->property("show_up_rope").toBool(); };
        const QMetaProperty property = hub->metaObject()->property(hub->metaObject()->indexOfProperty("show_up_rope"));
        // A binding re-reads the flag only when the notify signal fires. Every change of the flag
        // therefore has to go out as valid_trawlChanged, and a misspelt property name fails here
        // because it has no notify signal.
        QCOMPARE(property.notifySignal().name(), QByteArray("valid_trawlChanged"));
        QVERIFY(!flag());
        QVERIFY(!hub->is_valid_trawl_up_rope());

        SignalLog log(hub.get());
        hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(30));
        QCOMPARE(log.take(), (QStringList{"valid_trawlChanged", "sg_new_trawl_data"}));
        QVERIFY(flag());
        QVERIFY(hub->is_valid_trawl_up_rope());

        if (event == "silence") {
            // Six seconds is the first whole second past the limit of 5, enough for the next cycle
            // to declare the headrope lost.
            m_now += 6;
            hub->update_data();
        } else if (event == "source switch") {
            hub->sl_switch_demo_mode();
        } else if (event == "play") {
            hub->enable_play(true);
        } else if (event == "play and back") {
            hub->enable_play(true);
            hub->enable_play(false);
            // The cursor reports the present, as it does after leaving playback.
            hub->sl_marker_pos_changed(hub->current_second_show_low());
        }
        // Every event but "nothing" must have announced itself. The take() also clears the log, so
        // that first() further down sees only what the next packet sends.
        QVERIFY(log.take().contains("valid_trawlChanged") || event == "nothing");
        QCOMPARE(flag(), shown);
        QCOMPARE(hub->is_valid_trawl_up_rope(), valid);
        // Playback shows the (empty) record, the live value stays heard and valid.
        if (event == "play") {
            hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(31));
            QVERIFY(flag());
            QVERIFY(!hub->is_valid_trawl_up_rope());
            // The checks below expect a valid headrope of 31 m. During playback the getters answer
            // from the record, which is empty here, so they cannot hold.
            return;
        }
        hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(31));
        // Only the row that is still shown and valid has no flag to change, so its data signal
        // comes first. In the others the packet restores either validity or the shown flag, and
        // both are reported by valid_trawlChanged before the data signal.
        QCOMPARE(log.take().first(), shown && valid ? QStringLiteral("sg_new_trawl_data")
                                                    : QStringLiteral("valid_trawlChanged"));
        QVERIFY(flag());
        QVERIFY(hub->is_valid_trawl_up_rope());
        QCOMPARE(hub->get_trawl_up_rope(), 31.0f);
    }

    // Texts are cut or rounded for display while the number getters keep the full value: a speed
    // of 12.37 is shown as 12.3 kn but get_ship_speed() still returns 12.37.
    void shown_texts_and_getters()
    {
        auto hub = make_hub();
        KoPositionDataNmeaStruct position;
        // Chosen for the rounding of minutes to three places: 43.9996 becomes 44.000 and the
        // degrees stay 54. The longitude checks the padding of degrees to three digits and the W
        // for a negative value.
        position.latitude = 5443.9996;
        position.longitude = -2030.456;
        hub->sl_position_packet(position);
        hub->sl_speed_packet(speed(12.37f));
        KoCourseDataNmeaStruct course;
        course.course = 123.45f;
        hub->sl_course_packet(course);
        hub->sl_tensor_packet(tension(150, 152, 3120, 3460));
        QVERIFY(hub->is_live_shown());
        QCOMPARE(hub->latitude(), QStringLiteral("54°44.000N"));
        QCOMPARE(hub->longitude(), QStringLiteral("020°30.456W"));
        // Tenths of a knot are cut off, not rounded; rounding would give 12.4.
        QCOMPARE(hub->speed(), QStringLiteral("12.3 kn"));
        QCOMPARE(hub->course(), QStringLiteral("123.4 °"));
        QCOMPARE(hub->get_ship_speed(), 12.37f);
        QCOMPARE(hub->get_l_tension(), 3.12f);
        QCOMPARE(hub->get_r_tension(), 3.46f);
        QCOMPARE(hub->get_l_length(), 150.0f);
        QCOMPARE(hub->get_r_length(), 152.0f);
        QCOMPARE(hub->get_l_block_speed(), 0.5f);
        QCOMPARE(hub->get_r_block_speed(), -0.25f);
        // The opening falls back to the manual value while no sensor delivers it.
        QCOMPARE(hub->get_trawl_reveal(), 10.0f);
        hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(7.5f));
        QCOMPARE(hub->get_trawl_reveal(), 7.5f);
    }

    void bottom_point_data()
    {
        // Soundings each second over the last 200 s, each 1000 m minus its age, and a
        // valid headrope: the bottom point tells which sounding the lag picked.
        QTest::addColumn<float>("live_speed");    // negative: no live speed
        QTest::addColumn<QVariant>("manual_speed");
        QTest::addColumn<int>("l_length");
        QTest::addColumn<int>("r_length");
        QTest::addColumn<float>("headrope");      // negative: no headrope
        QTest::addColumn<float>("trawl_depth");   // negative: none
        QTest::addColumn<int>("sounded_from");    // oldest sounding's age; negative: none
        QTest::addColumn<int>("sounded_to");      // newest sounding's age
        QTest::addColumn<float>("bottom");        // negative: no bottom point
        const QVariant manual(5);
        // This row has soundings as well, yet the answer is 30 + 20 = 50 m: a live trawl depth
        // goes before the search in the sounder history.
        QTest::newRow("headrope plus trawl depth") << 4.0f << manual << 100 << 100 << 30.0f << 20.0f << 200 << 0 << 50.0f;
        // With 100 m of warp and the headrope 30 m down, the trawl is sqrt(100² - 30²) = 95.4 m
        // behind. At 4 kn, or 2.058 m/s, that is 46.4 s, cut to 46. The expected 953 m belongs to
        // the sounding 47 s old, one second beyond the lag; the same extra second is in the other
        // lag rows.
        QTest::newRow("lag of 46 s at 4 kn") << 4.0f << manual << 100 << 100 << 30.0f << -1.0f << 200 << 0 << 953.0f;
        QTest::newRow("lag of 92 s at 2 kn") << 2.0f << manual << 100 << 100 << 30.0f << -1.0f << 200 << 0 << 907.0f;
        // 95.4 m at 2.109 m/s takes 45.2 s, so a small change of speed moves the pick by one
        // sounding, to the one 46 s old.
        QTest::newRow("lag of 45 s at 4.1 kn") << 4.1f << manual << 100 << 100 << 30.0f << -1.0f << 200 << 0 << 954.0f;
        QTest::newRow("manual 5 kn without live speed") << -1.0f << manual << 100 << 100 << 30.0f << -1.0f << 200 << 0
                                                        << 962.0f;
        // Headrope depth equals warp length, so the distance behind the ship is 0. The pick is
        // still the sounding 1 s old, not the one that has just come in.
        QTest::newRow("no lag when the warps hang straight") << 4.0f << manual << 100 << 100 << 100.0f << -1.0f << 200
                                                             << 0 << 999.0f;
        // A headrope half a metre deeper than the warp is long has no real square root. The
        // outcome must be no bottom point, not a NaN passed on as a depth.
        QTest::newRow("negative radicand") << 4.0f << manual << 100 << 100 << 100.5f << -1.0f << 200 << 0 << -1.0f;
        // Warps of 10 m and 100 m give the sounding 5 s old instead of 47 s, so the short one sets
        // the lag. A length of 10 m is still enough for the lag; the rows with 9 m are not.
        QTest::newRow("shortest warp for the lag") << 4.0f << manual << 10 << 100 << 30.0f << -1.0f << 200 << 0 << 995.0f;
        // The sounding wanted is 47 s old but the history starts at 45 s. The nearest one is not
        // used in its place. The next row tests the other end: 1 s is wanted and the newest is 3 s
        // old.
        QTest::newRow("target before the oldest sounding") << 4.0f << manual << 100 << 100 << 30.0f << -1.0f << 45 << 0
                                                           << -1.0f;
        QTest::newRow("target after the newest sounding") << 4.0f << manual << 100 << 100 << 100.0f << -1.0f << 200 << 3
                                                          << -1.0f;
        QTest::newRow("no soundings at all") << 4.0f << manual << 100 << 100 << 30.0f << -1.0f << -1 << 0 << -1.0f;
        QTest::newRow("no headrope for the lag") << 4.0f << manual << 100 << 100 << -1.0f << -1.0f << 200 << 0 << -1.0f;
        // Below 1 kn the newest sounding is taken as it is, hence 1000 m with age 0. The live 0.95
        // kn decides here although the manual speed is 5 kn.
        QTest::newRow("sounder depth below 1 kn live") << 0.95f << manual << 100 << 100 << 30.0f << -1.0f << 200 << 0
                                                       << 1000.0f;
        QTest::newRow("sounder depth with manual 0.5 kn") << -1.0f << QVariant(0.5) << 100 << 100 << 30.0f << -1.0f
                                                          << 200 << 0 << 1000.0f;
        QTest::newRow("sounder depth with a port warp of 9 m") << 4.0f << manual << 9 << 100 << 30.0f << -1.0f << 200
                                                               << 0 << 1000.0f;
        // No headrope is given, and the bottom is found all the same: with a warp under 10 m the
        // depth under the ship is enough. Either warp being short will do.
        QTest::newRow("sounder depth with a starboard warp of 9 m") << 4.0f << manual << 100 << 9 << -1.0f << -1.0f
                                                                    << 200 << 0 << 1000.0f;
        QTest::newRow("no bottom below 1 kn without a sounder") << 0.5f << manual << 100 << 100 << 30.0f << -1.0f << -1
                                                                << 0 << -1.0f;
        // An unusable setting has to become 5 kn, not the 0 a plain conversion to a number yields.
        // The rows tell the two apart: 0 kn would take the newest sounding, 1000 m, while 5 kn
        // gives a lag of 37 s and 962 m.
        QTest::newRow("manual speed as text falls back to 5 kn") << -1.0f << QVariant("fast") << 100 << 100 << 30.0f
                                                                 << -1.0f << 200 << 0 << 962.0f;
        QTest::newRow("manual speed NaN falls back to 5 kn")
            << -1.0f << QVariant(std::numeric_limits<double>::quiet_NaN()) << 100 << 100 << 30.0f << -1.0f << 200 << 0
            << 962.0f;
        QTest::newRow("manual speed null falls back to 5 kn") << -1.0f << QVariant::fromValue(nullptr) << 100 << 100
                                                              << 30.0f << -1.0f << 200 << 0 << 962.0f;
    }

    void bottom_point()
    {
        QFETCH(float, live_speed);
        QFETCH(QVariant, manual_speed);
        QFETCH(int, l_length);
        QFETCH(int, r_length);
        QFETCH(float, headrope);
        QFETCH(float, trawl_depth);
        QFETCH(int, sounded_from);
        QFETCH(int, sounded_to);
        QFETCH(float, bottom);
        settings_set_value("manual_speed", manual_speed);
        auto hub = make_hub();
        // Soundings go in first because the helper winds the clock back. The packets after it
        // arrive at the present and so count as live in the cycle below. A negative table value
        // means the packet is not sent at all.
        if (sounded_from >= 0)
            sound_each_second(*hub, sounded_from, sounded_to);
        hub->sl_tensor_packet(tension(l_length, r_length));
        if (live_speed >= 0)
            hub->sl_speed_packet(speed(live_speed));
        if (headrope >= 0)
            hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(headrope));
        if (trawl_depth >= 0)
            hub->sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(trawl_depth));
        SignalLog log(hub.get());
        hub->update_data();
        QCOMPARE(hub->is_bottom_point_valid(), bottom >= 0);
        // The signal must agree with the flag: it comes exactly when this cycle has found a bottom
        // point.
        QCOMPARE(log.take().contains("sg_new_trawl_depth_data"), bottom >= 0);
        if (bottom >= 0)
            QCOMPARE(hub->bottom_point(), bottom);
    }

    // The clearance is the 20 m below the headrope less the vertical opening, and the warning is
    // on when it is at or below the limit. An opening of 15 m leaves 5 m and warns at a limit of
    // 5, while 14 m leaves 6 m and does not.
    void near_bottom_test_data()
    {
        // Headrope 30 m and 20 m from it to the bottom: the bottom point is 50 m.
        QTest::addColumn<bool>("alarm_on");
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<float>("live_opening");  // negative: no opening sensor
        QTest::addColumn<QVariant>("manual_opening");
        QTest::addColumn<bool>("bottom_known");
        QTest::addColumn<bool>("headrope_known");
        QTest::addColumn<bool>("warning");
        QTest::newRow("alarm off") << false << QVariant(5) << 15.0f << QVariant(10) << true << true << false;
        QTest::newRow("clearance equal to the limit") << true << QVariant(5) << 15.0f << QVariant(10) << true << true
                                                      << true;
        QTest::newRow("clearance above the limit") << true << QVariant(5) << 14.0f << QVariant(10) << true << true
                                                   << false;
        QTest::newRow("clearance below the limit") << true << QVariant(5) << 19.0f << QVariant(10) << true << true
                                                   << true;
        QTest::newRow("manual opening at the limit") << true << QVariant(5) << -1.0f << QVariant(15) << true << true
                                                     << true;
        QTest::newRow("manual opening clear") << true << QVariant(5) << -1.0f << QVariant(14) << true << true << false;
        // The live 10 m leaves 10 m of clearance; the manual 15 m would leave 5 m and warn, so the
        // row fails if the manual value is used.
        QTest::newRow("live opening wins over manual") << true << QVariant(5) << 10.0f << QVariant(15) << true << true
                                                       << false;
        // The limit is raised to 10 m so that the fallback can be seen: 20 - 10 = 10 warns,
        // whereas an opening taken as 0 would leave 20 m and stay quiet.
        QTest::newRow("manual opening NaN is 10 m") << true << QVariant(10)
                                                    << -1.0f << QVariant(std::numeric_limits<double>::quiet_NaN())
                                                    << true << true << true;
        QTest::newRow("manual opening as text is 10 m") << true << QVariant(10) << -1.0f << QVariant("wide") << true
                                                        << true << true;
        QTest::newRow("limit NaN is 5 m") << true << QVariant(std::numeric_limits<double>::quiet_NaN()) << 15.0f
                                          << QVariant(10) << true << true << true;
        // 1e300 is finite as a double but overflows a float. Taken as infinity it would make any
        // clearance warn, so 6 m of clearance without a warning shows that 5 m was used.
        QTest::newRow("limit beyond single precision is 5 m") << true << QVariant(1e300) << 14.0f << QVariant(10)
                                                             << true << true << false;
        QTest::newRow("limit null is 5 m") << true << QVariant::fromValue(nullptr) << 15.0f << QVariant(10) << true
                                           << true << true;
        QTest::newRow("no bottom point") << true << QVariant(5) << 19.0f << QVariant(10) << false << true << false;
        // The bottom is known here, from the sounder, so the row shows that the test also needs a
        // live headrope before it may warn.
        QTest::newRow("no headrope") << true << QVariant(5) << 19.0f << QVariant(10) << true << false << false;
    }

    void near_bottom_test()
    {
        QFETCH(bool, alarm_on);
        QFETCH(QVariant, limit);
        QFETCH(float, live_opening);
        QFETCH(QVariant, manual_opening);
        QFETCH(bool, bottom_known);
        QFETCH(bool, headrope_known);
        QFETCH(bool, warning);
        settings_set_value("trawl_bottom_alarm", alarm_on);
        settings_set_value("trawl_bottom_alarm_val", limit);
        settings_set_value("trawl_reveal_port_manual_value", manual_opening);
        auto hub = make_hub();
        if (headrope_known) {
            hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(30));
            // With neither a trawl depth nor any soundings there is nothing to derive a bottom
            // point from, which makes the case of an unknown bottom.
            if (bottom_known)
                hub->sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(20));
        } else {
            // Without a headrope the bottom comes from the sounder at a standstill.
            settings_set_value("manual_speed", 0);
            hub->sl_sounder_depth_packet(sounding(50));
        }
        if (live_opening >= 0)
            hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(live_opening));
        hub->update_data();
        QCOMPARE(hub->is_bottom_point_valid(), bottom_known);
        QCOMPARE(hub->is_warning_trawl_depth(), warning);
    }

    void near_bottom_test_watches_live_values_only()
    {
        settings_set_value("trawl_bottom_alarm", true);
        auto hub = make_hub();
        hub->sl_tw_up_packet(value_record<KoTwSurfaceHeadDataNmeaStruct>(30));
        hub->sl_tw_depth_packet(value_record<KoTWDepthDataNmeaStruct>(20));
        // An opening of 16 m leaves 4 m of clearance, so the warning is on before the cursor
        // moves.
        hub->sl_tw_reveal_packet(value_record<KoTWRevealDataNmeaStruct>(16));
        hub->update_data();
        // The cursor in the past, where nothing was recorded.
        hub->sl_marker_pos_changed(int(start_time - 600));
        QVERIFY(!hub->is_live_shown());
        QVERIFY(!hub->is_valid_trawl_up_rope());
        // The getters now answer for the cursor's time, where there is no headrope, but the
        // warning stays: looking back at the record must not silence an alarm about the present.
        QVERIFY(hub->is_warning_trawl_depth());
    }

    // A usable period is a number above 100 ms, and text that reads as a number counts. Everything
    // else, the bound of 100 itself included, gives 3000 ms.
    void update_period_setting_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("interval");
        QTest::newRow("default") << QVariant(3000) << 3000;
        QTest::newRow("own period") << QVariant(1500) << 1500;
        QTest::newRow("from a file as text") << QVariant("2000") << 2000;
        QTest::newRow("100 or less") << QVariant(100) << 3000;
        QTest::newRow("not a number") << QVariant("soon") << 3000;
        QTest::newRow("missing") << QVariant() << 3000;
    }

    void update_period_setting()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, interval);
        // Has to be set before the hub is built, because the timer is examined straight after
        // construction. The timer is found by its object name, which is thereby part of what this
        // test fixes.
        settings_set_value("period_update_log_msec", setting);
        auto hub = make_hub();
        QTimer* timer = hub->findChild<QTimer*>(QStringLiteral("update_timer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), interval);
    }

    void first_cycle_after_one_second()
    {
        auto hub = make_hub();
        QSignalSpy cycles(hub.get(), &KoDataSource::graphUpdate);
        // This waits in real time for a cycle the hub starts by itself. The set clock stands still
        // meanwhile, so the shown second is still start_time when the signal comes.
        QVERIFY(cycles.wait(5000));
        QCOMPARE(hub->current_second_show(), start_time);
    }

    void hub_destroyed_before_its_first_cycle_is_not_called()
    {
        // Under the address sanitizer a call on the destroyed hub would end the test.
        QObject* hub = new KoDataSource();
        QSignalSpy gone(hub, &QObject::destroyed);
        delete hub;
        QCOMPARE(gone.count(), 1);
        // Runs the event loop past the one-second delay of the first cycle, so a call still
        // pending for the deleted hub would be delivered during the wait.
        QTest::qWait(1300);
    }
};

// The hub is tested without a GUI application, so the test needs no display. The moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestKoDataSourceLive)
#include "tst_ko_data_source_live.moc"
