#pragma once
// The listening server behind TcpServerPort: turns each accepted connection into a client
// Port of its own (a TcpPort in adopting mode with its own worker), at most 32 at once
// (past that the newest takes the place of the oldest),
// collects the clients' lines into one stream and fans writes out to every client.
// Created, listening and accepting on the server port's worker thread; the client
// functions are called on the client ports' workers and the server worker, has_clients
// on any thread.
//
// A client's life: accepted, it is adopting its connection on its own worker; once its
// port is open it is listed (served: writes go to it); adopting and listed clients count
// against the limit. When its connection ends, its adoption fails or the server closes,
// it is retired (asked to end, never listed again), and the server's worker deletes it
// once its worker has ended.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QTcpServer>

class Port;

class SynchroTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit SynchroTcpServer(QObject* parent = nullptr);
    // Stops every client port and deletes it once its worker has ended.
    ~SynchroTcpServer() override;

    bool has_clients() const;
    void write_to_clients(const QByteArray& data);
    void flush_clients();
    // Stops listening and asks every client port to close and end.
    void close_clients();
    // The clients' lines gathered so far, each followed by "\n".
    QByteArray take_received_data();
    bool has_received_data();
    // Deletes the client ports that were taken out and whose workers have ended.
    void dispose_finished_clients();

signals:
    void sg_inner_monitor_string(QString monitor);
    void sg_client_count_changed(int count);
    // A client handed over a line (emitted on the client's worker).
    void sg_data_arrived();

protected slots:
    void sl_readed_data_port(QByteArray _str);

protected:
    void incomingConnection(qintptr socket_descriptor) override;

private:
    enum class ClientState { adopting, listed, retired };
    struct Client {
        Port* port;
        ClientState state;
    };

    // The client's port events, each on the client's worker as it emits.
    void on_client_ready(Port* client);
    void on_client_stopped(Port* client);
    void on_client_failed(Port* client);
    // Asks a retired client port to end. It cannot be deleted there: this runs on its
    // own worker, whose end its destruction waits for.
    static void end_client(Port* client);
    static QString peer_text(Port* client);
    // Client lock held: the entry of a client port, or null.
    Client* find_client(Port* client);
    void drop_client(Port* client);
    int count_clients(ClientState state) const;
    // Adopting and listed clients together, in one look at the list: two separate counts
    // could miss a client moving from the one state to the other in between.
    int count_live_clients() const;
    // Retires the oldest client to make room for a new one; reported once for a burst.
    void make_room();

    // Every client port in its state, the listed ones in the order they were listed
    // (client lock).
    QList<Client> m_clients;
    mutable QRecursiveMutex m_client_lock;
    QMutex m_data_lock;
    QByteArray m_received_data;
    // A replacement was reported and no connection has found a free place since (server
    // worker).
    bool m_replacement_reported = false;
};
