// The alarms over the wire, program and simulator as separate processes: a tension limit
// under the simulated tension raises 001 and 002, their ALR sentences reach the output
// port, and an ACK sent by hand to an input port acknowledges 001 alone.

#include "e2e_rig.h"

#include "tests/support/free_ports.h"

#include <QJsonArray>
#include <QUdpSocket>
#include <QtTest>

namespace {

QByteArray with_checksum(const QByteArray& body)
{
    int sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// The ALR lines of the output with this number, condition and acknowledgement.
int alr_count(const E2eRig& rig, const QString& fields)
{
    int count = 0;
    for (const QString& line : rig.stray_output_lines()) {
        if (line.startsWith(QStringLiteral("$IIALR,")) && line.contains(fields))
            ++count;
    }
    return count;
}

}  // namespace

class TestE2eAlarms : public QObject {
    Q_OBJECT

private slots:
    void limit_under_the_tension_raises_alarms_and_an_ack_acknowledges()
    {
        E2eRig rig;
        QString error = rig.start_simulator({"--meter", "json", "--meter-link", "tcp-server:0", "--nmea-link", "none"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QJsonObject settings = rig.tension_port_settings();
        const quint16 ack_local = ko_test::free_udp_port();
        QUdpSocket bridge;
        QVERIFY(bridge.bind(QHostAddress::LocalHost, ko_test::free_udp_port()));
        settings.insert("nmea_mgr_in", QJsonArray{"nmea_mgr_in_1"});
        settings.insert("nmea_mgr_in_terminal_data_end", "\n");
        settings.insert("nmea_mgr_in_1", QJsonArray{"UdpPort", "127.0.0.1", QString::number(bridge.localPort()),
                                                    QString::number(ack_local)});
        settings.insert("output_enable", true);
        settings.insert("max_tension_alarm", true);
        settings.insert("max_tension_alarm_val", 0);
        error = rig.start_monitor(settings);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QTRY_VERIFY_WITH_TIMEOUT(alr_count(rig, ",001,A,V,PORT MAX TENSION*") > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(alr_count(rig, ",002,A,V,STBD MAX TENSION*") > 0, 60000);
        for (const QString& line : rig.stray_output_lines()) {
            if (line.startsWith(QStringLiteral("$IIALR,"))) {
                const QByteArray bytes = line.toLatin1();
                QCOMPARE(bytes, with_checksum(bytes.mid(1, bytes.indexOf('*') - 1)));
            }
        }

        // Sent until it lands: the input port opens on its own time.
        QTRY_VERIFY_WITH_TIMEOUT(
            (bridge.writeDatagram(with_checksum("CAACK,001"), QHostAddress::LocalHost, ack_local),
             alr_count(rig, ",001,A,A,PORT MAX TENSION*") > 0),
            60000);
        QCOMPARE(alr_count(rig, ",002,A,A,"), 0);
        QVERIFY(!rig.log_text().contains(QStringLiteral("неверное предложение ACK")));
        error = rig.stop_monitor();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestE2eAlarms)
#include "tst_e2e_alarms.moc"
