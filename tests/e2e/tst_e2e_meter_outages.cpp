// The meter falls silent, or its link drops, while the monitor program reads it over
// TCP: the output stops and comes back, and every message it sends is still made of
// the readings by the monitor's arithmetic.

#include "e2e_rig.h"
#include "expected_output.h"
#include "meter_transcript.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int outage_timeout_ms = 90000;
// A pause of the output longer than this is taken for the output having stopped.
constexpr qint64 output_pause_ms = 2500;
// The monitor drops a silent meter after 8 poll ticks of 1000 ms; its output, once per
// second, carries the last reading until then.
constexpr int fewest_outputs_of_a_silent_meter = 6;
constexpr int most_outputs_of_a_silent_meter = 9;
// The tension port tries to reopen every 10 s.
constexpr qint64 reopen_bound_ms = 10000 + 5000;

int first_pause(const QVector<WarpOutput>& outputs)
{
    for (int i = 1; i < outputs.size(); ++i) {
        if (outputs.at(i).at_ms - outputs.at(i - 1).at_ms > output_pause_ms)
            return i;
    }
    return -1;
}

} // namespace

class TestE2eMeterOutages : public QObject {
    Q_OBJECT

    std::unique_ptr<E2eRig> m_rig;
    QVector<WarpOutput> m_outputs;
    QVector<int> m_reading_of_output;
    QVector<MeterSample> m_readings;
    QString m_log;

