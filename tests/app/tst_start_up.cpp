/*
 * Tests StartUp as a whole, partly inside this process and partly by running this same executable
 * again as a child. The in-process slots build a StartUp, emit the serial model's signals or
 * change settings, then read the outcome from its models, the QML context and the files in the
 * data folder. Cases about the command line, the exit status or a sudden end of the process need a
 * child: main sees KO_START_UP_CHILD and hands over to child_main, and the parent inspects what
 * the child left. XDG_DATA_HOME decides which folder a run uses, so it must be set, and any
 * settings file written, before StartUp is constructed.
 */
#include "app/start_up.h"

#include "app/c_app_log.h"
#include "app/source_switch.h"
#include "data/ko_controller_data.h"
#include "data/ko_data_source.h"
#include "demo/demo_model.h"
#include "nmea/serial_model.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tension/tension_watch.h"
#include "ui/alarm_history_model.h"
#include "ui/alarm_model.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/full_filesystem.h"
#include "tests/support/settings_file.h"
#include "ui/alarm_sound_check.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// A file that cannot be opened reads as an empty string, so a check that some text is absent also
// holds when the file was never written.
QString read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The application-data folder of this program under a given XDG_DATA_HOME.
QString data_folder(const QString& data_home)
{
    // The last part of the path is the executable's own file name. Parent and child run the same
    // executable, so the parent can work out the child's folder with it too.
    return data_home + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// XDG_DATA_HOME names a fresh folder of its own while this lives, then `restored`.
class OtherDataHome {
public:
    // Declare this before the StartUp that is to use the folder: locals are destroyed in reverse
    // order, so the StartUp then ends while its folder still exists.
    explicit OtherDataHome(const QString& restored) : m_restored(restored)
    {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    }
    // The variable is put back first; the folder itself goes afterwards, when m_home is destroyed.
    ~OtherDataHome() { qputenv("XDG_DATA_HOME", m_restored.toUtf8()); }
    OtherDataHome(const OtherDataHome&) = delete;
    OtherDataHome& operator=(const OtherDataHome&) = delete;

private:
    QTemporaryDir m_home;
    const QString m_restored;
};

// What a child left behind. If it does not finish in time, these defaults are returned: code 0,
// normal exit, empty texts and no recordings.
struct ChildRun {
    int exit_code = 0;
    QProcess::ExitStatus exit_status = QProcess::NormalExit;
    QString log;
    QString settings;
    // Sizes of the tension recordings the child left.
    QList<qint64> recordings;
};

// Runs this test program as a child in the given mode with its own data folder.
ChildRun run_child(const QString& mode, const QStringList& arguments)
{
    // The folder is deleted on return, so everything the tests need is copied into ChildRun first.
    // The process object is declared after it and therefore goes first, killing a child that is
    // still running before its folder disappears.
    QTemporaryDir home;
    QProcess child;
    // The child inherits the whole environment, with just the mode and the data folder replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KO_START_UP_CHILD"), mode);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    if (!child.waitForFinished(60000))
        return run;
    // The exit code means something only after a normal exit; for a killed child the exit status
    // is what to check.
    run.exit_code = child.exitCode();
    run.exit_status = child.exitStatus();
    const QDir folder(data_folder(home.path()));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ndat")}, QDir::Files))
        run.recordings << file.size();
    run.log = read_all(data_folder(home.path()) + QStringLiteral("/log.txt"));
    run.settings = read_all(data_folder(home.path()) + QStringLiteral("/settings.json"));
    return run;
}

// The source line of the warning below, which the developer-mode log names.
constexpr int k_warning_line = __LINE__ + 3;
void log_after_start_up()
{
    qWarning("after start-up");
}

// Plays the child's part. A mode other than the two tested by name falls through to the "words"
// run, and the parent's arguments reach StartUp through QApplication::arguments().
int child_main(int argc, char* argv[], const QByteArray& mode)
{
    // run_monitor is given argc and argv itself, so it is called before an application object is
    // made here.
    if (mode == "missing-main")
        return run_monitor(argc, argv, QUrl(QStringLiteral("qrc:/no/such/main.qml")));
    if (mode == "quit-then-killed") {
        // The event loop ends as on a Windows log-off, which then ends the process before
        // any destructor runs.
        QApplication app(argc, argv);
        // Nothing deletes this object, so the files the parent finds were written before the kill
        // and not by its destructor.
        auto* start_up = new StartUp(QApplication::arguments());
        // The parent looks for this value in settings.json.
        settings_set_value(settings_key::theme, 3);
        // One valid sample gives the recorder something to store; the parent then expects exactly
        // one recording that is not empty.
        KoTensionSample sample;
        sample.time = int32_t(QDateTime::currentSecsSinceEpoch());
        sample.tension.valid = true;
        sample.tension.l_length = 321;
        start_up->data_source()->tension_controller()->add_sample(sample);
        // A quit() before exec() would have no effect, so it is queued and runs once the loop has
        // started.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QApplication::exec();
        // SIGKILL cannot be caught: no destructor or exit handler runs, and the parent sees
        // CrashExit. The return below is not reached.
        std::raise(SIGKILL);
        return 0;
    }
    // "words": start up, then log one warning and one debug line.
    QApplication app(argc, argv);
    StartUp start_up(QApplication::arguments());
    // Both messages are sent while start_up is alive, as the parent searches for them in the log
    // of a started program.
    log_after_start_up();
    qDebug("debug after start-up");
    return 0;
}

} // namespace

