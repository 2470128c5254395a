#include "ports/port_object.h"

#include "ports/port.h"

#include <QThread>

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
