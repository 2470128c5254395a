// The live path end to end: the simulator's tension meter on a real link, the monitor
// program reading it, and the length and tension sentences on the monitor's output port
// compared with what the meter sent and the simulator's trace, by the monitor's own
// arithmetic.

#include "e2e_rig.h"
#include "expected_output.h"
#include "meter_transcript.h"

#include <QtTest>

namespace {

constexpr int outputs_wanted = 10;
constexpr int output_timeout_ms = 60000;
// Once per second: a late timer tick may stretch one interval, none may come early.
constexpr qint64 shortest_mean_interval_ms = 900;
constexpr qint64 longest_mean_interval_ms = 1500;

} // namespace

class TestE2eLiveOutput : public QObject {
    Q_OBJECT

private slots:
    void output_follows_the_meter_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("link");
        QTest::newRow("JSON stream over TCP") << "json" << "tcp-server:0";
        QTest::newRow("line protocol over a pseudo-terminal") << "line" << "pty";
    }

    void output_follows_the_meter()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, link);
        E2eRig rig;
        QString error = rig.start_simulator({"--meter", protocol, "--meter-link", link, "--nmea-link", "none"});
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QJsonObject settings = rig.tension_port_settings();
        QVERIFY(!settings.isEmpty());
        error = rig.start_monitor(settings);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QTRY_VERIFY_WITH_TIMEOUT(rig.outputs().size() >= outputs_wanted || !rig.monitor_running(), output_timeout_ms);
        QVERIFY2(rig.monitor_running(), qPrintable(rig.monitor_errors()));
        const QVector<WarpOutput> outputs = rig.outputs();
        error = rig.stop_monitor();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        rig.stop_simulator();
        // Shut down by SIGTERM, it saved its settings (the defaults it added show that it
        // wrote the file) with the port sets as it was given them.
        const QJsonObject saved = rig.saved_settings();
        QVERIFY(!rig.given_settings().contains("tension_interval"));
        QVERIFY(saved.contains("tension_interval"));
        for (const QString& key : {"tension_device_mgr_port", "tension_device_mgr_port_1", "nmea_mgr_out", "nmea_mgr_out_1"})
            QVERIFY2(saved.value(key) == rig.given_settings().value(key), qPrintable(key));
        QVERIFY2(rig.stray_output_lines().isEmpty(), qPrintable(rig.stray_output_lines().join('|')));

        const MeterTranscript transcript(protocol == "json" ? MeterTranscript::Protocol::JsonStream
                                                            : MeterTranscript::Protocol::Line,
                                         rig.sim_lines());
        error = transcript.check_against_trace(rig.trace_path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ExpectedOutput expected(transcript.readings());
        QVector<int> reading_of_output;
        error = expected.match(outputs, &reading_of_output);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const qint64 mean_interval_ms = (outputs.last().at_ms - outputs.first().at_ms) / (outputs.size() - 1);
        QVERIFY2(mean_interval_ms >= shortest_mean_interval_ms && mean_interval_ms <= longest_mean_interval_ms,
                 qPrintable(QStringLiteral("one output every %1 ms").arg(mean_interval_ms)));
        // The output keeps up with the meter: it changes as the tow goes on, and the last
        // message comes from one of the newest readings.
        QSet<QByteArray> messages;
        for (const WarpOutput& output : outputs)
            messages.insert(output.sentences);
        QVERIFY2(messages.size() >= outputs_wanted / 2, qPrintable(QStringLiteral("%1 different messages of %2")
                                                                       .arg(messages.size())
                                                                       .arg(outputs.size())));
        const auto sent_before_last_output = std::count_if(
            transcript.readings().cbegin(), transcript.readings().cend(),
            [&outputs](const MeterSample& reading) { return reading.at_ms <= outputs.last().at_ms; });
        QVERIFY2(reading_of_output.last() >= sent_before_last_output - 3,
                 qPrintable(QStringLiteral("the last output is made of reading %1 of %2")
                                .arg(reading_of_output.last())
                                .arg(sent_before_last_output)));
    }
};

QTEST_GUILESS_MAIN(TestE2eLiveOutput)
#include "tst_e2e_live_output.moc"
