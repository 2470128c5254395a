/*
 * Feeds a real data hub with made-up readings under a clock that moves only when told to, and
 * offers the result to QML tests. One shared set of objects is built on first use and then
 * published as context properties. Time reaches both the hub and the tow book from the same
 * counter, so their records agree.
 */
#include "tests/qml/charts/chart_rig.h"

#include "data/ko_data_source.h"
#include "data/ko_tow_book.h"
#include "export/ko_export_service.h"
#include "settings/ko_settings.h"
#include "tests/qml/harness/ko_qml_harness.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>

#include <memory>

ChartRig::ChartRig(KoDataSource* hub) : m_hub(hub)
{
    // The hub asks for the time through this lambda, so a changed m_now counts from its next
    // question on.
    m_hub->set_clock([this] { return m_now; });
}

void ChartRig::set_now(double seconds)
{
    m_now = qint64(seconds);
}

void ChartRig::record(int cycles, int step, int tension, int rise, double headrope, double bottom, int peak_every)
{
    for (int i = 0; i < cycles; ++i) {
        KoDataTensionStruct reading;
        // With peak_every 10 the peak falls on cycles 5, 15, 25; with 1 it falls on each cycle.
        // Otherwise tension 2000 and rise 10 give 2040 on the left and 2020 on the right at cycle
        // 4.
        reading.l_tension = (peak_every > 0 && i % peak_every == peak_every / 2) ? 9000 : tension + i * rise;
        reading.r_tension = tension + i * rise / 2;
        reading.l_length = 300;
        reading.r_length = 305;
        m_hub->sl_tensor_packet(reading);
        KoTwSurfaceHeadDataNmeaStruct up;
        up.value = float(headrope);
        m_hub->sl_tw_up_packet(up);
        KoTWDepthDataNmeaStruct to_bottom;
        // This packet carries the distance left below the headrope: headrope 40 over bottom 60
        // sends 20.
        to_bottom.value = float(bottom - headrope);
        m_hub->sl_tw_depth_packet(to_bottom);
        KoDepthDataNmeaStruct sounding;
        sounding.depth = float(bottom);
        m_hub->sl_sounder_depth_packet(sounding);
        m_hub->update_data();
        // Moved only after the update, so the first cycle falls on the current time, and now()
        // ends one step past the last.
        m_now += step;
    }
}

void ChartRig::set_demonstration(bool demonstration)
{
    m_hub->set_demonstration(demonstration);
}

void ChartRig::idle(int cycles, int step)
{
    for (int i = 0; i < cycles; ++i) {
        m_hub->update_data();
        m_now += step;
    }
}

namespace {

// Members are destroyed in reverse order, so the hub outlives the rig that points to it.
struct Rig {
    std::unique_ptr<KoDataSource> hub;
    std::unique_ptr<ChartRig> rig;
    std::unique_ptr<KoTowBook> tow_book;
    std::unique_ptr<KoExportService> export_service;
};

Rig& rig()
{
    static Rig instance;
    if (!instance.hub) {
        // The tests step the cycle themselves; the hub's own timer must not interfere.
        settings_set_value(QStringLiteral("period_update_log_msec"), 3600 * 1000);
        instance.hub = std::make_unique<KoDataSource>();
        instance.rig = std::make_unique<ChartRig>(instance.hub.get());
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        instance.tow_book = std::make_unique<KoTowBook>(folder);
        instance.tow_book->set_clock([] { return qint64(rig().rig->now()); });
        QObject::connect(instance.hub.get(), &KoDataSource::sg_tension_recorded, instance.tow_book.get(),
                         &KoTowBook::sl_tension_sample);
        instance.export_service = std::make_unique<KoExportService>(folder);
    }
    return instance;
}

// Each engine set up here gets the same objects, so recorded data and the clock carry over between
// them.
const KoQmlContextSetup setup([](QQmlEngine* engine) {
    QQmlContext* context = engine->rootContext();
    context->setContextProperty("data_source", rig().hub.get());
    context->setContextProperty("chart_rig", rig().rig.get());
    context->setContextProperty("tow_book", rig().tow_book.get());
    context->setContextProperty("export_service", rig().export_service.get());
});

}  // namespace
