/*
 * Turns a sound number into audio in two independent stages. samples() takes the timed tones from
 * pattern(), adds them into a buffer of doubles and scales that to 16-bit values; wav() then puts
 * a header in front of whatever samples it is given.
 */
#include "tools/ui-assets/alarm_sound_synth.h"

#include <QtEndian>
#include <QtMath>

#include <algorithm>

QVector<AlarmSoundSynth::Tone> AlarmSoundSynth::pattern(int number)
{
    switch (number) {
    case 1: // two even beeps
        return {{0.0, 0.25, 880, 880}, {0.4, 0.25, 880, 880}};
    case 2: // three quick high beeps
        return {{0.0, 0.12, 1320, 1320}, {0.2, 0.12, 1320, 1320}, {0.4, 0.12, 1320, 1320}};
    case 3: // falling two-tone
        return {{0.0, 0.35, 988, 988}, {0.4, 0.35, 740, 740}};
    case 4: // a rising sweep
        return {{0.0, 0.9, 500, 1400}};
    case 5: // long low tone
        return {{0.0, 1.2, 440, 440}};
    case 6: // warble: alternating tones
        return {{0.0, 0.15, 660, 660}, {0.15, 0.15, 990, 990}, {0.3, 0.15, 660, 660},
                {0.45, 0.15, 990, 990}, {0.6, 0.15, 660, 660}, {0.75, 0.15, 990, 990}};
    default:
        return {};
    }
}

QVector<qint16> AlarmSoundSynth::samples(int number)
{
    const QVector<Tone> tones = pattern(number);
    if (tones.isEmpty())
        return {};
    // The length comes from the latest end, not the last entry: sound 1 ends at 0.65 s, so the mix
    // gets int(0.75 * 22050) = 16537 samples.
    double end_s = 0;
    for (const Tone& tone : tones)
        end_s = std::max(end_s, tone.start_s + tone.length_s);
    // A short silence after the last tone, so that a repeated sound has a gap.
    QVector<double> mix(int((end_s + 0.1) * sample_rate), 0.0);
    const double fade_s = 0.01;
    for (const Tone& tone : tones) {
        const int first = int(tone.start_s * sample_rate);
        const int length = int(tone.length_s * sample_rate);
        double phase = 0;
        for (int i = 0; i < length && first + i < mix.size(); ++i) {
            const double t = double(i) / sample_rate;
            const double hz = tone.start_hz + (tone.end_hz - tone.start_hz) * t / tone.length_s;
            // The phase is summed step by step because the frequency may change. Using sin(2 * pi
            // * hz * t) instead would make the sweep of sound 4 climb to 2300 Hz, not 1400.
            phase += 2 * M_PI * hz / sample_rate;
            const double fade = std::min({1.0, t / fade_s, (tone.length_s - t) / fade_s});
            // A little third harmonic makes the tone carry over engine noise.
            mix[first + i] += fade * (0.8 * std::sin(phase) + 0.2 * std::sin(3 * phase));
        }
    }
    QVector<qint16> out(mix.size());
    // Overlapping tones add up, hence the clamp; without it the conversion could overflow. Full
    // scale becomes 22936.
    for (int i = 0; i < mix.size(); ++i)
        out[i] = qint16(std::clamp(mix[i], -1.0, 1.0) * 0.7 * 32767);
    return out;
}

QByteArray AlarmSoundSynth::wav(const QVector<qint16>& samples)
{
    const quint32 data_bytes = quint32(samples.size()) * 2;
    QByteArray file;
    file.reserve(int(44 + data_bytes));
    auto put32 = [&file](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        file.append(bytes, 4);
    };
    auto put16 = [&file](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        file.append(bytes, 2);
    };
    file.append("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the data.
    put32(36 + data_bytes);
    file.append("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(sample_rate);
    put32(sample_rate * 2);
    put16(2);
    put16(16);
    file.append("data", 4);
    put32(data_bytes);
    for (qint16 sample : samples)
        put16(quint16(sample));
    return file;
}
