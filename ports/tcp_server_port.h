#pragma once
// The TCP server transport: listens on a port; every line any connected client sends is
// received, every message written goes to all connected clients. Runs its
// SynchroTcpServer on the port's worker thread; get_property, can_write and the property
// may be used on any thread, set_property belongs to the owner's thread.

#include "ports/port_object.h"

#include <atomic>

class SynchroTcpServer;

class TcpServerPort : public PortObject {
    Q_OBJECT
    Q_PROPERTY(quint16 port_number READ port_number WRITE set_port_number)
public:
    explicit TcpServerPort(QObject* parent = nullptr);
    ~TcpServerPort() override;

    QStringList get_property() override;
    bool set_property(const QStringList& prop) override;
    void close_port() override;
    QString open_port() override;
    QString write_port(const QByteArray& data) override;
    QString read_port(QByteArray& out) override;
    bool init_port() override;
    void deinit_port() override;
    void flush_port() override;
    bool can_write() override;
    bool monitor_rx() override;

    quint16 port_number() const;
    void set_port_number(quint16 value);

private:
    SynchroTcpServer* m_server = nullptr;
    quint16 m_port_number = 61001;
    // Kept by the server as its list changes, for can_write on the writer's thread.
    std::atomic<int> m_client_count{0};
};
