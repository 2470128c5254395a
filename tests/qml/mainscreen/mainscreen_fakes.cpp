#include "tests/qml/mainscreen/mainscreen_fakes.h"

#include "tests/qml/harness/ko_qml_harness.h"
#include "ui/alarm_monitor.h"
#include "ui/window_placement.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

struct Fakes {
    FakeDataSource data_source;
    FakeSerialModel serial_model;
    FakeDemoModel demo_model;
    AlarmSoundCounter sounds;
    WindowPlacement placement;
    TensionFeed tension_feed;
    std::unique_ptr<AlarmMonitor> monitor;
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
    context->setContextProperty("tension_feed", &all.tension_feed);
    context->setContextProperty("tension_watch", &all.tension_feed.watch);
});

}  // namespace
