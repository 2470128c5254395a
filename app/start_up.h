#pragma once
// The program's object graph from the log to the QML engine, created in order and torn
// down in reverse. GUI thread only; needs an existing QApplication.

#include <QStringList>
#include <QUrl>

#include <memory>

class AlarmHistoryModel;
class AlarmJournal;
class AlarmListModel;
class AlarmModel;
class AlarmSoundCheck;
class LimitAlarms;
class SensorLossAlarms;
class DemoModel;
class KoDataSource;
class KoTowBook;
class KoExportService;
class KoSettings;
class SoundEffectAlarmSound;
class WindowPlacement;
class SerialModel;
class SourceSwitch;
class TensionWatch;
class QQmlApplicationEngine;

// The project's version, from the one in the build.
extern const char* const KO_BUILD_VERSION;
extern const char* const KO_BUILD_DATE;

class StartUp {
public:
    // Starts the log, applies the words "panel" and "dev", writes the banner and creates
    // the long-lived objects.
    explicit StartUp(const QStringList& arguments);
    // Shutdown: QML scene first, then the alarms, the source switch, the data hub, the demonstration
    // model, the serial model, settings store (which saves settings.json) last.
    ~StartUp();

    // Creates the engine, publishes the objects and loads the main file; false when it
    // produced no root object.
    bool load_ui(const QUrl& main_qml);
    // Brings the main window to the front (a second copy asked for it).
    void raise_window();
    // The settings and the recordings in progress written now, once, whichever of the
    // event loop's end (QCoreApplication::aboutToQuit) and the destructor comes first:
    // a Windows log-off ends the process soon after the loop, before any destructor.
    void save_before_quit();

    KoSettings* settings() const { return m_settings.get(); }
    AlarmModel* alarm_model() const { return m_alarm_model.get(); }
    AlarmHistoryModel* alarm_history() const { return m_alarm_history.get(); }
    AlarmSoundCheck* alarm_sound_check() const { return m_alarm_sound_check.get(); }
    SerialModel* serial_model() const { return m_serial_model.get(); }
    DemoModel* demo_model() const { return m_demo_model.get(); }
    KoDataSource* data_source() const { return m_data_source.get(); }
    KoTowBook* tow_book() const { return m_tow_book.get(); }
    SourceSwitch* source_switch() const { return m_source_switch.get(); }
    TensionWatch* tension_watch() const { return m_tension_watch.get(); }
    QQmlApplicationEngine* engine() const { return m_engine.get(); }

private:
    void start_log(const QStringList& arguments);
    void write_banner();
    void publish_context_properties();
    // The live instruments or the demonstration, by the setting demo_mode.
    void connect_chosen_source();
    // The alarm model, its sources, the log and the sentences, wired native to native.
    void create_alarms();

    std::unique_ptr<KoSettings> m_settings;
    std::unique_ptr<SerialModel> m_serial_model;
    std::unique_ptr<DemoModel> m_demo_model;
    std::unique_ptr<KoDataSource> m_data_source;
    std::unique_ptr<KoTowBook> m_tow_book;
    std::unique_ptr<KoExportService> m_export_service;
    std::unique_ptr<TensionWatch> m_tension_watch;
    std::unique_ptr<SourceSwitch> m_source_switch;
    std::unique_ptr<SoundEffectAlarmSound> m_alarm_sound;
    std::unique_ptr<AlarmModel> m_alarm_model;
    std::unique_ptr<LimitAlarms> m_limit_alarms;
    std::unique_ptr<SensorLossAlarms> m_loss_alarms;
    std::unique_ptr<AlarmJournal> m_alarm_journal;
    std::unique_ptr<AlarmListModel> m_alarm_list;
    std::unique_ptr<AlarmHistoryModel> m_alarm_history;
    std::unique_ptr<AlarmSoundCheck> m_alarm_sound_check;
    std::unique_ptr<WindowPlacement> m_window_placement;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    bool m_saved_before_quit = false;
};

// The entry point's whole run: the command line, application, the one-copy lock,
// start-up, event loop, shutdown. Returns the event loop's exit code, -1 when the main
// QML file produced no root object, 0 after --help or --version and
// k_exit_already_running when another copy runs on the same data folder.
constexpr int k_exit_already_running = 3;
int run_monitor(int& argc, char** argv, const QUrl& main_qml);
