/*
 * Checks that SourceSwitch feeds the hub from one producer at a time, live instruments or
 * demonstration, and that switching back and forth neither doubles nor leaves behind a connection.
 * initTestCase records what one round of live packets does to a hub connected once, and later
 * tests compare against that record. The live model and the settings last for the whole run, while
 * the demo model and the hub are new for each test. Packets are emitted by hand and counted with
 * signal spies.
 */
#include "app/source_switch.h"

#include "data/ko_data_source.h"
#include "demo/demo_model.h"
#include "nmea/serial_model.h"
#include "settings/ko_settings.h"
#include "tension/tension_watch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What the hub has taken in, one counter per kind of packet.
struct HubIntake {
    // The spies count from their construction, so an intake is made after the switching and before
    // the packets under test.
    QSignalSpy tension;
    QSignalSpy position;
    QSignalSpy speed;
    QSignalSpy course;
    QSignalSpy trawl;
    // Not owned, and must outlive the intake. The sounder has no spy: its figure is the hub's
    // whole history, including samples from before the intake was made.
    KoDataSource* hub;

    explicit HubIntake(KoDataSource* data_source)
        : tension(data_source, &KoDataSource::sg_new_tension_data),
          position(data_source, &KoDataSource::posChanged),
          speed(data_source, &KoDataSource::speedChanged),
          course(data_source, &KoDataSource::courseChanged),
          trawl(data_source, &KoDataSource::sg_new_trawl_data),
          hub(data_source)
    {
    }

    // The order is fixed: tension, position, speed, course, trawl, sounder. Tests rely on it
    // through first(), last() and a literal list.
    QList<int> counts() const
    {
        return {int(tension.count()), int(position.count()), int(speed.count()), int(course.count()),
                int(trawl.count()), hub->sounder_history_size()};
    }
};

// One packet of every kind the serial model relays.
void emit_one_live_round(SerialModel& live)
{
    // This is the tension packet for the hub. The watch listens to sg_tension_reading, which this
    // round does not emit.
    emit live.sg_tensor_packet(KoDataTensionStruct());
    emit live.sg_position_packet(KoPositionDataNmeaStruct());
    emit live.sg_speed_packet(KoSpeedDataNmeaStruct());
    emit live.sg_course_packet(KoCourseDataNmeaStruct());
    emit live.sg_depth_packet(KoDepthDataNmeaStruct());
    emit live.sg_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct());
    emit live.sg_tw_depth_packet(KoTWDepthDataNmeaStruct());
    emit live.sg_tw_reveal_packet(KoTWRevealDataNmeaStruct());
    emit live.sg_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct());
    emit live.sg_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct());
}

}  // namespace

