#pragma once
// The listening server behind TcpServerPort: turns each accepted connection into a client
// Port of its own (a TcpPort in adopting mode with its own worker), at most 32 at once,
// collects the clients' lines into one stream and fans writes out to every client.
// Created, listening and accepting on the server port's worker thread; the client
// functions are called on the client ports' workers and the server worker, has_clients
// on any thread.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QTcpServer>
#include <QWaitCondition>

class Port;

class SynchroTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit SynchroTcpServer(QObject* parent = nullptr);
    // Stops every client port and deletes it once its worker has ended.
    ~SynchroTcpServer() override;

    void add_client(Port* client);
    void remove_client(Port* client);

    bool has_clients() const;
    void write_to_clients(const QByteArray& data);
    void flush_clients();
    // Stops listening and asks every client port to close and end.
    void close_clients();
    // The clients' lines gathered so far, each followed by "\n"; waits up to wait_ms
    // for the first one when there is none.
    QByteArray take_received_data(int wait_ms);
    // Deletes the client ports that were taken out and whose workers have ended.
    void dispose_finished_clients();

signals:
    void sg_inner_monitor_string(QString monitor);
    void sg_client_count_changed(int count);

protected slots:
    void sl_readed_data_port(QByteArray _str);

protected:
    void incomingConnection(qintptr socket_descriptor) override;

private:
    // Asks a client port that left the list to end; it is deleted once its worker has ended.
    void retire_client(Port* client);
    void retire_if_never_added(Port* client);
    static QString peer_text(Port* client);
    int live_client_count() const;
    // Closes a connection past the client limit; reported once for a burst of them.
    void refuse_connection(qintptr socket_descriptor);

    QList<Port*> m_clients;
    mutable QRecursiveMutex m_client_lock;
    QMutex m_data_lock;
    QByteArray m_received_data;
    QWaitCondition m_data_arrived;
    // Client ports taken out of the list or closed out before they joined it, waiting
    // for their workers to end (client lock).
    QList<Port*> m_retired;
    // A refusal was reported and no connection has been let in since (server worker).
    bool m_refusal_reported = false;
};
