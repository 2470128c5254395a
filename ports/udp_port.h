#pragma once
// The UDP transport: listens on a local port (shared with other sockets) and sends each
// message as one datagram to a fixed numeric address and port. Blocking style on its
// port's worker thread; the properties and get_property may be used on any thread,
// set_property belongs to the owner's thread.

#include "ports/port_object.h"

#include <QUdpSocket>

class UdpPort : public PortObject {
    Q_OBJECT
    Q_PROPERTY(QString host_name READ host_name WRITE set_host_name)
    Q_PROPERTY(quint16 remote_port_number READ remote_port_number WRITE set_remote_port_number)
    Q_PROPERTY(quint16 local_port_number READ local_port_number WRITE set_local_port_number)
public:
    explicit UdpPort(QObject* parent = nullptr);
    ~UdpPort() override;

    QStringList get_property() override;
    bool set_property(const QStringList& prop) override;
    void close_port() override;
    QString open_port() override;
    QString write_port(const QByteArray& data) override;
    QString read_port(QByteArray& out) override;
    bool init_port() override;
    void deinit_port() override;

    QString host_name() const;
    quint16 remote_port_number() const;
    quint16 local_port_number() const;
    void set_host_name(const QString& value);
    void set_remote_port_number(quint16 value);
    void set_local_port_number(quint16 value);

private:
    QUdpSocket* m_socket = nullptr;
    QString m_host_name = QStringLiteral("127.0.0.1");
    quint16 m_remote_port_number = 11001;
    quint16 m_local_port_number = 11001;
};
