#pragma once
// The clocks the screens read: a monotonic millisecond count for elapsed times that
// must not jump when the system clock is stepped, and the wall-clock time in seconds.
// Published to QML as the singleton `UiClock` of module `KoNative`; GUI thread only.

#include <QElapsedTimer>
#include <QObject>

class UiClock : public QObject {
    Q_OBJECT
public:
    UiClock();

    // Milliseconds since this clock was made; never decreases.
    Q_INVOKABLE double monotonic_ms() const;
    // Whole seconds since the Unix epoch, rounded, as the records count time.
    Q_INVOKABLE double epoch_seconds() const;

private:
    QElapsedTimer m_elapsed;
};
