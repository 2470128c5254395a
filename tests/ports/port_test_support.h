#pragma once
// Helpers shared by the port tests: free local ports, a recorder of a Port's signals on
// the test's thread, and pseudo-terminal pairs standing in for serial lines.

#include "ports/port.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace port_test {

inline quint16 free_udp_port()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

inline quint16 free_tcp_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Records what a Port emits; the connections are queued onto the test's thread, as they
// are onto the GUI thread in the program.
class PortEvents : public QObject {
public:
    PortEvents() = default;
    explicit PortEvents(Port* port) { attach(port); }

    // Attach before the port starts: its first signals may come at once.
    void attach(Port* port)
    {
        connect(port, &Port::sg_readed_line, this, [this](QByteArray line) { lines.append(line); });
        connect(port, &Port::sg_readed_raw, this, [this](QByteArray block, uint count) {
            raws.append(block);
            raw_counts.append(count);
        });
        connect(port, &Port::sg_fatal_error, this, [this](QString error) { errors.append(error); });
        connect(port, &Port::sg_ready, this, [this] { ++ready; });
        connect(port, &Port::sg_stop, this, [this] { ++stop; });
    }

    QList<QByteArray> lines;
    QList<QByteArray> raws;
    QList<uint> raw_counts;
    QStringList errors;
    int ready = 0;
    int stop = 0;
};

inline int count_starting_with(const QStringList& lines, const QString& prefix)
{
    int count = 0;
    for (const QString& line : lines)
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

// Collects the warnings logged while it exists, from any thread, and passes them on.
class WarningLog {
public:
    WarningLog()
    {
        instance() = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    int count(const QString& part) const
    {
        QMutexLocker lock(&m_lock);
        int found = 0;
        for (const QString& line : m_lines)
            found += line.contains(part) ? 1 : 0;
        return found;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_lock);
        return m_lines;
    }

private:
    static WarningLog*& instance()
    {
        static WarningLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        WarningLog* log = instance();
        if (type == QtWarningMsg && log) {
            QMutexLocker lock(&log->m_lock);
            log->m_lines.append(message);
        }
        if (log && log->m_previous)
            log->m_previous(type, context, message);
    }

    mutable QMutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// A pseudo-terminal pair: the test holds the master end, the port opens the slave's path.
class Pty {
public:
    Pty()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_slave_path = QString::fromLocal8Bit(name);
            struct termios raw {};
            ::tcgetattr(m_slave, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(m_slave, TCSANOW, &raw);
            ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Pty() { close_all(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return m_master >= 0; }
    QString slave_path() const { return m_slave_path; }

    // Closes the test's ends: the slave keeps existing only while the port holds it open.
    void close_all()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
        m_slave = m_master = -1;
    }
    // Keeps the master only, so that the port is the slave's one user.
    void release_slave()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        m_slave = -1;
    }

    bool write(const QByteArray& data)
    {
        qint64 done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(m_master, data.constData() + done, static_cast<size_t>(data.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EAGAIN)
                return false;
            else
                ::usleep(1000);
        }
        return true;
    }

    QByteArray read_available()
    {
        QByteArray all;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, chunk, sizeof(chunk));
            if (n <= 0)
                break;
            all.append(chunk, static_cast<int>(n));
        }
        return all;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slave_path;
};

// A loopback listener that never accepts and whose queue is already full: a connect to
// it stays pending until it times out, as one to a host that does not answer would.
class FullBacklogListener {
public:
    FullBacklogListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // A queue of length 0 holds one connection; that one fills it.
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0)
            m_port = 0;
    }
    ~FullBacklogListener()
    {
        if (m_filler >= 0)
            ::close(m_filler);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    // 0 when the listener could not be set up.
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace port_test
