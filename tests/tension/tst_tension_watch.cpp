// The tension trend's slope, the hook-up warning over short scripted tows, and the watch
// that feeds both from the live readings.

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tension/hookup_detector.h"
#include "tension/tension_trend.h"
#include "tension/tension_watch.h"
#include "tests/support/app_data_folder.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A tow played one reading a second: tension(s), length(s) and speed(s) (empty: none).
struct Script {
    std::function<double(int)> tension;
    std::function<double(int)> length = [](int) { return 800.0; };
    std::function<std::optional<double>(int)> speed = [](int) { return std::optional<double>(3.5); };
};

// The first second at which the warning was up, or -1.
int first_warning(const Script& script, int seconds, HookupDetector::Sensitivity sensitivity)
{
    HookupDetector detector(sensitivity);
    for (int s = 0; s < seconds; ++s)
        if (detector.add_reading(int64_t(s) * 1000, script.tension(s), script.length(s), script.speed(s)))
            return s;
    return -1;
}

KoDataTensionStruct reading(double port_t, double starboard_t, int16_t length = 800)
{
    KoDataTensionStruct r{};
    r.l_tension = int32_t(std::lround(port_t * 1000));
    r.r_tension = int32_t(std::lround(starboard_t * 1000));
    r.l_length = length;
    r.r_length = length;
    return r;
}

// As the decoders emit it: the hub, not the decoder, marks a packet valid.
KoSpeedDataNmeaStruct speed_packet(double knots)
{
    KoSpeedDataNmeaStruct speed{};
    speed.speed = float(knots);
    return speed;
}

double swell(int s, double amplitude, double period)
{
    return amplitude * std::sin(2 * kPi * s / period);
}

// Pseudo-random noise of ± amplitude, the same on every run.
double noise(int s, double amplitude)
{
    const uint32_t x = uint32_t(s) * 2654435761u;
    return amplitude * (double(x % 2001) / 1000.0 - 1.0);
}

}  // namespace

class TestTensionWatch : public QObject {
    Q_OBJECT

private slots:
    void trend_slope_data()
    {
        QTest::addColumn<QVector<double>>("tonnes");  // one a second; NaN: no reading
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("per_minute");
        QTest::addColumn<double>("tolerance");

        QVector<double> steady(40, 3.0);
        QVector<double> rise, swell_only, gappy, short_run;
        for (int s = 0; s < 40; ++s) {
            rise << 2.0 + 0.05 * s;                           // 3 t a minute
            swell_only << 3.0 + swell(s, 0.6, 10);
            gappy << (s % 3 == 1 ? qQNaN() : 1.0 + 0.02 * s);  // every third reading missing
        }
        for (int s = 0; s < 10; ++s)
            short_run << 1.0 + 0.1 * s;
        QTest::newRow("steady") << steady << true << 0.0 << 1e-9;
        QTest::newRow("linear rise") << rise << true << 3.0 << 1e-6;
        // A 30 s line through a swell of 0.6 t leaves a small slope, well under a climb.
        QTest::newRow("swell") << swell_only << true << 0.0 << 1.0;
        QTest::newRow("missing readings") << gappy << true << 1.2 << 1e-6;
        QTest::newRow("too short to tell") << short_run << false << 0.0 << 0.0;
    }

    void trend_slope()
    {
        QFETCH(QVector<double>, tonnes);
        QFETCH(bool, valid);
        QFETCH(double, per_minute);
        QFETCH(double, tolerance);

        TensionTrend trend(30000);
        for (int s = 0; s < tonnes.size(); ++s)
            if (!std::isnan(tonnes[s]))
                trend.add(int64_t(s) * 1000 + 5'000'000'000LL, tonnes[s]);
        QCOMPARE(trend.valid(), valid);
        QVERIFY2(std::abs(trend.slope_per_minute() - per_minute) <= tolerance,
                 qPrintable(QString::number(trend.slope_per_minute())));
    }

    void trend_forgets_on_clear_and_on_a_clock_going_back()
    {
        TensionTrend trend(30000);
        for (int s = 0; s < 30; ++s)
            trend.add(int64_t(s) * 1000, 0.1 * s);
        QVERIFY(trend.valid());
        trend.add(0, 5.0);  // a restarted clock
        QVERIFY(!trend.valid());
        QCOMPARE(trend.count(), 1);
        trend.clear();
        QCOMPARE(trend.count(), 0);
        QCOMPARE(trend.slope_per_minute(), 0.0);
    }

    void detector_over_scripted_tows_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<int>("latest_second");  // for a warning: at or before this second

        // Every tow runs 300 s at 3 t with a swell; a hook-up starts at second 200.
        QTest::newRow("hook-up with a speed, 0.1 t/s") << 0 << true << 215;
        QTest::newRow("hook-up without a speed, 0.2 t/s") << 1 << true << 215;
        QTest::newRow("swell of 0.8 t, 7 s") << 2 << false << 0;
        QTest::newRow("hauling back") << 3 << false << 0;
        QTest::newRow("speeding up after a turn, no speed known") << 4 << false << 0;
        QTest::newRow("shooting") << 5 << false << 0;
        QTest::newRow("towing after shooting, no speed known") << 6 << false << 0;
    }

