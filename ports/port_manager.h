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
public:
    explicit PortManager(QObject* parent = nullptr);
    // Saves the set, then stops and destroys the ports.
    ~PortManager() override;

    void set_terminator(const QByteArray& terminator);
    QByteArray terminator() const;
    // Rebuilds the set from the settings under the manager's object name.
    void restore_ports();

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

    QByteArray m_terminator;
    QList<Port*> m_ports;
    int m_counter = 0;
};
