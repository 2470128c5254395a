/*
 * Runs the sound generator as a separate program and checks the WAV files it writes, both as a
 * player would read them and against the samples AlarmSoundSynth computes in this process. The
 * bytes go through read_wav into a Wav, and peak measures loudness over a range of its samples.
 * The fade test works on the computed samples directly, which is enough because the first test
 * shows that the files hold the same ones.
 */
#include "tools/ui-assets/alarm_sound_synth.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Check ok before using the rest: after a rejected file the other fields may be defaults or only
// partly filled.
struct Wav {
    bool ok = false;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    QVector<qint16> samples;
};

// Reads a canonical PCM file as a player would: the chunk sizes must match the file.
Wav read_wav(const QByteArray& file)
{
    Wav wav;
    // The header takes 12 bytes for RIFF, 24 for the format and 8 for the data chunk, 44 in all.
    // Testing the size first keeps the fixed offsets below inside the buffer.
    if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 8) != "WAVEfmt ")
        return wav;
    const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
    // The RIFF size leaves out its own first 8 bytes. A format chunk of 16 bytes puts the data
    // chunk at offset 36.
    if (qFromLittleEndian<quint32>(bytes + 4) != quint32(file.size() - 8)
        || qFromLittleEndian<quint32>(bytes + 16) != 16 || file.mid(36, 4) != "data")
        return wav;
    wav.format = qFromLittleEndian<quint16>(bytes + 20);
    wav.channels = qFromLittleEndian<quint16>(bytes + 22);
    wav.rate = qFromLittleEndian<quint32>(bytes + 24);
    wav.bits = qFromLittleEndian<quint16>(bytes + 34);
    const quint32 data_bytes = qFromLittleEndian<quint32>(bytes + 40);
    // The samples must fill the rest of the file in whole pairs of bytes: a file of 1044 bytes has
    // 1000 data bytes, so 500 samples.
    if (data_bytes != quint32(file.size() - 44) || data_bytes % 2 != 0)
        return wav;
    for (quint32 i = 0; i < data_bytes / 2; ++i)
        wav.samples << qFromLittleEndian<qint16>(bytes + 44 + 2 * i);
    wav.ok = true;
    return wav;
}

// The range excludes its end and is clipped to the list; an empty range gives 0.
int peak(const QVector<qint16>& samples, int from, int to)
{
    int result = 0;
    for (int i = std::max(0, from); i < std::min(to, int(samples.size())); ++i)
        result = std::max(result, std::abs(int(samples[i])));
    return result;
}

} // namespace

class TestAlarmSounds : public QObject {
    Q_OBJECT
private slots:
    void generator_writes_six_short_playable_sounds()
    {
        QTemporaryDir folder;
        QProcess generator;
        // The subfolders do not exist yet, so the generator has to create them, and a # in the
        // path must be taken literally, not as the start of a URL fragment.
        generator.start(QStringLiteral(KO_ALARM_SOUNDS_PROGRAM), {folder.path() + QStringLiteral("/a#b/alarm")});
        QVERIFY(generator.waitForFinished(30000));
        QCOMPARE(generator.exitCode(), 0);
        QVector<QVector<qint16>> all;
        for (int number = 1; number <= 6; ++number) {
            QFile file(folder.path() + QStringLiteral("/a#b/alarm/alarm%1.wav").arg(number));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const Wav wav = read_wav(file.readAll());
            QVERIFY2(wav.ok, qPrintable(file.fileName()));
            QCOMPARE(wav.format, quint16(1));
            QCOMPARE(wav.channels, quint16(1));
            QCOMPARE(wav.bits, quint16(16));
            QCOMPARE(wav.rate, quint32(AlarmSoundSynth::sample_rate));
            const double seconds = double(wav.samples.size()) / wav.rate;
            QVERIFY2(seconds > 0.3 && seconds < 2.0, qPrintable(QString::number(seconds)));
            // Loud in the middle, faded at both ends: no click when it starts or stops.
            QVERIFY(peak(wav.samples, 0, wav.samples.size()) > 16000);
            // 2000 is about 6 % of the 16-bit full scale.
            QVERIFY(peak(wav.samples, 0, 20) < 2000);
            QVERIFY(peak(wav.samples, wav.samples.size() - 20, wav.samples.size()) < 2000);
            QCOMPARE(wav.samples, AlarmSoundSynth::samples(number));
            all << wav.samples;
        }
        // Compares each pair once; six sounds make 15 pairs.
        for (int a = 0; a < all.size(); ++a)
            for (int b = a + 1; b < all.size(); ++b)
                QVERIFY2(all[a] != all[b], qPrintable(QStringLiteral("alarm%1 = alarm%2").arg(a + 1).arg(b + 1)));
    }

    void every_beep_fades_in_and_out()
    {
        // A beep is a run of sound between silences; its first and last millisecond stay
        // well below its peak, so no beep starts or stops with a click.
        const int ms = AlarmSoundSynth::sample_rate / 1000;
        for (int number = 1; number <= AlarmSoundSynth::count; ++number) {
            const QVector<qint16> samples = AlarmSoundSynth::samples(number);
            int beeps = 0;
            int i = 0;
            while (i < samples.size()) {
                while (i < samples.size() && samples[i] == 0)
                    ++i;
                const int begin = i;
                int silent = 0;
                // A wave can pass through zero inside a beep, so only 20 zero samples in a row
                // count as its end; any other sample starts the count again.
                while (i < samples.size() && silent < 20) {
                    silent = samples[i] == 0 ? silent + 1 : 0;
                    ++i;
                }
                // Steps back over the counted zeros to one past the last sounding sample. With
                // sound up to sample 899 and zeros from 900 to 919, i is 920 and end is 900.
                const int end = i - silent;
                // Skips runs under 10 ms, among them the empty one left after trailing silence.
                if (end - begin < 10 * ms)
                    continue;
                ++beeps;
                const int top = peak(samples, begin, end);
                QVERIFY2(peak(samples, begin, begin + ms) < top * 0.3, qPrintable(QString::number(number)));
                QVERIFY2(peak(samples, end - ms, end) < top * 0.3, qPrintable(QString::number(number)));
            }
            // Without this a silent sound would pass, since no beep would be judged.
            QVERIFY(beeps >= 1);
        }
    }

    void unknown_sound_is_empty()
    {
        QVERIFY(AlarmSoundSynth::samples(0).isEmpty());
        QVERIFY(AlarmSoundSynth::samples(7).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAlarmSounds)
#include "tst_alarm_sounds.moc"
