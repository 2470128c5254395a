// The alarm model's states, acknowledgement, flashing, sounds, reports and test; the
// limit and sensor-loss sources that feed it.
#include "fake_alarm_sound.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"
#include "ui/alarm_flasher.h"
#include "ui/alarm_indicator.h"
#include "ui/alarm_list_model.h"
#include "ui/alarm_model.h"
#include "ui/limit_alarms.h"
#include "ui/sensor_loss_alarms.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets QVariant carry a State, which the list of states in a test row needs.
Q_DECLARE_METATYPE(AlarmModel::State)

namespace {

using State = AlarmModel::State;
constexpr State N = AlarmModel::Normal;
constexpr State U = AlarmModel::Unacknowledged;
constexpr State K = AlarmModel::Acknowledged;
constexpr State E = AlarmModel::EndedUnacknowledged;

// Tests switch all of these off before turning on the ones they examine, so that no other limit
// can raise an alarm alongside.
const char* const alarm_switches[] = {"max_tension_alarm", "diff_tension_alarm", "max_length_alarm",
                                      "min_length_alarm",  "diff_length_alarm",  "trawl_bottom_alarm"};

}  // namespace

// Each test gets a new model on factory settings. Its time is m_now, which moves only when a test
// moves it, so states, ages and flash phases come out the same on a slow machine. Tests of real
// timers wait with the event loop running.
class TestAlarmModel : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_folder;
    QTemporaryDir m_sounds;
    // Declared before m_model, so that it outlives the model that is given its address.
    FakeAlarmSound m_sound;
    std::unique_ptr<AlarmModel> m_model;
    qint64 m_now = 1'700'000'000'000;

    // The closing slash marks a folder: a file name resolved against a URL without it would
    // replace the last part of the path.
    QUrl sound_folder() const { return QUrl::fromLocalFile(m_sounds.path() + QLatin1Char('/')); }

    // One step of a script: R raise, E end, A acknowledge, C click on the other side's
    // label, S an ACK sentence.
    void run_step(QChar step, AlarmModel::Number number, AlarmModel::Number other)
    {
        // Gives each step a time of its own, so that no two changes share one.
        m_now += 1000;
        switch (step.toLatin1()) {
        case 'R': m_model->set_condition(number, true, 12.5); break;
        // No value is passed here; the state table checks that an end event carries none.
        case 'E': m_model->set_condition(number, false); break;
        // Goes through a label that covers this one alarm, so the script tests the click and not
        // just the model's own acknowledge.
        case 'A': m_model->indicator({int(number)})->acknowledge(); break;
        case 'C': m_model->indicator({int(other)})->acknowledge(); break;
        case 'S': m_model->sl_acknowledge_sentence(int(number)); break;
        // Leaves only this helper, not the calling test, though the test is still marked as
        // failed.
        default: QFAIL("unknown step");
        }
    }

