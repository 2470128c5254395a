/*
 * Brings the monitor up, wires its objects together and takes it down again. run_monitor answers
 * --help and --version first, then takes the instance lock; only a copy that is let through builds
 * a StartUp, loads the QML and enters the event loop. The constructor creates the long-lived
 * objects in order of dependency, create_alarms() connects the alarm chain, and load_ui()
 * publishes the objects to the pages. From then on signals carry the data: producers to hub, hub
 * to limit checks and tow book, alarm model to journal, history and serial model.
 */
#include "app/start_up.h"

#include "app/c_app_log.h"
#include "app/command_line.h"
#include "app/instance_guard.h"
#include "app/source_switch.h"
#include "data/alarm_journal.h"
#include "data/ko_data_source.h"
#include "data/ko_tow_book.h"
#include "export/ko_export_service.h"
#include "demo/demo_model.h"
#include "nmea/serial_model.h"
#include "platform/platform.h"
#include "qml/quick_ui_setup.h"
#include "qml/renderer_choice.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tension/tension_device.h"
#include "tension/tension_watch.h"
#include "ui/alarm_history_model.h"
#include "ui/alarm_indicator.h"
#include "ui/alarm_list_model.h"
#include "ui/alarm_model.h"
#include "ui/alarm_sound_check.h"
#include "ui/limit_alarms.h"
#include "ui/sensor_loss_alarms.h"
#include "ui/sound_effect_alarm_sound.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QStandardPaths>
#include <QWindow>

#include <cstdio>

const char* const KO_BUILD_VERSION = KO_PROJECT_VERSION;
const char* const KO_BUILD_DATE = "08/06/2020";

namespace {

// A proper file URL on every system: "file:///C:/..." on Windows, "file:///opt/..." here.
QUrl alarm_folder_url()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/alarm/"));
}

