#include "tests/tools/sim_peer.h"

#include "tools/instrument-sim/sim_link.h"

#include <QNetworkDatagram>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

SimPeer::SimPeer(const QString& kind)
    : m_kind(kind)
{
    if (kind == QLatin1String("udp")) {
        m_udp = std::make_unique<QUdpSocket>();
        m_udp->bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(m_udp.get(), &QUdpSocket::readyRead, this, [this] {
            while (m_udp->hasPendingDatagrams())
                m_received += m_udp->receiveDatagram().data();
        });
    }
}

SimPeer::~SimPeer() = default;

QString SimPeer::link_option() const
{
    if (m_kind == QLatin1String("udp"))
        return QStringLiteral("udp:0:%1").arg(m_udp->localPort());
    if (m_kind == QLatin1String("tcp-server"))
        return QStringLiteral("tcp-server:0");
    return m_kind;
}

bool SimPeer::attach(const SimLink* link)
{
    if (m_udp) {
        m_sim_port = link->local_port();
        return m_sim_port != 0;
    }
    if (m_kind == QLatin1String("tcp-server")) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), link->local_port());
        if (!QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 10000))
            return false;
        m_stream = std::move(socket);
    } else {
        auto port = std::make_unique<QSerialPort>(link->device_path());
        if (!port->open(QIODevice::ReadWrite))
            return false;
        m_stream = std::move(port);
    }
    connect(m_stream.get(), &QIODevice::readyRead, this, [this] { m_received += m_stream->readAll(); });
    return true;
}

void SimPeer::write(const QByteArray& bytes)
{
    if (m_udp)
        m_udp->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), m_sim_port);
    else
        m_stream->write(bytes);
}

bool SimPeer::wait_for(const std::function<bool(const QByteArray&)>& done, int timeout_ms)
{
    return QTest::qWaitFor([&] { return done(m_received); }, timeout_ms);
}

QByteArray SimPeer::take_line()
{
    const int end = m_received.indexOf("\r\n");
    if (end < 0)
        return QByteArray();
    const QByteArray line = m_received.left(end + 2);
    m_received.remove(0, end + 2);
    return line;
}
