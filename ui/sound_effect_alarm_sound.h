#pragma once
// The alarm sounds on the sound card: one QSoundEffect per alarm kind. GUI thread only.

#include "ui/alarm_sound.h"

#include <QObject>

#include <vector>

class QSoundEffect;

class SoundEffectAlarmSound : public QObject, public AlarmSound {
    Q_OBJECT
public:
    explicit SoundEffectAlarmSound(int kinds, QObject* parent = nullptr);

    bool is_playing(int kind) const override;
    void play(int kind, const QUrl& source) override;
    void set_muted(bool muted) override;

private:
    QSoundEffect* effect(int kind);

    std::vector<QSoundEffect*> m_effects;  // one per kind, made at its first play
    bool m_muted = false;
};
