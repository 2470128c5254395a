// Tows found by themselves, over traces of both warp lengths sampled every 3 s as the
// hub records them, through the tow book and its log; a restart builds the book anew
// from the log in the middle of the trace; a tow found while the disk is full reaches
// the log once the disk has room.

#include "data/ko_tow_book.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tests/support/app_data_folder.h"
#include "tests/data/data_test_support.h"
#include "tests/support/full_filesystem.h"

#include <QtTest>

#include <memory>

namespace {

constexpr qint64 k_t0 = 1700000000;
constexpr int k_step = 3;

// A stretch of the trace: both lengths (m) for a number of seconds. A stretch with
// restart set stands for the program being off that long: no samples, then a new book;
// one with silent set for the meter being silent that long.
struct Stretch {
    int seconds;
    int port_m;
    int starboard_m;
    bool restart = false;
    bool silent = false;
};
using Trace = QVector<Stretch>;

} // namespace

Q_DECLARE_METATYPE(Trace)

namespace {

KoTensionSample sample_at(qint64 time, int port_m, int starboard_m)
{
    KoTensionSample s;
    s.time = int32_t(time);
    s.tension = {true, 0, 0, 0, 4000 + int(time % 7), 5000 + int(time % 11), int16_t(starboard_m), int16_t(port_m)};
    s.position = {true, 0, 5443.0, -2030.0};
    return s;
}

// Plays the trace into a book on folder, rebuilding it at every restart; returns the book.
std::unique_ptr<KoTowBook> play(const QString& folder, const Trace& trace, qint64* end_time = nullptr)
{
    auto book = std::make_unique<KoTowBook>(folder);
    qint64 t = k_t0;
    for (const Stretch& stretch : trace) {
        if (stretch.restart) {
            book.reset();
            t += stretch.seconds;
            book = std::make_unique<KoTowBook>(folder);
            continue;
        }
        if (stretch.silent) {
            t += stretch.seconds;
            continue;
        }
        for (const qint64 end = t + stretch.seconds; t < end; t += k_step)
            book->sl_tension_sample(sample_at(t, stretch.port_m, stretch.starboard_m));
    }
    if (end_time)
        *end_time = t;
    return book;
}

// Feeds samples every k_step seconds from *t on for the given seconds at both lengths.
void feed(KoTowBook& book, qint64* t, int seconds, int length_m)
{
    for (const qint64 end = *t + seconds; *t < end; *t += k_step)
        book.sl_tension_sample(sample_at(*t, length_m, length_m));
}

int lines_of_type(const QString& path, const QByteArray& type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count("\"type\":\"" + type + "\"");
}

// "start-end" of each tow in seconds from k_t0, "start-" for one still open.
QStringList spans_of(const KoTowLogContents& contents)
{
    QStringList spans;
    for (const KoTow& tow : contents.tows) {
        spans << QStringLiteral("%1-%2").arg(tow.start - k_t0).arg(tow.open ? QString() : QString::number(tow.end - k_t0));
    }
    return spans;
}

} // namespace

class TestTowDetector : public QObject {
    Q_OBJECT
private slots:
    void tows_over_length_traces_data()
    {
        QTest::addColumn<Trace>("trace");
        QTest::addColumn<int>("length_setting");
        QTest::addColumn<QStringList>("tows");
        QTest::newRow("normal tow")
            << Trace{{120, 0, 0}, {3600, 800, 810}, {300, 20, 10}} << 50 << QStringList{"120-3720"};
        QTest::newRow("warp paid out alone")
            << Trace{{120, 0, 0}, {3600, 800, 0}, {300, 0, 0}} << 50 << QStringList();
        QTest::newRow("paid out for a test, not a minute")
            << Trace{{120, 0, 0}, {45, 200, 200}, {300, 0, 0}} << 50 << QStringList();
        QTest::newRow("short dip under the length")
            << Trace{{120, 0, 0}, {1800, 800, 800}, {30, 40, 40}, {1800, 800, 800}, {300, 0, 0}} << 50
            << QStringList{"120-3750"};
        QTest::newRow("one warp under the length")
            << Trace{{120, 0, 0}, {1800, 800, 800}, {600, 800, 30}, {1200, 800, 800}, {300, 0, 0}} << 50
            << QStringList{"120-3720"};
        QTest::newRow("dip of a minute parts two tows")
            << Trace{{120, 0, 0}, {1800, 800, 800}, {90, 40, 40}, {1800, 800, 800}, {300, 0, 0}} << 50
            << QStringList{"120-1920", "2010-3810"};
        QTest::newRow("one warp hauled first")
            << Trace{{120, 0, 0}, {3600, 800, 800}, {120, 10, 800}, {300, 10, 10}} << 50 << QStringList{"120-3840"};
        QTest::newRow("restart in the middle of a tow")
            << Trace{{120, 0, 0}, {1800, 800, 800}, {120, 0, 0, true}, {1800, 800, 800}, {300, 0, 0}} << 50
            << QStringList{"120-3840"};
        QTest::newRow("readings lost before the minute was up")
            << Trace{{120, 0, 0}, {30, 800, 800}, {600, 0, 0, false, true}, {30, 800, 800}, {300, 0, 0}} << 50
            << QStringList();
        QTest::newRow("still towing") << Trace{{120, 0, 0}, {900, 800, 800}} << 50 << QStringList{"120-"};
        QTest::newRow("the setting's length")
            << Trace{{120, 0, 0}, {900, 40, 45}, {300, 0, 0}} << 30 << QStringList{"120-1020"};
        QTest::newRow("below the default length") << Trace{{120, 0, 0}, {900, 40, 45}, {300, 0, 0}} << 50
                                                  << QStringList();
    }
    void tows_over_length_traces()
    {
        QFETCH(Trace, trace);
        QFETCH(int, length_setting);
        QFETCH(QStringList, tows);
        ko_test::AppDataFolder data;
        settings_set_value(settings_key::tow_length_m, length_setting);
        auto book = play(data.path(), trace);
        QCOMPARE(spans_of(book->contents()), tows);
        // The log says the same when read anew.
        QCOMPARE(spans_of(KoTowLog::read(book->log_path())), tows);
        QCOMPARE(KoTowLog::read(book->log_path()).skipped_lines, 0);
        for (int i = 0; i < book->contents().tows.size(); ++i)
            QCOMPARE(book->contents().tows[i].number, i + 1);
    }

