#pragma once
// The TCP transport: a client connecting to a remote host and port, or (adopting mode)
// a connection the TCP server port has accepted. Blocking style on its port's worker
// thread; the properties and get_property may be used on any thread, set_property
// belongs to the owner's thread.

#include "ports/port_object.h"

#include <QTcpSocket>

class TcpPort : public PortObject {
    Q_OBJECT
    Q_PROPERTY(QString host_name READ host_name WRITE set_host_name)
    Q_PROPERTY(quint16 port_number READ port_number WRITE set_port_number)
public:
    explicit TcpPort(QObject* parent = nullptr);
    // Adopts an already accepted connection when it is opened.
    TcpPort(qintptr socket_descriptor, QObject* parent);
    ~TcpPort() override;

    QStringList get_property() override;
    bool set_property(const QStringList& prop) override;
    void close_port() override;
    QString open_port() override;
    QString write_port(const QByteArray& data) override;
    QString read_port(QByteArray& out) override;
    bool init_port() override;
    void deinit_port() override;
    void flush_port() override;

    QString host_name() const;
    quint16 port_number() const;
    void set_host_name(const QString& value);
    void set_port_number(quint16 value);

    // Whether a read that brought nothing leaves the connection standing: it is still
    // connected and its last error is only a wait that timed out (or none yet).
    // Closes an accepted connection that no socket has adopted.
    static void close_descriptor(qintptr socket_descriptor);
    static bool quiet_but_alive(QAbstractSocket::SocketState state, QAbstractSocket::SocketError last_error);

private:
    QString adopt_connection();
    QString connect_to_host();

    QTcpSocket* m_socket = nullptr;
    qintptr m_socket_descriptor = 0;
    // Whether the socket has taken over the accepted connection (worker, then destructor).
    bool m_descriptor_adopted = false;
    QString m_host_name = QStringLiteral("127.0.0.1");
    quint16 m_port_number = 11002;
};
