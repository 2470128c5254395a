#pragma once
// One link of the simulator to the monitor: bytes out to the peer, bytes in from it.
// Main thread only.

#include "tools/instrument-sim/link_setup.h"

#include <QObject>

#include <memory>

class SimReport;

class SimLink : public QObject {
    Q_OBJECT
public:
    SimLink(QString name, SimReport* report, QObject* parent);

    // Builds the link the setup asks for (not opened yet); null for "none".
    static std::unique_ptr<SimLink> create(const QString& name, const LinkSetup& setup, SimReport* report);

    // Opens the link; returns an error text, empty on success.
    virtual QString open() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    // false: drop the peer and take no new one, as if the cable were pulled; true: back.
    virtual void set_reachable(bool reachable) = 0;
    // Where the link is, for the console and for tests.
    virtual QString where() const = 0;
    virtual quint16 local_port() const { return 0; }
    virtual QString device_path() const { return QString(); }

    const QString& name() const { return m_name; }

signals:
    void sg_received(QByteArray bytes);

protected:
    SimReport* report() const { return m_report; }

private:
    QString m_name;
    SimReport* m_report;
};
