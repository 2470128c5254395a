// The monitor program as the operator starts it: one copy per data folder, a lock left
// by a crash, and the questions --help and --version, each in a child process with a
// temporary data folder of its own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

class Monitor {
public:
    explicit Monitor(const QString& data_home, const QStringList& arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // A child killed on purpose has no leaks worth reporting.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(KO_WARP_MONITOR), arguments);
        if (m_process.waitForStarted(30000))
            m_pid = m_process.processId();
    }
    ~Monitor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }
    QProcess& process() { return m_process; }
    // Kept: QProcess forgets it once the process has ended.
    qint64 pid() const { return m_pid; }

private:
    QProcess m_process;
    qint64 m_pid = 0;
};

QString read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The entries one process wrote, by the process id in their headers; an entry runs on
// to the next header.
QStringList entries_of(const QString& log, qint64 pid)
{
    const QRegularExpression header(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}\\t\\[(\\d+)\\] \\[\\d+\\]:"),
                                    QRegularExpression::MultilineOption);
    QStringList entries;
    QRegularExpressionMatchIterator it = header.globalMatch(log);
    QRegularExpressionMatch current;
    const auto take = [&](int end) {
        if (current.hasMatch() && current.captured(1).toLongLong() == pid)
            entries << log.mid(current.capturedEnd(), end - current.capturedEnd()).chopped(1);
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch next = it.next();
        take(next.capturedStart());
        current = next;
    }
    take(log.size());
    return entries;
}

} // namespace

class TestMonitorProgram : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    QString folder() const { return m_home.path() + QStringLiteral("/warp-monitor"); }
    QString log() const { return read_all(folder() + QStringLiteral("/log.txt")); }

    // The window exists once the renderer choice is logged and the main file loaded;
    // by then the lock is held and the raise requests are listened for.
    bool wait_until_running(const Monitor& monitor)
    {
        for (int waited = 0; waited < 60000; waited += 50) {
            const QStringList entries = entries_of(log(), monitor.pid());
            if (entries.filter(QStringLiteral("RendererChoice::apply")).size() == 1
                && QFile::exists(folder() + QStringLiteral("/warp-monitor.lock")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        QDir(folder()).removeRecursively();
    }

    void a_second_copy_is_refused_and_raises_the_first()
    {
        Monitor first(m_home.path());
        QVERIFY(wait_until_running(first));
        const QString settings_before = read_all(folder() + QStringLiteral("/settings.json"));

        Monitor second(m_home.path(), {QStringLiteral("dev")});
        QVERIFY(second.process().waitForFinished(20000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 3);
        const QString said = QString::fromLocal8Bit(second.process().readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("warp-monitor already runs with the data folder")), qPrintable(said));
        // One line and nothing else: no banner, no settings store, no port.
        const QStringList entries = entries_of(log(), second.pid());
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries.first().startsWith(QStringLiteral("W: 'StartUp: монитор уже запущен с папкой данных ")),
                 qPrintable(entries.first()));
        QCOMPARE(read_all(folder() + QStringLiteral("/settings.json")), settings_before);
        QTRY_VERIFY_WITH_TIMEOUT(!entries_of(log(), first.pid())
                                      .filter(QStringLiteral("StartUp::raise_window: вторая копия просит показать окно"))
                                      .isEmpty(),
                                 20000);

        // The first copy runs on and ends as ever, leaving no lock behind.
        QCOMPARE(first.process().state(), QProcess::Running);
        first.process().terminate();
        QVERIFY(first.process().waitForFinished(60000));
        QCOMPARE(first.process().exitCode(), 0);
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/warp-monitor.lock")));
    }

    void a_lock_left_by_a_crash_is_taken_over()
    {
        {
            Monitor crashed(m_home.path());
            QVERIFY(wait_until_running(crashed));
            ::kill(static_cast<pid_t>(crashed.pid()), SIGKILL);
            QVERIFY(crashed.process().waitForFinished(30000));
        }
        QVERIFY(QFile::exists(folder() + QStringLiteral("/warp-monitor.lock")));

        Monitor next(m_home.path());
        QVERIFY(wait_until_running(next));
        QVERIFY(!entries_of(log(), next.pid()).filter(QStringLiteral("Korvel Tension Application")).isEmpty());
        next.process().terminate();
        QVERIFY(next.process().waitForFinished(60000));
        QCOMPARE(next.process().exitCode(), 0);
    }

    void questions_print_and_end_without_a_window_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: ";
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: ";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << "Usage: ";
        QTest::newRow("--version") << QStringList{"--version"} << "warp-monitor 1.0.2.34\n";
        QTest::newRow("-v beside the words") << QStringList{"dev", "-v", "panel"} << "warp-monitor 1.0.2.34\n";
    }

    void questions_print_and_end_without_a_window()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        Monitor asked(m_home.path(), arguments);
        QVERIFY(asked.process().waitForFinished(20000));
        QCOMPARE(asked.process().exitCode(), 0);
        const QString out = QString::fromLocal8Bit(asked.process().readAllStandardOutput());
        QVERIFY2(out.startsWith(printed), qPrintable(out));
        if (printed.startsWith(QStringLiteral("Usage"))) {
            QVERIFY(out.contains(QStringLiteral("--version")));
            QVERIFY(out.contains(QStringLiteral("  dev ")));
            QVERIFY(out.contains(QStringLiteral("  panel ")));
        }
        // Nothing started: no log, no settings, no lock.
        QVERIFY(!QDir(folder()).exists());
    }
};

QTEST_GUILESS_MAIN(TestMonitorProgram)
#include "tst_monitor_program.moc"
