/*
 * These tests drive an AlarmMonitor with hand-made readings and check what it flashes, plays, logs
 * and keeps armed. Settings go into a store kept in a temporary folder, and a fake sound player
 * records plays and muting instead of making noise. Before each test row, init() resets the
 * settings, the fake and the monitor in that order, and cleanup() drops the monitor again. A test
 * then writes its settings, calls check() one or more times, and compares the signal spies and the
 * fake's counters. Most alarm behaviour is covered by one table of cases, and the remaining tests
 * follow sequences of checks and acknowledgements.
 */
#include "fake_alarm_sound.h"
#include "settings/ko_settings.h"
#include "ui/alarm_monitor.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The values index the relations[] and readings[] arrays in the table-driven test, so their order
// must match the order of the entries there.
enum Relation { Inside, AtLimit, Beyond };

using Armed = bool (AlarmMonitor::*)() const;
using Disarm = void (AlarmMonitor::*)();

// One alarm as the operator sees it: its switch and limit, readings inside, at and
// beyond the limit, the label that flashes and the sound that plays.
struct AlarmCase {
    const char* name;
    const char* enabled_key;  // null: the hub applies the switch (trawl near the bottom)
    const char* limit_key;
    double limit;
    // The fields run port tension, starboard tension, port length, starboard length, near-bottom
    // flag. Each case moves only what its own alarm looks at and leaves the rest calm.
    AlarmReadings inside, at, beyond;
    AlarmMonitor::Label label;
    const char* label_property;
    AlarmMonitor::Kind kind;
    Armed armed;
    // Acknowledges by quantity rather than by side: both tension sides share one method, and the
    // maximum and minimum length alarms of both warps share another.
    Disarm disarm;
};

// Inside every limit below, and long enough to arm the minimum-length alarms.
const AlarmReadings calm{1, 1, 100, 100, false};

