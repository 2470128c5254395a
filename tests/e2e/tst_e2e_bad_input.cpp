// Garbage bursts, split messages and bad checksums from the simulator on the meter link
// and on an NMEA input: the monitor program keeps running, its output stays what the
// readings make by its arithmetic, and its log gets no more than one line per burst.

#include "e2e_rig.h"
#include "expected_output.h"
#include "meter_transcript.h"
#include "tests/support/free_ports.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int outputs_wanted = 10;
constexpr int output_timeout_ms = 60000;
// Goes into the simulator's fault argument and into the bound on log entries, so the two stay in
// step.
constexpr int bad_checksum_every_s = 3;
// Finds entries by their time and date stamp followed by a tab, so an entry spanning several lines
// counts once. Without the multiline option ^ would match only at the start of the log.
const QRegularExpression log_entry_start(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}\\t"),
                                         QRegularExpression::MultilineOption);
// The start banner: the session header and the system version.
constexpr int banner_entries = 2;

int count_lines(const QVector<SimLine>& console, const QString& prefix)
{
    return int(std::count_if(console.cbegin(), console.cend(),
                             [&prefix](const SimLine& line) { return line.text.startsWith(prefix); }));
}

} // namespace

class TestE2eBadInput : public QObject {
    Q_OBJECT

private slots:
    // The two rows take both paths of MeterTranscript: JSON objects with TCP clients to count, and
    // lines over a pseudo-terminal that has none.
    void monitor_rides_out_bad_input_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("link");
        QTest::newRow("JSON stream over TCP") << "json" << "tcp-server:0";
        QTest::newRow("line protocol over a pseudo-terminal") << "line" << "pty";
    }

    // Collects outputs from the running pair of processes, ends both, and only then rebuilds from
    // console and trace what the monitor should have sent.
    void monitor_rides_out_bad_input()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, link);
        E2eRig rig;
        // Picked first, since the simulator's link argument and the monitor's input settings both
        // name it.
        const quint16 nmea_in = ko_test::free_udp_port();
        QString error = rig.start_simulator(
            {"--meter", protocol, "--meter-link", link, "--meter-faults", "garbage:2:64,split:5",
             "--nmea-link", QStringLiteral("udp:0:%1").arg(nmea_in), "--nmea-rate", "4", "--nmea-faults",
             QStringLiteral("garbage:2:200,split:4,bad-checksum:%1").arg(bad_checksum_every_s)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The link argument gives the simulator's own port as 0, so the real one is read from its
        // console.
        const QString nmea_from = rig.sim_capture("^nmea: UDP 127\\.0\\.0\\.1:(\\d+) to ");
        QVERIFY(!nmea_from.isEmpty());
        QJsonObject settings = rig.tension_port_settings();
        QVERIFY(!settings.isEmpty());
        settings.insert("nmea_mgr_in", QJsonArray{"nmea_mgr_in_1"});
        settings.insert("nmea_mgr_in_terminal_data_end", "\n");
        settings.insert("nmea_mgr_in_1", QJsonArray{"UdpPort", "127.0.0.1", nmea_from, QString::number(nmea_in)});
        error = rig.start_monitor(settings);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Stops waiting as soon as the monitor ends, so the next check shows its stderr instead of
        // a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(rig.outputs().size() >= outputs_wanted || !rig.monitor_running(), output_timeout_ms);
        QVERIFY2(rig.monitor_running(), qPrintable(rig.monitor_errors()));
        // Outputs and log are copied before the shutdown, so nothing it adds to the log counts
        // against the bursts.
        const QVector<WarpOutput> outputs = rig.outputs();
        const QString log = rig.log_text();
        error = rig.stop_monitor();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Takes in the rest of the console before the transcript is built from it: each output
        // must find its reading there.
        rig.stop_simulator();
        QVERIFY2(rig.stray_output_lines().isEmpty(), qPrintable(rig.stray_output_lines().join('|')));

        const MeterTranscript transcript(protocol == "json" ? MeterTranscript::Protocol::JsonStream
                                                            : MeterTranscript::Protocol::Line,
                                         rig.sim_lines());
        // Without a minimum, a run that met hardly any garbage would pass and prove nothing.
        QVERIFY2(transcript.garbage_bursts() >= 3, "the meter sent too little garbage to tell");
        error = transcript.check_against_trace(rig.trace_path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVector<int> reading_of_output;
        error = ExpectedOutput(transcript.readings()).match(outputs, &reading_of_output);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const int nmea_garbage = count_lines(rig.sim_lines(), "nmea > [");
        QVERIFY2(nmea_garbage >= 3, "the NMEA talkers sent too little garbage to tell");
        QFile trace(rig.trace_path());
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const int seconds = int(trace.readAll().count('\n'));
        // Each garbage burst and each bad checksum may cost one log entry; split messages get no
        // allowance. With 15 meter bursts, 14 NMEA bursts and 30 trace lines, one a second, the
        // bound is 15 + 14 + 10 = 39.
        const int bursts = transcript.garbage_bursts() + nmea_garbage + seconds / bad_checksum_every_s;
        const int entries = int(log.count(log_entry_start));
        // An empty log would meet the upper bound too, so the session header has to be there
        // first.
        QVERIFY2(log.contains("Begin log session"), qPrintable(log));
        QVERIFY2(entries - banner_entries <= bursts,
                 qPrintable(QStringLiteral("%1 log entries for %2 bursts:\n%3").arg(entries - banner_entries).arg(bursts).arg(log)));
        qInfo("%d outputs from %d readings, %d bursts (meter garbage %d, NMEA garbage %d), %d log entries past the banner",
              int(outputs.size()), int(transcript.readings().size()), bursts, transcript.garbage_bursts(), nmea_garbage,
              entries - banner_entries);
    }
};

QTEST_GUILESS_MAIN(TestE2eBadInput)
#include "tst_e2e_bad_input.moc"
