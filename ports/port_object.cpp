#include "ports/port_object.h"

PortObject::PortObject(QObject* parent) : QObject(parent) {}

PortObject::~PortObject() = default;

bool PortObject::use_idle_priority()
{
    return true;
}
