// The retention cleaner on real folders: its cut-offs, bad settings, names that are not
// its own, and its end signal, which always arrives.

#include "data/ko_log_cleaner.h"
#include "tests/data/data_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace data_test;

namespace {

constexpr qint64 k_now = 1700000000;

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
    // Runs one cleaner to its end.
    bool clean(unsigned long long cutoff) const
    {
        KoLogCleaner cleaner(tension(), trawl(), depth(), cutoff, nullptr);
        QSignalSpy finished(&cleaner, &KoLogCleaner::sg_finished);
        return finished.wait(10000) && finished.count() == 1;
    }
};

} // namespace

class TestLogCleaner : public QObject {
    Q_OBJECT
private slots:
    void cutoff_data()
    {
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<qulonglong>("cutoff");
        const qulonglong week = k_now - 7 * 86400;
        QTest::newRow("7") << QVariant(7) << week;
        QTest::newRow("7 read back from the file as a double") << QVariant(7.0) << week;
        QTest::newRow("\"3\" as text") << QVariant(QStringLiteral("3")) << qulonglong(k_now - 3 * 86400);
        QTest::newRow("0: everything before now") << QVariant(0) << qulonglong(k_now);
        QTest::newRow("more days than since the epoch") << QVariant(30000) << qulonglong(0);
        QTest::newRow("missing") << QVariant() << week;
        QTest::newRow("null") << QVariant(QVariant::Int) << week;
        QTest::newRow("\"abc\"") << QVariant(QStringLiteral("abc")) << week;
        QTest::newRow("-1") << QVariant(-1) << week;
        QTest::newRow("2.5") << QVariant(2.5) << week;
        QTest::newRow("1e20") << QVariant(1e20) << week;
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << week;
    }
    void cutoff()
    {
        QFETCH(QVariant, days);
        QFETCH(qulonglong, cutoff);
        QCOMPARE(qulonglong(KoLogCleaner::cutoff_for(days, k_now)), cutoff);
    }

    // One second before the cut-off goes, the cut-off itself stays; kept files and
    // names the program does not write stay, in all three folders.
    void deletes_only_old_automatic_files()
    {
        Folders folders;
        const qint64 cutoff = k_now - 7 * 86400;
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
        QVERIFY(folders.clean(cutoff));
        for (const Case& c : cases)
            QVERIFY2(QFileInfo::exists(c.path) == c.stays, qPrintable(c.path));
    }

    void missing_folders_still_finish()
    {
        KoLogCleaner cleaner(QStringLiteral("/nonexistent-a/"), QStringLiteral("/nonexistent-b/"),
                             QStringLiteral("/nonexistent-c/"), 100, nullptr);
        QSignalSpy finished(&cleaner, &KoLogCleaner::sg_finished);
        QVERIFY(finished.wait(10000));
    }

    // Connected right after construction, as the hub does: the end is never missed,
    // however quickly the worker is done.
    void finished_always_arrives_on_empty_folders()
    {
        Folders folders;
        int finished_count = 0;
        for (int i = 0; i < 1000; ++i) {
            auto* cleaner = new KoLogCleaner(folders.tension(), folders.trawl(), folders.depth(), k_now, nullptr);
            QSignalSpy finished(cleaner, &KoLogCleaner::sg_finished);
            QVERIFY(finished.wait(10000));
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
            KoLogCleaner cleaner(folders.tension(), folders.trawl(), folders.depth(), k_now, nullptr);
            connect(&cleaner, &KoLogCleaner::sg_finished, [&finished_count] { ++finished_count; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished_count, 0);
    }
};

QTEST_GUILESS_MAIN(TestLogCleaner)
#include "tst_log_cleaner.moc"
