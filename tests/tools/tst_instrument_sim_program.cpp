// The instrument-sim program itself, run as a separate process.

#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QUdpSocket>
#include <QtTest>

// Starts the built program as a child process and judges it from outside, by exit code, output
// streams and the answers on its serial link. The table test lets it run to its own end. The other
// test keeps it running, learns the pseudo-terminal's path from standard output, opens that path
// as a serial port, polls it and then ends the process. The UDP socket bound in initTestCase stays
// open throughout, because one table row needs its port to be occupied.
class TestInstrumentSimProgram : public QObject {
    Q_OBJECT

    static QString program() { return QStringLiteral(KO_INSTRUMENT_SIM); }

    QUdpSocket m_taken;

private slots:
    // Port 0 lets the system pick a free port. The bind has to happen here, before the data
    // function puts localPort() into its arguments.
    void initTestCase() { QVERIFY(m_taken.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress)); }

    void help_and_bad_options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("stdout_text");
        QTest::addColumn<QString>("stderr_text");
        // An empty text column checks nothing, since contains("") is true for whatever was
        // printed.
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--meter-link" << "";
        QTest::newRow("bad option") << QStringList{"--meter", "xml"} << 2 << "" << "--meter: 'xml' is no protocol";
        // A local port this test holds without sharing it.
        QTest::newRow("port taken") << QStringList{"--meter-link", "none", "--nmea-link",
                                                   QStringLiteral("udp:127.0.0.1:%1:127.0.0.1:1").arg(m_taken.localPort())}
                                    << 1 << "" << "cannot bind";
    }
    void help_and_bad_options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit_code);
        QFETCH(QString, stdout_text);
        QFETCH(QString, stderr_text);
        QProcess sim;
        sim.start(program(), arguments);
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), exit_code);
        QVERIFY2(QString::fromUtf8(sim.readAllStandardOutput()).contains(stdout_text), qPrintable(stdout_text));
        const QString errors = QString::fromUtf8(sim.readAllStandardError());
        QVERIFY2(errors.contains(stderr_text), qPrintable(errors));
    }

    void prints_its_pseudo_terminal_and_answers_there_until_terminated()
    {
        QProcess sim;
        sim.start(program(), {"--meter", "line", "--meter-link", "pty", "--nmea-link", "none", "--verbose"});
        QByteArray out;
        // Output arrives in pieces, so it is collected until the ready line is there. The path is
        // then searched in the same text and must therefore be printed before it.
        QVERIFY(QTest::qWaitFor([&] { return (out += sim.readAllStandardOutput()).contains("ready\n"); }, 30000));
        const QRegularExpressionMatch path = QRegularExpression("meter: pseudo-terminal (\\S+)").match(QString::fromUtf8(out));
        QVERIFY2(path.hasMatch(), out.constData());

        QSerialPort line(path.captured(1));
        QVERIFY(line.open(QIODevice::ReadWrite));
        line.write("D\r");
        QByteArray answer;
        QVERIFY(QTest::qWaitFor([&] { return (answer += line.readAll()).endsWith("\r\n"); }, 30000));
        // Just the shape is fixed, not the readings: four groups of four upper-case hex digits,
        // then OK.
        QVERIFY(QRegularExpression("^[0-9A-F]{4} [0-9A-F]{4} [0-9A-F]{4} [0-9A-F]{4} OK\r\n$").match(answer).hasMatch());
        // --verbose shows what went out, line ends spelled out.
        QVERIFY(QTest::qWaitFor([&] { return (out += sim.readAllStandardOutput()).contains(" OK\\r\\n"); }, 30000));

        sim.terminate();
        QVERIFY(sim.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestInstrumentSimProgram)
#include "tst_instrument_sim_program.moc"
