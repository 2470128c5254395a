#include "ui/sound_effect_alarm_sound.h"

#include <QSoundEffect>

#include <algorithm>

SoundEffectAlarmSound::SoundEffectAlarmSound(int kinds, QObject* parent)
    : QObject(parent)
    , m_effects(static_cast<size_t>(std::max(kinds, 0)), nullptr)
{
}

// Made at the first play: opening the audio output can take its time, and a monitor
// whose sounds stay off never needs it.
QSoundEffect* SoundEffectAlarmSound::effect(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(m_effects.size()))
        return nullptr;
    QSoundEffect*& sound = m_effects[static_cast<size_t>(kind)];
    if (!sound) {
        sound = new QSoundEffect(this);
        sound->setMuted(m_muted);
        // A file that cannot be decoded, or no audio output at all, ends in the error
        // status; the alarm then still flashes and the operator is told it is silent.
        connect(sound, &QSoundEffect::statusChanged, this, [this, sound, kind] {
            if (sound->status() == QSoundEffect::Error)
                report_failure(kind, sound->source());
        });
    }
    return sound;
}

bool SoundEffectAlarmSound::is_playing(int kind) const
{
    if (kind < 0 || kind >= static_cast<int>(m_effects.size()))
        return false;
    const QSoundEffect* sound = m_effects[static_cast<size_t>(kind)];
    return sound && sound->isPlaying();
}

void SoundEffectAlarmSound::play(int kind, const QUrl& source)
{
    QSoundEffect* sound = effect(kind);
    if (!sound)
        return;
    if (sound->source() != source)
        sound->setSource(source);
    sound->play();
}

void SoundEffectAlarmSound::set_muted(bool muted)
{
    m_muted = muted;
    for (QSoundEffect* sound : m_effects) {
        if (sound)
            sound->setMuted(muted);
    }
}
