#pragma once
// The serial model's first NMEA input and output port as UDP links on loopback, written
// to the settings before the model is made: the input listens on a free local port the
// test sends to, the output sends to a socket bound here. GUI thread.

#include "settings/ko_settings.h"
#include "tests/support/free_ports.h"

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

class LoopbackNmeaPorts {
public:
    // Input port "nmea_mgr_in_1"; returns the local port it listens on.
    static quint16 set_input()
    {
        const quint16 local = ko_test::free_udp_port();
        settings_set_value("nmea_mgr_in", QStringList{"nmea_mgr_in_1"});
        settings_set_value("nmea_mgr_in_1", QStringList{"UdpPort", "127.0.0.1", QString::number(ko_test::free_udp_port()),
                                                        QString::number(local)});
        return local;
    }

    // Output port "nmea_mgr_out_1", to this object's socket; false when it cannot bind.
    bool set_output()
    {
        const quint16 receiver_port = ko_test::free_udp_port();
        if (!m_receiver.bind(QHostAddress::LocalHost, receiver_port))
            return false;
        settings_set_value("nmea_mgr_out", QStringList{"nmea_mgr_out_1"});
        settings_set_value("nmea_mgr_out_1", QStringList{"UdpPort", "127.0.0.1", QString::number(receiver_port),
                                                         QString::number(ko_test::free_udp_port())});
        return true;
    }

    // The first datagram the output port sent, waited for up to five seconds; empty when
    // none came.
    QByteArray next_output_datagram()
    {
        if (!QTest::qWaitFor([this] { return m_receiver.hasPendingDatagrams(); }, 5000))
            return QByteArray();
        QByteArray datagram(static_cast<int>(m_receiver.pendingDatagramSize()), '\0');
        m_receiver.readDatagram(datagram.data(), datagram.size());
        return datagram;
    }

private:
    QUdpSocket m_receiver;
};
