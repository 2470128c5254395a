// warp-export and its exporter over data folders written by the recording code: rows,
// columns, inclusive ends, empty fields for invalid values, positions in decimal degrees,
// damaged files, GPX, tows, and the command line with its exit codes.

#include "data/data_file_codec.h"
#include "data/ko_tow_log.h"
#include "export/ko_export_service.h"
#include "export/ko_exporter.h"
#include "tests/export/recorded_folder.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

using export_test::RecordedFolder;

namespace {

constexpr qint64 k_t0 = 1700000000;  // 2023-11-14T22:13:20Z

// Sample i of a run every 3 s: every block present, the tension different each time so
// the recorder keeps every sample.
KoTensionSample full_sample(qint64 time, int i)
{
    // The i is added to the load in kilograms, so a row can be traced to its sample: i = 2 gives
    // 12347, exported as 12.347. Latitude and longitude are degrees times 100 plus minutes, so
    // 5443.1234 means 54 degrees 43.1234 minutes.
    KoTensionSample s;
    s.time = int32_t(time);
    s.tension = {true, 0, 0.5f, -0.25f, 500, 12345 + i, 610, 600};
    s.position = {true, 0, 5443.1234, -2030.456};
    s.speed = {true, 0, 3.5f};
    s.course = {true, 0, 123.4f};
    return s;
}

KoTrawlSample trawl_at(qint64 time)
{
    // The fractions used here are exact in a float, so the expected CSV text holds no rounding
    // noise.
    KoTrawlSample s;
    s.time = int32_t(time);
    s.valid = true;
    s.headrope_depth = 30.5f;
    s.opening = 8.25f;
    s.hor_opening = 20;
    s.port_door_depth = 25;
    s.starboard_door_depth = 25.5f;
    return s;
}

KoDepthSample depth_at(qint64 time, float depth = 80.75f)
{
    KoDepthSample s;
    s.time = int32_t(time);
    s.valid = true;
    s.depth = depth;
    return s;
}

// Runs the exporter in this process. A failure comes back as text starting with "error: ", which
// then stands where the header would be and leaves no data rows, so comparisons of rows fail.
QString export_csv(const QString& folder, qint64 from, qint64 to)
{
    KoExporter exporter(folder);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QString error = exporter.write_csv(from, to, &out);
    return error.isEmpty() ? QString::fromUtf8(out.data()) : QStringLiteral("error: ") + error;
}

// Row 0 is the header, so data rows count from 1. The CRLF that ends the last row leaves an empty
// string after the split, which is dropped; text without a final CRLF keeps its last row.
QStringList rows_of(const QString& csv)
{
    QStringList rows = csv.split(QStringLiteral("\r\n"));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

struct Run {
    // Stays -1 when the program did not start, ran out of time or crashed, so it matches none of
    // the exit codes the tests expect.
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program and waits for it, up to 10 s for the start and 60 s for the end. Output
// and error text are kept apart because tests compare standard output exactly while messages go to
// standard error. On a timeout the output is dropped, and the QProcess destructor kills the
// program.
Run run_export(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KO_WARP_EXPORT), arguments);
    Run run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return run;
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Name, size and time of change of everything under a folder.
QStringList listing(const QString& folder)
{
    QStringList entries;
    // Hidden entries and subfolders count too, so a stray temporary file left by an export would
    // show up.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << QStringLiteral("%1 %2 %3").arg(it.filePath()).arg(it.fileInfo().size())
                       .arg(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, so two listings can be compared only after sorting.
    entries.sort();
    return entries;
}

// Puts a plain file where a folder is wanted, so that creating the folder must fail.
bool write_file_here(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0;
}

} // namespace

// Tests that need data record a folder of their own, call finish() so the files exist on disk, and
// only then read it, either through KoExporter and KoExportService in this process or through the
// program by run_export. Exporting before finish() would miss samples the controllers still hold.
class TestWarpExport : public QObject {
    Q_OBJECT
private slots:
    void csv_has_a_row_per_sample_with_both_ends_included()
    {
        RecordedFolder folder;
        for (int i = 0; i <= 10; ++i) {
            const qint64 t = k_t0 + 3 * i;
            // Depth and trawl come 2 s and 1 s before the tension sample. With 3 s between runs, t
            // - 2 is still later than the previous tension sample, so the recording clock never
            // steps back here.
            folder.add(depth_at(t - 2));
            folder.add(trawl_at(t - 1));
            folder.add(full_sample(t, i));
        }
        folder.finish();
        // Samples lie at 0, 3, ... 30 s. The span from 6 to 21 s takes those with i = 2 to 7, six
        // rows, and both end samples are among them.
        const QStringList rows = rows_of(export_csv(folder.path(), k_t0 + 6, k_t0 + 21));
        QCOMPARE(rows.value(0), QString::fromLatin1(KoExporter::csv_header()).trimmed());
        // One time, six tension fields, two for the position, speed, course, five trawl fields and
        // one depth make 17. An invalid value keeps its commas, so the count is the same for each
        // row.
        QCOMPARE(rows.value(0).split(',').size(), 17);
        QStringList times;
        for (const QString& row : rows.mid(1)) {
            QCOMPARE(row.split(',').size(), 17);
            times << row.section(',', 0, 0);
        }
        QCOMPARE(times, QStringList({"2023-11-14T22:13:26Z", "2023-11-14T22:13:29Z", "2023-11-14T22:13:32Z",
                                     "2023-11-14T22:13:35Z", "2023-11-14T22:13:38Z", "2023-11-14T22:13:41Z"}));
        // This is sample i = 2: 12345 + 2 kg is 12.347 t and 500 is 0.500. The sample's last two
        // tension values, 610 and 600, come out in the opposite order. The latitude is 54 +
        // 43.1234 / 60 = 54.7187233.
        QCOMPARE(rows.value(1), QStringLiteral("2023-11-14T22:13:26Z,12.347,0.500,600,610,0.5,-0.25,54.7187233,"
                                               "-20.5076000,3.5,123.4,30.5,8.25,20,25,25.5,80.75"));
    }

    // Each row misses one kind of value; only that kind's fields are empty.
    void invalid_values_are_empty_fields()
    {
        RecordedFolder folder;
        KoTensionSample no_tension = full_sample(k_t0, 0);
        no_tension.tension.valid = false;
        KoTensionSample no_position = full_sample(k_t0 + 3, 1);
        no_position.position.valid = false;
        KoTensionSample no_course = full_sample(k_t0 + 6, 2);
        no_course.course.valid = false;
        folder.add(trawl_at(k_t0 - 10));  // more than 5 s before the first rows
        folder.add(depth_at(k_t0 - 10));
        folder.add(no_tension);
        folder.add(no_position);
        folder.add(no_course);
        folder.add(trawl_at(k_t0 + 7));   // exactly 5 s before the next row: still its own
        // It is built here but added after the sample at 12 s, because samples must go in by time:
        // add() sets the recording clock from each one.
        KoTrawlSample invalid_trawl = trawl_at(k_t0 + 13);
        invalid_trawl.valid = false;
        folder.add(full_sample(k_t0 + 12, 3));
        folder.add(invalid_trawl);
        folder.add(full_sample(k_t0 + 15, 4));
        folder.finish();
        const QStringList rows = rows_of(export_csv(folder.path(), k_t0, k_t0 + 15));
        // Trawl values only reach forward: the sample at 7 s fills the row at 12 s, not the one at
        // 6 s. At 15 s it is 8 s old, and the nearer one at 13 s is invalid, so the fields are
        // empty. The only depth is from 10 s before the first row, so that column stays empty
        // throughout.
        const QStringList expected = {
            "2023-11-14T22:13:20Z,,,,,,,54.7187233,-20.5076000,3.5,123.4,,,,,,",
            "2023-11-14T22:13:23Z,12.346,0.500,600,610,0.5,-0.25,,,3.5,123.4,,,,,,",
            "2023-11-14T22:13:26Z,12.347,0.500,600,610,0.5,-0.25,54.7187233,-20.5076000,3.5,,,,,,,",
            "2023-11-14T22:13:32Z,12.348,0.500,600,610,0.5,-0.25,54.7187233,-20.5076000,3.5,123.4,30.5,8.25,20,25,25.5,",
            "2023-11-14T22:13:35Z,12.349,0.500,600,610,0.5,-0.25,54.7187233,-20.5076000,3.5,123.4,,,,,,",
        };
        QCOMPARE(rows.mid(1), expected);
    }

    void positions_become_decimal_degrees_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("degrees");
        // The last two digits before the point and the decimals are minutes: 43.1234 / 60 =
        // 0.7187233 is added to 54 degrees.
        QTest::newRow("north east") << 5443.1234 << 2030.456 << "54.7187233,20.5076000";
        QTest::newRow("south east") << -3330.5 << 15112.75 << "-33.5083333,151.2125000";
        QTest::newRow("north west") << 4042.768 << -7400.36 << "40.7128000,-74.0060000";
        QTest::newRow("south west") << -5450.0 << -6818.0 << "-54.8333333,-68.3000000";
        // The whole degrees are 0 here, so the sign has to come from the full value: -0.5 minutes
        // / 60 = -0.0083333.
        QTest::newRow("half a minute south of the equator") << -0.5 << 0.0 << "-0.0083333,0.0000000";
        // From here on one coordinate is out of range and the other is good, yet both fields must
        // be empty, so a row never shows half a position. 4560.0 would be 45 degrees and 60
        // minutes.
        QTest::newRow("minutes of 60 are no position") << 4560.0 << 1000.0 << ",";
        QTest::newRow("past the pole is no position") << 9030.0 << 1000.0 << ",";
        QTest::newRow("past the date line is no position") << 1000.0 << 18030.0 << ",";
    }
    void positions_become_decimal_degrees()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, degrees);
        RecordedFolder folder;
        KoTensionSample sample = full_sample(k_t0, 0);
        sample.position.latitude = latitude;
        sample.position.longitude = longitude;
        folder.add(sample);
        folder.finish();
        // From and to are the same second; since both ends are included, the one sample is still
        // found.
        const QStringList rows = rows_of(export_csv(folder.path(), k_t0, k_t0));
        QCOMPARE(rows.size(), 2);
        // Fields 7 and 8, counted from 0, are latitude and longitude, after the time and six
        // tension fields.
        QCOMPARE(rows[1].split(',').mid(7, 2).join(','), degrees);
    }

    // A file cut inside its seventh sample gives the six before; the other file is whole.
    void truncated_file_keeps_the_samples_before_the_cut()
    {
        RecordedFolder folder;
        for (int i = 0; i < 10; ++i)
            folder.add(full_sample(k_t0 + 3 * i, i));
        for (int i = 0; i < 3; ++i)
            folder.add(full_sample(k_t0 + 100 + 3 * i, 20 + i));  // a gap: a second file
        folder.finish();
        // A recorded file is named after the time of its first sample, so the run that starts at
        // k_t0 is in this one.
        const QString path = folder.path() + "/" + QString::number(k_t0) + ".ndat";
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // An 8 byte head and 56 bytes a sample: 568 bytes for ten. This check fails first if the
        // layout changes, before the cut below would land in the wrong place.
        QCOMPARE(file.size(), qint64(8 + 10 * 56));
        // 8 + 336 + 20 = 364 bytes leaves six whole samples and 20 bytes of the seventh.
        QVERIFY(file.resize(8 + 6 * 56 + 20));
        file.close();
        const QStringList rows = rows_of(export_csv(folder.path(), k_t0, k_t0 + 200));
        QCOMPARE(rows.size(), 1 + 6 + 3);
        // Row 6 is the last sample before the cut, at k_t0 + 15. Row 7 is the first of the second
        // file, at k_t0 + 100, so the damage does not stop the reading of later files.
        QCOMPARE(rows[6].section(',', 0, 0), QStringLiteral("2023-11-14T22:13:35Z"));
        QCOMPARE(rows[7].section(',', 0, 0), QStringLiteral("2023-11-14T22:15:00Z"));
    }

    void garbage_and_foreign_files_are_skipped()
    {
        RecordedFolder folder;
        folder.add(full_sample(k_t0 + 30, 0));
        folder.finish();
        QFile garbage(folder.path() + "/" + QString::number(k_t0) + ".ndat");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The two files differ in their first byte. This one, followed by 200 bytes of 0xFF, gives
        // no row and no entry in problems(); the one starting with 02 gives no row either but is
        // reported.
        garbage.write(QByteArray::fromHex("0100000005000000") + QByteArray(200, '\xff'));
        garbage.close();
        QFile other_version(folder.path() + "/" + QString::number(k_t0 + 10) + ".ndat");
        QVERIFY(other_version.open(QIODevice::WriteOnly));
        other_version.write(QByteArray::fromHex("0200000001000000"));
        other_version.close();
        KoExporter exporter(folder.path());
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // A file that cannot be used is not an error of the export: the result is an empty string
        // and the good sample is still written.
        QCOMPARE(exporter.write_csv(k_t0, k_t0 + 60, &out), QString());
        QCOMPARE(exporter.rows_written(), qint64(1));
        QCOMPARE(exporter.problems().size(), 1);
        // The number in the file name shows that the single problem is about the second file, not
        // the first.
        QVERIFY(exporter.problems()[0].contains(QString::number(k_t0 + 10)));
    }

    void empty_span_gives_the_header_alone()
    {
        RecordedFolder folder;
        folder.add(full_sample(k_t0, 0));
        folder.finish();
        // The two ends are given in the two accepted forms, a UTC time with Z and seconds since
        // 1970. The span ends one second before the only sample; that counts as success, with exit
        // code 0 and the bare header.
        const Run run = run_export({"--data", folder.path(), "--from", "2023-11-14T22:00:00Z", "--to",
                                    QString::number(k_t0 - 1), "--format", "csv"});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out, KoExporter::csv_header());
    }

    // A steady reading is one sample moved on, so a file that starts before the span can
    // reach into it; files after a clock step back overlap and still come out in order.
    void rows_come_in_time_order_across_files()
    {
        RecordedFolder folder;
        folder.add(full_sample(k_t0, 0));
        // These 300 equal readings end as one row at the time of the last, k_t0 + 900, which is
        // 22:28:20. Its file starts 300 s before the span, so choosing files by their start time
        // alone would lose that row.
        for (qint64 t = k_t0 + 3; t <= k_t0 + 900; t += 3)
            folder.add(full_sample(t, 1));
        // The clock stepped back: a chunk of its own that starts inside the first one.
        for (int i = 0; i < 4; ++i)
            folder.add(full_sample(k_t0 + 400 + 3 * i, 10 + i));
        folder.finish();
        const QStringList rows = rows_of(export_csv(folder.path(), k_t0 + 300, k_t0 + 1000));
        QStringList times;
        for (const QString& row : rows.mid(1))
            times << row.section(',', 0, 0);
        // The four samples from the later file, at 400 to 409 s, come before the row at 900 s from
        // the earlier one. Writing file after file would put them the other way round.
        QCOMPARE(times, QStringList({"2023-11-14T22:20:00Z", "2023-11-14T22:20:03Z", "2023-11-14T22:20:06Z",
                                     "2023-11-14T22:20:09Z", "2023-11-14T22:28:20Z"}));
    }

    // Both files cover the same second under the same base name, .ldat for the kept one and .ndat
    // for the automatic one. The loads differ, 12352 against 12345 kg, so the value shows which
    // file was read, and the row count shows that they were not both written.
    void kept_file_wins_over_the_automatic_one()
    {
        RecordedFolder automatic;
        automatic.add(full_sample(k_t0, 0));
        automatic.finish();
        RecordedFolder kept;
        // Must come before add(), since saving applies from the moment it is switched on.
        kept.keep();
        kept.add(full_sample(k_t0, 7));
        kept.finish();
        const QString name = QString::number(k_t0);
        QVERIFY(QFile::copy(kept.path() + "/" + name + ".ldat", automatic.path() + "/" + name + ".ldat"));
        QVERIFY(QFile::exists(automatic.path() + "/" + name + ".ndat"));
        const QStringList rows = rows_of(export_csv(automatic.path(), k_t0, k_t0));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].section(',', 1, 1), QStringLiteral("12.352"));
    }

    void gpx_holds_the_track_and_a_waypoint_per_marker()
    {
        RecordedFolder folder;
        for (int i = 0; i < 6; ++i) {
            KoTensionSample sample = full_sample(k_t0 + 3 * i, i);
            sample.position.valid = i != 2;
            // Adds i minutes, not degrees, so the track points lie 1 / 60 = 0.0166667 degrees
            // apart. Sample 2 has no valid position and leaves a gap in the expected list between
            // 54.7353900 and 54.7687233.
            sample.position.latitude += i;
            folder.add(sample);
        }
        folder.finish();
        KoTowLog log(folder.path() + "/tows.jsonl");
        // Marker positions are already decimal degrees, unlike those in the samples. The text
        // holds characters that XML must escape; the reader below turns them back, so the plain
        // text is expected.
        QCOMPARE(log.append_marker({k_t0 + 4, KoMarkerKind::Shot, "net <out> & 'away'", {true, 54.5, -20.25}}), QString());
        QCOMPARE(log.append_marker({k_t0 + 5, KoMarkerKind::Note, "no fix", {}}), QString());
        // Lies after the end of the span at k_t0 + 15, so it must not become a waypoint.
        QCOMPARE(log.append_marker({k_t0 + 100, KoMarkerKind::Haul, "", {true, 54.6, -20.3}}), QString());

        const Run run = run_export({"--data", folder.path(), "--from", QString::number(k_t0), "--to",
                                    QString::number(k_t0 + 15), "--format", "gpx"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.err.contains("1 event marker(s) without a position"));
        QXmlStreamReader xml(run.out);
        QStringList points;
        QStringList waypoints;
        bool in_waypoint = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("wpt"))
                in_waypoint = false;
            if (!xml.isStartElement())
                continue;
            // Checked on each start element, so an element written outside the GPX namespace fails
            // too.
            QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.topografix.com/GPX/1/1"));
            const QString position = xml.attributes().value("lat").toString() + " "
                + xml.attributes().value("lon").toString();
            if (xml.name() == QLatin1String("gpx"))
                QCOMPARE(xml.attributes().value("version").toString(), QStringLiteral("1.1"));
            else if (xml.name() == QLatin1String("trkpt"))
                points << position;
            else if (xml.name() == QLatin1String("wpt"))
                waypoints << position;
            // Set only after the position has been stored, so a waypoint gives position, name,
            // description in that order. The flag keeps a name or description elsewhere in the
            // file out of the list.
            in_waypoint = in_waypoint || xml.name() == QLatin1String("wpt");
            if (in_waypoint && (xml.name() == QLatin1String("name") || xml.name() == QLatin1String("desc")))
                waypoints << xml.readElementText();
        }
        // atEnd() is also true after a parse error, so broken XML ends the loop quietly and only
        // this check reports it.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(waypoints, QStringList({"54.5000000 -20.2500000", "Shot", "net <out> & 'away'"}));
        QCOMPARE(points, QStringList({"54.7187233 -20.5076000", "54.7353900 -20.5076000", "54.7687233 -20.5076000",
                                      "54.7853900 -20.5076000", "54.8020567 -20.5076000"}));
    }

    void tow_gives_the_span_of_the_tow()
    {
        RecordedFolder folder;
        for (int i = 0; i < 20; ++i)
            folder.add(full_sample(k_t0 + 3 * i, i));
        folder.finish();
        KoTowLog log(folder.path() + "/tows.jsonl");
        KoTow tow;
        tow.number = 1;
        // The tow runs from 9 to 18 s with both ends included, so the samples at 9, 12, 15 and 18
        // s give four rows.
        tow.start = k_t0 + 9;
        tow.end = k_t0 + 18;
        tow.last_time = tow.end;
        tow.open = false;
        QCOMPARE(log.append_tow_start(tow), QString());
        QCOMPARE(log.append_tow_end(tow), QString());
        const Run run = run_export({"--data", folder.path(), "--tow", "1", "--format", "csv"});
        QCOMPARE(run.exit_code, 0);
        const QStringList rows = rows_of(QString::fromUtf8(run.out));
        QCOMPARE(rows.size(), 1 + 4);
        QCOMPARE(rows[1].section(',', 0, 0), QStringLiteral("2023-11-14T22:13:29Z"));
        QCOMPARE(rows[4].section(',', 0, 0), QStringLiteral("2023-11-14T22:13:38Z"));

        const Run unknown = run_export({"--data", folder.path(), "--tow", "2", "--format", "csv"});
        // The arguments are well formed but the data has no such tow, hence 1; code 2 is for
        // arguments that are wrong in themselves.
        QCOMPARE(unknown.exit_code, 1);
        QVERIFY(unknown.err.contains("no tow 2"));
    }

    // --out replaces its file whole; the data folder is never written.
    void out_file_is_written_and_the_data_folder_left_alone()
    {
        RecordedFolder folder;
        for (int i = 0; i < 5; ++i)
            folder.add(full_sample(k_t0 + 3 * i, i));
        folder.finish();
        // Taken after finish(), because the recorder's own files would otherwise count as changes.
        const QStringList before = listing(folder.path());
        QTemporaryDir elsewhere;
        const QString out = elsewhere.path() + "/tow.csv";
        // Options are accepted both as --name=value and as two arguments; this call mixes the
        // forms.
        const Run run = run_export({"--data=" + folder.path(), "--from=" + QString::number(k_t0),
                                    "--to=2023-11-14T22:14:00Z", "--format=csv", "--out", out});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out, QByteArray());
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(rows_of(QString::fromUtf8(written.readAll())).size(), 1 + 5);
        QCOMPARE(listing(folder.path()), before);

        // The folder for the output file does not exist and is not created; the export fails
        // instead.
        const Run unwritable = run_export({"--data", folder.path(), "--from", "0", "--to", "1", "--format", "csv",
                                           "--out", elsewhere.path() + "/missing/tow.csv"});
        QCOMPARE(unwritable.exit_code, 1);
        QVERIFY(unwritable.err.contains("cannot write"));
        const Run no_folder = run_export({"--data", elsewhere.path() + "/none", "--from", "0", "--to", "1",
                                          "--format", "csv"});
        QCOMPARE(no_folder.exit_code, 1);
        QVERIFY(no_folder.err.contains("no data folder"));
    }

    // No row gives --data, so the refusal must come from the arguments themselves. The message is
    // only a part of the error text, so wording around it may change.
    void bad_arguments_exit_with_2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList span = {"--from", "0", "--to", "10"};
        QTest::newRow("nothing") << QStringList() << "give both --from and --to";
        QTest::newRow("no format") << span << "--format csv or --format gpx";
        QTest::newRow("unknown format") << (span + QStringList{"--format", "xml"}) << "csv or gpx, not xml";
        QTest::newRow("from alone") << QStringList{"--from", "0", "--format", "csv"} << "give both";
        QTest::newRow("not a time") << QStringList{"--from", "yesterday", "--to", "1", "--format", "csv"}
                                    << "not a time: yesterday";
        // 2023 is not a leap year, so the date must be refused, not moved on to 1 March.
        QTest::newRow("no such day") << QStringList{"--from", "2023-02-29T00:00:00Z", "--to", "1", "--format", "csv"}
                                     << "not a time";
        // Without the Z the time could mean different moments on different machines, so it is
        // refused.
        QTest::newRow("local time") << QStringList{"--from", "2023-02-01T00:00:00", "--to", "1", "--format", "csv"}
                                    << "not a time";
        QTest::newRow("reversed span") << QStringList{"--from", "10", "--to", "9", "--format", "csv"}
                                       << "--from lies after --to";
        QTest::newRow("tow and span") << (span + QStringList{"--tow", "1", "--format", "csv"}) << "exclude each other";
        QTest::newRow("tow zero") << QStringList{"--tow", "0", "--format", "csv"} << "not a tow number: 0";
        // --tow stands last so that nothing follows that could be taken as its value.
        QTest::newRow("value missing") << QStringList{"--format", "csv", "--tow"} << "--tow needs a value";
        QTest::newRow("given twice") << (span + QStringList{"--format", "csv", "--format", "gpx"}) << "given twice";
        QTest::newRow("unknown option") << (span + QStringList{"--format", "csv", "--zip"}) << "unknown argument: --zip";
    }
    void bad_arguments_exit_with_2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = run_export(arguments);
        QCOMPARE(run.exit_code, 2);
        // Nothing may reach standard output, or a redirected file would hold text that is not an
        // export.
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    }

    // The play dialog's export: both files in exports/ of the data folder, said where;
    // a name that is not a plain file name is refused.
    void export_service_writes_into_the_exports_folder()
    {
        RecordedFolder folder;
        for (int i = 0; i < 5; ++i)
            folder.add(full_sample(k_t0 + 3 * i, i));
        folder.finish();
        KoExportService service(folder.path());
        // The spy has to be connected before export_span() is called, or the signal could be
        // missed.
        QSignalSpy finished(&service, &KoExportService::sg_finished);
        const QString name = service.name_for(k_t0, 4);
        QCOMPARE(name, QStringLiteral("tow-4-20231114-221320"));
        // Tow number 0 stands for no tow and changes the prefix. The time in the name is the start
        // of the span in UTC.
        QCOMPARE(service.name_for(k_t0, 0), QStringLiteral("recording-20231114-221320"));
        QVERIFY(!service.export_span(k_t0, k_t0 + 12, QStringLiteral("../outside")));
        QVERIFY(!service.export_span(k_t0, k_t0 + 12, QStringLiteral("a/b")));
        QVERIFY(service.export_span(k_t0, k_t0 + 12, name));
        QVERIFY(service.is_busy());
        // One export at a time: a second call while busy is refused with false and is not queued.
        QVERIFY(!service.export_span(k_t0, k_t0 + 12, name));
        // wait() runs the event loop until the signal arrives or 20 s have passed, and returns
        // false on the timeout.
        QVERIFY(finished.wait(20000));
        QVERIFY(!service.is_busy());
        QCOMPARE(finished[0][0].toBool(), true);
        QVERIFY(finished[0][1].toString().contains(folder.path() + "/exports"));
        QFile csv(folder.path() + "/exports/" + name + ".csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(rows_of(QString::fromUtf8(csv.readAll())).size(), 1 + 5);
        QFile gpx(folder.path() + "/exports/" + name + ".gpx");
        QVERIFY(gpx.open(QIODevice::ReadOnly));
        // The space after trkpt limits the count to start tags with attributes, so closing tags
        // are not counted.
        QCOMPARE(gpx.readAll().count("<trkpt "), 5);

        // exports/ cannot be made: said so, nothing written.
        RecordedFolder blocked;
        blocked.finish();
        QVERIFY(write_file_here(blocked.path() + "/exports"));
        KoExportService failing(blocked.path());
        QSignalSpy failed(&failing, &KoExportService::sg_finished);
        // The call still returns true because the export was started; the failure to make the
        // folder is reported later, through the signal.
        QVERIFY(failing.export_span(k_t0, k_t0 + 12, name));
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed[0][0].toBool(), false);
        QVERIFY(failed[0][1].toString().startsWith("Export failed"));
    }

    void help_says_how()
    {
        const Run run = run_export({"--help"});
        QCOMPARE(run.exit_code, 0);
        // Both sides are put in lower case, so capitals in the help text do not matter. On a
        // failure the missing part is printed.
        for (const char* part : {"--from TIME", "--tow N", "--format", "--out FILE", "YYYY-MM-DDTHH:MM:SSZ",
                                 "exit codes", "port_tension_t"})
            QVERIFY2(run.out.toLower().contains(QByteArray(part).toLower()), part);
    }
};

// Makes a QCoreApplication, which needs no display and provides the event loop that the signal
// spies wait in. The .moc file is included because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestWarpExport)
#include "tst_warp_export.moc"
