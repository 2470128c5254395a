#pragma once
// The monitor's end of one simulator link, for the tests: a TCP client, a UDP socket or
// the slave side of the pseudo-terminal, collecting everything the simulator sends.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QUdpSocket;
class SimLink;

class SimPeer : public QObject {
    Q_OBJECT
public:
    // kind: "tcp-server", "udp" or "pty", as the simulator's side is named.
    explicit SimPeer(const QString& kind);
    ~SimPeer() override;

    // The simulator's link option for this peer (UDP: aimed at this peer's port).
    QString link_option() const;
    // Connects to the simulator's side once it is open; true when connected.
    bool attach(const SimLink* link);
    void write(const QByteArray& bytes);

    QByteArray& received() { return m_received; }
    // Waits, processing events, until `done` holds for what was received.
    bool wait_for(const std::function<bool(const QByteArray&)>& done, int timeout_ms = 10000);
    // Removes and returns the first CR LF terminated line, or an empty array.
    QByteArray take_line();

private:
    QString m_kind;
    std::unique_ptr<QUdpSocket> m_udp;
    std::unique_ptr<QIODevice> m_stream;
    quint16 m_sim_port = 0;
    QByteArray m_received;
};
