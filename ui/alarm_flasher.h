#pragma once
// The one flashing rhythm of every unacknowledged alarm label: 1 Hz, lit for 600 ms of
// each 1000 ms period (bridge practice asks for 0.5–1.5 Hz, lit at least half of the
// period). All labels follow the same phase, so they flash together. The clock is
// settable for tests. GUI thread only.

#include <QObject>

#include <functional>

class QTimer;

class AlarmFlasher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 period_ms = 1000;
    static constexpr qint64 lit_ms = 600;

    // Milliseconds on any steadily increasing scale.
    using Clock = std::function<qint64()>;

    explicit AlarmFlasher(QObject* parent = nullptr);

    void set_clock(Clock clock) { m_clock = std::move(clock); }

    // Starting restarts the phase: a newly raised alarm lights at once.
    void start();
    void stop();
    bool running() const { return m_running; }
    bool lit() const { return m_lit; }

    // The phase at ms after the start: lit or dark, and how long until it turns.
    static bool lit_at(qint64 ms_since_start);
    static qint64 next_edge_after(qint64 ms_since_start);

    // What the timer calls at each edge; tests call it after setting the clock.
    void sl_edge();

signals:
    void litChanged();

private:
    void schedule();

    Clock m_clock;
    QTimer* m_timer;
    qint64 m_started_at = 0;
    bool m_running = false;
    bool m_lit = false;
};
