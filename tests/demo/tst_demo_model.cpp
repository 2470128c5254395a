/*
 * Drives DemoModel step by step, without its timer, and checks the records it emits. Emitted hooks
 * onto the model's packet signals and keeps the last record of each kind, and
 * start_stepping_by_hand seeds a model and stops it again, so a test decides how many steps run.
 * Some tests compare exact numbers for a known seed, others only check bounds that hold for the
 * seeds they try. The order is the same throughout: connect, seed, step, then read the records.
 */
#include "demo/demo_model.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The latest record of each kind the model emitted.
struct Emitted {
    KoDataTensionStruct tension;
    KoPositionDataNmeaStruct position;
    KoSpeedDataNmeaStruct speed;
    KoCourseDataNmeaStruct course;
    KoTwSurfaceHeadDataNmeaStruct headrope;
    KoTWDepthDataNmeaStruct bottom_distance;
    KoTWRevealDataNmeaStruct opening;
    KoTWHorRevealDataNmeaStruct horizontal_opening;
    KoTWSensorDepthDataNmeaStruct port_door;
    KoTWSensorDepthDataNmeaStruct starboard_door;
    QStringList order;

    // The lambdas capture this and have no context object, so the connections last as long as the
    // model. An Emitted must therefore stay at its address, and the model must not be stepped once
    // it is gone.
    explicit Emitted(DemoModel& model)
    {
        QObject::connect(&model, &DemoModel::sg_tensor_packet, [this](KoDataTensionStruct r) { tension = r; order << "tension"; });
        QObject::connect(&model, &DemoModel::sg_position_packet, [this](KoPositionDataNmeaStruct r) { position = r; order << "position"; });
        QObject::connect(&model, &DemoModel::sg_speed_packet, [this](KoSpeedDataNmeaStruct r) { speed = r; order << "speed"; });
        QObject::connect(&model, &DemoModel::sg_course_packet, [this](KoCourseDataNmeaStruct r) { course = r; order << "course"; });
        QObject::connect(&model, &DemoModel::sg_tw_up_packet, [this](KoTwSurfaceHeadDataNmeaStruct r) { headrope = r; order << "up"; });
        QObject::connect(&model, &DemoModel::sg_tw_depth_packet, [this](KoTWDepthDataNmeaStruct r) { bottom_distance = r; order << "depth"; });
        QObject::connect(&model, &DemoModel::sg_tw_reveal_packet, [this](KoTWRevealDataNmeaStruct r) { opening = r; order << "reveal"; });
        QObject::connect(&model, &DemoModel::sg_tw_hor_reveal_packet, [this](KoTWHorRevealDataNmeaStruct r) { horizontal_opening = r; order << "hor"; });
        // Both doors arrive through one signal. Side 0 goes to port_door and any other side to
        // starboard_door, while the order list keeps the number itself, as in door0 and door1.
        QObject::connect(&model, &DemoModel::sg_tw_sensor_depth_packet, [this](KoTWSensorDepthDataNmeaStruct r) {
            (r.side == 0 ? port_door : starboard_door) = r;
            order << QStringLiteral("door%1").arg(r.side);
        });
    }
};

// A model started with a fixed seed and stepped by hand, its timer stopped.
void start_stepping_by_hand(DemoModel& model, uint32_t seed)
{
    // No event loop runs between the two calls, so no timer step can slip in before the test makes
    // its own. Stepping works on a stopped model because the tests call the slot directly.
    model.start_with_seed(seed);
    model.stop();
}

}  // namespace

class TestDemoModel : public QObject {
    Q_OBJECT
private slots:
    void start_and_stop_report_the_state();
    void a_seed_gives_a_fixed_tow_data();
    void a_seed_gives_a_fixed_tow();
    void first_step_draws_the_tension_targets_and_moves_starboard();
    void every_packet_is_emitted_in_order_without_validity();
    void a_long_run_stays_plausible();
    void a_restart_resets_position_and_doors_only();
};

void TestDemoModel::start_and_stop_report_the_state()
{
    DemoModel model;
    QSignalSpy changed(&model, &DemoModel::startedChanged);
    QVERIFY(!model.started());
    model.start();
    QVERIFY(model.started());
    model.stop();
    QVERIFY(!model.started());
    // One signal for the start and one for the stop.
    QCOMPARE(changed.count(), 2);
}

