// The tow log file: what is appended reads back, the reader skips whatever is not a whole
// line of ours and reads the rest, a torn last line does not swallow the next one, a
// writer killed outright leaves only whole lines, and lines a full disk refused go once
// it has room again.

#include "data/ko_tow_log.h"
#include "tests/support/full_filesystem.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 k_t0 = 1700000000;

KoTow closed_tow(int number, qint64 start, qint64 end)
{
    KoTow tow;
    tow.number = number;
    tow.start = start;
    tow.end = end;
    tow.last_time = end;
    tow.open = false;
    tow.port_max_kg = 12000 + number;
    tow.starboard_max_kg = 11000 + number;
    tow.start_position = {true, 54.5, -20.25};
    tow.end_position = {true, -33.5, 151.2};
    return tow;
}

bool append_raw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Marker i: its own second and a text long enough that a page of the disk holds only
// about fifteen of them.
KoTowMarker numbered_marker(int i)
{
    const QString text = QStringLiteral("marker %1 ").arg(i, 4, 10, QLatin1Char('0'));
    return {k_t0 + i, KoMarkerKind::Note, text.leftJustified(KoTowLog::k_max_text_chars, QLatin1Char('.')), {}};
}

// The markers read are 0, 1, 2, ... each once and whole.
void check_numbered(const QVector<KoTowMarker>& markers, int count)
{
    QCOMPARE(markers.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(markers[i].time, k_t0 + i);
        QCOMPARE(markers[i].text, numbered_marker(i).text);
    }
}

} // namespace

class TestTowLog : public QObject {
    Q_OBJECT
private slots:
    void appended_entries_read_back()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/tows.jsonl";
        KoTowLog log(path);
        QCOMPARE(KoTowLog::read(path).tows.size(), 0);  // no file yet: an empty log
        const KoTow first = closed_tow(1, k_t0, k_t0 + 7200);
        QCOMPARE(log.append_tow_start(first), QString());
        QCOMPARE(log.append_tow_end(first), QString());
        KoTow open_tow = closed_tow(2, k_t0 + 9000, 0);
        open_tow.open = true;
        open_tow.last_time = k_t0 + 9000;
        open_tow.start_position = KoTowPosition();
        QCOMPARE(log.append_tow_start(open_tow), QString());
        open_tow.last_time = k_t0 + 9600;
        QCOMPARE(log.append_tow_progress(open_tow), QString());
        const QString text = QStringLiteral("трал \"на грунте\"\nвторая строка, 5 т");
        QCOMPARE(log.append_marker({k_t0 + 100, KoMarkerKind::OnBottom, text, {true, 54.5, -20.25}}), QString());

