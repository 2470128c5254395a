// The start-up look at the alarm sounds: a missing folder, missing files and no audio
// output are each logged once and told in one banner text, and nothing when all is there.

#include "tests/support/warning_log.h"
#include "ui/alarm_sound_check.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each row builds a sound folder with chosen gaps, runs the check twice, and compares the banner
// signal, the list of problems and the log.
class TestAlarmSoundCheck : public QObject {
    Q_OBJECT

private slots:
    void problems_are_told_once_data()
    {
        // Holds file names separated by spaces. A name with a trailing slash asks for a directory
        // of that name in place of the file.
        QTest::addColumn<QString>("missing");  // what the folder lacks, "folder" for all of it
        QTest::addColumn<bool>("output");
        // %1 stands for the sound folder, whose path is known only at run time.
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("all there") << "" << true << "" << QStringList{};
        QTest::newRow("one file") << "alarm3.wav" << true << "Alarm sounds missing: alarm3.wav"
                                  << QStringList{"AlarmSoundCheck.run: нет звукового файла %1/alarm3.wav"};
        QTest::newRow("two files") << "alarm1.wav alarm6.wav" << true << "Alarm sounds missing: alarm1.wav, alarm6.wav"
                                   << QStringList{"AlarmSoundCheck.run: нет звукового файла %1/alarm1.wav",
                                                  "AlarmSoundCheck.run: нет звукового файла %1/alarm6.wav"};
        // A test for mere existence would accept the directory; the check must report it like a
        // missing file.
        QTest::newRow("a folder in a file's place")
            << "alarm2.wav/" << true << "Alarm sounds missing: alarm2.wav"
            << QStringList{"AlarmSoundCheck.run: нет звукового файла %1/alarm2.wav"};
        // A missing folder gives one message of its own, not one for each file in it.
        QTest::newRow("the folder") << "folder" << true << "The alarm sound folder %1 is missing: alarms are silent"
                                    << QStringList{"AlarmSoundCheck.run: нет папки звуков тревоги %1"};
        QTest::newRow("no audio output") << "" << false << "No audio output: alarms are silent"
                                         << QStringList{"AlarmSoundCheck.run: нет устройства вывода звука, тревоги без звука"};
        // Files are joined by commas within one problem, separate problems by a semicolon.
        QTest::newRow("file and output")
            << "alarm4.wav" << false << "Alarm sounds missing: alarm4.wav; No audio output: alarms are silent"
            << QStringList{"AlarmSoundCheck.run: нет звукового файла %1/alarm4.wav",
                           "AlarmSoundCheck.run: нет устройства вывода звука, тревоги без звука"};
    }

    void problems_are_told_once()
    {
        QFETCH(QString, missing);
        QFETCH(bool, output);
        QFETCH(QString, banner);
        QFETCH(QStringList, logged);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("alarm"));
        // For the "folder" row nothing is created, so the path does not exist at all.
        if (missing != QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString& name : AlarmSoundCheck::sound_files()) {
                if (missing.split(' ').contains(name + QLatin1Char('/'))) {
                    QVERIFY(QDir(folder).mkdir(name));
                } else if (!missing.split(' ').contains(name)) {
                    QFile file(QDir(folder).filePath(name));
                    QVERIFY(file.open(QIODevice::WriteOnly));
                }
            }
        }

        // Starts before the check is built, so warnings from its constructor would count too.
        ko_test::WarningLog warnings;
        // The lambda answers the question about an output device, so the result does not depend on
        // the machine's audio hardware.
        AlarmSoundCheck check(folder, [output] { return output; });
        QSignalSpy told(&check, &AlarmSoundCheck::sg_error);
        check.run();
        // The second run must add neither a signal nor a log line.
        check.run();
        if (banner.isEmpty()) {
            QCOMPARE(told.count(), 0);
            QVERIFY(check.problems().isEmpty());
        } else {
            QCOMPARE(told.count(), 1);
            QCOMPARE(told.at(0).at(0).toString(), QString(banner).replace("%1", QDir::toNativeSeparators(folder)));
            QCOMPARE(check.problems().join("; "), told.at(0).at(0).toString());
        }
        QStringList expected;
        for (const QString& line : logged)
            expected << QString(line).replace("%1", QDir::toNativeSeparators(folder));
        // Compares the whole list, so order matters: files first, then the output device.
        QCOMPARE(warnings.lines(), expected);
    }
};

QTEST_GUILESS_MAIN(TestAlarmSoundCheck)
#include "tst_alarm_sound_check.moc"
