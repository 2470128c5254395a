// The program's meter link in this process, fed by the simulator's meter over loopback,
// while the thread that runs it is held up far longer than the meter may stay silent:
// the readings wait for it in its event queue, so the meter must not be declared lost,
// its filter must not start again as after a loss, and the readings go on once the
// thread is back.
#include "e2e_rig.h"
#include "expected_output.h"
#include "meter_transcript.h"

#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"

#include <QJsonArray>
#include <QtTest>

#include <chrono>
#include <thread>

class TestE2eBusyThread : public QObject {
    Q_OBJECT

    // The simulator's meter, and the settings that point the program's meter link at it.
    static QString start_meter(E2eRig& rig)
    {
        const QString nmea_to = QStringLiteral("udp:0:127.0.0.1:%1").arg(ko_test::free_udp_port());
        const QString error = rig.start_simulator({"--meter", "json", "--meter-link", "tcp-server:0", "--nmea-link", nmea_to});
        if (!error.isEmpty())
            return error;
        const QJsonObject settings = rig.tension_port_settings();
        if (settings.isEmpty())
            return QStringLiteral("no settings for the meter's link");
        for (auto it = settings.begin(); it != settings.end(); ++it)
            settings_set_value(it.key(), it.value().toVariant());
        // A poll a second: the meter counts as lost after 8 ticks without a reading.
        settings_set_value(QStringLiteral("tension_interval"), 1000);
        return QString();
    }

private slots:
    void held_up_thread_keeps_the_meter()
    {
        ko_test::AppDataFolder app_data;
        E2eRig rig;
        const QString error = start_meter(rig);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        TensionDevice meter;
        QStringList errors;
        connect(&meter, &TensionDevice::sg_error, this, [&errors](const QString& text) { errors << text; });
        int packets = 0;
        connect(&meter, &TensionDevice::sg_tensor_packet, this, [&packets] { ++packets; });
        QTRY_VERIFY_WITH_TIMEOUT(meter.is_connected() && packets >= 3, 60000);
        int losses = 0;
        connect(&meter, &TensionDevice::connectedChanged, this, [&] { losses += meter.is_connected() ? 0 : 1; });

        std::this_thread::sleep_for(std::chrono::seconds(12));
        const int packets_before = packets;
        QTRY_VERIFY_WITH_TIMEOUT(packets >= packets_before + 5, 60000);
        QCOMPARE(losses, 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral("; "))));
        QVERIFY(meter.is_connected());
    }

    // The meter went on sending while the thread was held: the readings that waited are
    // averaged with those before, as readings a second apart are, not as the first of a
    // meter that came back after a silence.
    void held_up_thread_keeps_the_filter()
    {
        ko_test::AppDataFolder app_data;
        E2eRig rig;
        const QString error = start_meter(rig);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        TensionDevice meter;
        QVector<KoDataTensionStruct> packets;
        connect(&meter, &TensionDevice::sg_tensor_packet, this,
                [&packets](const KoDataTensionStruct& packet) { packets.append(packet); });
        QTRY_VERIFY_WITH_TIMEOUT(meter.is_connected() && packets.size() >= 3, 60000);

        // Longer than a reading stays valid, shorter than the 8 ticks after which the
        // meter is lost.
        std::this_thread::sleep_for(std::chrono::seconds(7));
        const int packets_before = int(packets.size());
        QTRY_VERIFY_WITH_TIMEOUT(packets.size() >= packets_before + 12, 60000);
        const QVector<KoDataTensionStruct> taken = packets;
        rig.stop_simulator();

        // The simulator's console is read on a thread of its own, which the hold did not
        // stop: its readings are a second apart all through.
        const MeterTranscript transcript(MeterTranscript::Protocol::JsonStream, rig.sim_lines());
        const QString trace_error = transcript.check_against_trace(rig.trace_path());
        QVERIFY2(trace_error.isEmpty(), qPrintable(trace_error));
        const QVector<MeterSample>& readings = transcript.readings();
        for (int k = 1; k < readings.size(); ++k) {
            QVERIFY2(readings.at(k).at_ms - readings.at(k - 1).at_ms <= ExpectedOutput::reading_valid_for_ms,
                     qPrintable(QStringLiteral("the meter itself was silent before reading %1").arg(k)));
        }
        const ExpectedOutput expected(readings);
        // Each packet is the filter's value after one of the readings, in order.
        int reading = 0;
        for (int i = 0; i < taken.size(); ++i) {
            const KoDataTensionStruct& packet = taken.at(i);
            const auto made_by = [&packet](const FilteredReading& made) {
                return made.r_kg == packet.r_tension && made.l_kg == packet.l_tension && made.r_length == packet.r_length
                    && made.l_length == packet.l_length;
            };
            while (reading < expected.reading_count() && !made_by(expected.filtered_after(reading)))
                ++reading;
            QVERIFY2(reading < expected.reading_count(),
                     qPrintable(QStringLiteral("packet %1 of %2 (%3 kg, %4 kg, %5 m, %6 m; the hold ended before packet %7) "
                                               "is the filter's value after no reading in order")
                                    .arg(i)
                                    .arg(taken.size())
                                    .arg(packet.r_tension)
                                    .arg(packet.l_tension)
                                    .arg(packet.r_length)
                                    .arg(packet.l_length)
                                    .arg(packets_before)));
        }
    }
};

QTEST_GUILESS_MAIN(TestE2eBusyThread)
#include "tst_e2e_busy_thread.moc"
