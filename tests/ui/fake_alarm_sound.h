/*
 * Records each play and marks its kind as playing until finish_all is called, so a test decides
 * when a sound ends. Kinds index the arrays directly and must lie between 0 and 5.
 */
#pragma once
// A sound output that counts what it is asked to play: the tests have no audio device.

#include "ui/alarm_sound.h"

#include <QList>
#include <QUrl>

#include <array>

class FakeAlarmSound : public AlarmSound {
public:
    static constexpr int kinds = 6;

    bool is_playing(int kind) const override { return playing[static_cast<size_t>(kind)]; }
    void play(int kind, const QUrl& source) override
    {
        ++plays[static_cast<size_t>(kind)];
        played.append(source);
        playing[static_cast<size_t>(kind)] = true;
    }
    // Only noted: play counts the same when muted, which lets a test tell a muted sound from one
    // never asked for.
    void set_muted(bool is_muted) override { muted = is_muted; }

    int total_plays() const
    {
        int total = 0;
        for (int count : plays)
            total += count;
        return total;
    }
    void finish_all() { playing.fill(false); }
    void fail(int kind, const QUrl& source) { report_failure(kind, source); }

    std::array<int, kinds> plays{};
    std::array<bool, kinds> playing{};
    QList<QUrl> played;
    bool muted = false;
};
