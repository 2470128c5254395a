// ALR out and ACK in: the sentences as a table checked by a checksum of the test's own,
// and both over real loopback links through the serial model.
#include "nmea/alarm_sentences.h"
#include "nmea/serial_model.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include "loopback_nmea_ports.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// The NMEA checksum worked out here, apart from the code under test.
QByteArray with_checksum(const QByteArray& body)
{
    int sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    // Hex output has no leading zero, so a sum below 16 is padded to two digits. The upper-casing
    // binds to those digits alone and leaves the body as given.
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

// The "Z" at the end of the rows' times makes them UTC, so the expected sentences do not depend on
// the time zone of the machine.
qint64 utc_ms(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

}  // namespace

class TestAlarmSentences : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;

private slots:
    // QtTest calls this before every test function and every data row, and cleanup() after each,
    // also after a failed one. Each run thus has an AppDataFolder of its own, made before any
    // model or setting is touched.
    void init() { m_app_data = std::make_unique<ko_test::AppDataFolder>(); }
    void cleanup() { m_app_data.reset(); }

    void alr_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("condition");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body");
        // The body is what stands between "$" and "*". It shows the number padded to three digits,
        // then A or V for the condition and A or V for the acknowledgement. Hundredths are cut,
        // not rounded: 12.345 s becomes 12.34.
        QTest::newRow("raised") << 1 << true << false << utc_ms("2026-12-19T05:40:12.345Z") << "PORT MAX TENSION"
                                << QByteArray("IIALR,054012.34,001,A,V,PORT MAX TENSION");
        // Rounding 59.999 s would give the impossible second 60.00; cutting gives 59.99.
        QTest::newRow("acknowledged") << 2 << true << true << utc_ms("2026-12-19T23:59:59.999Z")
                                      << "STBD MAX TENSION" << QByteArray("IIALR,235959.99,002,A,A,STBD MAX TENSION");
        QTest::newRow("ended unacknowledged") << 24 << false << false << utc_ms("2026-01-01T00:00:00.000Z")
                                              << "TRAWL SENSORS LOST"
                                              << QByteArray("IIALR,000000.00,024,V,V,TRAWL SENSORS LOST");
        QTest::newRow("normal again") << 9 << false << true << utc_ms("2026-06-30T12:05:07.100Z")
                                      << "TRAWL NEAR BOTTOM" << QByteArray("IIALR,120507.10,009,V,A,TRAWL NEAR BOTTOM");
        // Reserved and non-ASCII characters become blanks; the text stops at 30 characters.
        QTest::newRow("reserved characters, long text")
            << 3 << true << false << utc_ms("2026-12-19T05:40:12.000Z")
            << QString::fromUtf8("A,B*C$D!E\\F^G~H Ж 1234567890123456789012345")
            << QByteArray("IIALR,054012.00,003,A,V,A B C D E F G H   123456789012");
    }

    void alr()
    {
        QFETCH(int, number);
        QFETCH(bool, condition);
        QFETCH(bool, acknowledged);
        QFETCH(qint64, changed);
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        const QByteArray sentence = alarm_sentences::alr({number, condition, acknowledged, changed, text});
        QCOMPARE(sentence, with_checksum(body) + "\r\n");
        // 82 is the longest NMEA sentence, counted from "$" to the line end. The row with the
        // 30-character text comes to 60: a body of 54, plus "$", "*", two checksum digits and the
        // line end.
        QVERIFY(sentence.size() <= 82);
    }

    // Every row that is not Valid expects number 0, so a number from a refused line must not leak
    // out.
    void ack_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("number");
        QTest::newRow("any talker, line end") << with_checksum("IIACK,001") + "\r\n" << int(alarm_sentences::Ack::Valid) << 1;
        QTest::newRow("other talker, short number") << with_checksum("AKACK,21") << int(alarm_sentences::Ack::Valid) << 21;
        QTest::newRow("lower-case checksum") << with_checksum("CAACK,002").toLower().replace("$caack", "$CAACK")
                                             << int(alarm_sentences::Ack::Valid) << 2;
        // The right checksum is 54. The line is well formed otherwise, which sets BadChecksum
        // apart from Malformed.
        QTest::newRow("bad checksum") << QByteArray("$IIACK,001*00\r\n") << int(alarm_sentences::Ack::BadChecksum) << 0;
        QTest::newRow("no checksum") << QByteArray("$IIACK,001\r\n") << int(alarm_sentences::Ack::Malformed) << 0;
        // This row and the next two carry a correct checksum, so the number field alone makes them
        // Malformed: a letter in it, more than three digits, or nothing.
        QTest::newRow("letters") << with_checksum("IIACK,0A1") << int(alarm_sentences::Ack::Malformed) << 0;
        QTest::newRow("four digits") << with_checksum("IIACK,1001") << int(alarm_sentences::Ack::Malformed) << 0;
        QTest::newRow("empty number") << with_checksum("IIACK,") << int(alarm_sentences::Ack::Malformed) << 0;
        // A checksum that is not hexadecimal is Malformed and not BadChecksum, as there is no
        // value to compare.
        QTest::newRow("bad hex") << QByteArray("$IIACK,001*G1") << int(alarm_sentences::Ack::Malformed) << 0;
        // A correct sentence of another kind is NotAck, so that ordinary traffic on the port can
        // be told from a damaged ACK.
        QTest::newRow("another sentence") << with_checksum("GPRMC,1") << int(alarm_sentences::Ack::NotAck) << 0;
        QTest::newRow("garbage") << QByteArray("\x01\xff$") << int(alarm_sentences::Ack::NotAck) << 0;
    }

    void ack()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, result);
        QFETCH(int, number);
        const alarm_sentences::Ack ack = alarm_sentences::read_ack(line);
        QCOMPARE(int(ack.result), result);
        QCOMPARE(ack.number, number);
    }

    // An ACK datagram on a real UDP input port reaches the model's signal; a garbled one
    // is dropped and logged once.
    void ack_over_loopback_udp()
    {
        const quint16 local = LoopbackNmeaPorts::set_input();
        SerialModel model;
        QSignalSpy acknowledged(&model, &SerialModel::sg_alarm_acknowledged);
        // A datagram sent before the port is bound would be lost, so the test waits for the
        // connection first.
        QTRY_VERIFY(model.get_nmea_mgr_in()->is_connected("nmea_mgr_in_1"));
        QUdpSocket sender;
        // This has to be set before the warning is written, and the test fails if no such warning
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SerialModel::acknowledge: неверное предложение ACK"));
        // One datagram carries three lines. The first two have wrong checksums, 00 for 54 and 01
        // for 57, and the third is correct, so the one signal expected must come from the third.
        sender.writeDatagram("$IIACK,001*00\r\n$IIACK,002*01\r\n" + with_checksum("IIACK,002") + "\r\n",
                             QHostAddress::LocalHost, local);
        QTRY_COMPARE(acknowledged.count(), 1);
        QCOMPARE(acknowledged.at(0).at(0).toInt(), 2);
    }

    // ALR leaves on the output ports only while both switches are on; the reports of one
    // turn leave together, none replacing another.
    void alr_on_the_output_ports()
    {
        LoopbackNmeaPorts ports;
        QVERIFY(ports.set_output());
        SerialModel model;
        QTRY_VERIFY(model.get_nmea_mgr_out()->is_connected("nmea_mgr_out_1"));
        // Alarm 5 is reported twice below, each time with one of the two switches off, so it must
        // not appear in any datagram.
        const AlarmReport report{5, true, false, utc_ms("2026-12-19T05:40:12.000Z"), "STBD MAX LENGTH"};

        QVERIFY(!settings_value("output_enable").toBool());  // the default: nothing goes out
        QVERIFY(settings_value("alarm_output").toBool());
        model.sl_alarm_report(report);
        settings_set_value("output_enable", true);
        settings_set_value("alarm_output", false);
        model.sl_alarm_report(report);
        settings_set_value("alarm_output", true);
        // No event loop runs between this call and the next, so both reports belong to one turn
        // and must share a datagram.
        model.sl_alarm_report({6, false, true, report.changed_ms, "PORT MIN LENGTH"});
        model.sl_alarm_report({21, true, false, report.changed_ms, "POSITION LOST"});

        // This is the first datagram the port sent. Had either report of alarm 5 gone out, "005"
        // would stand here, so one comparison checks both switches as well as the joining and the
        // order.
        QCOMPARE(ports.next_output_datagram(), with_checksum("IIALR,054012.00,006,V,A,PORT MIN LENGTH") + "\r\n"
                                                   + with_checksum("IIALR,054012.00,021,A,V,POSITION LOST") + "\r\n");
    }
};

QTEST_GUILESS_MAIN(TestAlarmSentences)
#include "tst_alarm_sentences.moc"
