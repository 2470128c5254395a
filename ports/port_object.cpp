#include "ports/port_object.h"

#include "ports/port.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

PortObject::PortObject(QObject* parent) : QObject(parent) {}

PortObject::~PortObject() = default;

bool PortObject::use_idle_priority()
{
    return false;
}

void PortObject::flush_port() {}

bool PortObject::can_write()
{
    return true;
}

bool PortObject::monitor_rx()
{
    return true;
}

bool PortObject::wait_cut_short() const
{
    // The transport is a child of its Port, whose worker is the thread calling this.
    if (const auto* port = qobject_cast<const Port*>(parent()))
        return port->wait_cut_short();
    return end_requested();
}

bool PortObject::wait_until(int timeout_ms, const std::function<bool()>& ready)
{
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    const QDeadlineTimer deadline(timeout_ms, Qt::PreciseTimer);
    // Only its expiry matters: it wakes the dispatcher when the time is up.
    QTimer expiry;
    expiry.setSingleShot(true);
    expiry.setTimerType(Qt::PreciseTimer);
    expiry.start(timeout_ms);
    for (;;) {
        if (ready())
            return true;
        if (wait_cut_short() || deadline.hasExpired())
            return false;
        if (!dispatcher) {
            // Not a Qt thread: nothing can wake it, so it waits in slices.
            QThread::msleep(static_cast<unsigned long>(qBound<qint64>(1, deadline.remainingTime(), wait_slice_ms)));
            continue;
        }
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void PortObject::wake_worker() const
{
    if (const auto* port = qobject_cast<const Port*>(parent()))
        port->wake_worker();
}

bool PortObject::end_requested() const
{
    if (const auto* port = qobject_cast<const Port*>(parent()))
        return port->end_requested();
    return QThread::currentThread()->isInterruptionRequested();
}

bool PortObject::port_number_from_text(const QString& text, quint16& number)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    number = static_cast<quint16>(value);
    return true;
}
