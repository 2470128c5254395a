/*
 * Carries a link's bytes over a Linux pseudo-terminal pair. open() creates the pair and a notifier
 * on the master side; the notifier then calls read_master(), which drains what has arrived and
 * emits it as one signal. write() puts bytes out without blocking and drops what does not fit. The
 * reachable flag gates both directions, and both need a successful open() first. On other systems
 * open() returns an error text and the transfer methods do nothing.
 */
#include "tools/instrument-sim/pty_link.h"

#include "tools/instrument-sim/sim_report.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#endif

PtyLink::PtyLink(const QString& name, SimReport* report)
    : SimLink(name, report, nullptr)
{
}

PtyLink::~PtyLink()
{
#ifdef Q_OS_LINUX
    // The notifier has no parent, so it is deleted here, and before its descriptor is closed, so
    // that it does not watch a closed one.
    delete m_notifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
#endif
}

#ifdef Q_OS_LINUX

QString PtyLink::open()
{
    char path[256] = {};
    if (::openpty(&m_master, &m_slave, path, nullptr, nullptr) != 0)
        return QStringLiteral("%1: cannot create a pseudo-terminal: %2").arg(name(), QString::fromLocal8Bit(std::strerror(errno)));
    m_path = QString::fromLocal8Bit(path);
    // Raw from the start: no echo of what the simulator writes, no line editing, until
    // the monitor sets the line up as it likes.
    termios settings {};
    if (::tcgetattr(m_slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyLink::read_master);
    return QString();
}

void PtyLink::read_master()
{
    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, static_cast<int>(count));
            continue;
        }
        // A signal interrupted the read before any data came: try again. EAGAIN, in contrast,
        // means the line is drained and ends the loop without a report.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            report()->problem(QStringLiteral("%1: reading the pseudo-terminal failed: %2, no longer reading")
                                  .arg(name(), QString::fromLocal8Bit(std::strerror(errno))));
            // The error would persist and the notifier would fire again at once, so it is switched
            // off to avoid a busy loop with endless reports.
            m_notifier->setEnabled(false);
        }
        break;
    }
    // Bytes are read even while unreachable and then thrown away; left in the line, they would
    // show up late once the link is back.
    if (m_reachable && !received.isEmpty())
        emit sg_received(received);
}

void PtyLink::write(const QByteArray& bytes)
{
    if (m_master < 0 || !m_reachable)
        return;
    const ssize_t written = ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
    // Nobody reads the line and its buffer is full: what does not fit is lost, as on a
    // real serial line.
    const bool lost = written < bytes.size();
    if (lost && !m_overflow_reported)
        report()->problem(QStringLiteral("%1: the line is not read, data is dropped").arg(name()));
    // A complete write clears the flag, so a run of losses is reported once and a later run again.
    m_overflow_reported = lost;
}

#else

QString PtyLink::open()
{
    return QStringLiteral("%1: pseudo-terminals are not available on this system").arg(name());
}

void PtyLink::read_master()
{
}

void PtyLink::write(const QByteArray&)
{
}

#endif

void PtyLink::set_reachable(bool reachable)
{
    m_reachable = reachable;
}

QString PtyLink::where() const
{
    return QStringLiteral("pseudo-terminal %1").arg(m_path);
}
