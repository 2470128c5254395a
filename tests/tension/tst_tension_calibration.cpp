// Arithmetic of the tension meter readings: filter window, tare and scale, lengths and
// the block speed with its smoothing and settle ticks.

#include "tension/block_speed_tracker.h"
#include "tension/tension_calibration.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The right side comes first, as in the meter's stream, and the lengths default to 0 for tests
// that look at tension alone.
KoDataTensionStruct raw_reading(int32_t r_tension, int32_t l_tension, int16_t r_length = 0, int16_t l_length = 0)
{
    // Value-initialised, so the fields not set here don't hold stray memory.
    KoDataTensionStruct raw{};
    raw.r_tension = r_tension;
    raw.l_tension = l_tension;
    raw.r_length = r_length;
    raw.l_length = l_length;
    return raw;
}

// 3600 / 1852 is 1.9438445, so this is a rounded factor. The 1e-9 tolerances below are tighter
// than that rounding: changing the number of digits in the tracker alone makes these tests fail.
constexpr double knots_at_one_metre_per_second = 1.94384;

} // namespace

// Two classes are tested here. TensionCalibration turns raw readings into finished ones.
// BlockSpeedTracker takes readings through add_reading() and works out speeds in tick(). The
// tracker gets its times as arguments, so the tests invent timestamps instead of waiting. Each
// test builds its own object, so no window or history carries over between rows.
class TestTensionCalibration : public QObject {
    Q_OBJECT

private slots:
    void filter_average_data()
    {
        QTest::addColumn<int>("filter_size");
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<int>("average");

        QTest::newRow("size 1 follows every reading") << 1 << QVector<int>{100, 101, 102} << 102;
        // The sum is 1005, and 1005 / 10 = 100.5 is cut to 100.
        QTest::newRow("alternating counts truncate") << 10 << QVector<int>{100, 101, 100, 101, 100, 101, 100, 101, 100, 101}
                                                     << 100;
        // 10 has left the window by the fourth reading: (20 + 30 + 40) / 3 = 30.
        QTest::newRow("only the newest readings count") << 3 << QVector<int>{10, 20, 30, 40} << 30;
        // Divides by the two readings present, not by the filter size: 31 / 2 = 15.5, cut to 15.
        QTest::newRow("a short window averages what it has") << 10 << QVector<int>{10, 21} << 15;
        QTest::newRow("size 0 counts as 1") << 0 << QVector<int>{7, 9} << 9;
        QTest::newRow("negative size counts as 1") << -5 << QVector<int>{7, 9} << 9;
        // -7 / 2 = -3.5 becomes -3; rounding down would give -4.
        QTest::newRow("negative counts truncate toward zero") << 2 << QVector<int>{-3, -4} << -3;
        // Ten of these add up to 5120005120, more than a 32-bit sum can hold, though the average
        // fits again.
        QTest::newRow("sums beyond 32 bits") << 10 << QVector<int>(10, 512000512) << 512000512;
    }

    void filter_average()
    {
        QFETCH(int, filter_size);
        QFETCH(QVector<int>, counts);

        TensionCalibration calibration;
        calibration.set_filter_size(filter_size);
        KoDataTensionStruct finished{};
        // Each finish() call puts one more reading in the window, so the result kept from the last
        // call is the average over the window at its end.
        for (int count : counts)
            finished = calibration.finish(raw_reading(count, count));
        QTEST(finished.r_tension, "average");
        QTEST(finished.l_tension, "average");
        // The window holds the newest readings, as many as the filter size allows.
        QCOMPARE(calibration.window_size(), std::min(counts.size(), std::max(filter_size, 1)));
    }

    void tare_and_scale_data()
    {
        QTest::addColumn<int>("tare");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tension");

        // The tare comes off before the scale is applied: (700 - 500) * 2.5 = 500. Scaling first
        // would give 1750 - 500 = 1250.
        QTest::newRow("above the tare") << 500 << 2.5f << 700 << 500;
        QTest::newRow("below the tare") << 500 << 2.5f << 400 << -250;
        QTest::newRow("truncated toward zero") << 0 << 0.999f << 1001 << 999;
        QTest::newRow("negative truncated toward zero") << 0 << 0.999f << -1001 << -999;
        // 1.02f is really about 1.01999998. In double the product is 1019.99998 and would be cut
        // to 1019; rounded to float it is 1020 before the cut.
        QTest::newRow("coefficient just below its decimal") << 0 << 1.02f << 1000 << 1020;
        // 1e13 doesn't fit in 32 bits, and converting such a float to an integer is undefined in
        // C++, so the value has to be limited before the conversion.
        QTest::newRow("overflow saturates high") << 0 << 1e10f << 1000 << std::numeric_limits<int32_t>::max();
        QTest::newRow("overflow saturates low") << 0 << -1e10f << 1000 << std::numeric_limits<int32_t>::min();
        QTest::newRow("infinite scale saturates") << 0 << std::numeric_limits<float>::infinity() << 1
                                                  << std::numeric_limits<int32_t>::max();
        // NaN compares false with both limits, so a range check by comparison doesn't catch it; it
        // needs its own outcome.
        QTest::newRow("not a number gives 0") << 0 << std::numeric_limits<float>::quiet_NaN() << 1 << 0;
    }