private slots:
    void initTestCase()
    {
        // The fake output never opens a file, so empty ones with the right names will do.
        for (int n = 1; n <= 6; ++n) {
            QFile file(m_sounds.filePath(QStringLiteral("alarm%1.wav").arg(n)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void init()
    {
        // Settings outlast a test, so what the previous one switched on or off is undone first.
        m_folder.store()->set_factory_defaults();
        settings_set_value(QStringLiteral("sound_alarm"), true);
        // Clears the counts in place. No model is using the fake at this point, because cleanup
        // has already destroyed the last one.
        m_sound = FakeAlarmSound();
        m_model = std::make_unique<AlarmModel>(&m_sound, sound_folder());
        m_model->set_clock([this] { return m_now; });
    }

    void cleanup() { m_model.reset(); }

    void state_table_data()
    {
        // Each letter of steps has one entry in states, checked right after it. The events can be
        // fewer, because a step that changes nothing logs nothing.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<QString>("events");  // r raised, a acknowledged, e ended
        QTest::newRow("rise, acknowledge, end") << "RAE" << QList<State>{U, K, N} << "rae";
        // Ending does not remove an alarm nobody has seen: it waits as EndedUnacknowledged, and
        // the acknowledgement then takes it to Normal.
        QTest::newRow("ends before anyone acknowledged") << "REA" << QList<State>{U, E, N} << "rea";
        // The earlier acknowledgement does not carry over; coming back needs a new one.
        QTest::newRow("acknowledged, ended, comes back") << "RAER" << QList<State>{U, K, N, U} << "raer";
        // Coming back while still waiting counts as a new rise and logs a second r.
        QTest::newRow("ended unacknowledged comes back") << "RER" << QList<State>{U, E, U} << "rer";
        // The first A finds a normal alarm and the last an acknowledged one, so only R and the
        // second A log anything.
        QTest::newRow("acknowledging normal or twice does nothing") << "ARAA" << QList<State>{N, U, K, K} << "ra";
        QTest::newRow("repeated rising is one rising") << "RRR" << QList<State>{U, U, U} << "r";
        // C clicks the starboard label, which leaves the port alarm waiting and adds no event.
        QTest::newRow("the other side's label") << "RCA" << QList<State>{U, U, K} << "ra";
        // The sentence works like a click; the last S finds the alarm already normal and logs
        // nothing.
        QTest::newRow("ACK sentence") << "RSES" << QList<State>{U, K, N, N} << "rae";
    }

    void state_table()
    {
        QFETCH(QString, steps);
        QFETCH(QList<State>, states);
        QFETCH(QString, events);
        // Both spies are attached before the first step, so they see every change of the script.
        QSignalSpy logged(m_model.get(), &AlarmModel::sg_event);
        QSignalSpy reported(m_model.get(), &AlarmModel::sg_report);
        for (int i = 0; i < steps.size(); ++i) {
            run_step(steps[i], AlarmModel::PortMaxTension, AlarmModel::StarboardMaxTension);
            QCOMPARE(m_model->state(AlarmModel::PortMaxTension), states[i]);
            // Port and starboard are separate alarms: nothing in a script may move the starboard
            // one.
            QCOMPARE(m_model->state(AlarmModel::StarboardMaxTension), N);
        }
        QString kinds;
        for (const QList<QVariant>& args : logged) {
            const AlarmEvent event = args.at(0).value<AlarmEvent>();
            QCOMPARE(event.number, 1);
            // The kind serves as an index into the letters, so this relies on the order of its
            // enumerators: adding or moving one changes the result.
            kinds += QString("rae").at(int(event.kind));
            // Only a rise carries the measured value; the other events hold one that is not
            // finite.
            QCOMPARE(std::isfinite(event.value), event.kind == AlarmEvent::Raised);
        }
        QCOMPARE(kinds, events);
        // One report per change, telling the condition and whether it waits.
        QCOMPARE(reported.count(), logged.count());
        if (!reported.isEmpty()) {
            const AlarmReport last = reported.last().at(0).value<AlarmReport>();
            const State final_state = states.last();
            // The two flags together tell the four states apart: U is condition without
            // acknowledgement, K has both, E has neither, and N is acknowledged without condition.
            QCOMPARE(last.condition, final_state == U || final_state == K);
            QCOMPARE(last.acknowledged, final_state == K || final_state == N);
            QCOMPARE(last.text, QStringLiteral("PORT MAX TENSION"));
            QCOMPARE(last.changed_ms, m_model->changed_ms(AlarmModel::PortMaxTension));
        }
    }

    void unknown_sentence_number_is_logged_once()
    {
        // Fails the test if the warning does not come. It covers a single occurrence, and the
        // number is printed with three digits.
        QTest::ignoreMessage(QtWarningMsg, "AlarmModel::acknowledge: подтверждение неизвестной тревоги 042");
        m_model->sl_acknowledge_sentence(42);
        m_model->sl_acknowledge_sentence(42);
        // The direct call tells its caller by false that the number is unknown.
        QVERIFY(!m_model->acknowledge(42));
    }

    void indicator_shows_the_most_urgent_of_its_alarms()
    {
        AlarmIndicator* port_length = m_model->indicator({AlarmModel::PortMaxLength, AlarmModel::PortMinLength});
        // Asking again for the same alarms returns the same object, so it can be compared by
        // address.
        QCOMPARE(m_model->indicator({AlarmModel::PortMaxLength, AlarmModel::PortMinLength}), port_length);
        QCOMPARE(port_length->state(), N);
        QVERIFY(!port_length->lit());
        // The first alarm is acknowledged before the second rises, so the label has to choose
        // between a steady and a waiting one.
        m_model->set_condition(AlarmModel::PortMaxLength, true, 300);
        m_model->acknowledge(AlarmModel::PortMaxLength);
        QCOMPARE(port_length->state(), K);
        QVERIFY(port_length->lit());  // acknowledged: steady
        QVERIFY(!port_length->flashing());
        m_model->set_condition(AlarmModel::PortMinLength, true, 20);
        // The waiting alarm wins over the acknowledged one, so the label goes from steady back to
        // flashing.
        QCOMPARE(port_length->state(), U);
        QVERIFY(port_length->flashing());
        // One click acknowledges what this label shows, nothing of the other side.
        m_model->set_condition(AlarmModel::StarboardMinLength, true, 20);
        port_length->acknowledge();
        QCOMPARE(m_model->state(AlarmModel::PortMinLength), K);
        QCOMPARE(m_model->state(AlarmModel::StarboardMinLength), U);
    }

    void flash_phase_data()
    {
        // A period is 1000 ms, lit for the first 600 and dark for the other 400. The rows sit on
        // both sides of each edge, where an error of one would show.
        QTest::addColumn<qint64>("since_start");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<qint64>("next_edge");
        QTest::newRow("start") << qint64(0) << true << qint64(600);
        QTest::newRow("lit end") << qint64(599) << true << qint64(1);
        QTest::newRow("dark") << qint64(600) << false << qint64(400);
        QTest::newRow("dark end") << qint64(999) << false << qint64(1);
        QTest::newRow("second period") << qint64(1000) << true << qint64(600);
        // After 12 whole periods 750 ms remain: dark since 600, with 250 ms to go until the next
        // period. A timer that fires late thus falls back into step and does not shift the rhythm.
        QTest::newRow("late timer") << qint64(12750) << false << qint64(250);
    }

    void flash_phase()
    {
        QFETCH(qint64, since_start);
        QFETCH(bool, lit);
        QFETCH(qint64, next_edge);
        // Both are worked out from the elapsed time alone, so no timer has to run here.
        QCOMPARE(AlarmFlasher::lit_at(since_start), lit);
        QCOMPARE(AlarmFlasher::next_edge_after(since_start), next_edge);
    }

    // 0.5–1.5 Hz, lit for at least half of each period, worked out on a settable clock.
    void flash_timing_on_a_settable_clock()
    {
        AlarmFlasher* flasher = m_model->flasher();
        // The flasher rests while no alarm waits.
        QVERIFY(!flasher->running());
        m_model->set_condition(AlarmModel::TensionDifference, true, 3);
        QVERIFY(flasher->running());
        AlarmIndicator* label = m_model->indicator({AlarmModel::TensionDifference});
        qint64 lit_ms = 0;
        qint64 edges = 0;
        // The clock has not moved since the alarm rose, so this is also where the flashing starts,
        // and it starts lit.
        const qint64 start = m_now;
        bool was_lit = flasher->lit();
        QVERIFY(was_lit);
        for (qint64 t = start; t < start + 10000; t += 50) {
            m_now = t;
            // Called by hand in place of the timer, every 50 ms of the set clock.
            flasher->sl_edge();
            QCOMPARE(label->lit(), flasher->lit());
            if (flasher->lit())
                lit_ms += 50;
            if (flasher->lit() != was_lit)
                ++edges;
            was_lit = flasher->lit();
        }
        // Two edges make one flash, over 10 seconds. A rhythm of 600 ms lit and 400 dark gives 19
        // edges, so 0.95 Hz, and 6000 ms lit.
        const double hertz = edges / 2.0 / 10.0;
        QVERIFY2(hertz >= 0.5 && hertz <= 1.5, qPrintable(QString::number(hertz)));
        QVERIFY(lit_ms >= 5000);
        // Acknowledged: steady and the flasher stops.
        m_model->acknowledge(AlarmModel::TensionDifference);
        QVERIFY(!flasher->running());
        QVERIFY(label->lit());
        QVERIFY(!label->flashing());
    }

    void flasher_runs_on_its_timer()
    {
        m_model->set_clock({});
        // This model is given no clock and no edges by hand, so the changes counted below must
        // come from its own timer.
        auto model = std::make_unique<AlarmModel>(&m_sound, sound_folder());
        QSignalSpy edges(model->flasher(), &AlarmFlasher::litChanged);
        model->set_condition(AlarmModel::LengthDifference, true, 30);
        // Waits with the event loop running, without which no timer would fire. More than two
        // changes show that the timer keeps going after the first edge.
        QTRY_VERIFY_WITH_TIMEOUT(edges.count() >= 3, 10000);
    }

    void sounds_follow_the_states()
    {
        // The fake keeps this sound playing until finish_all, so the later replay cannot be
        // mistaken for a sound still running.
        m_model->set_condition(AlarmModel::StarboardMaxTension, true, 11);
        QCOMPARE(m_sound.plays[AlarmModel::MaxTensionSound], 1);
        QCOMPARE(m_sound.played.last(), QUrl::fromLocalFile(m_sounds.filePath("alarm1.wav")));
        // Played again when it has ended and the alarm still waits.
        m_sound.finish_all();
        // 600 ms takes the clock to the end of the lit part. The replay comes with a flasher edge,
        // not at the moment the sound ends.
        m_now += 600;
        m_model->flasher()->sl_edge();
        QCOMPARE(m_sound.plays[AlarmModel::MaxTensionSound], 2);
        m_model->acknowledge(AlarmModel::StarboardMaxTension);
        m_sound.finish_all();
        m_model->set_condition(AlarmModel::SpeedLost, true, 6);  // a warning: silent
        // Moves on to the next edge, so that a replay would have had its chance: the acknowledged
        // alarm must not sound again and the warning must not start.
        m_now += 400;
        m_model->flasher()->sl_edge();
        QCOMPARE(m_sound.total_plays(), 2);
        // Sound off: still flashing, nothing plays, the players are muted.
        settings_set_value(QStringLiteral("sound_alarm"), false);
        m_model->set_condition(AlarmModel::LengthDifference, true, 30);
        QVERIFY(m_sound.muted);
        QCOMPARE(m_sound.total_plays(), 2);
        // The sound setting silences the alarm but does not hide it.
        QVERIFY(m_model->indicator({AlarmModel::LengthDifference})->flashing());
    }

    void repeats_report_what_is_not_normal()
    {
        QSignalSpy reported(m_model.get(), &AlarmModel::sg_report);
        m_model->set_condition(AlarmModel::PositionLost, true, 6);
        m_model->set_condition(AlarmModel::PortMaxTension, true, 11);
        // Acknowledged and then ended, this alarm is normal again and must be missing from the
        // repeats.
        m_model->acknowledge(AlarmModel::PortMaxTension);
        m_model->set_condition(AlarmModel::PortMaxTension, false);
        // Drops the reports of the changes above, so that only repeats are counted.
        reported.clear();
        m_model->set_repeat_interval(20);
        // Two are needed to show that the report repeats; the alarm itself does not change
        // meanwhile.
        QTRY_VERIFY(reported.count() >= 2);
        for (const QList<QVariant>& args : reported)
            QCOMPARE(args.at(0).value<AlarmReport>().number, int(AlarmModel::PositionLost));
    }

    void test_flashes_and_sounds_without_changing_states()
    {
        for (const char* key : alarm_switches)
            settings_set_value(QLatin1String(key), false);
        // Only two of the six switches are on, so exactly two sounds are expected from the test.
        settings_set_value(QStringLiteral("max_length_alarm"), true);
        settings_set_value(QStringLiteral("trawl_bottom_alarm"), true);
        QSignalSpy logged(m_model.get(), &AlarmModel::sg_event);
        QSignalSpy reported(m_model.get(), &AlarmModel::sg_report);
        QSignalSpy testing(m_model.get(), &AlarmModel::testingChanged);
        AlarmIndicator* label = m_model->indicator({AlarmModel::PortMaxTension});
        m_model->start_test();
        QVERIFY(m_model->testing());
        // This label's limit is switched off, yet it flashes: the switches choose the sounds of
        // the test, not the labels.
        QVERIFY(label->flashing());
        QVERIFY(label->lit());
        // The flashing comes from the test alone; the label's alarm stays normal throughout.
        QCOMPARE(label->state(), N);
        QCOMPARE(m_sound.plays[AlarmModel::MaxLengthSound], 1);
        QCOMPARE(m_sound.plays[AlarmModel::TrawlBottomSound], 1);
        QCOMPARE(m_sound.total_plays(), 2);
        // Waits for the next change of testing, which is the end of the test; the start has
        // already been signalled. The extra 5 seconds allow for a slow machine.
        QVERIFY(testing.wait(AlarmModel::test_duration_ms + 5000));
        QVERIFY(!m_model->testing());
        QVERIFY(!label->flashing());
        QVERIFY(!label->lit());
        QVERIFY(!m_model->flasher()->running());
        // Nothing of a test may reach the log or the reports, where it would look like a real
        // alarm.
        QCOMPARE(logged.count(), 0);
        QCOMPARE(reported.count(), 0);
    }

    void active_list_by_priority_then_newest()
    {
        // The list is built while nothing is active, so the alarms below reach it as changes.
        AlarmListModel list(m_model.get());
        m_model->set_condition(AlarmModel::PositionLost, true, 6);
        m_now += 1000;
        m_model->set_condition(AlarmModel::PortMaxTension, true, 11);
        m_now += 1000;
        m_model->set_condition(AlarmModel::LengthDifference, true, 30);
        m_now += 1000;
        m_model->set_condition(AlarmModel::TensionMeterLost, true, 6);
        // Priority goes before time: the lost tension meter rose last but stands below both limit
        // alarms. Within a priority the newest comes first, so the length difference stands above
        // the tension.
        QCOMPARE(list.numbers(), (QVector<AlarmModel::Number>{AlarmModel::LengthDifference, AlarmModel::PortMaxTension,
                                                               AlarmModel::TensionMeterLost, AlarmModel::PositionLost}));
        const QModelIndex first = list.index(0);
        QCOMPARE(list.data(first, AlarmListModel::NumberTextRole).toString(), QStringLiteral("008"));
        QCOMPARE(list.data(first, AlarmListModel::ValueRole).toString(), QStringLiteral("30 m"));
        QCOMPARE(list.data(first, AlarmListModel::StateRole).toInt(), int(U));
        m_model->acknowledge(AlarmModel::PortMaxTension);
        m_model->set_condition(AlarmModel::PortMaxTension, false);
        // An alarm back to normal leaves the list, so three of the four remain.
        QCOMPARE(list.rowCount(), 3);
    }

    // Limits: strict crossing, the end only back inside by the margin, both sides apart.
    void limit_conditions_data()
    {
        QTest::addColumn<QString>("enabled_key");
        QTest::addColumn<QString>("limit_key");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<double>>("values");  // the measured side, the other stays calm
        // A row's values go one after another through the same LimitAlarms, so each result depends
        // on the ones before. With limit 10 and margin 0.2, 10.0 does not raise, 10.1 does, 9.85
        // and 9.81 keep it, 9.8 ends it, a return to 10.0 is not enough, and 10.05 raises it
        // again.
        QTest::addColumn<QList<bool>>("holds");
        // 2 % of 10 t is 0.2 t.
        QTest::newRow("port tension") << "max_tension_alarm" << "max_tension_alarm_val" << 10.0
                                      << int(AlarmModel::PortMaxTension)
                                      << QList<double>{10.0, 10.1, 9.85, 9.81, 9.8, 10.0, 10.05}
                                      << QList<bool>{false, true, true, true, false, false, true};
        // 2 % of 2 t is less than the least margin of 0.1 t.
        QTest::newRow("starboard tension, least margin") << "max_tension_alarm" << "max_tension_alarm_val" << 2.0
                                                         << int(AlarmModel::StarboardMaxTension)
                                                         << QList<double>{2.01, 1.95, 1.9}
                                                         << QList<bool>{true, true, false};
        // 2 % of 200 m is 4 m.
        QTest::newRow("port length") << "max_length_alarm" << "max_length_alarm_val" << 200.0
                                     << int(AlarmModel::PortMaxLength) << QList<double>{201, 197, 196, 200}
                                     << QList<bool>{true, true, false, false};
        // Least margin 1 m; the difference counts either way round.
        QTest::newRow("length difference") << "diff_length_alarm" << "diff_length_alarm_val" << 10.0
                                           << int(AlarmModel::LengthDifference)
                                           << QList<double>{111, 109.5, 109, 89}
                                           << QList<bool>{true, true, false, true};
        // The other side pulls 1 t, so the differences are 1.2, 0.95 and 0.85. The least margin of
        // 0.1 puts the end at 0.9: the second value holds and the third does not.
        QTest::newRow("tension difference") << "diff_tension_alarm" << "diff_tension_alarm_val" << 1.0
                                            << int(AlarmModel::TensionDifference) << QList<double>{2.2, 1.95, 1.85}
                                            << QList<bool>{true, true, false};
    }

    void limit_conditions()
    {
        QFETCH(QString, enabled_key);
        QFETCH(QString, limit_key);
        QFETCH(double, limit);
        QFETCH(int, number);
        QFETCH(QList<double>, values);
        QFETCH(QList<bool>, holds);
        // Leaves only the switch of this row on, so the check on the other alarms below is
        // meaningful.
        for (const char* key : alarm_switches)
            settings_set_value(QLatin1String(key), false);
        settings_set_value(enabled_key, true);
        settings_set_value(limit_key, limit);
        LimitAlarms limits(m_model.get());
        // The setting's name decides which reading is measured; length rows use the port side.
        const bool tension = enabled_key.contains("tension");
        const bool starboard = number == AlarmModel::StarboardMaxTension;
        for (int i = 0; i < values.size(); ++i) {
            // The calm values, 1 t and 100 m on both sides. In the length difference row, 111 and
            // 89 both lie 11 m from the other side and cross the limit of 10.
            AlarmReadings r{1, 1, 100, 100, false};
            // The choice yields a reference to one of the two fields, and the value is written
            // into it.
            if (tension)
                (starboard ? r.r_tension : r.l_tension) = values[i];
            else
                r.l_length = values[i];
            limits.sl_check(r);
            // The number printed on failure is the position of the value in its row.
            QVERIFY2(m_model->condition(AlarmModel::Number(number)) == holds[i], qPrintable(QString::number(i)));
            // The other side, or any other alarm, never follows.
            for (AlarmModel::Number other : AlarmModel::numbers()) {
                if (other != number)
                    QVERIFY(!m_model->condition(other));
            }
        }
        // 2 % of 10 is above the least margin of 0.1, so the share counts here.
        QVERIFY(LimitAlarms::margin(10, 0.1) == 0.2);
    }

    void min_length_arms_once_paid_out()
    {
        for (const char* key : alarm_switches)
            settings_set_value(QLatin1String(key), false);
        settings_set_value(QStringLiteral("min_length_alarm"), true);
        settings_set_value(QStringLiteral("min_length_alarm_val"), 50);
        LimitAlarms limits(m_model.get());
        // 0 m is below the minimum of 50, but the cable has not been out yet, so nothing rises.
        limits.sl_check({0, 0, 0, 0, false});
        QCOMPARE(m_model->state(AlarmModel::PortMinLength), N);
        // 60 m on the port side passes the minimum and arms that side alone.
        limits.sl_check({0, 0, 60, 0, false});
        QVERIFY(limits.min_length_armed(true));
        QVERIFY(!limits.min_length_armed(false));
        // Now the port side is armed and falls below 50, so it rises. Starboard has been at 0 all
        // along and stays quiet, never having been armed.
        limits.sl_check({0, 0, 40, 0, false});
        QCOMPARE(m_model->state(AlarmModel::PortMinLength), U);
        QCOMPARE(m_model->state(AlarmModel::StarboardMinLength), N);
        QCOMPARE(m_model->value_at_rising(AlarmModel::PortMinLength), 40.0);
        // A length reset of the meter: disarmed again, no alarm at the drums.
        limits.sl_disarm_min_length();
        // Disarming also ends the running condition, without waiting for another reading.
        QVERIFY(!m_model->condition(AlarmModel::PortMinLength));
        // The same 0 m that would count for an armed side raises nothing until the cable has been
        // paid out again.
        limits.sl_check({0, 0, 0, 0, false});
        QVERIFY(!m_model->condition(AlarmModel::PortMinLength));
    }

    void trawl_near_bottom_follows_the_hub()
    {
        LimitAlarms limits(m_model.get());
        // The last field is the ready-made near-bottom flag: this alarm follows it directly, with
        // no limit or margin of its own here.
        limits.sl_check({0, 0, 0, 0, true});
        QCOMPARE(m_model->state(AlarmModel::TrawlNearBottom), U);
        limits.sl_check({0, 0, 0, 0, false});
        // Nobody acknowledged it, so it ends as still waiting and not as normal.
        QCOMPARE(m_model->state(AlarmModel::TrawlNearBottom), E);
    }

    void loss_only_for_sensors_heard_since_start()
    {
        // A separate clock for the loss watch; the lambda reads it by reference, so changing the
        // variable moves the time.
        qint64 clock = 1000;
        SensorLossAlarms loss(m_model.get());
        loss.set_clock([&clock] { return clock; });
        loss.sl_check();
        // A minute of silence is no loss for a sensor that has never been heard.
        clock += 60000;
        loss.sl_check();
        for (AlarmModel::Number n : {AlarmModel::TensionMeterLost, AlarmModel::PositionLost, AlarmModel::SpeedLost,
                                     AlarmModel::SounderDepthLost, AlarmModel::TrawlSensorsLost})
            QCOMPARE(m_model->state(n), N);

        // Only these two are heard, so only their alarms can rise below.
        loss.sl_received(SensorLossAlarms::Position);
        loss.sl_received(SensorLossAlarms::TrawlSpread);
        // An age of exactly validity_ms still counts as present; one millisecond more is a loss.
        clock += SensorLossAlarms::validity_ms;
        loss.sl_check();
        QCOMPARE(m_model->state(AlarmModel::PositionLost), N);
        clock += 1;
        loss.sl_check();
        QCOMPARE(m_model->state(AlarmModel::PositionLost), U);
        QCOMPARE(m_model->state(AlarmModel::TrawlSensorsLost), U);
        // The value is the age in seconds: 5000 ms of validity and the one millisecond added
        // above.
        QCOMPARE(m_model->value_at_rising(AlarmModel::PositionLost), 5.001);
        QCOMPARE(AlarmModel::priority(AlarmModel::PositionLost), AlarmModel::Warning);
        QCOMPARE(m_model->state(AlarmModel::SpeedLost), N);
        QCOMPARE(m_model->state(AlarmModel::TensionMeterLost), N);

        // Back: ended; switched off on the Alarms page: no warning though lost.
        loss.sl_received(SensorLossAlarms::Position);
        // The received message ends the loss at once, with no check in between; it still waits
        // because nobody acknowledged it.
        QCOMPARE(m_model->state(AlarmModel::PositionLost), E);
        // The next check reads the switch: off ends the condition, and on brings it back because
        // the sensor has stayed silent.
        settings_set_value(QStringLiteral("trawl_lost_alarm"), false);
        loss.sl_check();
        QVERIFY(!m_model->condition(AlarmModel::TrawlSensorsLost));
        settings_set_value(QStringLiteral("trawl_lost_alarm"), true);
        loss.sl_check();
        QVERIFY(m_model->condition(AlarmModel::TrawlSensorsLost));

        // Another data source: nothing it delivered is missed any more.
        loss.sl_forget();
        // Long past the validity of the last messages, the position's second one included, so both
        // would count as lost had they not been forgotten.
        clock += 60000;
        loss.sl_check();
        QVERIFY(!m_model->condition(AlarmModel::TrawlSensorsLost));
        QVERIFY(!m_model->condition(AlarmModel::PositionLost));
    }

    void loss_watch_checks_on_its_timer()
    {
        SensorLossAlarms loss(m_model.get());
        qint64 clock = 0;
        loss.set_clock([&clock] { return clock; });
        // Heard at time 0; the jump to 6000 then takes its age past the validity of 5000 ms.
        loss.sl_received(SensorLossAlarms::TensionMeter);
        clock = 6000;
        // No check is called by hand, so the alarm can only come from the watch's own timer, which
        // needs the event loop that this wait keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(m_model->condition(AlarmModel::TensionMeterLost), 10000);
    }
};

QTEST_GUILESS_MAIN(TestAlarmModel)
#include "tst_alarm_model.moc"