// The readings straddle the limit closely, so a wrong comparison shows up. With a difference limit
// of 2, tensions of 1 and 2.9 are inside, 1 and 3 are exactly at it, and 1 and 3.1 are beyond.
// Differences in tension appear with either side heavier, since the sign must not matter. The rows
// of the test keep pointers into this array, so it has to outlive them.
const AlarmCase alarm_cases[] = {
    {"port tension", "max_tension_alarm", "max_tension_alarm_val", 5, {4.9, 1, 100, 100, false},
     {5, 1, 100, 100, false}, {5.1, 1, 100, 100, false}, AlarmMonitor::PortTensionLabel, "l_tension_alarmed",
     AlarmMonitor::MaxTension, &AlarmMonitor::l_tension_armed, &AlarmMonitor::set_alarm_tens_disactive},
    {"starboard tension", "max_tension_alarm", "max_tension_alarm_val", 5, {1, 4.9, 100, 100, false},
     {1, 5, 100, 100, false}, {1, 5.1, 100, 100, false}, AlarmMonitor::StarboardTensionLabel, "r_tension_alarmed",
     AlarmMonitor::MaxTension, &AlarmMonitor::r_tension_armed, &AlarmMonitor::set_alarm_tens_disactive},
    {"tension difference, starboard heavier", "diff_tension_alarm", "diff_tension_alarm_val", 2,
     {1, 2.9, 100, 100, false}, {1, 3, 100, 100, false}, {1, 3.1, 100, 100, false},
     AlarmMonitor::TensionDifferenceLabel, "diff_tension_alarmed", AlarmMonitor::DiffTension,
     &AlarmMonitor::diff_tension_armed, &AlarmMonitor::set_alarm_diff_tens_disactive},
    {"tension difference, port heavier", "diff_tension_alarm", "diff_tension_alarm_val", 2,
     {2.9, 1, 100, 100, false}, {3, 1, 100, 100, false}, {3.1, 1, 100, 100, false},
     AlarmMonitor::TensionDifferenceLabel, "diff_tension_alarmed", AlarmMonitor::DiffTension,
     &AlarmMonitor::diff_tension_armed, &AlarmMonitor::set_alarm_diff_tens_disactive},
    {"port maximum length", "max_length_alarm", "max_length_alarm_val", 200, {1, 1, 199, 100, false},
     {1, 1, 200, 100, false}, {1, 1, 201, 100, false}, AlarmMonitor::PortLengthLabel, "l_length_alarmed",
     AlarmMonitor::MaxLength, &AlarmMonitor::l_max_len_armed, &AlarmMonitor::set_alarm_len_disactive},
    {"starboard maximum length", "max_length_alarm", "max_length_alarm_val", 200, {1, 1, 100, 199, false},
     {1, 1, 100, 200, false}, {1, 1, 100, 201, false}, AlarmMonitor::StarboardLengthLabel, "r_length_alarmed",
     AlarmMonitor::MaxLength, &AlarmMonitor::r_max_len_armed, &AlarmMonitor::set_alarm_len_disactive},
    {"port minimum length", "min_length_alarm", "min_length_alarm_val", 50, {1, 1, 51, 100, false},
     {1, 1, 50, 100, false}, {1, 1, 49, 100, false}, AlarmMonitor::PortLengthLabel, "l_length_alarmed",
     AlarmMonitor::MinLength, &AlarmMonitor::l_min_len_armed, &AlarmMonitor::set_alarm_len_disactive},
    {"starboard minimum length", "min_length_alarm", "min_length_alarm_val", 50, {1, 1, 100, 51, false},
     {1, 1, 100, 50, false}, {1, 1, 100, 49, false}, AlarmMonitor::StarboardLengthLabel, "r_length_alarmed",
     AlarmMonitor::MinLength, &AlarmMonitor::r_min_len_armed, &AlarmMonitor::set_alarm_len_disactive},
    {"length difference", "diff_length_alarm", "diff_length_alarm_val", 20, {1, 1, 100, 119, false},
     {1, 1, 100, 120, false}, {1, 1, 100, 121, false}, AlarmMonitor::LengthDifferenceLabel,
     "diff_length_alarmed", AlarmMonitor::DiffLength, &AlarmMonitor::diff_len_armed,
     &AlarmMonitor::set_alarm_diff_len_disactive},
    {"trawl near the bottom", nullptr, nullptr, 0, calm, calm, {1, 1, 100, 100, true},
     AlarmMonitor::TrawlBottomLabel, "trawl_bottom_alarmed", AlarmMonitor::TrawlBottom,
     &AlarmMonitor::trawl_depth_armed, &AlarmMonitor::set_alarm_trawl_depth_disactive},
};

// The near-bottom alarm has no entry because it has no switch here, so switch_on() cannot turn it
// off. Tests keep it quiet by passing false as the last reading.
const char* const switch_keys[] = {"max_tension_alarm", "diff_tension_alarm", "max_length_alarm",
                                   "min_length_alarm", "diff_length_alarm"};

// Takes the first argument of each sg_flash emission, in order and with repeats kept, so a
// comparison also fails on an extra or doubled flash.
QList<int> flashed_labels(const QSignalSpy& spy)
{
    QList<int> labels;
    for (const QList<QVariant>& call : spy)
        labels.append(call.at(0).toInt());
    return labels;
}

}  // namespace

// Lets QTest carry the pointer in a data column. The macro specialises a Qt template, so it must
// stand outside the anonymous namespace and before the first use in addColumn.
Q_DECLARE_METATYPE(const AlarmCase*)

