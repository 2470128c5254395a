// Writes alarm1.wav .. alarm6.wav into the folder given as the only argument.
#include "tools/ui-assets/alarm_sound_synth.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath creates missing parents and also succeeds when the folder exists, so the tool can be
    // run again over its own output.
    if (!QDir().mkpath(folder))
        return 1;
    // The first file that fails ends the run with status 1; the files written before it stay.
    for (int number = 1; number <= AlarmSoundSynth::count; ++number) {
        QFile file(folder + QStringLiteral("/alarm%1.wav").arg(number));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(AlarmSoundSynth::wav(AlarmSoundSynth::samples(number))) < 0) {
            QTextStream(stderr) << "cannot write " << file.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}
