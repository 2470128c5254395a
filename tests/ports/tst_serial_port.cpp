/*
 * Runs the serial transport against pseudo-terminals, whose master end plays the device, and
 * checks its text conversions on their own. The table-driven tests call SerialPort directly, while
 * the others put it inside a Port and watch two records: PortEvents for what was signalled, and
 * the monitor for what was logged. Most of them wait for the ready event before they send anything
 * or take the device away. Expected results are polled with the QTRY macros, which keep the event
 * loop running in the meantime.
 */
#include "port_test_support.h"

#include "ports/port.h"
#include "ports/serial_port.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace port_test;
using namespace ko_test;

namespace {

// Gives the full six-element list, so a test that uses it does not depend on the defaults for
// missing elements.
QStringList serial_list(const QString& name, const QString& speed = QStringLiteral("115200"))
{
    return {QStringLiteral("SerialPort"), name, speed, QStringLiteral("8"), QStringLiteral("NoParity"),
            QStringLiteral("OneStop")};
}

} // namespace

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    // No property list is given here, so the device name is still the default "-", and that is
    // reported with a text of its own rather than as a missing device.
    void unchosen_port_never_opens()
    {
        Port port(new SerialPort);
        port.set_reopen_interval(50);
        PortEvents events(&port);
        port.update_property_port();
        const QString error = QStringLiteral("Error open port: Serial port not choosed");
        // Waiting for the second failed attempt gives the next check its meaning: the monitor logs
        // each failure, while the error event comes once for the repeated text.
        QTRY_VERIFY(port.get_monitor().count(error) >= 2);
        QVERIFY(port.get_monitor().contains(QStringLiteral("Try port opening...")));
        QCOMPARE(events.errors, QStringList{error});
        // Between two attempts the state may be Idle or OpenRequested, never Open.
        QVERIFY(port.state() != Port::Open);
        QVERIFY(!port.get_monitor().contains(QStringLiteral("Port opened successful.")));
    }

    void absent_device_is_not_found()
    {
        Port port(new SerialPort);
        PortEvents events(&port);
        QVERIFY(port.set_property(serial_list(QStringLiteral("/dev/no-such-serial-device")), true));
        QTRY_COMPARE(events.errors.size(), 1);
        QCOMPARE(events.errors.first(),
                 QStringLiteral("Error open port: Not found or busy Serial port: /dev/no-such-serial-device"));
    }

    void set_property_takes_what_is_given_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("result");
        const QStringList defaults{"SerialPort", "-", "4800", "8", "NoParity", "OneStop"};
        // A short list is completed from the defaults: "COM3" and "9600" are taken, then 8,
        // NoParity and OneStop are filled in. Three elements, the tag included, are the least that
        // is accepted.
        QTest::newRow("three elements") << QStringList{"SerialPort", "COM3", "9600"} << true
                                        << QStringList{"SerialPort", "COM3", "9600", "8", "NoParity", "OneStop"};
        QTest::newRow("five elements") << QStringList{"SerialPort", "COM4", "38400", "7", "EvenParity"} << true
                                       << QStringList{"SerialPort", "COM4", "38400", "7", "EvenParity", "OneStop"};
        // Values are stored as given, with no check at this stage: "y" is kept as the speed, and
        // "Data5" is not turned into "5".
        QTest::newRow("all six") << QStringList{"SerialPort", "x", "y", "Data5", "5", "TwoStop"} << true
                                 << QStringList{"SerialPort", "x", "y", "Data5", "5", "TwoStop"};
        // A refused list changes nothing, so each of these rows expects the defaults back in full.
        QTest::newRow("other tag") << QStringList{"UdpPort", "COM3", "9600"} << false << defaults;
        QTest::newRow("two elements") << QStringList{"SerialPort", "COM3"} << false << defaults;
        QTest::newRow("empty") << QStringList{} << false << defaults;
    }

    void set_property_takes_what_is_given()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, accepted);
        QFETCH(QStringList, result);
        SerialPort serial;
        QCOMPARE(serial.set_property(list), accepted);
        QCOMPARE(serial.get_property(), result);
    }

    void settings_texts_convert_by_name_or_number_data()
    {
        QTest::addColumn<QString>("data_bits");
        QTest::addColumn<int>("expected_data_bits");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<int>("expected_parity");
        QTest::addColumn<QString>("stop_bits");
        QTest::addColumn<int>("expected_stop_bits");
        // The expected numbers are QSerialPort's enum values, which do not follow the wording:
        // OddParity is 3, and a stop-bits value of 3 means one and a half, with 2 for two.
        QTest::newRow("names") << "Data8" << 8 << "OddParity" << 3 << "OneAndHalfStop" << 3;
        QTest::newRow("numbers") << "8" << 8 << "3" << 3 << "3" << 3;
        QTest::newRow("seven even two") << "7" << 7 << "EvenParity" << 2 << "2" << 2;
        // Text that cannot be converted gives 0. For parity that equals NoParity; for data bits
        // and stop bits it matches no enum value, so a caller can tell it from a real setting.
        QTest::newRow("garbage") << "eight" << 0 << "odd" << 0 << "" << 0;
        // Being a number is not enough. Parity 1 lies in a gap of the enum, between NoParity at 0
        // and EvenParity at 2, and so becomes 0 as well.
        QTest::newRow("out of range") << "9" << 0 << "1" << 0 << "4" << 0;
    }

    void settings_texts_convert_by_name_or_number()
    {
        QFETCH(QString, data_bits);
        QFETCH(int, expected_data_bits);
        QFETCH(QString, parity);
        QFETCH(int, expected_parity);
        QFETCH(QString, stop_bits);
        QFETCH(int, expected_stop_bits);
        QCOMPARE(int(SerialPort::data_bits_from_text(data_bits)), expected_data_bits);
        QCOMPARE(int(SerialPort::parity_from_text(parity)), expected_parity);
        QCOMPARE(int(SerialPort::stop_bits_from_text(stop_bits)), expected_stop_bits);
    }

    void device_errors_have_their_texts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << int(QSerialPort::NoError) << QString();
        // QSerialPort reports a wait that merely ran out as TimeoutError, which is normal on a
        // quiet line, so it must give no text, just like NoError.
        QTest::newRow("wait timed out") << int(QSerialPort::TimeoutError) << QString();
        QTest::newRow("unplugged") << int(QSerialPort::DeviceNotFoundError) << QStringLiteral("Port not found:/dev/ttyUSB0");
        QTest::newRow("no permission") << int(QSerialPort::PermissionError)
                                       << QStringLiteral("Port is unavailable:/dev/ttyUSB0");
        QTest::newRow("gone away") << int(QSerialPort::ResourceError) << QStringLiteral("Port is unavailable:/dev/ttyUSB0");
        // An error without a wording of its own passes on the device's message, and the port name
        // is not added.
        QTest::newRow("anything else") << int(QSerialPort::ReadError) << QStringLiteral("device says why");
    }

    void device_errors_have_their_texts()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(SerialPort::error_text(QSerialPort::SerialPortError(error), QStringLiteral("/dev/ttyUSB0"),
                                        QStringLiteral("device says why")),
                 text);
    }

    void pseudo_terminal_carries_lines_both_ways()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        // Checked before the Port below opens the same device.
        QVERIFY(SerialPort::is_present_and_free(pty.slave_path()));
        Port port(new SerialPort);
        port.set_terminator("\n");
        PortEvents events(&port);
        QVERIFY(port.set_property(serial_list(pty.slave_path()), true));
        QTRY_COMPARE(events.ready, 1);
        QVERIFY(port.is_connected());
        QVERIFY(pty.write("$GPZDA,1\r\n$GPZDA,2\r\n"));
        // The terminator is "\n" alone, yet the lines arrive without their "\r" too. Both come
        // from a single write, so this also shows that one chunk is split into separate lines.
        QTRY_COMPARE(events.lines, (QList<QByteArray>{"$GPZDA,1", "$GPZDA,2"}));
        QVERIFY(port.get_monitor().contains(QStringLiteral("<$GPZDA,2")));
        port.write_line("$PKORV,out\r\n");
        QByteArray received;
        // The macro evaluates this expression again on each poll, so the pieces add up in received
        // and the line may arrive in several reads.
        QTRY_VERIFY((received += pty.read_available()).contains("$PKORV,out\r\n"));
    }

    void a_line_that_never_falls_silent_is_still_handed_on()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        Port port(new SerialPort);
        port.set_terminator("\n");
        PortEvents events(&port);
        QVERIFY(port.set_property(serial_list(pty.slave_path()), true));
        QTRY_COMPARE(events.ready, 1);
        // Bytes every millisecond: the line never has the silence that ends a read, so
        // only the cap on a read's length lets the lines out while the stream goes on.
        std::atomic<bool> stop{false};
        // Set when the writer leaves its loop for whatever reason, including a failed write, so
        // that the wait below does not go on for a stream that is already over.
        std::atomic<bool> stream_ended{false};
        std::thread stream([&] {
            QElapsedTimer clock;
            clock.start();
            while (!stop.load() && clock.elapsed() < 20000 && pty.write("$GPZDA,1\n"))
                QThread::usleep(1000);
            stream_ended = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!events.lines.isEmpty() || stream_ended.load(), 20000);
        // Must be read before stop is set. Afterwards the stream ends in any case, and the flag
        // would no longer tell whether the line came out while bytes were still flowing.
        const bool during_the_stream = !stream_ended.load();
        stop = true;
        // Joined before the next check, because a failing QVERIFY returns from the function, and
        // destroying a thread that is still joinable terminates the program.
        stream.join();
        QVERIFY(during_the_stream);
        QCOMPARE(events.lines.first(), QByteArray("$GPZDA,1"));
    }

    void vanished_device_is_reported_once_and_reopened_when_back()
    {
        // A stable name for the device, as /dev/serial/by-id gives one to a USB adapter.
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("by-id-adapter"));
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(pty->ok());
        // The port is given only the link's path, so the same property list can lead to a
        // different terminal later on.
        QVERIFY(QFile::link(pty->slave_path(), link));

        Port port(new SerialPort);
        port.set_reopen_interval(100);
        port.set_terminator("\n");
        PortEvents events(&port);
        QVERIFY(port.set_property(serial_list(link), true));
        QTRY_COMPARE(events.ready, 1);
        pty->release_slave();
        QVERIFY(pty->write("one\n"));
        QTRY_COMPARE(events.lines, QList<QByteArray>{"one"});

        pty->close_all();
        // The system hands the freed terminal number to the next pseudo-terminal opened,
        // maybe by another test: the stable name goes away with the device, as it does
        // for an unplugged adapter.
        QFile::remove(link);
        QTRY_COMPARE(events.stop, 1);
        QCOMPARE(events.errors.size(), 1);
        QVERIFY2(events.errors.first().startsWith(QStringLiteral("Port read error: ")), qPrintable(events.errors.first()));
        const QString not_found = QStringLiteral("Error open port: Not found or busy Serial port: ") + link;
        // Two failed reopenings must show in the monitor while the error count stays at one: the
        // loss was already reported by the read error.
        QTRY_VERIFY(port.get_monitor().count(not_found) >= 2);
        QCOMPARE(events.errors.size(), 1);

        auto back = std::make_unique<PtyPair>();
        QVERIFY(back->ok());
        QVERIFY(QFile::link(back->slave_path(), link));
        // A second ready event without another set_property call shows that the port reopened by
        // itself, through the link that now points to the new terminal.
        QTRY_COMPARE(events.ready, 2);
        back->release_slave();
        QVERIFY(back->write("two\n"));
        QTRY_COMPARE(events.lines, (QList<QByteArray>{"one", "two"}));
        QCOMPARE(events.errors.size(), 1);
    }

    void device_vanishing_during_a_blocked_write_is_reported_at_once()
    {
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(pty->ok());
        Port port(new SerialPort);
        // A minute between attempts keeps reopening out of the ten-second wait below, so its
        // failures cannot mix with the error being counted.
        port.set_reopen_interval(60000);
        PortEvents events(&port);
        QVERIFY(port.set_property(serial_list(pty->slave_path(), QStringLiteral("300")), true));
        QTRY_COMPARE(events.ready, 1);
        pty->release_slave();
        // Nobody reads the master end: the terminal's buffer fills and the write waits.
        port.write_raw(QByteArray(1024 * 1024, 'w'));
        QTRY_VERIFY(port.get_monitor().contains(QStringLiteral("> Raw Req")));
        pty->close_all();
        // The write gives up on the failed device instead of waiting out its 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(events.stop, 1, 10000);
        QCOMPARE(events.errors.size(), 1);
        // The failure carries the read error's prefix even though a write was in progress.
        QVERIFY2(events.errors.first().startsWith(QStringLiteral("Port read error: ")), qPrintable(events.errors.first()));
    }

    void destruction_ends_a_worker_blocked_in_write()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto port = std::make_unique<Port>(new SerialPort);
        PortEvents events(port.get());
        QVERIFY(port->set_property(serial_list(pty.slave_path(), QStringLiteral("300")), true));
        QTRY_COMPARE(events.ready, 1);
        // Nobody reads the master end: the terminal's buffer fills and the write blocks.
        port->write_raw(QByteArray(1024 * 1024, 'w'));
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("> Raw Req")));
        // The monitor entry shows that the request was taken up, not that the write is already
        // stuck, so the worker gets a little longer to fill the buffer.
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        port.reset();
        // The bound is far below the 30 s that a blocked write may wait, so destruction that sat
        // out the write would fail here.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