class TestAlarmMonitor : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_sounds;
    // Created in initTestCase() and shared by all tests; init() only puts its values back to the
    // factory defaults.
    std::unique_ptr<KoSettings> m_store;
    FakeAlarmSound m_sound;
    // Declared after m_sound because it holds a pointer to it: members are destroyed in reverse
    // order, so the monitor goes first.
    std::unique_ptr<AlarmMonitor> m_monitor;

    // The trailing slash matters. Resolving a relative file name against a URL without it would
    // replace the last folder name instead of adding to it.
    QUrl sound_folder() const { return QUrl::fromLocalFile(m_sounds.path() + QLatin1Char('/')); }
    QUrl sound_url(const QString& file) const { return QUrl::fromLocalFile(m_sounds.filePath(file)); }

    // Every alarm switched off except those named, sounds on.
    void switch_on(std::initializer_list<const char*> keys)
    {
        // All switches go off before the named ones go on, so the result does not depend on which
        // alarms the factory defaults enable.
        for (const char* key : switch_keys)
            settings_set_value(QLatin1String(key), false);
        for (const char* key : keys)
            settings_set_value(QLatin1String(key), true);
        // A test that wants the sound off must write sound_alarm after calling switch_on(), or
        // this line overrides it.
        settings_set_value(QStringLiteral("sound_alarm"), true);
    }

