#pragma once
// A TCP server link: the monitor's port connects to it as a TCP client. Everything
// written goes to every connected client; what any client sends is received.

#include "tools/instrument-sim/sim_link.h"

#include <QList>
#include <QTcpServer>

class QTcpSocket;

class TcpServerLink : public SimLink {
    Q_OBJECT
public:
    TcpServerLink(const QString& name, const LinkSetup& setup, SimReport* report);
    ~TcpServerLink() override;

    QString open() override;
    void write(const QByteArray& bytes) override;
    void set_reachable(bool reachable) override;
    QString where() const override;
    quint16 local_port() const override { return m_port; }

private:
    void accept_clients();
    void drop_clients();

    QTcpServer m_server;
    QList<QTcpSocket*> m_clients;
    QHostAddress m_address;
    quint16 m_port;
    bool m_overflow_reported = false;
};
