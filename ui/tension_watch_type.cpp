// The tension watch's enums by name for every QML engine of the process, so that the
// panels that show its trend load wherever the resources are linked (the program, the
// QML tests, the picture tools), whether or not a watch exists there.

#include "tension/tension_watch.h"

#include <QCoreApplication>

namespace {

void register_tension_watch()
{
    TensionWatch::register_qml_type();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(register_tension_watch)
