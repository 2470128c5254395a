// The tension trend's slope and the hook-up warning over short scripted tows.

#include "tension/hookup_detector.h"
#include "tension/tension_trend.h"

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
};

QTEST_GUILESS_MAIN(TestTensionWatch)
#include "tst_tension_watch.moc"