private slots:
    void initTestCase()
    {
        // Must come before KoSettings is created: on Linux, Qt derives the user's data folder from
        // this variable, and the temporary folder keeps the tests away from real settings.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        m_store = std::make_unique<KoSettings>();
        // Empty files are enough, since the tests look at file names and play counts and not at
        // audio content.
        for (int n = 1; n <= 6; ++n) {
            QFile file(m_sounds.filePath(QStringLiteral("alarm%1.wav").arg(n)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void init()
    {
        m_store->set_factory_defaults();
        // A fresh fake clears the play counts, the list of played files and the mute state left by
        // the previous row.
        m_sound = FakeAlarmSound();
        m_monitor = std::make_unique<AlarmMonitor>(&m_sound, sound_folder());
    }

    // Without this, the next init() would reset the settings and overwrite the fake while the old
    // monitor was still attached to them.
    void cleanup() { m_monitor.reset(); }

    // Builds every useful combination. The nine switchable cases give 3 relations x 2 switch
    // states x 2 armed states x 2 sound states = 24 rows each, and the near-bottom case gives 2 x
    // 2 x 2 = 8, so 224 rows in all.
    void flashes_sounds_and_arms_data()
    {
        QTest::addColumn<const AlarmCase*>("alarm");
        QTest::addColumn<int>("relation");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("sound_on");
        const char* const relations[] = {"inside", "at the limit", "beyond"};
        for (const AlarmCase& alarm : alarm_cases) {
            for (int relation : {Inside, AtLimit, Beyond}) {
                if (!alarm.enabled_key && relation == AtLimit)
                    continue;  // the hub's test decides what "at" means near the bottom
                for (bool enabled : {true, false}) {
                    // Without a switch there is no "off" state to set up, and such a row would
                    // expect silence from an alarm that is still active.
                    if (!alarm.enabled_key && !enabled)
                        continue;
                    for (bool armed : {true, false}) {
                        for (bool sound_on : {true, false}) {
                            QTest::addRow("%s %s, %s, %s, sound %s", alarm.name, relations[relation],
                                          enabled ? "on" : "off", armed ? "armed" : "acknowledged",
                                          sound_on ? "on" : "off")
                                << &alarm << relation << enabled << armed << sound_on;
                        }
                    }
                }
            }
        }
    }

    // Beyond the limit an enabled, armed alarm flashes its label and plays its kind's
    // sound once if sounds are on; an acknowledged one stays quiet; inside the limit,
    // at it, or switched off, the alarm re-arms.
    void flashes_sounds_and_arms()
    {
        QFETCH(const AlarmCase*, alarm);
        QFETCH(int, relation);
        QFETCH(bool, enabled);
        QFETCH(bool, armed);
        QFETCH(bool, sound_on);
        // Starts with all switches off, so that only the alarm of this row can be enabled below.
        switch_on({});
        if (alarm->enabled_key) {
            settings_set_value(QLatin1String(alarm->enabled_key), enabled);
            settings_set_value(QLatin1String(alarm->limit_key), alarm->limit);
        }
        settings_set_value(QStringLiteral("sound_alarm"), sound_on);
        // Arms the minimum-length alarms: 100 is longer than their limit of 50. Without this check
        // the "armed" rows for 49 would stay silent.
        m_monitor->check(calm);
        // The acknowledgement has to follow the calm check, because a calm check re-arms the
        // alarm.
        if (!armed)
            (m_monitor.get()->*alarm->disarm)();
        QSignalSpy flashes(m_monitor.get(), &AlarmMonitor::sg_flash);

        const AlarmReadings readings[] = {alarm->inside, alarm->at, alarm->beyond};
        m_monitor->check(readings[relation]);

        // A reading exactly at the limit does not raise the alarm: with a limit of 5, a tension of
        // 5 is quiet and 5.1 is not.
        const bool raised = relation == Beyond && enabled;
        const bool announced = raised && armed;
        // With sounds off the label must still flash, so sound_on plays no part here or in the
        // label property.
        QCOMPARE(flashed_labels(flashes), announced ? QList<int>{alarm->label} : QList<int>{});
        QCOMPARE(m_monitor->property(alarm->label_property).toBool(), announced);
        QCOMPARE(m_sound.plays[alarm->kind], announced && sound_on ? 1 : 0);
        // The total equals this kind's count, which shows that no other kind played along.
        QCOMPARE(m_sound.total_plays(), m_sound.plays[alarm->kind]);
        // After an acknowledgement, a reading beyond the limit keeps the alarm disarmed, while one
        // inside it, or a switched-off alarm, arms it again within this single check. An alarm
        // that was armed stays armed even while it sounds.
        QCOMPARE((m_monitor.get()->*alarm->armed)(), armed || !raised);
        QCOMPARE(m_sound.muted, !sound_on);
        // The warning follows the condition itself, so unlike the flashing label it stays true
        // after an acknowledgement.
        if (alarm->kind == AlarmMonitor::TrawlBottom)
            QCOMPARE(m_monitor->trawl_bottom_warning(), raised);
    }

    // The starboard warp over its limit is acknowledged; then the port warp goes over:
    // the port alarm sounds although the starboard one stays acknowledged.
    void one_side_acknowledged_never_silences_the_other_data()
    {
        QTest::addColumn<QString>("enabled_key");
        QTest::addColumn<QString>("limit_key");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("starboard_over");
        QTest::addColumn<double>("port_over");
        QTest::addColumn<bool>("lengths");
        QTest::addColumn<int>("kind");
        QTest::newRow("tension") << "max_tension_alarm" << "max_tension_alarm_val" << 5.0 << 6.0 << 7.0 << false
                                 << int(AlarmMonitor::MaxTension);
        QTest::newRow("maximum length") << "max_length_alarm" << "max_length_alarm_val" << 200.0 << 250.0
                                        << 260.0 << true << int(AlarmMonitor::MaxLength);
        // For a minimum, "over" means shorter than the limit: 40 and 30 both lie below 50.
        QTest::newRow("minimum length") << "min_length_alarm" << "min_length_alarm_val" << 50.0 << 40.0 << 30.0
                                        << true << int(AlarmMonitor::MinLength);
    }

    void one_side_acknowledged_never_silences_the_other()
    {
        QFETCH(QString, enabled_key);
        QFETCH(QString, limit_key);
        QFETCH(double, limit);
        QFETCH(double, starboard_over);
        QFETCH(double, port_over);
        QFETCH(bool, lengths);
        QFETCH(int, kind);
        switch_on({});
        settings_set_value(enabled_key, true);
        settings_set_value(limit_key, limit);
        // Puts the pair of values into the length or the tension fields and holds the other
        // quantity at its calm values, so one test body serves all three rows.
        const auto readings = [lengths](double port, double starboard) {
            return lengths ? AlarmReadings{1, 1, port, starboard, false} : AlarmReadings{port, starboard, 100, 100, false};
        };
        // A length of 100 lies between the minimum of 50 and the maximum of 200, so it is calm for
        // both length rows; a tension of 1 is well under 5.
        const double port_calm = lengths ? 100 : 1;
        // Arms both sides first, which the minimum-length row needs before either side can sound.
        m_monitor->check(readings(port_calm, port_calm));
        m_monitor->check(readings(port_calm, starboard_over));
        QCOMPARE(m_sound.plays[kind], 1);
        // Both acknowledgements are called so the test need not choose by row. Each one disarms
        // port and starboard together, and the port side is armed again only by a later check that
        // finds it inside its limit.
        m_monitor->set_alarm_tens_disactive();
        m_monitor->set_alarm_len_disactive();
        // Ends the first play. Otherwise the silence of the next check could come from a sound
        // still running and not from the acknowledgement.
        m_sound.finish_all();
        m_monitor->check(readings(port_calm, starboard_over));  // the port side re-arms
        QCOMPARE(m_sound.plays[kind], 1);

        QSignalSpy flashes(m_monitor.get(), &AlarmMonitor::sg_flash);
        // Both sides are now beyond the limit, but only port is armed. The kind's count goes from
        // 1 to 2, and the starboard label must not appear among the flashes.
        m_monitor->check(readings(port_over, starboard_over));
        QCOMPARE(m_sound.plays[kind], 2);
        const int port_label = lengths ? AlarmMonitor::PortLengthLabel : AlarmMonitor::PortTensionLabel;
        QCOMPARE(flashed_labels(flashes), QList<int>{port_label});
    }

    // An armed alarm keeps flashing on every check, and plays again only once the
    // previous play has ended; after an acknowledgement it waits for its condition to
    // clear before it can sound again.
    void acknowledge_then_rearm()
    {
        switch_on({"diff_length_alarm"});
        settings_set_value(QStringLiteral("diff_length_alarm_val"), 20);
        // The lengths differ by 130 - 100 = 30, beyond the limit of 20.
        const AlarmReadings apart{1, 1, 100, 130, false};
        QSignalSpy flashes(m_monitor.get(), &AlarmMonitor::sg_flash);
        m_monitor->check(apart);
        m_monitor->check(apart);
        // Two checks give two flashes but one play, because the fake has not yet reported the end
        // of the first sound.
        QCOMPARE(flashes.count(), 2);
        QCOMPARE(m_sound.plays[AlarmMonitor::DiffLength], 1);
        m_sound.finish_all();
        m_monitor->check(apart);
        QCOMPARE(m_sound.plays[AlarmMonitor::DiffLength], 2);

        // Created just before the acknowledgement, so the count of 1 covers that call alone and
        // none of the checks above.
        QSignalSpy alarmed(m_monitor.get(), &AlarmMonitor::alarmedChanged);
        m_monitor->set_alarm_diff_len_disactive();
        QVERIFY(!m_monitor->diff_length_alarmed());  // the label stops at once
        QCOMPARE(alarmed.count(), 1);
        // With the sound ended and the flash count cleared, a quiet next check can only be due to
        // the acknowledgement.
        m_sound.finish_all();
        flashes.clear();
        m_monitor->check(apart);
        QCOMPARE(flashes.count(), 0);
        QCOMPARE(m_sound.plays[AlarmMonitor::DiffLength], 2);

        // Equal lengths clear the condition and re-arm the alarm, so the following check gives the
        // third play.
        m_monitor->check(calm);
        QVERIFY(m_monitor->diff_len_armed());
        m_monitor->check(apart);
        QCOMPARE(flashes.count(), 1);
        QCOMPARE(m_sound.plays[AlarmMonitor::DiffLength], 3);
    }

    // The minimum-length alarm sounds only once the warp has been longer than the limit;
    // the meter's length reset disarms it again until the warp is paid out past the limit.
    void minimum_length_arms_only_after_the_warp_was_longer()
    {
        switch_on({"min_length_alarm"});
        settings_set_value(QStringLiteral("min_length_alarm_val"), 50);
        QSignalSpy flashes(m_monitor.get(), &AlarmMonitor::sg_flash);
        const AlarmReadings on_deck{0, 0, 0, 0, false};
        const AlarmReadings shot{1, 1, 300, 300, false};
        const AlarmReadings hauling{1, 1, 300, 20, false};

        // A length of 0 is below the limit of 50, yet a new monitor has not seen a longer warp, so
        // the alarm stays disarmed and silent.
        m_monitor->check(on_deck);
        QVERIFY(!m_monitor->l_min_len_armed());
        QCOMPARE(flashes.count(), 0);
        m_monitor->check(shot);
        QVERIFY(m_monitor->l_min_len_armed() && m_monitor->r_min_len_armed());
        // Only starboard drops below 50, from 300 to 20, so port must not flash although it is
        // armed too.
        m_monitor->check(hauling);
        QCOMPARE(flashed_labels(flashes), QList<int>{AlarmMonitor::StarboardLengthLabel});
        QCOMPARE(m_sound.plays[AlarmMonitor::MinLength], 1);

        m_monitor->set_alarm_len_disactive();  // the meter reports its length counter reset
        m_sound.finish_all();
        flashes.clear();
        // The length is 0 again, which is not longer than 50, so the minimum alarm stays disarmed
        // after the reset, unlike alarms that re-arm as soon as their condition clears.
        m_monitor->check(on_deck);
        QCOMPARE(flashes.count(), 0);
        QCOMPARE(m_sound.plays[AlarmMonitor::MinLength], 1);
        QVERIFY(!m_monitor->r_min_len_armed());
        QVERIFY(m_monitor->r_max_len_armed());  // the maximum re-arms: the warp is inside it
    }

    // The setting must match one of the six names in full. A path that merely ends in a valid
    // name, a different letter case or an added suffix is refused, and alarm1.wav plays for this
    // alarm instead.
    void sound_files_outside_the_six_are_refused_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("played");
        QTest::addColumn<bool>("reported");
        QTest::newRow("own file") << "alarm3.wav" << "alarm3.wav" << false;
        QTest::newRow("another of the six") << "alarm6.wav" << "alarm6.wav" << false;
        QTest::newRow("seventh") << "alarm7.wav" << "alarm1.wav" << true;
        QTest::newRow("path out of the folder") << "../../etc/passwd" << "alarm1.wav" << true;
        QTest::newRow("absolute path") << "/tmp/alarm1.wav" << "alarm1.wav" << true;
        QTest::newRow("other case") << "ALARM1.WAV" << "alarm1.wav" << true;
        QTest::newRow("suffix added") << "alarm1.wav.exe" << "alarm1.wav" << true;
        QTest::newRow("empty") << "" << "alarm1.wav" << true;
    }

    // Anything but alarm1.wav … alarm6.wav plays the kind's own sound instead, and the
    // operator is told once, in the log and the banner.
    void sound_files_outside_the_six_are_refused()
    {
        QFETCH(QString, setting);
        QFETCH(QString, played);
        QFETCH(bool, reported);
        switch_on({"max_tension_alarm"});
        settings_set_value(QStringLiteral("max_tension_alarm_snd"), setting);
        QSignalSpy errors(m_monitor.get(), &AlarmMonitor::sg_error);
        // QTest fails the row if the announced warning does not arrive, so this also checks that
        // the refusal is logged.
        if (reported)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AlarmMonitor::play: недопустимое имя"));
        const AlarmReadings heavy{12, 1, 100, 100, false};
        m_monitor->check(heavy);
        // Ending the first play lets the second check play too, so the list holds two entries
        // while the error count stays at one.
        m_sound.finish_all();
        m_monitor->check(heavy);
        QCOMPARE(m_sound.played, (QList<QUrl>{sound_url(played), sound_url(played)}));
        QCOMPARE(errors.count(), reported ? 1 : 0);
    }

    void missing_or_broken_sound_is_reported_once()
    {
        switch_on({"diff_tension_alarm"});
        settings_set_value(QStringLiteral("diff_tension_alarm_snd"), QStringLiteral("alarm4.wav"));
        QVERIFY(QFile::rename(m_sounds.filePath("alarm4.wav"), m_sounds.filePath("kept.wav")));
        QSignalSpy errors(m_monitor.get(), &AlarmMonitor::sg_error);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AlarmMonitor::play: нет звукового файла .*alarm4.wav$"));
        // The difference is 9 - 1 = 8. The limit is not set here, so the factory default has to be
        // below 8 for this test to work.
        const AlarmReadings uneven{1, 9, 100, 100, false};
        m_monitor->check(uneven);
        m_monitor->check(uneven);
        // Put back before the comparisons: a failed QCOMPARE leaves the function at once, and
        // later tests share this folder.
        QVERIFY(QFile::rename(m_sounds.filePath("kept.wav"), m_sounds.filePath("alarm4.wav")));
        QCOMPARE(m_sound.total_plays(), 0);
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).toString().contains("alarm4.wav"));
        QVERIFY(m_monitor->diff_tension_alarmed());  // silent, but still flashing

        // The same monitor plays as soon as the file is back, so a missing file must not be
        // remembered as a lasting failure.
        m_monitor->check(uneven);
        QCOMPARE(m_sound.total_plays(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AlarmMonitor::play: звуковой файл не воспроизводится"));
        // Two failures of the same file add one error to the one for the missing file, which makes
        // 2.
        m_sound.fail(AlarmMonitor::DiffTension, sound_url("alarm4.wav"));
        m_sound.fail(AlarmMonitor::DiffTension, sound_url("alarm4.wav"));
        QCOMPARE(errors.count(), 2);
    }

    // The sound button of the toolbar writes the setting from QML; the players mute at
    // once, not at the next check.
    void sound_button_mutes_at_once()
    {
        settings_set_value(QStringLiteral("sound_alarm"), true);
        m_monitor->check(calm);
        QVERIFY(!m_sound.muted);
        QQmlEngine engine;
        // QML writes straight into the store's property map, the same way the toolbar does,
        // without passing through settings_set_value().
        engine.rootContext()->setContextProperty("settings", m_store->map());
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nQtObject { Component.onCompleted: settings.sound_alarm = false }",
                          QUrl());
        // Component.onCompleted runs inside create(), so the setting has been written when this
        // returns. No check() follows, which proves that the muting comes from the change of the
        // setting alone.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(m_sound.muted);
    }

    // The pair 10.5 and 9.5 brackets the default of 10. The last row shows that text holding a
    // number is used as that number: 3.5 is beyond 3 but would be calm against 10.
    void hand_edited_limits_fall_back_to_their_defaults_data()
    {
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<double>("tension");
        QTest::addColumn<bool>("raised");
        QTest::newRow("text") << QVariant("heavy") << 10.5 << true;
        QTest::newRow("text, below the default") << QVariant("heavy") << 9.5 << false;
        // Any comparison with NaN is false, so a limit used unchecked would never raise the alarm.
        QTest::newRow("not a number") << QVariant(qQNaN()) << 10.5 << true;
        QTest::newRow("number as text") << QVariant("3") << 3.5 << true;
    }

    // A limit that is not a number never disables the alarm: the default (10 t) holds.
    void hand_edited_limits_fall_back_to_their_defaults()
    {
        QFETCH(QVariant, limit);
        QFETCH(double, tension);
        QFETCH(bool, raised);
        switch_on({"max_tension_alarm"});
        settings_set_value(QStringLiteral("max_tension_alarm_val"), limit);
        m_monitor->check({tension, 1, 100, 100, false});
        QCOMPARE(m_monitor->l_tension_alarmed(), raised);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAlarmMonitor)
#include "tst_alarm_monitor.moc"
