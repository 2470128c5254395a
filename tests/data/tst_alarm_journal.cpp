// The alarm log: whole lines only, after a kill and on a full disk; an untrusting reader;
// the trim of the retention cleaner.
#include "data/alarm_journal.h"
#include "data/ko_log_cleaner.h"
#include "tests/support/full_filesystem.h"
#include "tests/support/warning_log.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 t0 = 1'766'000'000'000;

QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_bytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    QVERIFY(file.open(mode));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

}  // namespace

class TestAlarmJournal : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath(QLatin1String(AlarmJournal::file_name)); }

private slots:
    void init() { QFile::remove(path()); }

    void lines_read_back_in_order()
    {
        AlarmJournal journal(path());
        QVERIFY(journal.append({t0, 1, AlarmEvent::Raised, 12.5}));
        QVERIFY(journal.append({t0 + 10, 1, AlarmEvent::Acknowledged, NAN}));
        QVERIFY(journal.append({t0 + 20, 24, AlarmEvent::Ended, NAN}));
        QCOMPARE(read_bytes(path()).count('\n'), 3);
        const QVector<AlarmEvent> events = AlarmJournal::read(path());
        QCOMPARE(events.size(), 3);
        QCOMPARE(events[0].time_ms, t0);
        QCOMPARE(events[0].value, 12.5);
        QCOMPARE(events[1].kind, AlarmEvent::Acknowledged);
        QVERIFY(std::isnan(events[1].value));
        QCOMPARE(events[2].number, 24);
        QCOMPARE(events[2].kind, AlarmEvent::Ended);
    }

    void untrusting_reader_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not JSON") << QByteArray("garbage");
        QTest::newRow("array") << QByteArray("[1,2,3]");
        QTest::newRow("number as text") << QByteArray(R"({"time_ms":1766000000000,"number":"1","event":"raised"})");
        QTest::newRow("number 0") << QByteArray(R"({"time_ms":1766000000000,"number":0,"event":"raised"})");
        QTest::newRow("number 1000") << QByteArray(R"({"time_ms":1766000000000,"number":1000,"event":"raised"})");
        QTest::newRow("fraction") << QByteArray(R"({"time_ms":1766000000000,"number":1.5,"event":"raised"})");
        QTest::newRow("unknown event") << QByteArray(R"({"time_ms":1766000000000,"number":1,"event":"exploded"})");
        QTest::newRow("time far off") << QByteArray(R"({"time_ms":-5,"number":1,"event":"raised"})");
        QTest::newRow("time missing") << QByteArray(R"({"number":1,"event":"raised"})");
        QTest::newRow("value text") << QByteArray(R"({"time_ms":1766000000000,"number":1,"event":"raised","value":"x"})");
        QTest::newRow("huge") << QByteArray(R"({"time_ms":1766000000000,"number":1,"event":"raised","pad":")")
                                     + QByteArray(5000, 'x') + "\"}";
        QTest::newRow("binary") << QByteArray("\x00\xff\x7b\x22", 4);
    }

    // A bad line is skipped and never stops the lines after it.
    void untrusting_reader()
    {
        QFETCH(QByteArray, line);
        const QByteArray good = AlarmJournal::line_of({t0, 7, AlarmEvent::Raised, 40});
        write_bytes(path(), good + line + "\n" + good);
        const QVector<AlarmEvent> events = AlarmJournal::read(path());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[1].number, 7);
    }

    // A line torn by a power cut is not read, and the next line does not join it.
    void torn_tail_is_left_behind()
    {
        const QByteArray whole = AlarmJournal::line_of({t0, 3, AlarmEvent::Raised, 1.5});
        write_bytes(path(), whole + whole.left(whole.size() / 2));
        QCOMPARE(AlarmJournal::read(path()).size(), 1);
        AlarmJournal journal(path());
        QVERIFY(journal.append({t0 + 5, 3, AlarmEvent::Ended, NAN}));
        const QVector<AlarmEvent> events = AlarmJournal::read(path());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[1].kind, AlarmEvent::Ended);
    }

    // A child appending as fast as it can is killed outright: every line in the file is
    // whole, and the log goes on after it.
    void killed_writer_leaves_whole_lines()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(KO_ALARM_JOURNAL_CHILD), {path()});
        QVERIFY(child.waitForStarted(30000));
        QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("appending"));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = read_bytes(path());
        const int line_ends = bytes.count('\n');
        QVERIFY(line_ends > 100);
        const QVector<AlarmEvent> events = AlarmJournal::read(path());
        QCOMPARE(events.size(), std::min(line_ends, AlarmJournal::max_events));
        for (int i = 1; i < events.size(); ++i)
            QCOMPARE(events[i].time_ms, events[i - 1].time_ms + 1);
        AlarmJournal journal(path());
        QVERIFY(journal.append({t0 - 1, 5, AlarmEvent::Raised, 2}));
        QCOMPARE(AlarmJournal::read(path()).last().time_ms, t0 - 1);
    }

    // A full disk: the line that does not fit is absent, not half there; one warning for
    // the run of failures; once there is room the log goes on.
    void full_disk_leaves_whole_lines()
    {
        ko_test::FullFilesystem disk(64 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        const QString file = disk.path() + QStringLiteral("/alarms.jsonl");
        AlarmJournal journal(file);
        QVERIFY(journal.append({t0, 1, AlarmEvent::Raised, 11}));
        const QByteArray before = read_bytes(file);
        QVERIFY(disk.fill(0));
        ko_test::WarningLog warnings;
        int failed = 0;
        // More than the room left in the last page of the file.
        for (int i = 0; i < 200; ++i)
            failed += journal.append({t0 + 1 + i, 2, AlarmEvent::Raised, 12}) ? 0 : 1;
        QVERIFY(failed > 0);
        const QByteArray during = read_bytes(file);
        QVERIFY(during.startsWith(before));
        QVERIFY(during.endsWith('\n'));
        QCOMPARE(AlarmJournal::read(file).size(), during.count('\n'));
        QCOMPARE(warnings.count(QStringLiteral("AlarmJournal::append: не удалось записать журнал тревог")), 1);
        disk.drain();
        QVERIFY(journal.append({t0 + 100, 3, AlarmEvent::Ended, NAN}));
        QCOMPARE(AlarmJournal::read(file).last().number, 3);
    }

    // The retention cleaner trims the log with the recordings: older lines go, bad lines
    // go, the rest stays in order.
    void retention_cleaner_trims_the_log()
    {
        const qint64 cutoff_s = t0 / 1000;
        AlarmJournal journal(path());
        QVERIFY(journal.append({(cutoff_s - 1) * 1000, 1, AlarmEvent::Raised, 11}));
        write_bytes(path(), "garbage\n", QIODevice::Append);
        QVERIFY(journal.append({cutoff_s * 1000, 2, AlarmEvent::Raised, 12}));
        QVERIFY(journal.append({cutoff_s * 1000 + 1, 2, AlarmEvent::Ended, NAN}));
        const QString folder = m_dir.path() + QLatin1Char('/');
        // A week of kept recordings back to back up to now puts the cut-off at cutoff_s.
        const qint64 week = 7 * 86400;
        for (qint64 t = cutoff_s - 86400; t <= cutoff_s + week; t += 3 * 3600)
            write_bytes(folder + QString::number(t) + QStringLiteral(".ldat"), QByteArray());
        {
            KoLogCleaner cleaner(folder, folder + "ropes_trawl/", folder + "depth_trawl/", cutoff_s + week, week,
                                 nullptr);
            QSignalSpy finished(&cleaner, &KoLogCleaner::sg_finished);
            QVERIFY(finished.wait(30000));
        }
        const QVector<AlarmEvent> events = AlarmJournal::read(path());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].number, 2);
        QCOMPARE(read_bytes(path()).count('\n'), 2);
        // Nothing to trim: the file is not rewritten.
        QCOMPARE(AlarmJournal::trim(path(), cutoff_s * 1000), QString());
        QCOMPARE(AlarmJournal::trim(m_dir.filePath("missing.jsonl"), 0), QString());
    }
};

QTEST_GUILESS_MAIN(TestAlarmJournal)
#include "tst_alarm_journal.moc"
