#include "ports/udp_port.h"

#include <QMutexLocker>

namespace {

// The read waits this long for a datagram instead of returning at once, so that an
// open port with no traffic sleeps rather than spinning its worker. A datagram, a
// message to send or a close ends the wait at once.
constexpr int k_read_wait_ms = 500;

} // namespace

UdpPort::UdpPort(QObject* parent) : PortObject(parent) {}

UdpPort::~UdpPort()
{
    delete m_socket;
}

QStringList UdpPort::get_property()
{
    QMutexLocker lock(&m_config_lock);
    return {QStringLiteral("UdpPort"), m_host_name, QString::number(m_remote_port_number),
            QString::number(m_local_port_number)};
}

bool UdpPort::set_property(const QStringList& prop)
{
    if (prop.size() < 4 || prop.at(0) != QLatin1String("UdpPort"))
        return false;
    quint16 remote = 0;
    quint16 local = 0;
    if (!port_number_from_text(prop.at(2), remote) || !port_number_from_text(prop.at(3), local))
        return false;
    QMutexLocker lock(&m_config_lock);
    m_host_name = prop.at(1);
    m_remote_port_number = remote;
    m_local_port_number = local;
    return true;
}

void UdpPort::close_port()
{
    m_socket->close();
}

QString UdpPort::open_port()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close();
    const quint16 local_port = local_port_number();
    if (!m_socket->bind(QHostAddress::Any, local_port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return tr("Error binding udp socket");
    return QString();
}

QString UdpPort::write_port(const QByteArray& data)
{
    QHostAddress address;
    quint16 port = 0;
    {
        QMutexLocker lock(&m_config_lock);
        address = QHostAddress(m_host_name);
        port = m_remote_port_number;
    }
    // A host name is not looked up; the socket layer would not always refuse it itself.
    if (address.isNull() || m_socket->writeDatagram(data, address, port) != data.size())
        return tr("Error write data to udp socket");
    return QString();
}

QString UdpPort::read_port(QByteArray& out)
{
    if (!wait_until(k_read_wait_ms, [this] { return m_socket->hasPendingDatagrams(); }))
        return QString();
    const qint64 size = m_socket->pendingDatagramSize();
    out.resize(static_cast<int>(qMax<qint64>(size, 0)));
    if (m_socket->readDatagram(out.data(), out.size()) < 0) {
        out.clear();
        return tr("Error read data from udp socket");
    }
    return QString();
}

bool UdpPort::init_port()
{
    m_socket = new QUdpSocket;
    return true;
}

void UdpPort::deinit_port()
{
    m_socket->deleteLater();
    m_socket = nullptr;
}

QString UdpPort::host_name() const { return locked(m_host_name); }
quint16 UdpPort::remote_port_number() const { return locked(m_remote_port_number); }
quint16 UdpPort::local_port_number() const { return locked(m_local_port_number); }
void UdpPort::set_host_name(const QString& value) { set_locked(m_host_name, value); }
void UdpPort::set_remote_port_number(quint16 value) { set_locked(m_remote_port_number, value); }
void UdpPort::set_local_port_number(quint16 value) { set_locked(m_local_port_number, value); }