    void tow_keeps_its_maxima_and_positions()
    {
        ko_test::AppDataFolder data;
        KoTowBook book(data.path());
        QSignalSpy changed(&book, &KoTowBook::towsChanged);
        qint64 t = k_t0;
        for (; t < k_t0 + 600; t += k_step) {
            KoTensionSample s = sample_at(t, 500, 500);
            s.tension.l_tension = t == k_t0 + 300 ? 15500 : 3000;
            s.tension.r_tension = t == k_t0 + 30 ? 14250 : 2000;  // inside the minute before confirming
            s.position.latitude = 5443.0 + (t - k_t0) / 600.0;
            book.sl_tension_sample(s);
        }
        for (; t < k_t0 + 700; t += k_step) {
            KoTensionSample s = sample_at(t, 0, 0);
            s.position.latitude = 5444.0;
            book.sl_tension_sample(s);
        }
        QVERIFY(changed.count() >= 2);
        const KoTowLogContents read = KoTowLog::read(book.log_path());
        QCOMPARE(read.tows.size(), 1);
        const KoTow& tow = read.tows[0];
        QCOMPARE(tow.port_max_kg, 15500);
        QCOMPARE(tow.starboard_max_kg, 14250);
        QCOMPARE(tow.duration(), qint64(600));
        QVERIFY(tow.start_position.valid && tow.end_position.valid);
        QCOMPARE(tow.start_position.latitude_deg, 54 + 43.0 / 60);
        QCOMPARE(tow.end_position.latitude_deg, 54 + 44.0 / 60);
        QCOMPARE(tow.start_position.longitude_deg, -(20 + 30.0 / 60));
        const QVariantMap shown = book.tows().value(0).toMap();
        QCOMPARE(shown.value("port_max_t").toDouble(), 15.5);
        QCOMPARE(shown.value("duration").toDouble(), 600.0);
        QCOMPARE(shown.value("open").toBool(), false);
    }

    // The warps came in while the program was off: the tow ends where it was last seen
    // (its last progress in the log), not hours later when the program came back.
    void tow_cut_off_by_a_long_stop_ends_where_it_was_last_seen()
    {
        ko_test::AppDataFolder data;
        qint64 end = 0;
        auto book = play(data.path(), Trace{{120, 0, 0}, {1800, 800, 800}, {7200, 0, 0, true}, {300, 0, 0}}, &end);
        const KoTowLogContents read = KoTowLog::read(book->log_path());
        QCOMPARE(read.tows.size(), 1);
        QVERIFY(!read.tows[0].open);
        const qint64 last_sample = k_t0 + 1920 - k_step;
        QVERIFY2(read.tows[0].end <= last_sample && read.tows[0].end >= last_sample - 10 * KoTowBook::k_progress_seconds,
                 qPrintable(QString::number(read.tows[0].end - k_t0)));
    }

