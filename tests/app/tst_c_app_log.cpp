/*
 * Checks what the application log puts in its file: the text of an entry by type and mode, whole
 * entries from two threads, the holding back of repeats, and messages raised during start-up or by
 * a fatal error. The tests share the single cAppLog instance that initTestCase points at a
 * temporary folder, and init resets its clock, held entries, file and mode before each test.
 * Results are read back from the file with the headers stripped, since time and ids vary. Two
 * cases need a process of their own: they start this same executable with an environment variable
 * set, and main then plays the child instead of running the tests.
 */
#include "app/c_app_log.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "ports/port.h"
#include "tests/support/app_data_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// "hh:mm:ss dd/MM/yyyy\t[pid] [tid]:" at the start of an entry.
const QRegularExpression k_header(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}\\t\\[(\\d+)\\] \\[(\\d+)\\]:"),
                                  QRegularExpression::MultilineOption);

// A file that cannot be opened gives a null string, which compares equal to an empty one, so
// "nothing was logged" holds whether the file is missing or empty.
QString read_all(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The file's content with every header removed.
QString bodies(const QString& path)
{
    // The header pattern stops at its colon, so what is left of each entry is its text and its
    // closing line feed: a warning "x" leaves "W: 'x'\n".
    return read_all(path).remove(k_header);
}

// Counts entries rather than lines: the pattern is anchored at a line start, so the further lines
// of a multi-line message add nothing.
int header_count(const QString& path)
{
    int count = 0;
    auto it = k_header.globalMatch(read_all(path));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

class TestAppLog : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Neither "sub" nor "folder" exists yet, so the log has to create both. Folder and name
        // are joined as they stand, hence the leading slash in the name.
        cAppLog::instance()->init(m_dir.path() + QStringLiteral("/sub/folder"), QStringLiteral("/log.txt"), false);
        m_path = m_dir.path() + QStringLiteral("/sub/folder/log.txt");
        QCOMPARE(cAppLog::instance()->file_path(), m_path);
    }

    void init()
    {
        // Each test starts with no entry held back from an earlier one.
        cAppLog::instance()->set_clock([] { return QDateTime::currentDateTime(); });
        // The clock is replaced first because an earlier test may have left one that refers to its
        // own local variable. The flush comes before the removal, so that anything it writes goes
        // into the file about to be deleted and not into this test's result.
        cAppLog::instance()->flush_repeats(true);
        QFile::remove(m_path);
        cAppLog::instance()->set_dev_mode(false);
    }

    void entry_text_by_type_and_mode_data()
    {
        // An empty "expected" means that the message must leave no entry at all, not an entry
        // without text.
        QTest::addColumn<bool>("dev");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        QTest::newRow("normal debug") << false << int(QtDebugMsg) << QByteArray("a.cpp") << 3 << "hi" << "";
        QTest::newRow("normal info") << false << int(QtInfoMsg) << QByteArray("a.cpp") << 3 << "hi" << "hi\n";
        QTest::newRow("normal warning") << false << int(QtWarningMsg) << QByteArray("a.cpp") << 3 << "hi"
                                        << "W: 'hi'\n";
        QTest::newRow("normal critical") << false << int(QtCriticalMsg) << QByteArray("a.cpp") << 3 << "hi"
                                         << "!!! C: 'hi'\n";
        // Percent marks in a message must come through untouched; filling a template with the
        // message first and other values afterwards would replace them.
        QTest::newRow("normal %2 kept") << false << int(QtWarningMsg) << QByteArray("a.cpp") << 3 << "x %2 %1 y"
                                        << "W: 'x %2 %1 y'\n";
        QTest::newRow("dev debug") << true << int(QtDebugMsg) << QByteArray("a.cpp") << 3 << "hi" << "D: 'hi'\n";
        QTest::newRow("dev info") << true << int(QtInfoMsg) << QByteArray("a.cpp") << 3 << "hi" << "hi\n";
        // In developer mode a warning has a space before the line break and a critical message has
        // none. The rows compare exact text, so this difference and the uneven quotes around the
        // file name are part of the expected format.
        QTest::newRow("dev warning") << true << int(QtWarningMsg) << QByteArray("ports/port.cpp") << 42 << "hi"
                                     << "W: 'hi' \n\t\t\tfile : 'ports/port.cpp'' line: '42'\n";
        // A null QByteArray becomes a null file pointer in the test body, as in a build where the
        // call site carries no context.
        QTest::newRow("dev warning no context") << true << int(QtWarningMsg) << QByteArray() << 0 << "hi"
                                                << "W: 'hi' \n\t\t\tfile : ''' line: '0'\n";
        QTest::newRow("dev critical") << true << int(QtCriticalMsg) << QByteArray("b.cpp") << 7 << "hi"
                                      << "!!! C: 'hi'\n\t\t\tfile : 'b.cpp'' line: '7'\n";
        QTest::newRow("dev %2 kept") << true << int(QtWarningMsg) << QByteArray("b.cpp") << 7 << "%2 and %3"
                                     << "W: '%2 and %3' \n\t\t\tfile : 'b.cpp'' line: '7'\n";
        QTest::newRow("cyrillic") << false << int(QtWarningMsg) << QByteArray() << 0 << "Порт закрыт"
                                  << "W: 'Порт закрыт'\n";
    }

    void entry_text_by_type_and_mode()
    {
        QFETCH(bool, dev);
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, message);
        QFETCH(QString, expected);

        cAppLog::instance()->set_dev_mode(dev);
        // QMessageLogger keeps the bare pointer to the file name, so the fetched byte array has to
        // stay alive until the message is sent.
        QMessageLogger logger(file.isNull() ? nullptr : file.constData(), line, nullptr);
        // The message goes in as an argument of "%s": used as the format itself, the rows with
        // "%2" would be read as conversions.
        switch (type) {
        case QtDebugMsg: logger.debug("%s", qUtf8Printable(message)); break;
        case QtInfoMsg: logger.info("%s", qUtf8Printable(message)); break;
        case QtWarningMsg: logger.warning("%s", qUtf8Printable(message)); break;
        case QtCriticalMsg: logger.critical("%s", qUtf8Printable(message)); break;
        }
        QCOMPARE(bodies(m_path), expected);
        QCOMPARE(header_count(m_path), expected.isEmpty() ? 0 : 1);
    }

    void header_names_process_and_thread()
    {
        qWarning("x");
        const QRegularExpressionMatch match = k_header.match(read_all(m_path));
        QVERIFY(match.hasMatch());
        // The first captured number must be this process's id. The thread id is only required to
        // be positive.
        QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
        QVERIFY(match.captured(2).toLongLong() > 0);
    }

    void message_with_line_feeds_is_one_entry()
    {
        qWarning("first\nsecond\nthird");
        QCOMPARE(header_count(m_path), 1);
        QCOMPARE(bodies(m_path), QStringLiteral("W: 'first\nsecond\nthird'\n"));
    }

    void qml_debug_slot_quotes_like_the_debug_stream()
    {
        // The slot's text is quoted twice: the debug stream adds double quotes and escapes those
        // inside, then the entry adds single ones. So Canvas не готов "x" ends as '"Canvas не
        // готов \"x\""'. In normal mode the same call leaves nothing.
        cAppLog::instance()->debug(QStringLiteral("Canvas не готов \"x\""));
        QCOMPARE(read_all(m_path), QString());

        cAppLog::instance()->set_dev_mode(true);
        cAppLog::instance()->debug(QStringLiteral("Canvas не готов \"x\""));
        QCOMPARE(bodies(m_path), QStringLiteral("D: '\"Canvas не готов \\\"x\\\"\"'\n"));
    }

    void memory_report_only_in_developer_mode()
    {
        cAppLog::instance()->report_memory();
        QCOMPARE(read_all(m_path), QString());

        cAppLog::instance()->set_dev_mode(true);
        cAppLog::instance()->report_memory();
        const QString text = bodies(m_path);
        // The pattern has no multiline option, so its anchors span the whole text: exactly these
        // two debug entries, in this order. The figures differ by machine and are matched as
        // digits only.
        QVERIFY2(QRegularExpression(QStringLiteral("^D: 'Использование памяти:  \"\\[Пиковая: \\d+Mb\\]\\[Текущая: \\d+Mb\\]\"'\n"
                                                   "D: 'Память компьютера:  \"\\[Использовано: \\d+%\\]\"'\n$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }

    void two_threads_write_whole_entries()
    {
        // Tag and index make each of the 600 texts different, so none is held back as a repeat and
        // the count can be exact. The tag is captured by value because the outer call has returned
        // before the thread runs.
        constexpr int per_thread = 300;
        auto writer = [](char tag) {
            return QThread::create([tag] {
                for (int i = 0; i < per_thread; ++i)
                    qWarning("%c-entry-%d-end", tag, i);
            });
        };
        QThread* a = writer('a');
        QThread* b = writer('b');
        a->start();
        b->start();
        // Both threads must have ended before they are deleted, as destroying a running QThread
        // aborts the program, and before the file is counted.
        QVERIFY(a->wait(30000));
        QVERIFY(b->wait(30000));
        delete a;
        delete b;

        QCOMPARE(header_count(m_path), 2 * per_thread);
        // With the headers gone each entry is one line. Two entries mixed together would break the
        // count or fail the pattern below.
        const QStringList lines = bodies(m_path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2 * per_thread);
        const QRegularExpression whole(QStringLiteral("^W: '[ab]-entry-\\d+-end'$"));
        for (const QString& line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }

    void warning_call_site_carries_file_and_line()
    {
        // Built in the debug and in the release configuration: both keep the context.
        cAppLog::instance()->set_dev_mode(true);
        // Holds the number of the line right after this one, so the warning has to stay directly
        // below it.
        const int line = __LINE__ + 1;
        qWarning("from a call site");
        QCOMPARE(bodies(m_path), QStringLiteral("W: 'from a call site' \n\t\t\tfile : '%1'' line: '%2'\n")
                                     .arg(QString::fromUtf8(__FILE__))
                                     .arg(line));
    }

    void init_never_waits_for_itself()
    {
        // An empty folder name makes mkpath warn while the log starts; the warning is
        // logged like any other.
        QTemporaryDir cwd;
        // Runs in a child because the log of this process is already started, and because a start
        // that locks up can then be killed after 30 s instead of hanging the whole test run.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KO_LOG_INIT_CHILD"), QStringLiteral("log.txt"));
        child.setProcessEnvironment(env);
        // With an empty folder name the log's path is just "log.txt", relative to the working
        // directory, so the child gets a temporary one.
        child.setWorkingDirectory(cwd.path());
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        const bool finished = child.waitForFinished(30000);
        if (!finished)
            child.kill();
        QVERIFY2(finished, "the log waited for its own lock");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Both texts are required in this order: the warning raised inside init must be neither
        // lost nor written after the later one.
        QCOMPARE(QString(read_all(cwd.filePath(QStringLiteral("log.txt")))).remove(k_header),
                 QStringLiteral("W: 'QDir::mkpath: Empty or null file name'\nW: 'after init'\n"));
    }

    void a_repeated_entry_is_written_once_a_minute_with_its_count()
    {
        // The log's clock reads this variable by reference, so moving "now" moves the log's time
        // without waiting.
        QDateTime now(QDate(2026, 6, 1), QTime(12, 0, 0));
        cAppLog::instance()->set_clock([&now] { return now; });
        // The first of the five is written and four are held; the three sent 30 s later make seven
        // held.
        for (int i = 0; i < 5; ++i)
            qWarning("same again");
        now = now.addSecs(30);
        for (int i = 0; i < 3; ++i)
            qWarning("same again");
        // Another text is its own entry, at once.
        qWarning("something else");
        QCOMPARE(bodies(m_path), QStringLiteral("W: 'same again'\nW: 'something else'\n"));
        QVERIFY(read_all(m_path).startsWith(QStringLiteral("12:00:00 01/06/2026\t[")));

        // A minute after it was written, the next one goes with the count held back.
        now = now.addSecs(31);
        // This is 61 s after the first was written, so it goes out at once with the seven held
        // back, not counting itself. The next call starts a new count of one.
        qWarning("same again");
        qWarning("same again");
        QCOMPARE(bodies(m_path), QStringLiteral("W: 'same again'\nW: 'something else'\nW: 'same again' (повторов: 7)\n"));

        // A burst that ends: its count is written once its minute has passed.
        cAppLog::instance()->flush_repeats();
        // Still three headers: the minute of the held entry has not passed, and an unforced flush
        // leaves it alone.
        QCOMPARE(header_count(m_path), 3);
        now = now.addSecs(61);
        cAppLog::instance()->flush_repeats();
        QVERIFY(bodies(m_path).endsWith(QStringLiteral("W: 'same again' (повторов: 1)\n")));
        QCOMPARE(header_count(m_path), 4);
        // Once its count is written nothing is held, so flushing again adds no entry.
        cAppLog::instance()->flush_repeats();
        QCOMPARE(header_count(m_path), 4);

        // A clock set back does not hold an entry back for as long.
        qWarning("stepped");
        // An hour back makes the elapsed time negative. Taken simply as "less than a minute", it
        // would hold the entry until the clock had caught up.
        now = now.addSecs(-3600);
        qWarning("stepped");
        QVERIFY(bodies(m_path).endsWith(QStringLiteral("W: 'stepped'\nW: 'stepped'\n")));
    }

    void a_babbling_meter_adds_one_entry_a_minute()
    {
        // The meter's link in raw mode, fed an object that never ends: its receive
        // buffer overflows over and over.
        ko_test::AppDataFolder app_data;
        QTcpServer meter;
        QVERIFY(meter.listen(QHostAddress::LocalHost, 0));
        const QString id = QStringLiteral("tension_device_mgr_port_1");
        // The settings are stored before the device is built, because the connection is expected
        // right after construction with no further call. Port 0 above let the system pick a free
        // port, so the number is read from the server.
        settings_set_value(QStringLiteral("tension_device_mgr_port"), QStringList{id});
        settings_set_value(id, QStringList{"TcpPort", "127.0.0.1", QString::number(meter.serverPort())});
        TensionDevice device;
        QVERIFY(meter.waitForNewConnection(10000));
        QTcpSocket* link = meter.nextPendingConnection();
        QTRY_VERIFY(device.port()->is_connected());

        // An object whose last number runs on for 6144 digits and never reaches its closing brace,
        // so no complete reading ever forms.
        const QByteArray babble = QByteArray("{\"pwrR\":1,\"LenR\":2,\"pwrL\":3,\"LenL\":") + QByteArray(6 * 1024, '7');
        const auto overflows = [&device] {
            return device.port()->get_monitor().count(QStringLiteral("Receive buffer overflow, cleared."));
        };
        QElapsedTimer clock;
        clock.start();
        // The 30 s limit is shorter than the minute between repeats, so a slow run cannot make a
        // second log entry due. The port's monitor shows how many overflows really happened.
        while (overflows() < 20 && clock.elapsed() < 30000) {
            link->write(babble);
            link->waitForBytesWritten(100);
            QCoreApplication::processEvents();
        }
        QVERIFY2(overflows() >= 20, qPrintable(QString::number(overflows())));
        QCOMPARE(bodies(m_path).count(QStringLiteral("Очистка буфера приема из-за переполнения")), 1);
    }

    void fatal_is_written_before_the_process_ends()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KO_LOG_FATAL_CHILD"), m_dir.path());
        // Keeps AddressSanitizer from handling the abort itself, which could end the child with an
        // ordinary exit code instead of the crash expected below.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_abort=0"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QString(read_all(m_dir.path() + QStringLiteral("/fatal.txt"))).remove(k_header),
                 QStringLiteral("F: 'the end'\n"));
    }
};

// The child roles are tested before the test object exists, so a child never runs the tests or
// starts children of its own. The fatal branch needs no return, since qFatal ends the process.
int main(int argc, char* argv[])
{
    const QByteArray fatal_folder = qgetenv("KO_LOG_FATAL_CHILD");
    if (!fatal_folder.isEmpty()) {
        QCoreApplication app(argc, argv);
        cAppLog::instance()->init(QString::fromLocal8Bit(fatal_folder), QStringLiteral("/fatal.txt"), false);
        qFatal("the end");
    }
    if (qEnvironmentVariableIsSet("KO_LOG_INIT_CHILD")) {
        QCoreApplication app(argc, argv);
        cAppLog::instance()->init(QString(), qEnvironmentVariable("KO_LOG_INIT_CHILD"), false);
        qWarning("after init");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestAppLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_c_app_log.moc"
