/*
 * Keeps a list of running ports and mirrors it to the settings: the manager's object name is the
 * key of the id list, and each id is the key of one property list. Ports come from a restore or
 * from a request by display name, and both paths go through create_port, which wires the signals.
 * Later calls look a port up by id or go to the whole list. The object name has to be set before
 * the first port is created or restored, since ids and keys are built from it.
 */
#include "ports/port_manager.h"

#include "ports/port.h"
#include "ports/serial_port.h"
#include "ports/tcp_port.h"
#include "ports/tcp_server_port.h"
#include "ports/udp_port.h"
#include "settings/ko_settings.h"

#include <QDebug>

namespace {

const QString k_terminator_suffix = QStringLiteral("_terminal_data_end");

} // namespace

PortManager::PortManager(QObject* parent) : QObject(parent) {}

PortManager::~PortManager()
{
    // Must come before the deletion, because it reads the ids and property lists from the live
    // ports.
    save_settings();
    // Ask every worker to end first, so that they finish side by side while the ports
    // are destroyed one after the other.
    for (Port* port : qAsConst(m_ports))
        port->request_stop();
    qDeleteAll(m_ports);
    m_ports.clear();
}

void PortManager::set_terminator(const QByteArray& terminator)
{
    // Kept here too, so that create_port can give it to ports added later.
    m_terminator = terminator;
    for (Port* port : qAsConst(m_ports))
        port->set_terminator(terminator);
}

QByteArray PortManager::terminator() const
{
    return m_terminator;
}

QString PortManager::terminator_key() const
{
    return objectName() + k_terminator_suffix;
}

// The returned port is wired and listed, but its worker is not running yet: set_property with
// restart true opens it.
Port* PortManager::create_port(Kind kind)
{
    PortObject* transport = nullptr;
    switch (kind) {
    case Kind::Serial:
        transport = new SerialPort;
        break;
    case Kind::Udp:
        transport = new UdpPort;
        break;
    case Kind::TcpClient:
        transport = new TcpPort;
        break;
    case Kind::TcpServer:
        transport = new TcpServerPort;
        break;
    }
    auto* port = new Port(transport, this);
    port->setObjectName(next_id());
    port->set_terminator(m_terminator);
    connect(transport, &PortObject::sg_inner_monitor_string, port, &Port::set_monitor_string);
    connect(port, &Port::sg_readed_line, this, &PortManager::sg_readed);
    // The port emits this signal on its worker, so the automatic connection queues it to the
    // manager's thread, which needs a running event loop to relay it.
    connect(port, &Port::sg_readed_raw, this, &PortManager::sg_readed_raw);
    m_ports.append(port);
    return port;
}

QString PortManager::next_id()
{
    // The counter only grows, so the id of a deleted port is not given out again while this
    // manager lives.
    ++m_counter;
    return objectName() + QStringLiteral("_") + QString::number(m_counter);
}

void PortManager::report_limit(int refused)
{
    // One warning per manager: later refusals stay silent, and the logged number is that of the
    // first report.
    if (m_limit_reported)
        return;
    m_limit_reported = true;
    qWarning().noquote() << "PortManager: Предел портов" << max_ports << "в" << objectName()
                         << "достигнут, не запущено портов:" << refused;
}

QStringList PortManager::get_refused_ports() const
{
    QStringList lines;
    for (const RefusedPort& refused : m_refused)
        lines.append(refused.id + QStringLiteral(": ") + refused.prop.join(QLatin1Char(' ')));
    return lines;
}

// Searches the running ports only, so the id of a refused port gives null, as an unknown one does.
Port* PortManager::find_port(const QString& id) const
{
    for (Port* port : m_ports) {
        if (port->objectName() == id)
            return port;
    }
    return nullptr;
}