    // A single reading is its own average, so the filter has no part in the result. Both sides get
    // the same numbers; a mix-up of the sides would show in sides_are_calibrated_apart() instead.
    void tare_and_scale()
    {
        QFETCH(int, tare);
        QFETCH(float, scale);
        QFETCH(int, count);

        TensionCalibration calibration;
        calibration.tare_left = tare;
        calibration.tare_right = tare;
        calibration.scale_tension_left = scale;
        calibration.scale_tension_right = scale;
        const KoDataTensionStruct finished = calibration.finish(raw_reading(count, count));
        QTEST(finished.l_tension, "tension");
        QTEST(finished.r_tension, "tension");
    }

    void sides_are_calibrated_apart()
    {
        TensionCalibration calibration;
        calibration.tare_left = 10;
        calibration.scale_tension_left = 2;
        calibration.tare_right = 100;
        calibration.scale_tension_right = 3;
        calibration.scale_length_left = 0.5f;
        calibration.scale_length_right = 4;
        // Right is (300 - 100) * 3 = 600 and left is (20 - 10) * 2 = 20. The lengths take a scale
        // but no tare: 7 * 0.5 = 3.5 is cut to 3 on the left, and 7 * 4 = 28 on the right.
        const KoDataTensionStruct finished = calibration.finish(raw_reading(300, 20, 7, 7));
        QCOMPARE(finished.l_tension, 20);
        QCOMPARE(finished.r_tension, 600);
        QCOMPARE(finished.l_length, int16_t(3));
        QCOMPARE(finished.r_length, int16_t(28));
    }

    void lengths_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("length");

