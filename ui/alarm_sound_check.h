#pragma once
// Looks at start whether the alarms can sound at all: the alarm folder beside the
// program, the six sound files in it and an audio output. Each problem is logged once
// and all of them reach the banner together, before any alarm needs them. GUI thread
// only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AlarmSoundCheck : public QObject {
    Q_OBJECT
public:
    // True while the system has an audio output to play on.
    using OutputProbe = std::function<bool()>;

    // `folder`: the local path of the alarm folder.
    explicit AlarmSoundCheck(const QString& folder, OutputProbe has_output = &system_has_audio_output,
                             QObject* parent = nullptr);

    static bool system_has_audio_output();
    // The sound files every alarm kind may be set to play.
    static QStringList sound_files();

    // What the last run found, in the banner's words; empty while the alarms can sound.
    QStringList problems() const { return m_problems; }

public slots:
    // Looks once; a later call changes nothing and reports nothing.
    void run();

signals:
    // The problems found, as one banner text.
    void sg_error(QString text);

private:
    void check_folder_and_files();
    void check_output();

    QString m_folder;
    OutputProbe m_has_output;
    QStringList m_problems;
    bool m_done = false;
};