class TestSourceSwitch : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<KoSettings> m_settings;
    std::unique_ptr<SerialModel> m_live;
    std::unique_ptr<DemoModel> m_demo;
    std::unique_ptr<KoDataSource> m_hub;
    QList<int> m_one_round;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Has to be set before the settings object is built, so that a data path derived from it
        // lies in the temporary folder.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        m_settings = std::make_unique<KoSettings>();
        m_live = std::make_unique<SerialModel>();
        // What one round of live packets does to a hub connected by hand, once.
        KoDataSource reference;
        HubIntake intake(&reference);
        // The demo model may be null here because only the live source is ever enabled.
        SourceSwitch wired(&reference, nullptr, m_live.get());
        wired.sl_enable_real();
        emit_one_live_round(*m_live);
        m_one_round = intake.counts();
        // Shows that the record is not empty: if the packets reached nothing, later comparisons
        // would pass on zeros alone.
        QCOMPARE(m_one_round.first(), 1);
        QCOMPARE(m_one_round.last(), 1);
    }

    void init()
    {
        // A new hub starts with an empty sounder history and a new model is not started, so the
        // counts do not depend on the order of the tests.
        m_demo = std::make_unique<DemoModel>();
        m_hub = std::make_unique<KoDataSource>();
    }

    void cleanup()
    {
        m_hub.reset();
        m_demo.reset();
    }

    void cleanupTestCase()
    {
        m_live.reset();
        m_settings.reset();
    }

    void demonstration_twice_connects_and_starts_once()
    {
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get());
        QSignalSpy started(m_demo.get(), &DemoModel::startedChanged);
        source.sl_enable_demo();
        source.sl_enable_demo();
        QCOMPARE(started.count(), 1);
        QVERIFY(m_demo->started());
        // Made after the demonstration has started, so it sees just the single step below. With a
        // doubled connection that step would count two tension packets.
        HubIntake intake(m_hub.get());
        m_demo->sl_simulate_step();
        QCOMPARE(intake.tension.count(), 1);
        QCOMPARE(intake.position.count(), 1);
        QVERIFY(intake.trawl.count() > 0);
        // The simulator has no echo sounder.
        QCOMPARE(m_hub->sounder_history_size(), 0);
    }

    void live_demo_live_delivers_each_live_packet_once()
    {
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get());
        source.sl_enable_real();
        QVERIFY(!m_hub->is_demonstration());
        source.sl_enable_demo();
        // The hub knows whose samples it records.
        QVERIFY(m_hub->is_demonstration());
        // Called twice on purpose: if the second call connected again, the round below would give
        // two tension packets where the record has one.
        source.sl_enable_real();
        source.sl_enable_real();
        QVERIFY(!m_hub->is_demonstration());
        QVERIFY(!m_demo->started());
        QVERIFY(source.live_connected() && !source.demo_connected());
        HubIntake intake(m_hub.get());
        emit_one_live_round(*m_live);
        QCOMPARE(intake.counts(), m_one_round);
    }

    void in_demonstration_the_live_instruments_do_not_reach_the_hub()
    {
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get());
        // The live source is connected first, so the zeros below prove that the connections were
        // removed and not merely never made.
        source.sl_enable_real();
        source.sl_enable_demo();
        HubIntake intake(m_hub.get());
        emit_one_live_round(*m_live);
        QCOMPARE(intake.counts(), (QList<int>{0, 0, 0, 0, 0, 0}));
    }

    void the_tension_watch_follows_the_chosen_source()
    {
        // Declared before the switch that is given its address, so it is destroyed after it.
        TensionWatch watch;
        QSignalSpy watched(&watch, &TensionWatch::trendChanged);
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get(), &watch);
        source.sl_enable_real();
        emit m_live->sg_tension_reading(KoDataTensionStruct());
        QCOMPARE(watched.count(), 1);
        // The count goes 1, 1, 2: neither the change of source nor a live reading after it signals
        // a trend, and the demo's step then does.
        source.sl_enable_demo();
        emit m_live->sg_tension_reading(KoDataTensionStruct());
        QCOMPARE(watched.count(), 1);
        m_demo->sl_simulate_step();
        QCOMPARE(watched.count(), 2);
    }

    // Each packet passed on names its sensor once; the course has no loss warning and the
    // packets of the producer left behind name nothing.
    void packets_passed_on_name_their_sensor()
    {
        // QSignalSpy can store an argument only if its type is known to the meta-object system.
        qRegisterMetaType<SensorLossAlarms::Sensor>();
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get());
        QSignalSpy changed(&source, &SourceSwitch::sg_source_changed);
        QSignalSpy received(&source, &SourceSwitch::sg_received);
        source.sl_enable_real();
        source.sl_enable_real();
        QCOMPARE(changed.count(), 1);
        emit_one_live_round(*m_live);
        QList<int> sensors;
        for (const QList<QVariant>& args : received)
            sensors << args.at(0).value<SensorLossAlarms::Sensor>();
        // Sorted because packets arrive in the order they are emitted, not in the order of the
        // enum. Comparing with the full range from 0 then catches both a missing sensor and one
        // named twice.
        std::sort(sensors.begin(), sensors.end());
        QList<int> every;
        for (int s = 0; s < SensorLossAlarms::SensorCount; ++s)
            every << s;
        QCOMPARE(sensors, every);
        source.sl_enable_demo();
        QCOMPARE(changed.count(), 2);
        // The spy keeps adding up, so the live round's entries are dropped before checking that
        // nothing new arrives.
        received.clear();
        emit_one_live_round(*m_live);
        QCOMPARE(received.count(), 0);
    }

    void a_connection_made_elsewhere_survives_switching()
    {
        SourceSwitch source(m_hub.get(), m_demo.get(), m_live.get());
        source.sl_enable_real();
        // Joins the same signal and slot as the switch does. One sample afterwards means that the
        // switch removed just its own connection: removing by sender and receiver would give none,
        // and leaving its own in place would give two.
        const QMetaObject::Connection own =
            connect(m_live.get(), &SerialModel::sg_depth_packet, m_hub.get(), &KoDataSource::sl_sounder_depth_packet);
        source.sl_enable_demo();
        emit m_live->sg_depth_packet(KoDepthDataNmeaStruct());
        QCOMPARE(m_hub->sounder_history_size(), 1);
        disconnect(own);
    }
};

// Runs on a QCoreApplication, so nothing built in these tests may need a GUI application.
QTEST_GUILESS_MAIN(TestSourceSwitch)
#include "tst_source_switch.moc"
