/*
 * Feeds the hub from one producer at a time by making and breaking Qt connections. Each producer
 * has its own list of connection handles, and a list that is not empty is what marks that producer
 * as connected. Each slot cuts the other side's connections, makes its own, sets the hub's
 * demonstration flag and emits sg_source_changed last. Nothing is fed until one of the slots is
 * called.
 */
#include "app/source_switch.h"

#include "data/ko_data_source.h"
#include "demo/demo_model.h"
#include "nmea/serial_model.h"
#include "tension/tension_watch.h"

SourceSwitch::SourceSwitch(KoDataSource* hub, DemoModel* demo, SerialModel* live, TensionWatch* watch)
    : m_hub(hub), m_demo(demo), m_live(live), m_watch(watch)
{
}

void SourceSwitch::sl_enable_demo()
{
    // Connecting a second time would deliver each packet twice, so a repeated call stops here and
    // emits nothing.
    if (demo_connected())
        return;
    disconnect_all(m_live_connections);
    m_demo_connections = connect_common_packets(m_demo);
    m_hub->set_demonstration(true);
    // Started after the connections and the flag, so that its first packet already finds the hub
    // ready.
    m_demo->start();
    emit sg_source_changed();
}

void SourceSwitch::sl_enable_real()
{
    if (live_connected())
        return;
    // On the first call at start-up both lists are empty, and a simulator that was not started is
    // not stopped.
    if (demo_connected()) {
        disconnect_all(m_demo_connections);
        m_demo->stop();
    }
    m_live_connections = connect_common_packets(m_live);
    m_hub->set_demonstration(false);
    // The simulator has no echo sounder: only the live instruments feed the bottom depth.
    m_live_connections << connect(m_live, &SerialModel::sg_depth_packet, m_hub, &KoDataSource::sl_sounder_depth_packet)
                       << report(m_live, &SerialModel::sg_depth_packet, SensorLossAlarms::SounderDepth);
    emit sg_source_changed();
}

template <typename Producer, typename Record>
QMetaObject::Connection SourceSwitch::report(Producer* producer, void (Producer::*packet)(Record),
                                             SensorLossAlarms::Sensor sensor)
{
    return connect(producer, packet, this, [this, sensor] { emit sg_received(sensor); });
}

// The packets both producers emit under the same names.
template <typename Producer>
QVector<QMetaObject::Connection> SourceSwitch::connect_common_packets(Producer* producer)
{
    // Slots run in the order they were connected, and a braced list is evaluated left to right:
    // the hub has taken a packet before sg_received names its sensor. Course packets reach the hub
    // but are not reported.
    QVector<QMetaObject::Connection> connections{
        connect(producer, &Producer::sg_tensor_packet, m_hub, &KoDataSource::sl_tensor_packet),
        connect(producer, &Producer::sg_position_packet, m_hub, &KoDataSource::sl_position_packet),
        connect(producer, &Producer::sg_speed_packet, m_hub, &KoDataSource::sl_speed_packet),
        connect(producer, &Producer::sg_course_packet, m_hub, &KoDataSource::sl_course_packet),
        connect(producer, &Producer::sg_tw_up_packet, m_hub, &KoDataSource::sl_tw_up_packet),
        connect(producer, &Producer::sg_tw_depth_packet, m_hub, &KoDataSource::sl_tw_depth_packet),
        connect(producer, &Producer::sg_tw_reveal_packet, m_hub, &KoDataSource::sl_tw_reveal_packet),
        connect(producer, &Producer::sg_tw_hor_reveal_packet, m_hub, &KoDataSource::sl_tw_hor_reveal_packet),
        connect(producer, &Producer::sg_tw_sensor_depth_packet, m_hub, &KoDataSource::sl_tw_sensor_depth_packet),
        report(producer, &Producer::sg_tensor_packet, SensorLossAlarms::TensionMeter),
        report(producer, &Producer::sg_position_packet, SensorLossAlarms::Position),
        report(producer, &Producer::sg_speed_packet, SensorLossAlarms::Speed),
        report(producer, &Producer::sg_tw_up_packet, SensorLossAlarms::TrawlHeadrope),
        report(producer, &Producer::sg_tw_depth_packet, SensorLossAlarms::TrawlBottomDistance),
        report(producer, &Producer::sg_tw_reveal_packet, SensorLossAlarms::TrawlOpening),
        report(producer, &Producer::sg_tw_hor_reveal_packet, SensorLossAlarms::TrawlSpread),
        report(producer, &Producer::sg_tw_sensor_depth_packet, SensorLossAlarms::TrawlDoors),
    };
    // Kept in the same list, so that a switch cuts the watch off together with the hub.
    if (m_watch) {
        connections << connect(producer, &Producer::sg_tension_reading, m_watch, &TensionWatch::sl_tension_reading)
                    << connect(producer, &Producer::sg_speed_packet, m_watch, &TensionWatch::sl_speed_packet);
    }
    return connections;
}

void SourceSwitch::disconnect_all(QVector<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    // The emptied list is what makes demo_connected() or live_connected() false; handles left in
    // it would turn the next enable call into an early return.
    connections.clear();
}
