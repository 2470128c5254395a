#include "ui/sound_effect_alarm_sound.h"

#include <QSoundEffect>

SoundEffectAlarmSound::SoundEffectAlarmSound(int kinds, QObject* parent)
    : QObject(parent)
{
    for (int kind = 0; kind < kinds; ++kind) {
        auto* sound = new QSoundEffect(this);
        // A file that cannot be decoded, or no audio output at all, ends in the error
        // status; the alarm then still flashes and the operator is told it is silent.
        connect(sound, &QSoundEffect::statusChanged, this, [this, sound, kind] {
            if (sound->status() == QSoundEffect::Error)
                report_failure(kind, sound->source());
        });
        m_effects.push_back(sound);
    }
}

QSoundEffect* SoundEffectAlarmSound::effect(int kind) const
{
    if (kind < 0 || kind >= static_cast<int>(m_effects.size()))
        return nullptr;
    return m_effects[static_cast<size_t>(kind)];
}

bool SoundEffectAlarmSound::is_playing(int kind) const
{
    QSoundEffect* sound = effect(kind);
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
    for (QSoundEffect* sound : m_effects)
        sound->setMuted(muted);
}
