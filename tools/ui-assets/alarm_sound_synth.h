#pragma once
// Synthesises the six alarm sounds: distinct beep patterns under two seconds, as 16-bit
// PCM mono WAV files, each tone with short fades so that no click is heard. Any thread.

#include <QByteArray>
#include <QVector>

class AlarmSoundSynth {
public:
    static constexpr int sample_rate = 22050;
    static constexpr int count = 6;

    // The samples of sound `number` (1..count); empty for another number.
    static QVector<qint16> samples(int number);
    // A complete WAV file of the samples.
    static QByteArray wav(const QVector<qint16>& samples);

private:
    struct Tone {
        double start_s;
        double length_s;
        double start_hz;
        double end_hz; // a sweep when it differs from start_hz
    };
    static QVector<Tone> pattern(int number);
};