// Slots that do not use OtherDataHome share the folder of m_app_data, so settings and logs carry
// over from one slot to the next. Qt Test runs the slots in the order they are declared, and a
// slot that needs a certain setting writes the file before it builds its StartUp.
class TestStartUp : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};

private slots:
    // When this check fails, Qt Test runs none of the other slots.
    void initTestCase() { QVERIFY(m_app_data.is_valid()); }

    // The inner block ends the StartUp's life, so that the cleared settings instance and the
    // finished files can be checked after it.
    void banner_objects_and_context_properties()
    {
        {
            StartUp start_up({QStringLiteral("prog")});
            QVERIFY(KoSettings::instance() == start_up.settings());
            QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
            QQmlContext* context = start_up.engine()->rootContext();
            QCOMPARE(context->contextProperty(QStringLiteral("korv_log")).value<QObject*>(), cAppLog::instance());
            QCOMPARE(context->contextProperty(QStringLiteral("data_settings")).value<QObject*>(),
                     static_cast<QObject*>(start_up.settings()));
            QVERIFY(start_up.serial_model() != nullptr);
            QVERIFY(start_up.data_source() != nullptr);
            QCOMPARE(context->contextProperty(QStringLiteral("data_source")).value<QObject*>(),
                     static_cast<QObject*>(start_up.data_source()));
            // The serial model's packets reach the hub.
            KoDataTensionStruct reading;
            // The packet is emitted straight from the serial model, without a port; 321 must come
            // out of the data source as 321.0 below.
            reading.l_length = 321;
            emit start_up.serial_model()->sg_tensor_packet(reading);
            KoDepthDataNmeaStruct sounding;
            emit start_up.serial_model()->sg_depth_packet(sounding);
            KoTWSensorDepthDataNmeaStruct door;
            // Side 1 must make the hub report the starboard door sensor.
            door.side = 1;
            emit start_up.serial_model()->sg_tw_sensor_depth_packet(door);
            QCOMPARE(start_up.data_source()->get_live_l_length(), 321.0f);
            QCOMPARE(start_up.data_source()->sounder_history_size(), 1);
            QVERIFY(start_up.data_source()->is_show_starboard_sensor_depth());
            QCOMPARE(context->contextProperty(QStringLiteral("serial_model")).value<QObject*>(),
                     static_cast<QObject*>(start_up.serial_model()));
            QCOMPARE(context->contextProperty(QStringLiteral("build_version")).toString(), QStringLiteral("1.0.2.34"));
            QCOMPARE(context->contextProperty(QStringLiteral("build_date")).toString(), QStringLiteral("08/06/2020"));
            const QString alarm = context->contextProperty(QStringLiteral("alarm_path")).toString();
            QCOMPARE(alarm, QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/alarm/").toString());
            // An absolute path starts with a slash of its own, which makes the third one after
            // "file:".
            QVERIFY(alarm.startsWith(QStringLiteral("file:///")));
            QCOMPARE(start_up.engine()->rootObjects().first()->property("title").toString(),
                     QStringLiteral("Korvel KORV ver.: 1.0.2.34, build date: 08/06/2020"));
        }
        // The instance pointer must not outlive its StartUp, since the next slot builds another
        // one in the same process.
        QVERIFY(KoSettings::instance() == nullptr);

        const QString log = read_all(data_folder(m_app_data.path()) + QStringLiteral("/log.txt"));
        QVERIFY2(log.contains(QStringLiteral(
                     "]:\n\n*********************************************\n* Korvel Tension Application  ver: 1.0.2.34 \n"
                     "*********************************************\n* Begin log session:  \"")),
                 qPrintable(log));
        // The time differs on each run, so only its shape is matched: a quoted time and date, then
        // a closing row of 45 stars and an empty line.
        QVERIFY(QRegularExpression(QStringLiteral("Begin log session:  \"\\d\\d:\\d\\d:\\d\\d \\d\\d\\.\\d\\d\\.\\d{4}\" \n\\*{45}\n\n"))
                    .match(log)
                    .hasMatch());
        // The system version must be two numbers with a dot, such as "5.4", followed by a numeric
        // build. The literal word Linux ties this check to that platform.
        QVERIFY(QRegularExpression(QStringLiteral("\\]:Linux Ver\\.:  \"\\d+\\.\\d+\"  build:  \\d+\n")).match(log).hasMatch());
        QVERIFY(QFile::exists(data_folder(m_app_data.path()) + QStringLiteral("/settings.json")));
    }

    // This program's folder has no alarm sounds: that is told as the window opens, in the
    // banner and the log, with no alarm raised.
    void missing_alarm_sounds_are_told_at_start()
    {
        {
            StartUp start_up({QStringLiteral("prog")});
            QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
            // The banner is reached through a property of the root window, as C++ has no type for
            // it.
            QObject* banner = start_up.engine()->rootObjects().first()->property("error_banner").value<QObject*>();
            QVERIFY(banner);
            QCOMPARE(banner->property("state").toString(), QStringLiteral("show"));
            const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/alarm");
            // Only the beginning is compared here; the whole text is compared with the joined list
            // of problems below.
            QVERIFY2(banner->property("text").toString().startsWith(
                         QStringLiteral("The alarm sound folder %1 is missing: alarms are silent").arg(folder)),
                     qPrintable(banner->property("text").toString()));
            QCOMPARE(start_up.alarm_sound_check()->problems().join("; "), banner->property("text").toString());
        }
        const QString log = read_all(data_folder(m_app_data.path()) + QStringLiteral("/log.txt"));
        // The log entry is in Russian although the banner of the same run is in English.
        QVERIFY(log.contains(QStringLiteral("AlarmSoundCheck.run: нет папки звуков тревоги")));
    }

    // A reading over the limit raises its alarm through the hub, without QML; an ACK from
    // the input ports acknowledges it; both changes reach the alarm log and its history.
    void alarms_are_wired_native_to_native()
    {
        // The limit is switched on after construction, so the alarm model must take up changed
        // settings while it is running.
        StartUp start_up({QStringLiteral("prog")});
        settings_set_value(settings_key::max_tension_alarm, true);
        settings_set_value(settings_key::max_tension_alarm_val, 2);
        AlarmModel* alarms = start_up.alarm_model();
        QSignalSpy reports(alarms, &AlarmModel::sg_report);
        KoDataTensionStruct reading;
        // With the limit at 2, port's 3000 counts as 3.0 and raises the alarm, while starboard's
        // 1000 counts as 1.0 and stays normal.
        reading.l_tension = 3000;
        reading.r_tension = 1000;
        emit start_up.serial_model()->sg_tensor_packet(reading);
        QCOMPARE(alarms->state(AlarmModel::PortMaxTension), AlarmModel::Unacknowledged);
        QCOMPARE(alarms->state(AlarmModel::StarboardMaxTension), AlarmModel::Normal);
        QCOMPARE(alarms->value_at_rising(AlarmModel::PortMaxTension), 3.0);
        emit start_up.serial_model()->sg_alarm_acknowledged(1);
        QCOMPARE(alarms->state(AlarmModel::PortMaxTension), AlarmModel::Acknowledged);
        // One report for the raising and one for the acknowledgement, yet both belong to the same
        // alarm and share one history row.
        QCOMPARE(reports.count(), 2);
        QCOMPARE(start_up.alarm_history()->rowCount(), 1);
        const QString log = read_all(data_folder(m_app_data.path()) + QStringLiteral("/alarms.jsonl"));
        // The file holds one line per event. The exact count depends on the earlier slots having
        // raised no alarm in this shared folder.
        QCOMPARE(log.count(QLatin1Char('\n')), 2);
        QVERIFY(log.contains(QStringLiteral("\"event\":\"raised\"")));
        QVERIFY(log.contains(QStringLiteral("\"event\":\"acknowledged\"")));
        // The settings carry over to later slots, so the limit is switched off again.
        settings_set_value(settings_key::max_tension_alarm, false);
    }

    // A warp caught on the bottom raises its hook-up alarm from the live readings, and
    // its alarm sentence carries alarm 010; the other warp stays normal.
    void hookup_reaches_the_alarm_model()
    {
        StartUp start_up({QStringLiteral("prog")});
        qint64 now = 0;
        // The watch reads this simulated clock in milliseconds, so minutes of towing pass without
        // waiting.
        start_up.tension_watch()->set_clock([&now] { return now; });
        AlarmModel* alarms = start_up.alarm_model();
        QSignalSpy reports(alarms, &AlarmModel::sg_report);
        // Plays one simulated second: a speed, then a tension reading, both at the same clock
        // time, after which the clock moves on by 1000 ms.
        const auto second = [&](double port_t) {
            KoSpeedDataNmeaStruct speed;
            speed.valid = true;
            // The vessel slows down once the port warp pulls more than 3.5: the ramp below gives
            // 3.0, 3.2, 3.4 and then 3.6, so the speed drops from 3.5 to 2.0 at its fourth step.
            speed.speed = port_t > 3.5 ? 2.0f : 3.5f;
            emit start_up.serial_model()->sg_speed_packet(speed);
            KoDataTensionStruct reading;
            reading.l_tension = int32_t(port_t * 1000);
            // Starboard ripples between 3000 and 3060 for the whole run, in the steady phase and
            // during the port ramp alike.
            reading.r_tension = 3000 + (now / 1000) % 7 * 10;
            reading.l_length = reading.r_length = 700;
            emit start_up.serial_model()->sg_tension_reading(reading);
            now += 1000;
        };
        // Two minutes of steady towing, with port between 3.00 and 3.08, must not raise the alarm.
        for (int s = 0; s < 120; ++s)
            second(3.0 + (s % 5) * 0.02);
        QCOMPARE(alarms->state(AlarmModel::PortHookUp), AlarmModel::Normal);
        // Port climbs by 0.2 a second for at most 30 seconds. The loop stops as soon as the alarm
        // is raised, so the test does not fix the exact second.
        for (int s = 0; s < 30 && alarms->state(AlarmModel::PortHookUp) == AlarmModel::Normal; ++s)
            second(3.0 + 0.2 * s);
        QCOMPARE(alarms->state(AlarmModel::PortHookUp), AlarmModel::Unacknowledged);
        QCOMPARE(alarms->state(AlarmModel::StarboardHookUp), AlarmModel::Normal);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().at(0).value<AlarmReport>().number, 10);
        // The demonstration replaces the meter: what the watch learnt of it is gone.
        start_up.source_switch()->sl_enable_demo();
        // The condition is checked and not the alarm's state, which this test leaves open after
        // the switch.
        QVERIFY(!alarms->condition(AlarmModel::PortHookUp));
        start_up.source_switch()->sl_enable_real();
    }

    void demo_mode_chooses_the_source_data()
    {
        QTest::addColumn<bool>("demo_mode");
        QTest::newRow("live instruments") << false;
        QTest::newRow("demonstration") << true;
    }

    void demo_mode_chooses_the_source()
    {
        QFETCH(bool, demo_mode);
        // The setting is read as StartUp is built, so the file has to be there first.
        QVERIFY(ko_test::write_settings_file(QJsonDocument(QJsonObject{{QStringLiteral("demo_mode"), demo_mode}}).toJson()));

        StartUp start_up({QStringLiteral("prog")});
        QCOMPARE(start_up.demo_model()->started(), demo_mode);
        QCOMPARE(start_up.source_switch()->demo_connected(), demo_mode);
        QCOMPARE(start_up.source_switch()->live_connected(), !demo_mode);
        // The same live sounding is sent in both rows: it adds one entry to the history with live
        // instruments and none in the demonstration.
        emit start_up.serial_model()->sg_depth_packet(KoDepthDataNmeaStruct());
        QCOMPARE(start_up.data_source()->sounder_history_size(), demo_mode ? 0 : 1);
        QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        QQmlContext* context = start_up.engine()->rootContext();
        QCOMPARE(context->contextProperty(QStringLiteral("demo_model")).value<QObject*>(),
                 static_cast<QObject*>(start_up.demo_model()));
        QCOMPARE(context->contextProperty(QStringLiteral("source_switch")).value<QObject*>(),
                 static_cast<QObject*>(start_up.source_switch()));
    }

    void demonstration_moves_the_values_the_screen_reads()
    {
        QVERIFY(ko_test::write_settings_file(QJsonDocument(QJsonObject{{QStringLiteral("demo_mode"), true}}).toJson()));

        StartUp start_up({QStringLiteral("prog")});
        QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        // Evaluated in the root context, the expression reads the value by the same name that QML
        // uses.
        QQmlExpression latitude(start_up.engine()->rootContext(), nullptr, QStringLiteral("data_source.latitude"));
        // The simulator starts at 55 degrees 45.35 minutes north and wanders south.
        QTRY_VERIFY_WITH_TIMEOUT(latitude.evaluate().toString().startsWith(QStringLiteral("55")), 10000);
        // The first text is remembered and any later difference is enough, so the test does not
        // depend on the simulator's step. The QTRY macros keep the event loop running while they
        // wait, up to 10 seconds each.
        const QString first = latitude.evaluate().toString();
        QTRY_VERIFY_WITH_TIMEOUT(latitude.evaluate().toString() != first, 10000);
    }

    void language_setting_translates_at_start()
    {
        OtherDataHome home(m_app_data.path());
        QVERIFY(ko_test::write_settings_file(R"({"language": "Русский"})"));

        StartUp start_up({QStringLiteral("prog")});
        QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        QCOMPARE(start_up.engine()->rootObjects().first()->property("title").toString(),
                 QStringLiteral("Корвел КОРВ версия: 1.0.2.34, дата сборки: 08/06/2020"));
        // Translators are installed on the application, which outlives this StartUp, so English is
        // restored for the slots that follow.
        start_up.settings()->change_language(QStringLiteral("English"));
    }

    void the_translator_is_installed_before_the_ports_start()
    {
        OtherDataHome home(m_app_data.path());
        QVERIFY(ko_test::write_settings_file(R"({"language": "Русский"})"));
        // The ports opened while the object graph was made: their errors are already in
        // the chosen language, before any user interface exists.
        StartUp start_up({QStringLiteral("prog")});
        // This text belongs to Qt's own network classes, so the match shows that Qt's translations
        // are loaded as well as the program's. No QML has been loaded at this point.
        QCOMPARE(QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"),
                 QStringLiteral("Время на операцию с сокетом истекло"));
        start_up.settings()->change_language(QStringLiteral("English"));
    }

    void a_full_data_disk_at_start_is_said_on_stderr()
    {
        ko_test::FullFilesystem disk(256 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        // The folder of an earlier run, on a disk that has filled up since.
        QVERIFY(QDir().mkpath(data_folder(disk.path())));
        // The disk is filled after the folder is made, because making the folder needs space too.
        QVERIFY(disk.fill(0));
        // run_child is not used here: it makes its own data folder and does not keep the child's
        // stderr.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KO_START_UP_CHILD"), QStringLiteral("words"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), disk.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitCode() == 0, qPrintable(errors.right(3000)));
        // Said once, then the entries that the log could not take follow.
        QCOMPARE(errors.count(QStringLiteral("Журнал не записывается (")), 1);
        // The start-up banner must turn up on stderr, since the full disk keeps it out of the log
        // file.
        QVERIFY2(errors.contains(QStringLiteral("Korvel Tension Application")), qPrintable(errors.left(2000)));
        QVERIFY(errors.contains(QStringLiteral("W: 'after start-up'")));
    }

    void missing_main_file_exits_minus_one_and_saves_settings()
    {
        const ChildRun run = run_child(QStringLiteral("missing-main"), {});
        QCOMPARE(run.exit_code, 255);  // -1 as the process's exit status
        const QJsonObject saved = QJsonDocument::fromJson(run.settings.toUtf8()).object();
        // The child began with an empty folder and changed no setting itself, so these keys show
        // that settings are written even when the window fails to load.
        QVERIFY(saved.contains(QStringLiteral("demo_mode")));
        QVERIFY(saved.contains(QStringLiteral("x")));
        QVERIFY(run.log.contains(QStringLiteral("Korvel Tension Application")));
    }

    void the_event_loop_end_saves_settings_and_recording()
    {
        const ChildRun run = run_child(QStringLiteral("quit-then-killed"), {});
        // Confirms that the child really died from the signal and did not return normally.
        QCOMPARE(run.exit_status, QProcess::CrashExit);
        const QJsonObject saved = QJsonDocument::fromJson(run.settings.toUtf8()).object();
        QCOMPARE(saved.value(QStringLiteral("theme")).toInt(), 3);
        QCOMPARE(run.recordings.size(), 1);
        QVERIFY(run.recordings.first() > 0);
    }

    void command_line_words_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("debug");
        QTest::newRow("none") << QStringList() << true << true << false;
        QTest::newRow("dev") << QStringList{"dev"} << true << true << true;
        QTest::newRow("panel") << QStringList{"panel"} << false << false << false;
        // "panel" wins over "dev" in this row: not even the banner is logged.
        QTest::newRow("panel and dev") << QStringList{"dev", "panel"} << false << false << false;
        QTest::newRow("capital Panel") << QStringList{"Panel"} << true << true << false;
        // Only whole words count, and the row above shows that their case matters too.
        QTest::newRow("part of a word") << QStringList{"--dev", "panels"} << true << true << false;
    }

    void command_line_words()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, banner);
        QFETCH(bool, warning);
        QFETCH(bool, debug);
        const ChildRun run = run_child(QStringLiteral("words"), arguments);
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.log.contains(QStringLiteral("Korvel Tension Application")), banner);
        QCOMPARE(run.log.contains(QStringLiteral("W: 'after start-up'")), warning);
        QCOMPARE(run.log.contains(QStringLiteral("D: 'debug after start-up'")), debug);
        if (debug) {
            // The expected entry holds the file name and line of the qWarning call. k_warning_line
            // is its own line plus 3, so adding or removing a line between the constant and that
            // call breaks this check.
            const QString source = QStringLiteral("W: 'after start-up' \n\t\t\tfile : '%1'' line: '%2'")
                                       .arg(QString::fromUtf8(__FILE__))
                                       .arg(k_warning_line);
            QVERIFY2(run.log.contains(source), qPrintable(run.log));
        }
    }
};

// The child mode is decided before a QApplication exists, because child_main makes its own and a
// process may have only one. It also keeps words such as "dev" away from Qt Test, which would take
// them for names of test functions.
int main(int argc, char* argv[])
{
    const QByteArray mode = qgetenv("KO_START_UP_CHILD");
    if (!mode.isEmpty())
        return child_main(argc, argv, mode);
    QApplication app(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
