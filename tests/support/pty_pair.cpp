/*
 * Opens a pseudo-terminal in raw mode and moves bytes through its master end. Closed descriptors
 * are set to -1, so the closing methods can be called again and in either order.
 */
#include "tests/support/pty_pair.h"

#include <cerrno>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ko_test {

PtyPair::PtyPair()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slave_path = QString::fromLocal8Bit(name);
    // Raw mode turns off echo and newline translation, so binary data passes unchanged.
    struct termios raw {};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    close_all();
}

void PtyPair::close_all()
{
    release_slave();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyPair::release_slave()
{
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

bool PtyPair::write(const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        // May take only part of the data; done marks where the next write starts. A full line
        // gives EAGAIN and a pause of one millisecond.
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

QByteArray PtyPair::read_available()
{
    QByteArray all;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof(chunk));
        // An empty line and an error both end the loop, and what was read so far is returned.
        if (n <= 0)
            break;
        all.append(chunk, static_cast<int>(n));
    }
    return all;
}

} // namespace ko_test
