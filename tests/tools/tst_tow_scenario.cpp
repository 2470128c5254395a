// The tow scenario: the same seed gives the same tow, and the tow looks like one.

#include "tools/instrument-sim/tow_scenario.h"

#include <QtTest>

#include <cmath>

namespace {

// Gathers the measured values of a state into one list, so that two runs compare with a single
// operator. The phase and the second are not in it.
QList<double> values_of(const TowState& s)
{
    return {s.length_port_m, s.length_starboard_m, s.tension_port_kg, s.tension_starboard_kg, s.latitude_deg,
        s.longitude_deg, s.speed_knots, s.course_deg, s.heading_deg, s.bottom_depth_m, s.headrope_depth_m,
        s.headrope_to_bottom_m, s.vertical_opening_m, s.door_spread_m, s.door_depth_port_m, s.door_depth_starboard_m};
}

// Runs a fresh scenario and keeps the values after each step; the state before the first step is
// not recorded.
QList<QList<double>> play(quint32 seed, int seconds)
{
    TowScenario scenario(seed);
    QList<QList<double>> tow;
    for (int i = 0; i < seconds; ++i) {
        scenario.step();
        tow << values_of(scenario.state());
    }
    return tow;
}

// One knot is 1852 m in 3600 s, which is 0.514444 m/s.
const double kMetresPerSecondPerKnot = 0.514444;

} // namespace

class TestTowScenario : public QObject {
    Q_OBJECT

private slots:
    void a_seed_gives_one_tow()
    {
        // Each call builds its own scenario, so a difference here would mean that something
        // besides the seed decides the tow.
        QCOMPARE(play(7, 600), play(7, 600));
        QVERIFY(play(7, 600) != play(8, 600));
    }

    void a_whole_tow_is_plausible_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 2u, 99u, 123456789u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void a_whole_tow_is_plausible()
    {
        QFETCH(quint32, seed);
        TowScenario scenario(seed);
        QList<TowPhase> phases;
        // A copy, so it still holds the last second's values after the scenario has stepped on.
        TowState previous = scenario.state();
        double travelled_m = 0;
        // Both start beyond what the tow can reach, so the first step replaces them.
        double shallowest = 1e9;
        double deepest = 0;
        QList<double> shooting_steps;
        int towing_seconds = 0;
        // Ends on the first second of the fifth phase. The limit on seconds stops a scenario that
        // never gets there, and the phase comparison below then fails.
        while (phases.size() < 5 && scenario.state().second < 20000) {
            scenario.step();
            const TowState& s = scenario.state();
            if (phases.isEmpty() || phases.last() != s.phase)
                phases << s.phase;
            // Signed change of the port length: positive while paying out, negative while hauling.
            const double paid_out = s.length_port_m - previous.length_port_m;
            if (s.phase == TowPhase::Shooting && previous.phase == TowPhase::Shooting)
                shooting_steps << paid_out;
            // The step that reaches zero is left out, because it may be shorter than a full one.
            if (s.phase == TowPhase::Hauling && s.length_port_m > 0)
                QVERIFY2(-paid_out > 0.8 && -paid_out < 2.0, qPrintable(QString::number(paid_out)));
            if (s.phase == TowPhase::Towing && previous.phase == TowPhase::Towing) {
                // For doubles this comparison is relative, so against 0.0 it accepts nothing but
                // zero.
                QCOMPARE(paid_out, 0.0);
                for (const double kg : {s.tension_port_kg, s.tension_starboard_kg})
                    QVERIFY2(kg > 1500 && kg < 6500, qPrintable(QString::number(kg)));
                QVERIFY(std::fabs(s.length_port_m - s.length_starboard_m) <= 4.0);
                // Once the trawl has settled after shooting, it fishes near the bottom.
                if (++towing_seconds > 120)
                    QVERIFY2(s.headrope_to_bottom_m < 10 && s.headrope_to_bottom_m >= 0,
                        qPrintable(QString::number(s.headrope_to_bottom_m)));
            }
            QVERIFY(s.speed_knots >= 3.0 && s.speed_knots <= 5.0);
            QVERIFY(s.headrope_depth_m >= 0 && s.headrope_depth_m < s.bottom_depth_m + 60);
            QVERIFY(s.tension_port_kg >= 0 && s.tension_starboard_kg >= 0);
            // The vessel moves at its speed along its track.
            const double step_m = std::hypot((s.latitude_deg - previous.latitude_deg) * 111120.0,
                (s.longitude_deg - previous.longitude_deg) * 111120.0 * std::cos(s.latitude_deg * M_PI / 180));
            // A degree of latitude is 60 × 1852 = 111120 m, and longitude shrinks with the cosine
            // of the latitude. A step is one second: at 4 knots it should measure about 2.06 m,
            // within 5 cm.
            QVERIFY(std::fabs(step_m - s.speed_knots * kMetresPerSecondPerKnot) < 0.05);
            travelled_m += step_m;
            shallowest = std::min(shallowest, s.bottom_depth_m);
            deepest = std::max(deepest, s.bottom_depth_m);
            previous = s;
        }
        QCOMPARE(phases, (QList<TowPhase>{TowPhase::OnDeck, TowPhase::Shooting, TowPhase::Towing, TowPhase::Hauling,
                             TowPhase::OnDeck}));
        shooting_steps.removeLast(); // the step that reaches the tow's length is shorter
        for (const double step : shooting_steps)
            QVERIFY2(step > 1.5 && step < 3.5, qPrintable(QString::number(step)));
        // Shows that the towing checks inside the loop really ran, and for long enough to pass the
        // settling time.
        QVERIFY(towing_seconds > 1000);
        QVERIFY(travelled_m > 2000);
        QVERIFY2(deepest - shallowest > 5, "the bottom slopes along the track");
    }
};

QTEST_GUILESS_MAIN(TestTowScenario)
#include "tst_tow_scenario.moc"
