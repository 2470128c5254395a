#include "tests/qml/mainscreen/mainscreen_fakes.h"

#include "data/ko_tow_book.h"
#include "export/ko_export_service.h"
#include "tests/qml/harness/ko_qml_harness.h"
#include "ui/alarm_monitor.h"
#include "ui/window_placement.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {

struct Fakes {
    FakeDataSource data_source;
    FakeSerialModel serial_model;
    FakeDemoModel demo_model;
    AlarmSoundCounter sounds;
    WindowPlacement placement;
    std::unique_ptr<AlarmMonitor> monitor;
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
AlarmMonitor* monitor()
{
    Fakes& all = fakes();
    if (!all.monitor) {
        all.monitor = std::make_unique<AlarmMonitor>(&all.sounds.sound, all.sounds.folder_url());
        QObject::connect(all.serial_model.device, &FakeTensionDevice::sg_clear_min_len_alarm, all.monitor.get(),
                         &AlarmMonitor::set_alarm_len_disactive);
    }
    return all.monitor.get();
}

const KoQmlContextSetup setup([](QQmlEngine* engine) {
    QQmlContext* context = engine->rootContext();
    Fakes& all = fakes();
    context->setContextProperty("data_source", &all.data_source);
    context->setContextProperty("serial_model", &all.serial_model);
    context->setContextProperty("demo_model", &all.demo_model);
    context->setContextProperty("alarm_sounds", &all.sounds);
    context->setContextProperty("alarm_monitor", monitor());
    context->setContextProperty("window_placement", &all.placement);
    if (!all.tow_book) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        all.tow_book = std::make_unique<KoTowBook>(folder);
        all.export_service = std::make_unique<KoExportService>(folder);
    }
    context->setContextProperty("tow_book", all.tow_book.get());
    context->setContextProperty("export_service", all.export_service.get());
});

}  // namespace
