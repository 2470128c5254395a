#pragma once
// Connects exactly one producer of measurement packets to the data hub (and its tension
// readings and speed to the tension watch): the live instruments of the serial model or
// the demonstration model, which it starts and stops. It also tells which sensor each
// packet it passes on came from, for the sensor-loss warnings. GUI thread only.

#include "ui/sensor_loss_alarms.h"

#include <QMetaObject>
#include <QObject>
#include <QVector>

class DemoModel;
class KoDataSource;
class SerialModel;
class TensionWatch;

class SourceSwitch : public QObject {
    Q_OBJECT
public:
    // The objects outlive the switch; it owns none of them. Without a watch only the hub
    // is fed.
    SourceSwitch(KoDataSource* hub, DemoModel* demo, SerialModel* live, TensionWatch* watch = nullptr);

    bool live_connected() const { return !m_live_connections.isEmpty(); }
    bool demo_connected() const { return !m_demo_connections.isEmpty(); }

public slots:
    void sl_enable_demo();
    void sl_enable_real();

signals:
    // A packet of this sensor went to the hub.
    void sg_received(SensorLossAlarms::Sensor sensor);
    // The hub is fed by the other producer now.
    void sg_source_changed();

private:
    template <typename Producer>
    QVector<QMetaObject::Connection> connect_common_packets(Producer* producer);
    template <typename Producer, typename Record>
    QMetaObject::Connection report(Producer* producer, void (Producer::*packet)(Record), SensorLossAlarms::Sensor sensor);
    static void disconnect_all(QVector<QMetaObject::Connection>& connections);

    KoDataSource* m_hub;
    DemoModel* m_demo;
    SerialModel* m_live;
    TensionWatch* m_watch;
    // Only the connections made here are ever removed, so that whatever else is connected
    // to the hub's slots survives a switch.
    QVector<QMetaObject::Connection> m_live_connections;
    QVector<QMetaObject::Connection> m_demo_connections;
};