        QTest::newRow("truncated") << 0.5f << 3 << 1;
        QTest::newRow("negative truncated toward zero") << 0.5f << -3 << -1;
        QTest::newRow("coefficient just below its decimal") << 1.02f << 100 << 102;
        // 0.7f is slightly less than 0.7, so the product must be rounded to 7 before it is cut, or
        // the length would be 6.
        QTest::newRow("coefficient 0.7") << 0.7f << 10 << 7;
        QTest::newRow("largest") << 1.0f << 32767 << 32767;
        QTest::newRow("smallest") << 1.0f << -32768 << -32768;
        // Lengths wrap where tensions saturate: 20000 * 2 = 40000, and 40000 - 65536 = -25536.
        QTest::newRow("beyond 16 bits keeps the lower bits") << 2.0f << 20000 << -25536;
        QTest::newRow("far beyond 16 bits") << 1000.0f << 30000 << int(int16_t(30000000 & 0xFFFF));
        // Unlike an infinite tension, which goes to the limit, an infinite length has no lower
        // bits to keep and becomes 0.
        QTest::newRow("infinite scale gives 0") << std::numeric_limits<float>::infinity() << 5 << 0;
    }

    void lengths()
    {
        QFETCH(float, scale);
        QFETCH(int, raw);

        TensionCalibration calibration;
        calibration.scale_length_left = scale;
        calibration.scale_length_right = scale;
        const KoDataTensionStruct finished = calibration.finish(raw_reading(0, 0, int16_t(raw), int16_t(raw)));
        // QTEST looks the expected value up with the type of the actual one. The column holds int,
        // so the 16-bit length has to be widened first.
        QTEST(int(finished.l_length), "length");
        QTEST(int(finished.r_length), "length");
    }

    // With a window of 10, an averaged right length would be (100 + 7) / 2 = 53; the newest
    // length, 7, must come through instead.
    void lengths_are_not_averaged()
    {
        TensionCalibration calibration;
        calibration.set_filter_size(10);
        calibration.finish(raw_reading(0, 0, 100, 100));
        QCOMPARE(calibration.finish(raw_reading(0, 0, 7, 8)).r_length, int16_t(7));
    }

    // The speed is the sum of the changes times the scale, divided by the sum of the elapsed
    // milliseconds as seconds, in knots.
    void block_speed_of_steps_data()
    {
        QTest::addColumn<QVector<qint64>>("elapsed");
        QTest::addColumn<QVector<double>>("changes");
        QTest::addColumn<float>("scale");
        QTest::addColumn<double>("speed");

        // No steps at all means a speed of 0, which is a value. That differs from steps whose time
        // adds up to nothing, which have no speed.
        QTest::newRow("no steps") << QVector<qint64>{} << QVector<double>{} << 1.0f << 0.0;
        QTest::newRow("one metre per second") << QVector<qint64>{1000, 1000} << QVector<double>{1, 1} << 1.0f
                                              << knots_at_one_metre_per_second;
        // A shrinking length gives a negative speed: -1 in half a second is -2 per second.
        QTest::newRow("hauling is negative") << QVector<qint64>{500} << QVector<double>{-1} << 1.0f
                                             << -2 * knots_at_one_metre_per_second;
        QTest::newRow("scaled") << QVector<qint64>{2000} << QVector<double>{4} << 0.5f << knots_at_one_metre_per_second;
        // 4 units in 4 seconds make 1 per second. The first step took 0 ms, so averaging the
        // speeds of single steps would divide by zero.
        QTest::newRow("sums over the uneven steps") << QVector<qint64>{0, 1000, 3000} << QVector<double>{1, 0, 3}
                                                    << 1.0f << knots_at_one_metre_per_second;
    }

    void block_speed_of_steps()
    {
        QFETCH(QVector<qint64>, elapsed);
        QFETCH(QVector<double>, changes);
        QFETCH(float, scale);
        QFETCH(double, speed);

        BlockSpeedTracker::LengthSteps steps;
        // Pairs the two columns by index, so a row needs as many changes as elapsed times.
        for (int i = 0; i < elapsed.size(); ++i)
            steps.emplace_back(elapsed[i], changes[i]);
        const std::optional<double> result = BlockSpeedTracker::block_speed(steps, scale);
        // QVERIFY leaves the test on failure, so the empty optional is never dereferenced below.
        QVERIFY(result.has_value());
        QCOMPARE(*result, speed);
    }

    // A total time of zero or less gives an empty result rather than an infinite speed or one with
    // the wrong sign.
    void steps_without_elapsed_time_give_no_speed()
    {
        QVERIFY(!BlockSpeedTracker::block_speed({{0, 5.0}}, 1.0f).has_value());
        QVERIFY(!BlockSpeedTracker::block_speed({{0, 5.0}, {0, -1.0}}, 1.0f).has_value());
        QVERIFY(!BlockSpeedTracker::block_speed({{-1000, 5.0}}, 1.0f).has_value());
    }

    void offset_mean_data()
    {
        QTest::addColumn<QVector<double>>("speeds");
        QTest::addColumn<double>("mean");

        QTest::newRow("empty") << QVector<double>{} << 0.0;
        QTest::newRow("constant") << QVector<double>{2, 2, 2, 2} << 2.0;
        // The mean is a root mean square taken 1000 above the values: sqrt((1001² + 1003²) / 2) -
        // 1000 = 2.0005, against an arithmetic mean of 2.
        QTest::newRow("a little above the arithmetic mean")
            << QVector<double>{1, 3} << std::sqrt((1001.0 * 1001.0 + 1003.0 * 1003.0) / 2) - 1000;
        // The shift keeps the sign: 998 - 1000 = -2, where a plain root mean square would give +2.
        QTest::newRow("negative") << QVector<double>{-2, -2} << -2.0;
    }

    void offset_mean()
    {
        QFETCH(QVector<double>, speeds);
        QFETCH(double, mean);
        const BlockSpeedTracker::SpeedHistory history(speeds.begin(), speeds.end());
        // The squares are near a million and 1000 is taken off the root, which costs low digits,
        // hence an absolute tolerance.
        QVERIFY(std::abs(BlockSpeedTracker::offset_mean(history) - mean) < 1e-9);
    }

    void settle_ticks_then_smoothed_speed()
    {
        BlockSpeedTracker tracker;
        tracker.start_settling();
        qint64 now = 1000;
        int16_t length = 100;
        // The first reading has no predecessor and makes no step; it is the base for the next one.
        tracker.add_reading(now, length, length);
        for (int tick = 0; tick < BlockSpeedTracker::settle_ticks; ++tick) {
            // A connected tick while settling uses up one settle tick and leaves the speed at 0,
            // though the length is already moving.
            tracker.tick(true, 1000, 1.0f, 1.0f);
            QCOMPARE(tracker.left_speed(), 0.0);
            now += 1000;
            ++length;
            tracker.add_reading(now, length, length);
        }
        QCOMPARE(tracker.settle_count(), 0);
        for (int tick = 0; tick < 20; ++tick) {
            // The arguments are the connection, the interval in milliseconds, then the left and
            // the right scale. The right scale of 2 doubles the right speed for the same length
            // change.
            tracker.tick(true, 1000, 1.0f, 2.0f);
            QVERIFY(std::abs(tracker.left_speed() - knots_at_one_metre_per_second) < 1e-9);
            QVERIFY(std::abs(tracker.right_speed() - 2 * knots_at_one_metre_per_second) < 1e-9);
            // A tick trims steps and history to below their limits, leaving room for the next
            // entry.
            QVERIFY(tracker.left_step_count() < BlockSpeedTracker::max_steps);
            QVERIFY(tracker.left_history_size() < BlockSpeedTracker::history_window(1000));
            now += 1000;
            ++length;
            tracker.add_reading(now, length, length);
        }
    }

    // Settle ticks count down while connected; otherwise they would run out before the meter sends
    // anything.
    void settle_ticks_wait_for_the_connection()
    {
        BlockSpeedTracker tracker;
        tracker.start_settling();
        tracker.tick(false, 1000, 1.0f, 1.0f);
        QCOMPARE(tracker.settle_count(), BlockSpeedTracker::settle_ticks);
        tracker.tick(true, 1000, 1.0f, 1.0f);
        QCOMPARE(tracker.settle_count(), BlockSpeedTracker::settle_ticks - 1);
    }

    void disconnected_tick_clears_the_speed()
    {
        BlockSpeedTracker tracker;
        // A new tracker doesn't settle until start_settling() or reset() is called, so one step is
        // enough for a speed at the first tick.
        tracker.add_reading(1000, 0, 0);
        tracker.add_reading(2000, 1, 1);
        tracker.tick(true, 1000, 1.0f, 1.0f);
        QVERIFY(tracker.left_speed() > 1);
        tracker.tick(false, 1000, 1.0f, 1.0f);
        QCOMPARE(tracker.left_speed(), 0.0);
        QCOMPARE(tracker.right_speed(), 0.0);
        // Steps and history go along with the speed, so movement from before the break can't enter
        // the speed after it.
        QCOMPARE(tracker.left_step_count(), 0);
        QCOMPARE(tracker.left_history_size(), 0);
    }

    void readings_in_the_same_millisecond_keep_the_speed_finite()
    {
        BlockSpeedTracker tracker;
        tracker.add_reading(5000, 10, 10);
        tracker.add_reading(5000, 12, 12);
        // The one step took 0 ms, so this tick has no speed and adds nothing to the history.
        tracker.tick(true, 1000, 1.0f, 1.0f);
        QCOMPARE(tracker.left_speed(), 0.0);
        QCOMPARE(tracker.left_history_size(), 0);

        // The 0 ms step stays in the list and its change still counts: (2 + 1) units in one second
        // give 3 per second.
        tracker.add_reading(6000, 13, 13);
        tracker.tick(true, 1000, 1.0f, 1.0f);
        const double speed = tracker.left_speed();
        QVERIFY(std::abs(speed - 3 * knots_at_one_metre_per_second) < 1e-9);
        tracker.reset();
        tracker.add_reading(7000, 13, 13);
        tracker.add_reading(7000, 20, 20);
        // reset() starts settling again. One tick more than settle_ticks makes the last one
        // compute from the 0 ms step.
        for (int tick = 0; tick <= BlockSpeedTracker::settle_ticks; ++tick)
            tracker.tick(true, 1000, 1.0f, 1.0f);
        QVERIFY(std::isfinite(tracker.left_speed()));
        QCOMPARE(tracker.left_speed(), 0.0);
    }

    // The interval passed to tick() sets how many speeds the history may hold. After a change, a
    // single tick has to drop all the surplus old speeds, not just one.
    void shorter_window_after_an_interval_change()
    {
        BlockSpeedTracker tracker;
        qint64 now = 1000;
        for (int tick = 0; tick < 30; ++tick) {
            // The length stays at 0, yet each tick still adds a speed of 0 to the history, so it
            // fills up.
            tracker.add_reading(now += 250, 0, 0);
            tracker.add_reading(now += 250, 0, 0);
            tracker.tick(true, 250, 1.0f, 1.0f);
        }
        QCOMPARE(tracker.left_history_size(), BlockSpeedTracker::history_window(250) - 1);
        QCOMPARE(tracker.left_step_count(), BlockSpeedTracker::max_steps - 1);
        tracker.tick(true, 1000, 1.0f, 1.0f);
        QCOMPARE(tracker.left_history_size(), BlockSpeedTracker::history_window(1000) - 1);
    }

    void reset_starts_afresh()
    {
        BlockSpeedTracker tracker;
        tracker.add_reading(1000, 500, 500);
        tracker.add_reading(2000, 501, 501);
        tracker.tick(true, 1000, 1.0f, 1.0f);
        tracker.reset();
        QCOMPARE(tracker.left_speed(), 0.0);
        // reset() arms the settle ticks itself, so no start_settling() call has to follow.
        QCOMPARE(tracker.settle_count(), BlockSpeedTracker::settle_ticks);
        // No step from the old length to the first one after the reset.
        tracker.add_reading(3000, 0, 0);
        QCOMPARE(tracker.left_step_count(), 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestTensionCalibration)
#include "tst_tension_calibration.moc"
