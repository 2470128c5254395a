#pragma once
// A named, persisted set of ports serving one purpose: creates ports of the four kinds,
// numbers them, relays what they receive, writes to all of them and edits their
// property lists for the settings page. GUI thread only.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

class Port;

class PortManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList all_ports_ids READ get_all_ports NOTIFY sg_port_changed)
    // The stored ports past the limit, not started: "id: property list" each.
    Q_PROPERTY(QStringList refused_ports READ get_refused_ports NOTIFY sg_port_changed)
    Q_PROPERTY(int port_limit READ port_limit CONSTANT)
public:
    // Every port costs a thread and descriptors: a manager runs at most this many.
    static constexpr int max_ports = 32;

    explicit PortManager(QObject* parent = nullptr);
    // Saves the set, then stops and destroys the ports.
    ~PortManager() override;

    void set_terminator(const QByteArray& terminator);
    QByteArray terminator() const;
    // Rebuilds the set from the settings under the manager's object name.
    void restore_ports();
    QStringList get_refused_ports() const;
    int port_limit() const { return max_ports; }

signals:
    void sg_readed(QByteArray _ba);
    void sg_readed_raw(QByteArray _buff, uint _cnt);
    void sg_port_changed();

public slots:
    void save_settings();
    QString add_port(QString _port_name);
    void del_port(QString _id_port);
    QStringList get_all_ports();
    QStringList get_prop_port(QString _id_port);
    bool set_prop_port(QString _id_port, QStringList _prop);
    Port* get_port(QString _id_port);
    QStringList get_names_available_ports();
    QStringList get_monitoring(QString _id_port);
    void clear_monitoring(QString _id_port);
    void write_data(QByteArray _ba);
    void write_raw(QByteArray _ba);
    void clear_rx_buffer(int cnt);
    bool is_connected(QString _id_port);

private:
    enum class Kind { Serial, Udp, TcpClient, TcpServer };
    Port* create_port(Kind kind);
    Port* find_port(const QString& id) const;
    QString terminator_key() const;
    QString next_id();
    void report_limit(int refused);

    // A stored port that the limit kept from starting. It keeps its entry in the
    // settings, so that nothing the operator configured is lost by a save.
    struct RefusedPort {
        QString id;
        QStringList prop;
    };
    QList<RefusedPort> m_refused;
    bool m_limit_reported = false;

    QByteArray m_terminator;
    QList<Port*> m_ports;
    int m_counter = 0;
};
