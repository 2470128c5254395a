#pragma once
// A UDP link: datagrams go to one remote address and port, and only datagrams from
// that address and port are taken in; others are reported and dropped.

#include "tools/instrument-sim/sim_link.h"

#include <QUdpSocket>

class UdpLink : public SimLink {
    Q_OBJECT
public:
    UdpLink(const QString& name, const LinkSetup& setup, SimReport* report);

    QString open() override;
    void write(const QByteArray& bytes) override;
    void set_reachable(bool reachable) override;
    QString where() const override;
    quint16 local_port() const override { return m_local_port; }

private:
    void read_datagrams();
    bool bind();

    QUdpSocket m_socket;
    QHostAddress m_local_address;
    quint16 m_local_port;
    QHostAddress m_remote_address;
    quint16 m_remote_port;
};