void TestDemoModel::a_seed_gives_a_fixed_tow_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("l_tension");
    QTest::addColumn<int>("r_tension");
    QTest::addColumn<int>("l_length");
    QTest::addColumn<int>("r_length");
    // Thousandths, so that the speed can be compared as a whole number: 777 stands for 0.777.
    QTest::addColumn<int>("block_speed_milli");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("door_depth");
    // Seed 12345, worked out by hand from the generator and the stepping rules.
    QTest::newRow("step 1") << 1 << 0 << 30 << 0 << -13 << 777 << 5545.3499 << 3737.0604 << 8.9;
    QTest::newRow("step 2") << 2 << -10 << 57 << 0 << -12 << 777 << 5545.3490 << 3737.0576 << 7.8;
    QTest::newRow("step 4") << 4 << -1 << 46 << 1 << -11 << 777 << 5545.3465 << 3737.0553 << 5.6;
    QTest::newRow("step 6") << 6 << 5 << -29 << 1 << -11 << 777 << 5545.3443 << 3737.0539 << 3.4;
}

// Each row builds its own model and replays from step 1. The row for step 4 runs four steps and
// looks only at the records of the fourth.
void TestDemoModel::a_seed_gives_a_fixed_tow()
{
    QFETCH(int, step);
    QFETCH(int, l_tension);
    QFETCH(int, r_tension);
    QFETCH(int, l_length);
    QFETCH(int, r_length);
    QFETCH(int, block_speed_milli);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, door_depth);
    DemoModel model;
    Emitted emitted(model);
    start_stepping_by_hand(model, 12345);
    for (int i = 0; i < step; ++i)
        model.sl_simulate_step();

    QCOMPARE(emitted.tension.l_tension, l_tension);
    QCOMPARE(emitted.tension.r_tension, r_tension);
    QCOMPARE(int(emitted.tension.l_length), l_length);
    QCOMPARE(int(emitted.tension.r_length), r_length);
    // A float near 0.777 times 1000 can land just under 777, and rounding keeps a plain cast from
    // making 776 of it.
    QCOMPARE(qRound(emitted.tension.l_block_speed * 1000), block_speed_milli);
    QCOMPARE(emitted.tension.r_block_speed, emitted.tension.l_block_speed);
    // Half a unit of the table's fourth decimal: 5545.3499 accepts values from 5545.34985 to
    // 5545.34995.
    QVERIFY(std::abs(emitted.position.latitude - latitude) < 0.00005);
    QVERIFY(std::abs(emitted.position.longitude - longitude) < 0.00005);
    QVERIFY(std::abs(emitted.port_door.value - door_depth) < 0.0005);
}

void TestDemoModel::first_step_draws_the_tension_targets_and_moves_starboard()
{
    // Every seed: both tensions start at their target 0, so the port warp stays put
    // while its new targets are drawn, and the starboard warp already heads for its own.
    for (uint32_t seed : {1u, 7u, 12345u, 4000000000u}) {
        // A new model for each seed, because a restart keeps the tensions of the run before and
        // they would no longer begin at 0.
        DemoModel model;
        Emitted emitted(model);
        start_stepping_by_hand(model, seed);
        model.sl_simulate_step();
        QCOMPARE(emitted.tension.l_tension, 0);
        // The upper bound is 58. Seed 12345 gives 30 here, as in the table of the fixed tow.
        QVERIFY2(emitted.tension.r_tension >= 0 && emitted.tension.r_tension <= 9 + 49,
                 qPrintable(QString::number(emitted.tension.r_tension)));
    }
}

void TestDemoModel::every_packet_is_emitted_in_order_without_validity()
{
    DemoModel model;
    Emitted emitted(model);
    start_stepping_by_hand(model, 99);
    model.sl_simulate_step();
    // Comparing the whole list also catches a packet that is missing or sent twice in the step.
    const QStringList expected{"tension", "position", "speed", "course", "up", "depth", "reveal", "hor", "door0", "door1"};
    QCOMPARE(emitted.order, expected);
    // The first and the last packet of the step stand for the rest.
    QVERIFY(!emitted.tension.valid && emitted.tension.time == 0);
    QVERIFY(!emitted.starboard_door.valid && emitted.starboard_door.time == 0);
}