    // Runs the JSON-stream meter over TCP with these faults until `done`, then ends
    // both programs and matches the output with the readings.
    void run(const QString& faults, const std::function<bool()>& done)
    {
        m_rig = std::make_unique<E2eRig>();
        QString error = m_rig->start_simulator(
            {"--meter", "json", "--meter-link", "tcp-server:0", "--nmea-link", "none", "--meter-faults", faults});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = m_rig->start_monitor(m_rig->tension_port_settings());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(done() || !m_rig->monitor_running(), outage_timeout_ms);
        QVERIFY2(m_rig->monitor_running(), qPrintable(m_rig->monitor_errors()));
        m_outputs = m_rig->outputs();
        m_log = m_rig->log_text();
        error = m_rig->stop_monitor();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_rig->stop_simulator();
        QVERIFY2(m_rig->stray_output_lines().isEmpty(), qPrintable(m_rig->stray_output_lines().join('|')));

        const MeterTranscript transcript(MeterTranscript::Protocol::JsonStream, m_rig->sim_lines());
        error = transcript.check_against_trace(m_rig->trace_path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_readings = transcript.readings();
        error = ExpectedOutput(m_readings).match(m_outputs, &m_reading_of_output);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The message the monitor sends once the readings from `first` to `last` are all the
    // filter holds: their average, none from before.
    QByteArray made_of_readings(int first, int last) const
    {
        int r_sum = 0;
        int l_sum = 0;
        for (int i = first; i <= last; ++i) {
            r_sum += m_readings.at(i).r_raw;
            l_sum += m_readings.at(i).l_raw;
        }
        const int n = last - first + 1;
        return ExpectedOutput::sentences(m_readings.at(last).r_length, m_readings.at(last).l_length, r_sum / n,
                                         l_sum / n);
    }

    QString sim_notices() const
    {
        QStringList notices;
        for (const SimLine& line : m_rig->sim_lines()) {
            if (!line.text.startsWith(QLatin1String("meter >")))
                notices << QStringLiteral("%1 %2").arg(line.at_ms).arg(line.text);
        }
        return notices.join('\n');
    }

private slots:
    void cleanup() { m_rig.reset(); }

    void output_stops_after_the_timeout_ticks_and_comes_back()
    {
        // Silent in seconds 12 to 21 (and again from 24 on, after the case has ended).
        run("silence:12:10", [this] {
            const int pause = first_pause(m_rig->outputs());
            return pause > 0 && m_rig->outputs().size() >= pause + 2;
        });
        if (QTest::currentTestFailed())
            return;
        const int pause = first_pause(m_outputs);
        QVERIFY(pause > 0);
        const int last_heard = m_reading_of_output.at(pause - 1);
        QVERIFY2(last_heard + 1 < m_readings.size(), "no reading after the silence");
        const qint64 silence_ms = m_readings.at(last_heard + 1).at_ms - m_readings.at(last_heard).at_ms;
        QVERIFY2(silence_ms > 8000, qPrintable(QStringLiteral("the output paused, the meter only %1 ms").arg(silence_ms)));

        const int outputs_of_the_last_reading = int(std::count(m_reading_of_output.cbegin(),
                                                               m_reading_of_output.cbegin() + pause, last_heard));
        QVERIFY2(outputs_of_the_last_reading >= fewest_outputs_of_a_silent_meter
                     && outputs_of_the_last_reading <= most_outputs_of_a_silent_meter,
                 qPrintable(QStringLiteral("%1 outputs after the meter fell silent").arg(outputs_of_the_last_reading)));
        // Back only once the meter speaks again, from the new readings.
        QVERIFY(m_reading_of_output.at(pause) > last_heard);
        QVERIFY(m_outputs.at(pause).at_ms >= m_readings.at(last_heard + 1).at_ms);
        // The filter starts afresh: the first message back carries only what the meter
        // measured since it spoke again.
        QCOMPARE(m_outputs.at(pause).sentences, made_of_readings(last_heard + 1, m_reading_of_output.at(pause)));
        qInfo("silence of %lld ms: %d outputs carried the last reading, output paused %lld ms", silence_ms,
              outputs_of_the_last_reading, m_outputs.at(pause).at_ms - m_outputs.at(pause - 1).at_ms);
    }

    void port_reopens_after_a_disconnect_and_output_resumes()
    {
        // The simulator drops its clients in seconds 15 and 16 and listens again at 17.
        qint64 back_at = -1;
        qint64 reconnected_at = -1;
        run("disconnect:15:2", [&] {
            back_at = m_rig->sim_line_time("^meter: link back$");
            reconnected_at = back_at < 0 ? -1 : m_rig->sim_line_time("^meter: client .* connected$", back_at);
            const auto& outputs = m_rig->outputs();
            return reconnected_at > 0 && outputs.size() >= 2 && outputs.at(outputs.size() - 2).at_ms > reconnected_at;
        });
        if (QTest::currentTestFailed())
            return;
        const qint64 dropped_at = m_rig->sim_line_time("^meter: link dropped$");
        QVERIFY(dropped_at > 0);
        QVERIFY2(reconnected_at - back_at <= reopen_bound_ms,
                 qPrintable(QStringLiteral("reconnected %1 ms after the server listened again (dropped at %2 ms, back "
                                           "at %3 ms); the monitor's log:\n%4\nthe simulator's errors:\n%5\n%6")
                                .arg(reconnected_at - back_at)
                                .arg(dropped_at)
                                .arg(back_at)
                                .arg(m_log, m_rig->sim_errors(), sim_notices())));

        int outputs_while_dropped = 0;
        int first_after = -1;
        for (int i = 0; i < m_outputs.size(); ++i) {
            outputs_while_dropped += m_outputs.at(i).at_ms > dropped_at && m_outputs.at(i).at_ms < reconnected_at;
            if (first_after < 0 && m_outputs.at(i).at_ms > reconnected_at)
                first_after = i;
        }
        // One message may have been on its way when the link dropped.
        QVERIFY2(outputs_while_dropped <= 1, qPrintable(QStringLiteral("%1 outputs without a meter").arg(outputs_while_dropped)));
        QVERIFY(first_after > 0);
        QVERIFY(m_readings.at(m_reading_of_output.at(first_after)).at_ms > reconnected_at);
        int first_reading_back = m_reading_of_output.at(first_after);
        while (first_reading_back > 0 && m_readings.at(first_reading_back - 1).at_ms > reconnected_at)
            --first_reading_back;
        QCOMPARE(m_outputs.at(first_after).sentences,
                 made_of_readings(first_reading_back, m_reading_of_output.at(first_after)));
        qInfo("reconnected %lld ms after the server listened again, output back %lld ms after that",
              reconnected_at - back_at, m_outputs.at(first_after).at_ms - reconnected_at);
    }
};

QTEST_GUILESS_MAIN(TestE2eMeterOutages)
#include "tst_e2e_meter_outages.moc"