        const KoTowLogContents read = KoTowLog::read(path);
        QCOMPARE(read.skipped_lines, 0);
        QCOMPARE(read.tows.size(), 2);
        const KoTow& tow = read.tows[0];
        QCOMPARE(tow.number, 1);
        QCOMPARE(tow.start, k_t0);
        QCOMPARE(tow.end, k_t0 + 7200);
        QVERIFY(!tow.open);
        QCOMPARE(tow.port_max_kg, 12001);
        QCOMPARE(tow.starboard_max_kg, 11001);
        QCOMPARE(tow.start_position.latitude_deg, 54.5);
        QCOMPARE(tow.end_position.longitude_deg, 151.2);
        QVERIFY(read.tows[1].open);
        QVERIFY(!read.tows[1].start_position.valid);
        QCOMPARE(read.tows[1].last_time, k_t0 + 9600);
        QCOMPARE(read.tows[1].duration(), qint64(600));
        QCOMPARE(read.markers.size(), 1);
        QCOMPARE(read.markers[0].text, text);
        QCOMPARE(read.markers[0].kind, KoMarkerKind::OnBottom);
        // One line per entry, whatever the text held.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 5);
    }

    void reader_skips_what_is_not_ours_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not JSON") << QByteArray("{\"type\":\"marker\",");
        QTest::newRow("an array") << QByteArray("[1,2,3]");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
        QTest::newRow("unknown type") << QByteArray(R"({"type":"haul","time":1700000000})");
        QTest::newRow("no time") << QByteArray(R"({"type":"marker","kind":"shot"})");
        QTest::newRow("negative time") << QByteArray(R"({"type":"marker","time":-5,"kind":"shot"})");
        QTest::newRow("fractional time") << QByteArray(R"({"type":"marker","time":1700000000.5,"kind":"shot"})");
        QTest::newRow("time past 32 bits") << QByteArray(R"({"type":"marker","time":1e12,"kind":"shot"})");
        QTest::newRow("time as text") << QByteArray(R"({"type":"marker","time":"1700000000","kind":"shot"})");
        QTest::newRow("unknown kind") << QByteArray(R"({"type":"marker","time":1700000000,"kind":"party"})");
        QTest::newRow("text not a string") << QByteArray(R"({"type":"marker","time":1700000000,"kind":"note","text":7})");
        QTest::newRow("text too long")
            << QByteArray(R"({"type":"marker","time":1700000000,"kind":"note","text":")") + QByteArray(201, 'x') + "\"}";
        QTest::newRow("latitude alone")
            << QByteArray(R"({"type":"marker","time":1700000000,"kind":"note","latitude_deg":54})");
        QTest::newRow("latitude past the pole") << QByteArray(
            R"({"type":"marker","time":1700000000,"kind":"note","latitude_deg":91,"longitude_deg":0})");
        QTest::newRow("start without number") << QByteArray(R"({"type":"tow_start","time":1700000000})");
        QTest::newRow("second start of tow 1") << QByteArray(R"({"type":"tow_start","tow":1,"time":1700000500})");
        QTest::newRow("end of a tow never started")
            << QByteArray(R"({"type":"tow_end","tow":9,"time":1700009000,"port_max_kg":1,"starboard_max_kg":1})");
        QTest::newRow("end before its start")
            << QByteArray(R"({"type":"tow_end","tow":1,"time":1600000000,"port_max_kg":1,"starboard_max_kg":1})");
        QTest::newRow("end without maxima") << QByteArray(R"({"type":"tow_end","tow":1,"time":1700009000})");
        QTest::newRow("overlong line") << QByteArray(R"({"type":"marker","time":1700000000,"kind":"note","x":")")
                                              + QByteArray(KoTowLog::k_max_line_bytes, 'x') + "\"}";
    }
    // Each bad line sits between good ones: it alone is skipped.
    void reader_skips_what_is_not_ours()
    {
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString path = dir.path() + "/tows.jsonl";
        QVERIFY(append_raw(path, R"({"type":"tow_start","tow":1,"time":1700000000})"
                                 "\n"
                                 R"({"type":"marker","time":1700000100,"kind":"shot","text":"a"})"
                                 "\n"));
        QVERIFY(append_raw(path, line + "\n"));
        QVERIFY(append_raw(path, R"({"type":"tow_end","tow":1,"time":1700007200,"port_max_kg":9000,"starboard_max_kg":8000})"
                                 "\n"
                                 R"({"type":"marker","time":1700000200,"kind":"haul"})"
                                 "\n"));
        const KoTowLogContents read = KoTowLog::read(path);
        QCOMPARE(read.skipped_lines, 1);
        QCOMPARE(read.tows.size(), 1);
        QCOMPARE(read.tows[0].start, qint64(1700000000));
        QCOMPARE(read.tows[0].end, qint64(1700007200));
        QCOMPARE(read.tows[0].port_max_kg, 9000);
        QCOMPARE(read.markers.size(), 2);
        QCOMPARE(read.markers[1].kind, KoMarkerKind::Haul);
    }

    // A power cut tore the last line: it stays a line of its own, skipped, and the next
    // entry is whole.
    void torn_last_line_does_not_swallow_the_next()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/tows.jsonl";
        KoTowLog log(path);
        QCOMPARE(log.append_marker({k_t0, KoMarkerKind::Shot, "one", {}}), QString());
        QVERIFY(append_raw(path, R"({"type":"marker","time":17000)"));
        QCOMPARE(KoTowLog::read(path).skipped_lines, 1);
        QCOMPARE(log.append_marker({k_t0 + 5, KoMarkerKind::Catch, "two", {}}), QString());
        const KoTowLogContents read = KoTowLog::read(path);
        QCOMPARE(read.skipped_lines, 1);
        QCOMPARE(read.markers.size(), 2);
        QCOMPARE(read.markers[1].text, QStringLiteral("two"));
    }

    void refused_lines_go_once_the_disk_has_room_data()
    {
        QTest::addColumn<int>("lines_before");  // written while there was room; 0: no file yet
        QTest::addColumn<bool>("torn_tail");    // a power cut tore the last line before
        QTest::addColumn<int>("room_bytes");    // left on the disk besides the file's last page
        QTest::addColumn<bool>("by_retry");     // back for a retry, not for the next line
        // The file cannot be cut shorter: the part of a refused write that reached it stays.
        QTest::addColumn<bool>("append_only");
        QTest::newRow("no file yet, full, next line") << 0 << false << 0 << false << false;
        QTest::newRow("no file yet, full, retry") << 0 << false << 0 << true << false;
        QTest::newRow("lines, full, next line") << 3 << false << 0 << false << false;
        QTest::newRow("lines, a page of room, retry") << 3 << false << 4096 << true << false;
        QTest::newRow("torn tail, full, next line") << 3 << true << 0 << false << false;
        QTest::newRow("torn tail, a page of room, retry") << 3 << true << 4096 << true << false;
        QTest::newRow("append-only, full, next line") << 3 << false << 0 << false << true;
        QTest::newRow("append-only, torn tail, a page of room, retry") << 3 << true << 4096 << true << true;
    }
    // A full disk: what it refuses is cut back off the file and waits, so the file holds
    // what it held and whole lines only; once the disk has room every line is there, in
    // its order and once, and a torn line from before is the only one skipped. Where the
    // cut is refused, the whole lines that stayed are not written again, and the torn
    // rest is closed off as a line of its own.
    void refused_lines_go_once_the_disk_has_room()
    {
        QFETCH(int, lines_before);
        QFETCH(bool, torn_tail);
        QFETCH(int, room_bytes);
        QFETCH(bool, by_retry);
        QFETCH(bool, append_only);
        ko_test::FullFilesystem disk(64 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        const QString path = disk.path() + "/tows.jsonl";
        KoTowLog log(path);
        int next = 0;
        for (; next < lines_before; ++next)
            QCOMPARE(log.append_marker(numbered_marker(next)), QString());
        if (torn_tail)
            QVERIFY(append_raw(path, R"({"type":"marker","time":17000)"));
        if (append_only)
            QVERIFY(ko_test::FullFilesystem::set_append_only(path, true));
        int skipped = torn_tail ? 1 : 0;
        const QByteArray before = read_bytes(path);
        QVERIFY(disk.fill(room_bytes));

        // Far more than the room: the writes fail, some of them part way.
        const int appended = 60;
        QString error;
        for (const int end = next + appended; next < end; ++next)
            error = log.append_marker(numbered_marker(next));
        QVERIFY2(!error.isEmpty(), "the disk took every line");
        QVERIFY(log.pending_lines() > 0);
        const QByteArray during = read_bytes(path);
        QVERIFY(during.startsWith(before));
        const KoTowLogContents read_during = KoTowLog::read(path);
        skipped += append_only ? 1 : 0;
        QCOMPARE(read_during.skipped_lines, skipped);
        QCOMPARE(read_during.markers.size() + log.pending_lines(), next);
        check_numbered(read_during.markers, read_during.markers.size());
        // Trying again on a full disk changes nothing in the file.
        QVERIFY(!log.write_pending().isEmpty());
        QCOMPARE(read_bytes(path), during);

        // A page comes free, too little for all that waits: the file takes none of it,
        // or where the cut is refused, the whole lines that stayed count as written.
        QVERIFY(disk.fill(4096));
        QVERIFY(!log.write_pending().isEmpty());
        const KoTowLogContents read_partly = KoTowLog::read(path);
        if (append_only) {
            ++skipped;
            QVERIFY(read_partly.markers.size() > read_during.markers.size());
        } else {
            QCOMPARE(read_bytes(path), during);
        }
        QCOMPARE(read_partly.skipped_lines, skipped);
        QCOMPARE(read_partly.markers.size() + log.pending_lines(), next);
        check_numbered(read_partly.markers, read_partly.markers.size());

        disk.drain();
        if (by_retry)
            QCOMPARE(log.write_pending(), QString());
        else
            QCOMPARE(log.append_marker(numbered_marker(next++)), QString());
        QCOMPARE(log.pending_lines(), 0);
        const KoTowLogContents read = KoTowLog::read(path);
        QCOMPARE(read.skipped_lines, skipped);
        check_numbered(read.markers, next);
        QVERIFY(read_bytes(path).endsWith('\n'));
        QCOMPARE(log.write_pending(), QString());
        QCOMPARE(KoTowLog::read(path).markers.size(), next);
        if (append_only)
            QVERIFY(ko_test::FullFilesystem::set_append_only(path, false));
    }

    void killed_writer_leaves_whole_lines()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/tows.jsonl";
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(KO_TOW_LOG_CHILD), {path});
        QVERIFY(child.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("appended 300\n")) {
            QVERIFY2(child.waitForReadyRead(60000), "the writer did not report");
            said += child.readAllStandardOutput();
        }
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const KoTowLogContents read = KoTowLog::read(path);
        // At most the line being written when the signal came can be missing or torn.
        QVERIFY2(read.skipped_lines <= 1, qPrintable(QString::number(read.skipped_lines)));
        QVERIFY(read.markers.size() >= 300);
        for (int i = 0; i < read.markers.size(); ++i) {
            QCOMPARE(read.markers[i].time, k_t0 + i);
            QCOMPARE(read.markers[i].text.size(), KoTowLog::k_max_text_chars - 1);
            QVERIFY(read.markers[i].text.startsWith(QStringLiteral("%1 ").arg(i, 10, 10, QLatin1Char('0'))));
        }
        KoTowLog log(path);
        QCOMPARE(log.append_marker({k_t0 - 1, KoMarkerKind::Note, "after", {}}), QString());
        const KoTowLogContents after = KoTowLog::read(path);
        QCOMPARE(after.markers.size(), read.markers.size() + 1);
        QCOMPARE(after.markers.last().text, QStringLiteral("after"));
    }
};

QTEST_GUILESS_MAIN(TestTowLog)
#include "tst_tow_log.moc"