// The licences of the program and of what it is built on, for the About page.
QString notices_text()
{
    QFile file(QStringLiteral(":/doc/NOTICES"));
    // A resource that cannot be opened gives a null string, not an error.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString data_folder()
{
    // Qt builds this path from the application's name, so it is asked for only once the
    // QApplication exists. The instance lock and the log must both get the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Decodes argv by hand, because QCoreApplication::arguments() needs an application object and the
// command line is parsed before there is one.
QStringList arguments_of(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The refused copy touches no port, recording or settings: it only logs, says so and
// asks the running copy to come forward.
int refuse_second_copy(InstanceGuard& guard, const QStringList& arguments)
{
    cAppLog* log = cAppLog::instance();
    log->init(data_folder(), QStringLiteral("/log.txt"), false);
    // A null handler puts Qt's own back. This has to follow instance(), whose constructor installs
    // the log's handler and would otherwise undo it.
    if (arguments.contains(QStringLiteral("panel")))
        qInstallMessageHandler(nullptr);
    qWarning().noquote() << QStringLiteral("StartUp: монитор уже запущен с папкой данных %1, вторая копия завершается")
                                .arg(QDir::toNativeSeparators(data_folder()));
    std::fprintf(stderr, "warp-monitor already runs with the data folder %s (lock %s); this copy ends.\n",
                 qPrintable(QDir::toNativeSeparators(data_folder())), qPrintable(QDir::toNativeSeparators(guard.lock_path())));
    // The probe never takes the lock; it only reads the holder's process id from the file. The
    // permission must be given before the request below, since the running copy raises its window
    // as soon as it has read that request.
    qint64 running_pid = 0;
    QLockFile probe(guard.lock_path());
    QString host, application;
    if (probe.getLockInfo(&running_pid, &host, &application))
        platform::allow_foreground_for(static_cast<uint64_t>(running_pid));
    if (guard.ask_running_copy_to_raise())
        std::fprintf(stderr, "Its window was asked to come to the front.\n");
    // The same code is returned whether or not the running copy answered.
    return k_exit_already_running;
}

}  // namespace

StartUp::StartUp(const QStringList& arguments)
{
    // The log comes first so that messages from the constructors below are recorded.
    start_log(arguments);
    write_banner();
    // The store first: the serial model reads its port sets and filters while it is built.
    m_settings = std::make_unique<KoSettings>();
    // The translator before the ports open, so their first error is in the chosen language.
    m_settings->change_language(settings_value(settings_key::language).toString());
    // The lambda also uses m_data_source, which is created further down. That holds because
    // aboutToQuit comes from the event loop, entered only after this constructor has finished.
    // With m_settings as context, the connection ends when the settings are destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, m_settings.get(), [this] { save_before_quit(); });
    m_serial_model = std::make_unique<SerialModel>();
    m_demo_model = std::make_unique<DemoModel>();
    m_data_source = std::make_unique<KoDataSource>();
    m_tow_book = std::make_unique<KoTowBook>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QObject::connect(m_data_source.get(), &KoDataSource::sg_tension_recorded, m_tow_book.get(),
                     &KoTowBook::sl_tension_sample);
    m_export_service =
        std::make_unique<KoExportService>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    m_tension_watch = std::make_unique<TensionWatch>();
    m_source_switch = std::make_unique<SourceSwitch>(m_data_source.get(), m_demo_model.get(), m_serial_model.get(),
                                                     m_tension_watch.get());
    create_alarms();
    // Packets may flow from here on, and sg_source_changed is emitted inside, so the tow book and
    // alarm connections have to be in place already.
    connect_chosen_source();
    m_window_placement = std::make_unique<WindowPlacement>();
}

StartUp::~StartUp()
{
    // When load_ui() fails the event loop never runs and aboutToQuit is not emitted, so this call
    // does the saving. After a normal quit it returns at once. It must precede the resets, as it
    // uses the hub and the settings.
    save_before_quit();
    // Users go before what they were built on: the engine first, since its pages refer to the
    // objects below, then the alarm list and both alarm checkers before the alarm model, the model
    // before its sound, the switch before the hub and both producers, and the settings last.
    m_engine.reset();
    m_window_placement.reset();
    m_alarm_sound_check.reset();
    m_alarm_history.reset();
    m_alarm_list.reset();
    m_loss_alarms.reset();
    m_limit_alarms.reset();
    m_alarm_model.reset();
    m_alarm_journal.reset();
    m_alarm_sound.reset();
    m_source_switch.reset();
    m_tension_watch.reset();
    m_export_service.reset();
    m_tow_book.reset();
    m_data_source.reset();
    m_demo_model.reset();
    m_serial_model.reset();
    m_settings.reset();
}

void StartUp::save_before_quit()
{
    if (m_saved_before_quit)
        return;
    // Set before the work, so that a call arriving while the saves run does not start them again.
    m_saved_before_quit = true;
    m_data_source->save_recordings();
    m_settings->save_settings();
    // Stays last: it reports both saves as done.
    platform::report_shutdown_saved();
}

void StartUp::raise_window()
{
    // The guard is connected before load_ui(), so a request could arrive with no engine or no root
    // object yet; it is then dropped.
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return;
    auto* window = qobject_cast<QWindow*>(m_engine->rootObjects().constFirst());
    if (!window)
        return;
    qInfo("StartUp::raise_window: вторая копия просит показать окно");
    // Only the minimized bit is cleared, so the window returns in the state it had: Maximized with
    // Minimized becomes Maximized, not a normal window.
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

void StartUp::start_log(const QStringList& arguments)
{
    cAppLog* log = cAppLog::instance();
    log->init(data_folder(), QStringLiteral("/log.txt"), true);
    // As for a refused copy, this must come after instance(). With "panel" given, the log's
    // handler no longer runs, so "dev" does not change how messages are printed.
    if (arguments.contains(QStringLiteral("panel")))
        qInstallMessageHandler(nullptr);
    if (arguments.contains(QStringLiteral("dev")))
        log->set_dev_mode();
}

void StartUp::write_banner()
{
    qInfo() << "\n\n*********************************************\n* Korvel Tension Application"
            << " ver:" << KO_BUILD_VERSION
            << "\n*********************************************\n* Begin log session: "
            << QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd.MM.yyyy"))
            << "\n*********************************************\n";
    const platform::OsVersion os = platform::os_version();
    if (os.ok) {
        // Passed as a C string because QDebug puts quotes round a QString; the version number
        // after it is streamed as a QString and does appear in quotes.
        qInfo() << (os.system_name + QStringLiteral(" Ver.: ")).toUtf8().constData()
                << QStringLiteral("%1.%2").arg(os.major).arg(os.minor) << " build: " << os.build;
    } else {
        qWarning() << (QStringLiteral("Не удалось получить версию ") + os.system_name + QStringLiteral(": "))
                          .toUtf8().constData()
                   << os.error_code;
    }
}

void StartUp::create_alarms()
{
    m_alarm_sound = std::make_unique<SoundEffectAlarmSound>(AlarmModel::SoundCount);
    m_alarm_model = std::make_unique<AlarmModel>(m_alarm_sound.get(), alarm_folder_url());
    m_alarm_sound_check = std::make_unique<AlarmSoundCheck>(alarm_folder_url().toLocalFile());
    m_limit_alarms = std::make_unique<LimitAlarms>(m_alarm_model.get());
    m_loss_alarms = std::make_unique<SensorLossAlarms>(m_alarm_model.get());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    m_alarm_journal = std::make_unique<AlarmJournal>(QDir(folder).filePath(QLatin1String(AlarmJournal::file_name)));
    m_alarm_list = std::make_unique<AlarmListModel>(m_alarm_model.get());
    m_alarm_history = std::make_unique<AlarmHistoryModel>();
    // Earlier events are loaded before sg_event is connected below, so the history starts from the
    // journal and new events are added to it.
    m_alarm_history->load(AlarmJournal::read(m_alarm_journal->path()));

    // Every reading the hub takes is judged at once, whatever the screen shows (the
    // cursor in the past, a recording replayed): the alarms watch the present.
    KoDataSource* hub = m_data_source.get();
    LimitAlarms* limits = m_limit_alarms.get();
    // Takes no arguments and reads all five values afresh from the hub, so one lambda serves
    // signals with different parameters. Since limits is the context object, these connections end
    // with it, and the destructor destroys it before the hub whose pointer is captured here.
    const auto check_limits = [hub, limits] {
        limits->sl_check({hub->get_live_l_tension(), hub->get_live_r_tension(), hub->get_live_l_length(),
                          hub->get_live_r_length(), hub->is_warning_trawl_depth()});
    };
    QObject::connect(hub, &KoDataSource::sg_new_tension_data, limits, check_limits);
    QObject::connect(hub, &KoDataSource::sg_new_trawl_data, limits, check_limits);
    QObject::connect(hub, &KoDataSource::sg_new_trawl_depth_data, limits, check_limits);
    QObject::connect(hub, &KoDataSource::graphUpdate, limits, check_limits);
    // A limit changed on the Alarms page counts from the next reading; a switched-off
    // alarm ends at once.
    QObject::connect(m_settings->map(), &QQmlPropertyMap::valueChanged, limits, check_limits);
    // After a length reset the warps are on the drums: no minimum-length alarm until paid out again.
    QObject::connect(m_serial_model->get_tension_device(), &TensionDevice::sg_clear_min_len_alarm, limits,
                     &LimitAlarms::sl_disarm_min_length);

    QObject::connect(m_source_switch.get(), &SourceSwitch::sg_received, m_loss_alarms.get(),
                     &SensorLossAlarms::sl_received);
    QObject::connect(m_source_switch.get(), &SourceSwitch::sg_source_changed, m_loss_alarms.get(),
                     &SensorLossAlarms::sl_forget);

    // Each warp's hook-up warning is the condition of its alarm; readings of another
    // source say nothing of the sea the last one saw.
    AlarmModel* model = m_alarm_model.get();
    // A side other than Starboard counts as port.
    QObject::connect(m_tension_watch.get(), &TensionWatch::sg_hookup, model, [model](int side, bool holds, double t) {
        model->set_condition(side == TensionWatch::Starboard ? AlarmModel::StarboardHookUp : AlarmModel::PortHookUp,
                             holds, t);
    });
    QObject::connect(m_source_switch.get(), &SourceSwitch::sg_source_changed, m_tension_watch.get(),
                     &TensionWatch::sl_forget);

    AlarmJournal* journal = m_alarm_journal.get();
    // The history model is only the context object here. It is destroyed before the journal, so
    // the connection ends while the captured pointer is still valid. Connected ahead of the
    // history's own slot, the journal gets each event first.
    QObject::connect(m_alarm_model.get(), &AlarmModel::sg_event, m_alarm_history.get(),
                     [journal](const AlarmEvent& event) { journal->append(event); });
    QObject::connect(m_alarm_model.get(), &AlarmModel::sg_event, m_alarm_history.get(), &AlarmHistoryModel::sl_event);
    // Reports go out through the serial model, and acknowledgements received there come back to
    // the alarm model by the next connection.
    QObject::connect(m_alarm_model.get(), &AlarmModel::sg_report, m_serial_model.get(), &SerialModel::sl_alarm_report);
    QObject::connect(m_serial_model.get(), &SerialModel::sg_alarm_acknowledged, m_alarm_model.get(),
                     &AlarmModel::sl_acknowledge_sentence);
}

void StartUp::connect_chosen_source()
{
    // Both connection lists are still empty, so whichever slot is called runs in full and emits
    // sg_source_changed.
    if (settings_value(settings_key::demo_mode).toBool()) {
        m_source_switch->sl_enable_demo();
        return;
    }
    m_source_switch->sl_enable_real();
    m_data_source->sl_switch_demo_mode();
}

bool StartUp::load_ui(const QUrl& main_qml)
{
    // Before the first window: the scene graph backend cannot change afterwards.
    RendererChoice::apply();
    setup_quick_ui();
    AlarmModel::register_qml_types();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral(":/imports"));
    m_settings->set_engine(m_engine.get());
    // Must come before load(), because the pages look these names up while they are being created.
    publish_context_properties();
    // Called a second time, now that the settings have the engine, and before load() so that the
    // pages are first built in the chosen language.
    m_settings->change_language(settings_value(settings_key::language).toString());
    m_engine->load(main_qml);
    // load() returns no result. For a qrc URL it works synchronously, so a page that failed shows
    // here as an empty list of root objects.
    if (m_engine->rootObjects().isEmpty())
        return false;
    // Now that the banner is up: a silent alarm must be known before the first one comes.
    m_alarm_sound_check->run();
    return true;
}

// The context keeps bare pointers and takes no ownership, which is why the destructor drops the
// engine first. The names are looked up at run time: renaming one here breaks the QML that uses it
// without a compile error.
void StartUp::publish_context_properties()
{
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("korv_log"), cAppLog::instance());
    context->setContextProperty(QStringLiteral("data_settings"), m_settings.get());
    context->setContextProperty(QStringLiteral("settings"), m_settings->map());
    context->setContextProperty(QStringLiteral("data_source"), m_data_source.get());
    context->setContextProperty(QStringLiteral("tow_book"), m_tow_book.get());
    context->setContextProperty(QStringLiteral("export_service"), m_export_service.get());
    context->setContextProperty(QStringLiteral("serial_model"), m_serial_model.get());
    context->setContextProperty(QStringLiteral("demo_model"), m_demo_model.get());
    context->setContextProperty(QStringLiteral("source_switch"), m_source_switch.get());
    context->setContextProperty(QStringLiteral("tension_watch"), m_tension_watch.get());
    context->setContextProperty(QStringLiteral("alarm_path"), alarm_folder_url().toString());
    context->setContextProperty(QStringLiteral("alarm_model"), m_alarm_model.get());
    context->setContextProperty(QStringLiteral("alarm_list"), m_alarm_list.get());
    context->setContextProperty(QStringLiteral("alarm_history"), m_alarm_history.get());
    context->setContextProperty(QStringLiteral("alarm_sound_check"), m_alarm_sound_check.get());
    context->setContextProperty(QStringLiteral("window_placement"), m_window_placement.get());
    context->setContextProperty(QStringLiteral("build_version"), QString::fromLatin1(KO_BUILD_VERSION));
    context->setContextProperty(QStringLiteral("build_date"), QString::fromLatin1(KO_BUILD_DATE));
    context->setContextProperty(QStringLiteral("notices"), notices_text());
}

// argc is a reference because QApplication keeps it for its whole life and may lower it when it
// removes arguments it handles itself; a by-value copy would leave the caller's count out of step
// with argv.
int run_monitor(int& argc, char** argv, const QUrl& main_qml)
{
    // Answered before any application object, so they need no display either.
    const CommandLine command_line(arguments_of(argc, argv));
    if (command_line.wants_help() || command_line.wants_version()) {
        // The help text needs an application object, and a QCoreApplication provides one without a
        // display. When both options are given, help wins.
        const QCoreApplication plain(argc, argv);
        QCoreApplication::setApplicationVersion(CommandLine::version());
        const QString text = command_line.wants_help() ? command_line.help_text() : CommandLine::version_text();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Has an effect only when set before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(CommandLine::version());
    platform::install_quit_on_termination();
    // Declared before start_up and so destroyed after it: the lock is held until the recordings
    // and settings have been saved, and a new copy cannot take the folder in the middle of that.
    InstanceGuard guard(data_folder());
    if (!guard.acquire())
        return refuse_second_copy(guard, QApplication::arguments());
    StartUp start_up(QApplication::arguments());
    QObject::connect(&guard, &InstanceGuard::sg_raise_requested, &guard, [&start_up] { start_up.raise_window(); });
    if (!start_up.load_ui(main_qml))
        return -1;
    return QApplication::exec();
}