    // The disk fills just before a tow starts: its start, the marker set during it and
    // its progress wait in memory, the screen is told, and the next line after the disk
    // has room writes them all, in order and once; after a restart the tow is whole.
    void tow_found_on_a_full_disk_reaches_the_log()
    {
        ko_test::FullFilesystem disk(64 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        qint64 t = k_t0;
        qint64 now = k_t0;
        {
            KoTowBook book(disk.path());
            book.set_clock([&now] { return now; });
            QSignalSpy told(&book, &KoTowBook::sg_tow_log_not_saved);
            feed(book, &t, 120, 0);
            QVERIFY(disk.fill(0));
            feed(book, &t, 300, 800);
            now = t;
            QVERIFY(book.add_marker(KoTowBook::Shot, QStringLiteral("на полном диске")));
            QCOMPARE(book.markers().size(), 1);
            QVERIFY(book.in_tow());
            QCOMPARE(book.tows().size(), 1);
            QVERIFY(told.count() >= 2);
            QCOMPARE(told.first().first().toString(), QStringLiteral("No space left on device"));
            QCOMPARE(KoTowLog::read(book.log_path()).tows.size(), 0);
            QVERIFY(book.unsaved_lines() >= 3);

            disk.drain();
            const int told_while_full = told.count();
            feed(book, &t, 600, 800);
            QCOMPARE(book.unsaved_lines(), 0);
            feed(book, &t, 300, 0);
            QCOMPARE(told.count(), told_while_full);
        }
        KoTowBook again(disk.path());
        const KoTowLogContents& read = again.contents();
        QCOMPARE(read.skipped_lines, 0);
        QCOMPARE(spans_of(read), QStringList{QStringLiteral("120-1020")});
        QCOMPARE(read.markers.size(), 1);
        QCOMPARE(read.markers[0].text, QStringLiteral("на полном диске"));
        QCOMPARE(lines_of_type(again.log_path(), "tow_start"), 1);
        QCOMPARE(lines_of_type(again.log_path(), "marker"), 1);
        QCOMPARE(lines_of_type(again.log_path(), "tow_end"), 1);
    }

    // Nothing else to write: the lines go at a retry on the timer once the disk has
    // room. The failure is logged once for the whole streak and told at every retry.
    void refused_lines_go_at_a_retry()
    {
        ko_test::FullFilesystem disk(64 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        data_test::MessageCounter failures(QStringLiteral("Не удалось записать в журнал тралений"));
        data_test::MessageCounter recoveries(QStringLiteral("Журнал тралений снова записывается"));
        KoTowBook book(disk.path());
        book.set_retry_interval_ms(20);
        QSignalSpy told(&book, &KoTowBook::sg_tow_log_not_saved);
        QVERIFY(disk.fill(0));
        qint64 t = k_t0;
        feed(book, &t, 120, 800);
        QVERIFY(book.in_tow());
        const int lines = book.unsaved_lines();
        QVERIFY(lines >= 2);
        const int told_at_the_start = told.count();
        QTRY_VERIFY_WITH_TIMEOUT(told.count() >= told_at_the_start + 3, 30000);
        QCOMPARE(book.unsaved_lines(), lines);

        disk.drain();
        QTRY_COMPARE_WITH_TIMEOUT(book.unsaved_lines(), 0, 30000);
        const KoTowLogContents read = KoTowLog::read(book.log_path());
        QCOMPARE(read.skipped_lines, 0);
        QCOMPARE(spans_of(read), QStringList{QStringLiteral("0-")});
        QCOMPARE(lines_of_type(book.log_path(), "tow_start"), 1);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(recoveries.count(), 1);
    }

    void markers_are_set_at_the_present_second()
    {
        ko_test::AppDataFolder data;
        qint64 now = k_t0 + 42;
        {
            KoTowBook book(data.path());
            book.set_clock([&now] { return now; });
            book.sl_tension_sample(sample_at(k_t0 + 39, 0, 0));
            QSignalSpy changed(&book, &KoTowBook::markersChanged);
            QVERIFY(book.add_marker(KoTowBook::Shot, QStringLiteral("  первый трал  ")));
            now += 60;  // the last position is too old by now
            QVERIFY(book.add_marker(KoTowBook::Catch, QString(500, QLatin1Char('c'))));
            QVERIFY(!book.add_marker(17, QString()));
            QCOMPARE(changed.count(), 2);
            const QVariantMap first = book.markers().value(0).toMap();
            QCOMPARE(first.value("time").toDouble(), double(k_t0 + 42));
            QCOMPARE(first.value("kind").toInt(), int(KoTowBook::Shot));
            QCOMPARE(first.value("text").toString(), QStringLiteral("первый трал"));
            QCOMPARE(book.kind_name(KoTowBook::OnBottom), QStringLiteral("On bottom"));
        }
        KoTowBook again(data.path());
        const QVector<KoTowMarker>& markers = again.contents().markers;
        QCOMPARE(markers.size(), 2);
        QVERIFY(markers[0].position.valid);
        QVERIFY(!markers[1].position.valid);
        QCOMPARE(markers[1].kind, KoMarkerKind::Catch);
        QCOMPARE(markers[1].text.size(), KoTowLog::k_max_text_chars);
    }
};

QTEST_GUILESS_MAIN(TestTowDetector)
#include "tst_tow_detector.moc"
