#pragma once
// What the alarm monitor needs of a sound output: one player per alarm kind, asked to
// play a file and whether it still plays. GUI thread only.

#include <QUrl>

#include <functional>

class AlarmSound {
public:
    // Called when a source cannot be played (file unreadable, no audio output).
    using FailureHandler = std::function<void(int kind, const QUrl& source)>;

    virtual ~AlarmSound() = default;

    virtual bool is_playing(int kind) const = 0;
    virtual void play(int kind, const QUrl& source) = 0;
    virtual void set_muted(bool muted) = 0;
    void set_failure_handler(FailureHandler handler) { m_on_failure = std::move(handler); }

protected:
    void report_failure(int kind, const QUrl& source) const
    {
        if (m_on_failure)
            m_on_failure(kind, source);
    }

private:
    FailureHandler m_on_failure;
};