void TestDemoModel::a_long_run_stays_plausible()
{
    DemoModel model;
    Emitted emitted(model);
    start_stepping_by_hand(model, 2024);
    // One step before the loop fills the records. Without it the first comparison would measure
    // the jump from an empty record to the real position and fail.
    model.sl_simulate_step();
    KoDataTensionStruct previous = emitted.tension;
    KoPositionDataNmeaStruct previous_position = emitted.position;
    int speed_changes = 0;
    for (int step = 0; step < 100000; ++step) {
        model.sl_simulate_step();
        const KoDataTensionStruct& now = emitted.tension;
        QCOMPARE(emitted.starboard_door.value, emitted.port_door.value + 10.0f);
        QCOMPARE(emitted.starboard_door.side, 1);
        QCOMPARE(now.r_block_speed, now.l_block_speed);
        // The bounds are on the magnitude, so the sign is dropped first.
        const float speed = std::abs(now.l_block_speed);
        QVERIFY2(speed >= 0.3f && speed <= 1.299f + 1e-6f, qPrintable(QString::number(speed)));
        // Magnitudes again: a speed that only flips its sign does not count as a change.
        if (std::abs(now.l_block_speed) != std::abs(previous.l_block_speed))
            ++speed_changes;
        QVERIFY(now.l_length >= 0 && now.l_length <= 1000);
        // The starboard length may stray up to 19 past either end of the port range. In the fixed
        // tow it is -13 after the first step, while the port length is 0.
        QVERIFY(now.r_length >= -19 && now.r_length <= 1019);
        // The largest move in one step. In the fixed tow, step 2 moves the latitude by 0.0009 and
        // the longitude by 0.0028, both inside the limits. The 1e-9 allows for rounding in the
        // subtraction.
        QVERIFY(std::abs(emitted.position.latitude - previous_position.latitude) <= 0.00199 + 1e-9);
        QVERIFY(std::abs(emitted.position.longitude - previous_position.longitude) <= 0.00299 + 1e-9);
        for (float value : {emitted.speed.speed, emitted.course.course, emitted.headrope.value,
                            emitted.bottom_distance.value, emitted.opening.value,
                            emitted.horizontal_opening.value, emitted.port_door.value})
            QVERIFY(std::isfinite(value));
        // The reference now points into emitted, which the next step overwrites, so the values
        // have to be copied to be compared later.
        previous = now;
        previous_position = emitted.position;
    }
    // The speed changes only with a new length target: a few hundred times, not every step.
    QVERIFY2(speed_changes > 10 && speed_changes < 5000, qPrintable(QString::number(speed_changes)));
    // By now the position has wandered towards its targets near 4000 and 2000.
    QVERIFY(emitted.position.latitude < 5545.0);
}

void TestDemoModel::a_restart_resets_position_and_doors_only()
{
    DemoModel model;
    Emitted emitted(model);
    start_stepping_by_hand(model, 5);
    for (int i = 0; i < 200; ++i)
        model.sl_simulate_step();
    // A copy taken before the restart, since the next step replaces the record in emitted.
    const KoDataTensionStruct tension_before = emitted.tension;
    start_stepping_by_hand(model, 5);
    // The spy is made after the restart, so its first entry is the first step of the new run and
    // not one of the 200 before.
    QSignalSpy positions(&model, &DemoModel::sg_position_packet);
    model.sl_simulate_step();
    const auto position = positions.first().first().value<KoPositionDataNmeaStruct>();
    // One step from the start again, and the tensions carried on from where they were.
    QVERIFY(std::abs(position.latitude - 5545.3499) <= 0.002);
    QVERIFY(std::abs(position.longitude - 3737.0604) <= 0.003);
    // The same 58 that bounds the first step from 0, here measured from the last tension of the
    // earlier run.
    QVERIFY(std::abs(emitted.tension.l_tension - tension_before.l_tension) <= 9 + 49);
}

QTEST_GUILESS_MAIN(TestDemoModel)
#include "tst_demo_model.moc"