    void detector_over_scripted_tows()
    {
        QFETCH(int, script);
        QFETCH(bool, warns);
        QFETCH(int, latest_second);

        const auto sea = [](int s) { return 3.0 + swell(s, 0.5, 9) + noise(s, 0.05); };
        const auto no_speed = [](int) { return std::optional<double>(); };
        Script tow{sea};
        switch (script) {
        case 0:
            tow.tension = [sea](int s) { return sea(s) + (s >= 200 ? 0.1 * (s - 200) : 0); };
            tow.speed = [](int s) { return std::optional<double>(s >= 200 ? std::max(0.5, 3.5 - 0.05 * (s - 200)) : 3.5); };
            break;
        case 1:
            tow.tension = [sea](int s) { return sea(s) + (s >= 200 ? 0.2 * (s - 200) : 0); };
            tow.speed = no_speed;
            break;
        case 2:
            tow.tension = [](int s) { return 3.0 + swell(s, 0.8, 7) + noise(s, 0.05); };
            break;
        case 3:
            // From second 200 the warps come in at 1.5 m/s, the tension up by a third, the
            // vessel slowing.
            tow.tension = [sea](int s) { return sea(s) + (s >= 200 ? std::min(1.0, 0.05 * (s - 200)) : 0); };
            tow.length = [](int s) { return s >= 200 ? 800.0 - 1.5 * (s - 200) : 800.0; };
            tow.speed = [](int s) { return std::optional<double>(s >= 200 ? std::max(1.5, 3.5 - 0.05 * (s - 200)) : 3.5); };
            break;
        case 4:
            // 200 s slow in a turn at 56 % of the towing tension, then the engine brought up.
            tow.tension = [sea](int s) {
                const double share = s < 60 ? 1.0 : s < 200 ? 0.56 : std::min(1.0, 0.56 + 0.01 * (s - 200));
                return sea(s) * share;
            };
            tow.speed = no_speed;
            break;
        case 5:
            tow.tension = [sea](int s) { return sea(s) * std::min(1.0, 0.2 + s / 250.0); };
            tow.length = [](int s) { return 2.0 * s; };
            break;
        case 6:
            // Shot away for 150 s at 2 m/s, the tension growing with the length; then the
            // brakes on and the tow's pull within seconds.
            tow.tension = [sea](int s) { return s < 150 ? 0.6 + 0.0024 * s + noise(s, 0.05) : sea(s); };
            tow.length = [](int s) { return 2.0 * std::min(s, 150); };
            tow.speed = no_speed;
            break;
        }
        const int second = first_warning(tow, 300, HookupDetector::Sensitivity::Normal);
        if (!warns) {
            QCOMPARE(second, -1);
            return;
        }
        QVERIFY2(second >= 200 && second <= latest_second, qPrintable(QString::number(second)));
    }

    void sensitivity_steps_are_ordered()
    {
        for (bool speed : {true, false}) {
            const auto low = HookupDetector::thresholds(HookupDetector::Sensitivity::Low, speed);
            const auto normal = HookupDetector::thresholds(HookupDetector::Sensitivity::Normal, speed);
            const auto high = HookupDetector::thresholds(HookupDetector::Sensitivity::High, speed);
            QVERIFY(low.margin_t > normal.margin_t && normal.margin_t > high.margin_t);
            QVERIFY(low.scatter_multiple > normal.scatter_multiple && normal.scatter_multiple > high.scatter_multiple);
        }
        // Without a speed the tension alone must say more.
        const auto with = HookupDetector::thresholds(HookupDetector::Sensitivity::Normal, true);
        const auto without = HookupDetector::thresholds(HookupDetector::Sensitivity::Normal, false);
        QVERIFY(without.margin_t > with.margin_t && without.scatter_multiple > with.scatter_multiple);
    }

