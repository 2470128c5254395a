// The program's meter link in this process, fed by the simulator's meter over loopback,
// while the thread that runs it is held up far longer than the meter may stay silent:
// the readings wait for it in its event queue, so the meter must not be declared lost,
// and the readings go on once the thread is back.
#include "e2e_rig.h"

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

private slots:
    void held_up_thread_keeps_the_meter()
    {
        ko_test::AppDataFolder app_data;
        E2eRig rig;
        const QString nmea_to = QStringLiteral("udp:0:127.0.0.1:%1").arg(ko_test::free_udp_port());
        const QString error = rig.start_simulator({"--meter", "json", "--meter-link", "tcp-server:0", "--nmea-link", nmea_to});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject settings = rig.tension_port_settings();
        QVERIFY(!settings.isEmpty());
        for (auto it = settings.begin(); it != settings.end(); ++it)
            settings_set_value(it.key(), it.value().toVariant());
        // A poll a second: the meter counts as lost after 8 ticks without a reading.
        settings_set_value(QStringLiteral("tension_interval"), 1000);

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
};

QTEST_GUILESS_MAIN(TestE2eBusyThread)
#include "tst_e2e_busy_thread.moc"
