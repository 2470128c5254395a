#pragma once
// A pseudo-terminal link: the simulator holds the master side; the monitor opens the
// slave's path as its serial port. The simulator keeps the slave open as well, so the
// master neither fails nor hangs up while no one else has the line open.

#include "tools/instrument-sim/sim_link.h"

class QSocketNotifier;

class PtyLink : public SimLink {
    Q_OBJECT
public:
    PtyLink(const QString& name, SimReport* report);
    ~PtyLink() override;

    QString open() override;
    void write(const QByteArray& bytes) override;
    // A serial line has no connection to drop: unreachable means deaf and mute.
    void set_reachable(bool reachable) override;
    QString where() const override;
    QString device_path() const override { return m_path; }

private:
    void read_master();

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
    bool m_reachable = true;
    bool m_overflow_reported = false;
};
