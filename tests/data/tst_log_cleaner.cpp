// The retention cleaner on real folders: its cut-offs along the recordings (clock steps
// both ways), bad settings, names that are not its own, and its end signal, which always
// arrives.

#include "data/ko_log_cleaner.h"
#include "tests/data/data_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

Q_DECLARE_METATYPE(std::vector<qint64>)

using namespace data_test;

namespace {

constexpr qint64 k_now = 1700000000;

constexpr qint64 k_week = 7 * 86400;
constexpr qint64 k_hours = 3600;

// The cleaner works on a thread of its own: with every core busy, starting it and
// hearing of its end takes many seconds. The wait only catches a cleaner that never ends.
constexpr int k_finish_timeout_ms = 120000;

struct Folders {
    QTemporaryDir dir;
    QString tension() const { return dir.path() + QStringLiteral("/"); }
    QString trawl() const { return dir.path() + QStringLiteral("/ropes_trawl/"); }
    QString depth() const { return dir.path() + QStringLiteral("/depth_trawl/"); }
    Folders()
    {
        QDir().mkpath(trawl());
        QDir().mkpath(depth());
    }
    void touch(const QString& path) const { write_bytes(path, QByteArray("x")); }
    // Kept tension recordings back to back, every three hours from `from` up to now: the
    // recorded time the automatic files age along.
    void record_kept_until_now(qint64 from) const
    {
        for (qint64 t = from; t <= k_now; t += 3 * k_hours)
            touch(tension() + QString::number(t) + QStringLiteral(".ldat"));
        touch(tension() + QString::number(k_now) + QStringLiteral(".ldat"));
    }
    // Runs one cleaner to its end.
    bool clean(qint64 now, unsigned long long retention) const
    {
        KoLogCleaner cleaner(tension(), trawl(), depth(), now, retention, nullptr);
        QSignalSpy finished(&cleaner, &KoLogCleaner::sg_finished);
        return finished.wait(k_finish_timeout_ms) && finished.count() == 1;
    }
};

// Start times every three hours over [from, to].
std::vector<qint64> every_three_hours(qint64 from, qint64 to)
{
    std::vector<qint64> starts;
    for (qint64 t = from; t <= to; t += 3 * k_hours)
        starts.push_back(t);
    return starts;
}

std::vector<qint64> joined(std::vector<qint64> a, const std::vector<qint64>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class TestLogCleaner : public QObject {
    Q_OBJECT
private slots:
    void retention_data()
    {
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<qulonglong>("seconds");
        const qulonglong week = k_week;
        QTest::newRow("7") << QVariant(7) << week;
        QTest::newRow("7 read back from the file as a double") << QVariant(7.0) << week;
        QTest::newRow("\"3\" as text") << QVariant(QStringLiteral("3")) << qulonglong(3 * 86400);
        QTest::newRow("0") << QVariant(0) << qulonglong(0);
        QTest::newRow("30000") << QVariant(30000) << qulonglong(30000ull * 86400);
        QTest::newRow("missing") << QVariant() << week;
        QTest::newRow("null") << QVariant(QVariant::Int) << week;
        QTest::newRow("\"abc\"") << QVariant(QStringLiteral("abc")) << week;
        QTest::newRow("-1") << QVariant(-1) << week;
        QTest::newRow("2.5") << QVariant(2.5) << week;
        QTest::newRow("1e20") << QVariant(1e20) << week;
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << week;
    }
    void retention()
    {
        QFETCH(QVariant, days);
        QFETCH(qulonglong, seconds);
        QCOMPARE(qulonglong(KoLogCleaner::retention_seconds_for(days)), seconds);
    }

    // The cut-off along the recordings: by the clock while they run back to back, never
    // past the newest of them, and a step of the clock either way deletes nothing that
    // was not due before it.
    void cutoff_data()
    {
        QTest::addColumn<std::vector<qint64>>("starts");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qulonglong>("retention");
        QTest::addColumn<qulonglong>("cutoff");
        const qint64 t = k_now;  // the newest recording made before any step
        const auto nine_days = every_three_hours(t - 9 * 86400, t);
        // Back to back the age is the clock's: a week before the newest recording.
        const qulonglong due_at_t = qulonglong(t - k_week);
        QTest::newRow("recording up to now") << nine_days << t << qulonglong(k_week) << due_at_t;
        QTest::newRow("an hour into the newest recording") << nine_days << t + k_hours << qulonglong(k_week)
                                                           << due_at_t;
        QTest::newRow("started with the clock 30 days ahead")
            << nine_days << t + 30 * 86400 << qulonglong(k_week) << due_at_t;
        // Stepped 8 days ahead while recording: nine hours recorded under the new clock
        // since, the step itself counting as the longest pause there is.
        const qint64 stepped = t + 8 * 86400;
        QTest::newRow("stepped 8 days ahead, 9 h recorded since")
            << joined(nine_days, every_three_hours(stepped, stepped + 9 * k_hours)) << stepped + 10 * k_hours
            << qulonglong(k_week)
            << qulonglong(t - k_week + 9 * k_hours + KoLogCleaner::k_longest_counted_pause);
        QTest::newRow("stepped 8 days ahead, a week recorded since")
            << joined(nine_days, every_three_hours(stepped, stepped + k_week)) << stepped + k_week
            << qulonglong(k_week) << qulonglong(stepped);
        QTest::newRow("stepped 3 days back: six days recorded before now")
            << nine_days << t - 3 * 86400 << qulonglong(k_week) << qulonglong(0);
        QTest::newRow("stepped 3 days back: twelve days recorded before now")
            << every_three_hours(t - 15 * 86400, t) << t - 3 * 86400 << qulonglong(k_week)
            << qulonglong(t - 3 * 86400 - k_week);
        QTest::newRow("retention 0: everything before the newest recording")
            << nine_days << t + 60 << qulonglong(0) << qulonglong(t);
        QTest::newRow("retention longer than everything recorded")
            << nine_days << t << qulonglong(30000ull * 86400) << qulonglong(0);
        QTest::newRow("no recordings") << std::vector<qint64>() << t << qulonglong(k_week) << qulonglong(0);
        QTest::newRow("every recording after now") << every_three_hours(t, t + 86400) << t - 60 << qulonglong(0)
                                                   << qulonglong(0);
        // Unordered, repeated (a kept and an automatic file, three families): the same.
        std::vector<qint64> shuffled = joined(nine_days, nine_days);
        std::reverse(shuffled.begin(), shuffled.end());
        QTest::newRow("unordered with repeats") << shuffled << t << qulonglong(k_week) << due_at_t;
    }
    void cutoff()
    {
        QFETCH(std::vector<qint64>, starts);
        QFETCH(qint64, now);
        QFETCH(qulonglong, retention);
        QFETCH(qulonglong, cutoff);
        QCOMPARE(qulonglong(KoLogCleaner::cutoff_for(starts, now, retention)), cutoff);
    }

    // What the cleaner says about the clock: a step back, and recordings kept that the
    // clock alone would have deleted; nothing while recordings run back to back.
    void clock_note()
    {
        const qint64 t = k_now;
        const auto nine_days = every_three_hours(t - 9 * 86400, t);
        KoLogCleaner::ClockNote note;
        KoLogCleaner::cutoff_for(nine_days, t + 60, k_week, &note);
        QCOMPARE(note.behind_seconds, qint64(0));
        QCOMPARE(note.kept_by_pause, 0);

        KoLogCleaner::cutoff_for(nine_days, t - 3 * 86400, k_week, &note);
        QCOMPARE(note.behind_seconds, qint64(3 * 86400));

        KoLogCleaner::cutoff_for(nine_days, t + 30 * 86400, k_week, &note);
        QCOMPARE(note.kept_by_pause, int(nine_days.size()) - 8 * 2);  // all but the 16 due at t
        QCOMPARE(note.pause_seconds, qint64(30 * 86400));
        QCOMPARE(note.pause_end, t + 30 * 86400);

        const qint64 stepped = t + 8 * 86400;
        KoLogCleaner::cutoff_for(joined(nine_days, {stepped, stepped + 3 * k_hours}), stepped + 4 * k_hours, k_week,
                                 &note);
        QCOMPARE(note.pause_seconds, qint64(8 * 86400));
        QCOMPARE(note.pause_end, stepped);
        QVERIFY(note.kept_by_pause > 50);
    }

    // One second before the cut-off goes, the cut-off itself stays; kept files and
    // names the program does not write stay, in all three folders.
    void deletes_only_old_automatic_files()
    {
        Folders folders;
        folders.record_kept_until_now(k_now - 9 * 86400);
        const qint64 cutoff = k_now - k_week;
        struct Case {
            QString path;
            bool stays;
        };
        QVector<Case> cases;
        const QStringList folder_list{folders.tension(), folders.trawl(), folders.depth()};
        const QStringList automatic{"ndat", "ntwr", "ndpt"};
        const QStringList kept{"ldat", "ltwr", "ldpt"};
        for (int f = 0; f < 3; ++f) {
            const QString& folder = folder_list[f];
            const QString dot = QLatin1Char('.') + automatic[f];
            cases.append({folder + QString::number(cutoff - 1) + dot, false});
            cases.append({folder + QString::number(100) + dot, false});
            cases.append({folder + QString::number(cutoff) + dot, true});
            cases.append({folder + QString::number(cutoff - 1) + QLatin1Char('.') + kept[f], true});
            for (const QString& odd : {QStringLiteral(" 123"), QStringLiteral("+123"), QStringLiteral("0123"),
                                       QStringLiteral("notes"), QStringLiteral("backup"), QStringLiteral("-5")})
                cases.append({folder + odd + dot, true});
            cases.append({folder + QString::number(100) + dot + QStringLiteral(".bak"), true});
        }
        // Another family's extension in the tension folder is not the tension cleaner's.
        cases.append({folders.tension() + QStringLiteral("100.ntwr"), true});
        for (const Case& c : cases)
            folders.touch(c.path);
        QVERIFY(folders.clean(k_now, k_week));
        for (const Case& c : cases)
            QVERIFY2(QFileInfo::exists(c.path) == c.stays, qPrintable(c.path));
    }

    // Only the names the chart lists are the cleaner's: the extension compared exactly,
    // with its case.
    void extension_matched_exactly_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stays");
        QTest::newRow("100.ndat") << QString() << "100.ndat" << false;
        QTest::newRow("100.NDAT") << QString() << "100.NDAT" << true;
        QTest::newRow("100.Ndat") << QString() << "100.Ndat" << true;
        QTest::newRow("100.ndaT") << QString() << "100.ndaT" << true;
        QTest::newRow("100.ntwr") << "ropes_trawl/" << "100.ntwr" << false;
        QTest::newRow("100.NTWR") << "ropes_trawl/" << "100.NTWR" << true;
        QTest::newRow("100.ndpt") << "depth_trawl/" << "100.ndpt" << false;
        QTest::newRow("100.nDpt") << "depth_trawl/" << "100.nDpt" << true;
    }
    void extension_matched_exactly()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, stays);
        Folders folders;
        folders.record_kept_until_now(k_now - 9 * 86400);
        const QString path = folders.tension() + folder + name;
        folders.touch(path);
        QVERIFY(folders.clean(k_now, k_week));
        QCOMPARE(QFileInfo::exists(path), stays);
    }

    void missing_folders_still_finish()
    {
        KoLogCleaner cleaner(QStringLiteral("/nonexistent-a/"), QStringLiteral("/nonexistent-b/"),
                             QStringLiteral("/nonexistent-c/"), k_now, 0, nullptr);
        QSignalSpy finished(&cleaner, &KoLogCleaner::sg_finished);
        QVERIFY(finished.wait(k_finish_timeout_ms));
    }

    // Connected right after construction, as the hub does: the end is never missed,
    // however quickly the worker is done.
    void finished_always_arrives_on_empty_folders()
    {
        Folders folders;
        int finished_count = 0;
        for (int i = 0; i < 1000; ++i) {
            auto* cleaner = new KoLogCleaner(folders.tension(), folders.trawl(), folders.depth(), k_now, 0, nullptr);
            QSignalSpy finished(cleaner, &KoLogCleaner::sg_finished);
            QVERIFY(finished.wait(k_finish_timeout_ms));
            QCOMPARE(QThread::currentThread(), cleaner->thread());
            finished_count += finished.count();
            delete cleaner;
        }
        QCOMPARE(finished_count, 1000);
    }

    // Destroyed while it works (shutdown): it stops, and nothing arrives afterwards.
    void destroyed_while_running_stops()
    {
        Folders folders;
        for (int i = 0; i < 3000; ++i)
            folders.touch(folders.tension() + QString::number(1000 + i) + ".ndat");
        int finished_count = 0;
        {
            KoLogCleaner cleaner(folders.tension(), folders.trawl(), folders.depth(), k_now, 0, nullptr);
            connect(&cleaner, &KoLogCleaner::sg_finished, [&finished_count] { ++finished_count; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished_count, 0);
    }
};

QTEST_GUILESS_MAIN(TestLogCleaner)
#include "tst_log_cleaner.moc"
