/*
 * Finds out whether alarm sounds can be heard: run() checks the files, then the output device, and
 * both checks append translated texts to m_problems. Log lines go out as each problem is found,
 * while run() joins the texts into a single sg_error after both checks, or emits nothing when the
 * list is empty.
 */
#include "ui/alarm_sound_check.h"

#include <QAudioDeviceInfo>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

AlarmSoundCheck::AlarmSoundCheck(const QString& folder, OutputProbe has_output, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_has_output(std::move(has_output))
{
}

bool AlarmSoundCheck::system_has_audio_output()
{
    return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}

QStringList AlarmSoundCheck::sound_files()
{
    QStringList names;
    for (int n = 1; n <= 6; ++n)
        names << QStringLiteral("alarm%1.wav").arg(n);
    return names;
}

void AlarmSoundCheck::run()
{
    if (m_done)
        return;
    // Set before the checks, so an sg_error handler that calls run() again returns at once.
    m_done = true;
    check_folder_and_files();
    check_output();
    if (!m_problems.isEmpty())
        emit sg_error(m_problems.join(QStringLiteral("; ")));
}

void AlarmSoundCheck::check_folder_and_files()
{
    const QDir folder(m_folder);
    if (!QFileInfo(m_folder).isDir()) {
        qWarning().noquote() << QStringLiteral("AlarmSoundCheck.run: нет папки звуков тревоги ")
                                    + QDir::toNativeSeparators(m_folder);
        m_problems << tr("The alarm sound folder %1 is missing: alarms are silent")
                          .arg(QDir::toNativeSeparators(QDir::cleanPath(m_folder)));
        // Stops here because every file would be reported missing too; run() still goes on to the
        // output check.
        return;
    }
    QStringList missing;
    for (const QString& name : sound_files()) {
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isFile())
            continue;
        qWarning().noquote() << QStringLiteral("AlarmSoundCheck.run: нет звукового файла ")
                                    + QDir::toNativeSeparators(path);
        missing << name;
    }
    if (!missing.isEmpty())
        m_problems << tr("Alarm sounds missing: %1").arg(missing.join(QStringLiteral(", ")));
}

void AlarmSoundCheck::check_output()
{
    // An unset probe counts as no output, since calling an empty std::function throws.
    if (m_has_output && m_has_output())
        return;
    qWarning().noquote() << QStringLiteral("AlarmSoundCheck.run: нет устройства вывода звука, тревоги без звука");
    m_problems << tr("No audio output: alarms are silent");
}
