#include "ui/ui_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>

#include <cmath>

UiClock::UiClock()
{
    m_elapsed.start();
}

double UiClock::monotonic_ms() const
{
    return static_cast<double>(m_elapsed.elapsed());
}

double UiClock::epoch_seconds() const
{
    return std::round(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

namespace {

// Makes `import KoNative 1.0` available to every QML engine of the process.
void register_ui_clock()
{
    qmlRegisterSingletonType<UiClock>("KoNative", 1, 0, "UiClock",
                                      [](QQmlEngine*, QJSEngine*) -> QObject* { return new UiClock; });
}

} // namespace

// Registered before any engine exists, in the program and in every test that links
// the resources, so that no start-up code has to remember it.
Q_COREAPP_STARTUP_FUNCTION(register_ui_clock)