void PortManager::restore_ports()
{
    if (!settings_contains(objectName()))
        return;
    const QStringList stored_ids = settings_value(objectName()).toStringList();
    // Set before the loop, so that each port has its terminator before it opens and receives.
    if (settings_contains(terminator_key()))
        set_terminator(settings_bytes_value(terminator_key()));
    // A stored id serves only to find its property list; the port gets a fresh number. In a new
    // manager, stored numbers 1 and 3 come back as 1 and 2.
    for (const QString& stored_id : stored_ids) {
        const QStringList prop = settings_value(stored_id).toStringList();
        if (prop.size() < 2)
            continue;
        const QString& tag = prop.at(0);
        Kind kind;
        if (tag == QLatin1String("SerialPort"))
            kind = Kind::Serial;
        else if (tag == QLatin1String("UdpPort"))
            kind = Kind::Udp;
        else if (tag == QLatin1String("TcpPort"))
            kind = Kind::TcpClient;
        else if (tag == QLatin1String("TcpServerPort"))
            kind = Kind::TcpServer;
        else
            continue;
        // With 34 usable entries in a new manager, 32 start, and the last two take numbers 33 and
        // 34 as refused ports.
        if (m_ports.size() >= max_ports)
            m_refused.append({next_id(), prop});
        else
            create_port(kind)->set_property(prop, true);
    }
    if (!m_refused.isEmpty())
        report_limit(m_refused.size());
}

void PortManager::save_settings()
{
    // Running ports come first and refused ones last, so the next restore tries them in that
    // order.
    QStringList ids = get_all_ports();
    for (const RefusedPort& refused : qAsConst(m_refused))
        ids.append(refused.id);
    settings_set_value(objectName(), ids);
    settings_set_value(terminator_key(), m_terminator);
    for (Port* port : qAsConst(m_ports))
        settings_set_value(port->objectName(), port->get_property());
    for (const RefusedPort& refused : qAsConst(m_refused))
        settings_set_value(refused.id, refused.prop);
}

QString PortManager::add_port(QString _port_name)
{
    Kind kind;
    // Compares translated texts, so the name must come from get_names_available_ports under the
    // same language. The stored type tags are not translated.
    if (_port_name == SerialPort::tr("Serial Port"))
        kind = Kind::Serial;
    else if (_port_name == UdpPort::tr("UDP Port"))
        kind = Kind::Udp;
    else if (_port_name == TcpPort::tr("TCP Client Port"))
        kind = Kind::TcpClient;
    else if (_port_name == TcpServerPort::tr("TCP Server Port"))
        kind = Kind::TcpServer;
    else
        return QString();
    if (m_ports.size() >= max_ports) {
        report_limit(1);
        return QString();
    }
    Port* port = create_port(kind);
    emit sg_port_changed();
    return port->objectName();
}

void PortManager::del_port(QString _id_port)
{
    Port* port = find_port(_id_port);
    if (!port)
        return;
    // The worker is asked to end now; the deferred deletion then rarely has to wait.
    port->request_stop();
    // Deletion waits for the event loop, while the port leaves the list at once and is no longer
    // saved or written to.
    port->deleteLater();
    m_ports.removeOne(port);
    emit sg_port_changed();
}

QStringList PortManager::get_all_ports()
{
    QStringList ids;
    for (Port* port : qAsConst(m_ports))
        ids.append(port->objectName());
    return ids;
}

QStringList PortManager::get_prop_port(QString _id_port)
{
    Port* port = find_port(_id_port);
    return port ? port->get_property() : QStringList();
}

bool PortManager::set_prop_port(QString _id_port, QStringList _prop)
{
    Port* port = find_port(_id_port);
    // False means either an unknown id or a list the transport rejected. An accepted list restarts
    // the port, which may hold the caller for a bounded wait.
    return port && port->set_property(_prop, true);
}

Port* PortManager::get_port(QString _id_port)
{
    return find_port(_id_port);
}

QStringList PortManager::get_names_available_ports()
{
    return {SerialPort::tr("Serial Port"), UdpPort::tr("UDP Port"), TcpPort::tr("TCP Client Port"),
            TcpServerPort::tr("TCP Server Port")};
}

QStringList PortManager::get_monitoring(QString _id_port)
{
    Port* port = find_port(_id_port);
    return port ? port->get_monitor() : QStringList();
}

void PortManager::clear_monitoring(QString _id_port)
{
    if (Port* port = find_port(_id_port))
        port->clear_monitor();
}

void PortManager::write_data(QByteArray _ba)
{
    // Each port holds one unsent message, so of two quick calls a busy port may send only the
    // second.
    for (Port* port : qAsConst(m_ports))
        port->write_line(_ba);
}

void PortManager::write_raw(QByteArray _ba)
{
    for (Port* port : qAsConst(m_ports))
        port->write_raw(_ba);
}

void PortManager::clear_rx_buffer(int cnt)
{
    for (Port* port : qAsConst(m_ports))
        port->clear_rx(cnt);
}

bool PortManager::is_connected(QString _id_port)
{
    Port* port = find_port(_id_port);
    return port && port->is_connected();
}
