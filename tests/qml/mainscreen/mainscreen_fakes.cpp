#include "tests/qml/mainscreen/mainscreen_fakes.h"

#include "data/ko_tow_book.h"
#include "export/ko_export_service.h"
#include "tests/qml/harness/ko_qml_harness.h"
#include "ui/alarm_history_model.h"
#include "ui/alarm_list_model.h"
#include "ui/alarm_model.h"
#include "ui/alarm_sound_check.h"
#include "ui/window_placement.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {

// Declaration order matters. The sound check's initialiser reads the folder of `sounds`, and
// destruction in reverse order drops the sources, history and list before the model they are tied
// to, and the model before the sound it points to.
struct Fakes {
    FakeDataSource data_source;
    FakeSerialModel serial_model;
    FakeDemoModel demo_model;
    AlarmSoundCounter sounds;
    WindowPlacement placement;
    TensionFeed tension_feed;
    std::unique_ptr<AlarmModel> model;
    std::unique_ptr<AlarmListModel> list;
    std::unique_ptr<AlarmHistoryModel> history;
    std::unique_ptr<AlarmSources> sources;
    // Looks at the fake sound folder, with an audio output; the tests call its run.
    AlarmSoundCheck sound_check{sounds.folder.path(), [] { return true; }};
    // The real tow book and export in the harness's data folder.
    std::unique_ptr<KoTowBook> tow_book;
    std::unique_ptr<KoExportService> export_service;
};

Fakes& fakes()
{
    static Fakes instance;
    return instance;
}

// Created on first use, once the settings store of the harness exists.
void make_alarms()
{
    Fakes& all = fakes();
    // A second engine keeps the first model. Building another would leave the list and the sources
    // pointing at a deleted one.
    if (all.model)
        return;
    all.model = std::make_unique<AlarmModel>(&all.sounds.sound, all.sounds.folder_url());
    all.list = std::make_unique<AlarmListModel>(all.model.get());
    all.history = std::make_unique<AlarmHistoryModel>();
    QObject::connect(all.model.get(), &AlarmModel::sg_event, all.history.get(), &AlarmHistoryModel::sl_event);
    all.sources = std::make_unique<AlarmSources>(all.model.get());
}

const KoQmlContextSetup setup([](QQmlEngine* engine) {
    QQmlContext* context = engine->rootContext();
    Fakes& all = fakes();
    context->setContextProperty("data_source", &all.data_source);
    context->setContextProperty("serial_model", &all.serial_model);
    context->setContextProperty("demo_model", &all.demo_model);
    context->setContextProperty("alarm_sounds", &all.sounds);
    make_alarms();
    context->setContextProperty("alarm_model", all.model.get());
    context->setContextProperty("alarm_list", all.list.get());
    context->setContextProperty("alarm_history", all.history.get());
    context->setContextProperty("alarm_sources", all.sources.get());
    context->setContextProperty("alarm_sound_check", &all.sound_check);
    context->setContextProperty("window_placement", &all.placement);
    context->setContextProperty("tension_feed", &all.tension_feed);
    context->setContextProperty("tension_watch", &all.tension_feed.watch);
    // Built once, both on the same folder. The path depends on the application's name, so it is
    // looked up here, while an engine is being prepared.
    if (!all.tow_book) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        all.tow_book = std::make_unique<KoTowBook>(folder);
        all.export_service = std::make_unique<KoExportService>(folder);
    }
    context->setContextProperty("tow_book", all.tow_book.get());
    context->setContextProperty("export_service", all.export_service.get());
});

}  // namespace

// QML passes a plain int and the cast does not check it, so the number must be one that AlarmModel
// defines.
void AlarmSources::set_condition(int number, bool holds, double value)
{
    m_model->set_condition(AlarmModel::Number(number), holds, value);
}

void AlarmSources::all_normal()
{
    // Each condition ends before its alarm is acknowledged. The play counts are separate:
    // AlarmSoundCounter::reset clears those.
    for (AlarmModel::Number number : AlarmModel::numbers()) {
        m_model->set_condition(number, false);
        m_model->acknowledge(number);
    }
}
