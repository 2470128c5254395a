#pragma once
// A pseudo-terminal pair standing in for a serial line: the test holds the master end
// (non-blocking), the port under test opens the slave's path. One thread at a time.

#include <QByteArray>
#include <QString>

namespace ko_test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    QString slave_path() const { return m_slave_path; }
    int master_fd() const { return m_master; }

    // Closes the test's ends: the slave keeps existing only while the port holds it open.
    void close_all();
    // Keeps the master only, so that the port is the slave's one user.
    void release_slave();

    // Writes all of data to the master, waiting while the line is full; false on an error.
    bool write(const QByteArray& data);
    QByteArray read_available();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slave_path;
};

} // namespace ko_test