    void warning_ends_when_the_tension_falls_back_and_on_reset()
    {
        HookupDetector detector;
        int s = 0;
        const auto feed = [&](double tension) {
            return detector.add_reading(int64_t(s++) * 1000, tension, 800, 3.5 - (tension > 3.5 ? 1.0 : 0.0));
        };
        while (s < 120)
            feed(3.0 + noise(s, 0.05));
        bool raised = false;
        for (int i = 0; i < 30 && !raised; ++i)
            raised = feed(3.0 + 0.15 * i);
        QVERIFY(raised);
        // Still caught: the warning holds while the tension stays up, long after the
        // baseline window would have caught up with it.
        for (int i = 0; i < 120; ++i)
            QVERIFY(feed(6.0));
        QVERIFY(!feed(3.0) || !feed(3.0) || !feed(3.0) || !feed(3.0));
        for (int i = 0; i < 5; ++i)
            feed(6.0);
        detector.reset();
        QVERIFY(!detector.raised());
        QCOMPARE(detector.rise_t(), 0.0);
    }
    void watch_shows_each_warps_trend()
    {
        ko_test::AppDataFolder folder;
        TensionWatch watch;
        qint64 now = 1'000'000;
        watch.set_clock([&now] { return now; });
        for (int s = 0; s < 10; ++s, now += 1000)
            watch.sl_tension_reading(reading(2.0 + 0.1 * s, 3.0 - 0.05 * s));
        QVERIFY(!watch.trend_valid());  // 9 s of a 30 s window
        for (int s = 10; s < 40; ++s, now += 1000)
            watch.sl_tension_reading(reading(2.0 + 0.1 * s, 3.0 - 0.05 * s));
        QVERIFY(watch.trend_valid());
        QCOMPARE(qRound(watch.l_trend() * 1000), 6000);  // 0.1 t/s
        QCOMPARE(qRound(watch.r_trend() * 1000), -3000);
        QCOMPARE(watch.l_direction(), TensionWatch::Rising);
        QCOMPARE(watch.r_direction(), TensionWatch::Falling);
        QCOMPARE(TensionWatch::direction_of(0.9), TensionWatch::Steady);
        QCOMPARE(TensionWatch::direction_of(-0.9), TensionWatch::Steady);
    }

    void watch_warns_of_a_hookup_and_forgets_when_the_readings_stop()
    {
        ko_test::AppDataFolder folder;
        TensionWatch watch(200);
        qint64 now = 0;
        watch.set_clock([&now] { return now; });
        QSignalSpy hookups(&watch, &TensionWatch::sg_hookup);
        int s = 0;
        const auto second = [&](double port_t, double knots) {
            watch.sl_speed_packet(speed_packet(knots));
            watch.sl_tension_reading(reading(port_t, 3.0 + noise(s, 0.05)));
            now += 1000;
            ++s;
        };
        while (s < 120)
            second(3.0 + noise(s, 0.05), 3.5);
        // A climb to 0.45 t above the tow, too little for the tension alone: the speed
        // lost with it decides.
        for (int i = 0; i < 30 && hookups.isEmpty(); ++i)
            second(3.0 + std::min(0.45, 0.06 * i) + noise(s, 0.05), 3.5 - 0.1 * i);
        QCOMPARE(hookups.size(), 1);
        QCOMPARE(hookups[0][0].toInt(), int(TensionWatch::Port));
        QCOMPARE(hookups[0][1].toBool(), true);
        QVERIFY(watch.l_hookup() && !watch.r_hookup());

        // The meter falls silent: the trend is unknown and the warning ends.
        QTRY_VERIFY(!watch.trend_valid());
        QCOMPARE(hookups.size(), 2);
        QCOMPARE(hookups[1][1].toBool(), false);
        QVERIFY(!watch.l_hookup());
    }

    void watch_switched_off_raises_nothing()
    {
        ko_test::AppDataFolder folder;
        settings_set_value(settings_key::hookup_alarm, false);
        TensionWatch watch;
        qint64 now = 0;
        watch.set_clock([&now] { return now; });
        QSignalSpy hookups(&watch, &TensionWatch::sg_hookup);
        for (int s = 0; s < 120; ++s, now += 1000)
            watch.sl_tension_reading(reading(3.0 + noise(s, 0.05), 3.0));
        for (int i = 0; i < 30; ++i, now += 1000)
            watch.sl_tension_reading(reading(3.0 + 0.3 * i, 3.0));
        QVERIFY(hookups.isEmpty());
        // Switched on while the warp is still climbing: the detector has kept watching.
        settings_set_value(settings_key::hookup_alarm, true);
        watch.sl_tension_reading(reading(12.5, 3.0));
        QCOMPARE(hookups.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTensionWatch)
#include "tst_tension_watch.moc"
