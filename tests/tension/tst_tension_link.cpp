// TensionDevice against a scripted meter at the other end of a loopback TCP link: the
// bytes it sends for each command, and what it makes of what the meter sends back.

#include "ports/port.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"

#include "meter_object.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// The id under which the manager knows its first port. It is also the settings key that holds the
// properties of that port.
const QString port_id = QStringLiteral("tension_device_mgr_port_1");

// The meter's end of the link, a TCP server on the loopback: records what the device
// sends, sends what the test scripts.
class ScriptedMeter : public QObject {
public:
    // Port 0 lets the system pick a free port, so that test runs side by side do not collide. The
    // handler is connected before listening starts, so no connection can be missed.
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { received.append(m_socket->readAll()); });
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    // Usable only after listen(), because the port number is not known earlier.
    QStringList port_property() const
    {
        return {QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(m_server.serverPort())};
    }

    bool has_connection() const { return m_socket != nullptr; }
    // Grows until a test clears it. TCP may deliver a command in pieces, so the tests wait for the
    // full content with QTRY_COMPARE.
    QByteArray received;

    // Needs an accepted connection, which init waits for. flush() hands the bytes to the system at
    // once; otherwise they would wait for the event loop, which one test deliberately holds up.
    void send(const QByteArray& bytes)
    {
        m_socket->write(bytes);
        m_socket->flush();
    }

private:
    QTcpServer m_server;
    // Set when the device connects and not cleared afterwards. The socket belongs to the server
    // and is deleted with it.
    QTcpSocket* m_socket = nullptr;
};

// A command frame, its length field and marker and its check value in hexadecimal.
QByteArray frame(const char* length_and_marker_hex, const char* check_hex, const QByteArray& text)
{
    // The binary head has 16 bytes: 2 fixed, 4 for length and marker, 10 for the check value. The
    // text and a line feed follow, so the 32 characters for 250 ms make 49 bytes in all.
    return QByteArray::fromHex(QByteArray("fffe") + length_and_marker_hex + check_hex) + text + '\n';
}

} // namespace

// The device opens a real TCP port here and reaches the meter through the event loop, so results
// are awaited with the QTRY macros. Only the poll ticks are still made by hand. To show that
// something did not happen, a test first waits for an event that must come later, or counts the
// requests in the port's monitor.
class TestTensionLink : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;
    std::unique_ptr<ScriptedMeter> m_meter;
    std::unique_ptr<TensionDevice> m_device;
    // Records the blocks the port hands on: argument 0 is the content of the receive buffer,
    // argument 1 its size.
    std::unique_ptr<QSignalSpy> m_blocks;
    QVector<KoDataTensionStruct> m_packets;

    QTimer* poll_timer() const { return m_device->findChild<QTimer*>(QStringLiteral("tension_poll_timer")); }

    // Counts in the sending port's own monitor, so it needs no waiting and can also show that
    // nothing was sent.
    int raw_requests() const { return m_device->port()->get_monitor().count(QStringLiteral("> Raw Req")); }

    // Waits until the port has handed on a block and the device has taken it.
    void wait_for_block(int blocks_before)
    {
        // The caller has to take the count before it sends, or a fast block would be counted
        // already and the wait would run out.
        QTRY_VERIFY(m_blocks->count() > blocks_before);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
        m_meter = std::make_unique<ScriptedMeter>();
        QVERIFY(m_meter->listen());
        // Written before the device is made, so that the manager finds this TCP port instead of
        // adding its default serial one. The first key lists the port ids, and each id is the key
        // of its properties.
        settings_set_value(QStringLiteral("tension_device_mgr_port"), QStringList{port_id});
        settings_set_value(port_id, m_meter->port_property());
        // Each check value is 20 hexadecimal digits, the 10 bytes that reappear in the expected
        // frames. They differ from one another, so a frame with the wrong value is noticed.
        settings_set_value(QStringLiteral("tension_check_250"), QStringLiteral("25250000000000000000"));
        settings_set_value(QStringLiteral("tension_check_500"), QStringLiteral("50500000000000000000"));
        settings_set_value(QStringLiteral("tension_check_750"), QStringLiteral("75750000000000000000"));
        settings_set_value(QStringLiteral("tension_check_1000"), QStringLiteral("10001000000000000000"));
        settings_set_value(QStringLiteral("tension_check_rst_len"), QStringLiteral("0123456789abcdef0123"));
        // No averaging, so each packet shows the numbers of one reading.
        settings_set_value(QStringLiteral("tension_filter_pings"), 1);

        m_packets.clear();
        m_device = std::make_unique<TensionDevice>();
        // The test ticks the device itself.
        poll_timer()->blockSignals(true);
        connect(m_device.get(), &TensionDevice::sg_tensor_packet, this,
                [this](KoDataTensionStruct packet) { m_packets << packet; });
        m_blocks = std::make_unique<QSignalSpy>(m_device->get_port_mgr(), &PortManager::sg_readed_raw);
        QTRY_VERIFY(m_device->port()->is_connected());
        QTRY_VERIFY(m_meter->has_connection());
        // Nobody calls sl_start here: the device starts polling by itself once its port is open.
        QTRY_VERIFY(poll_timer()->isActive());
    }

    void cleanup()
    {
        // The reverse of the order in init: the spy watches an object of the device, and the
        // device closes its port while the meter is still there.
        m_blocks.reset();
        m_device.reset();
        m_meter.reset();
        m_app_data.reset();
    }

    // The number in the text is the interval divided by ten, 250 giving 25 and 1000 giving 100,
    // and each interval has a check value of its own.
    void interval_command_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("250") << 250
                             << frame("2b00fefd", "25250000000000000000",
                                      R"({"TimeSnd":"25","onSend":"true"})");
        QTest::newRow("500") << 500
                             << frame("2b00fefd", "50500000000000000000",
                                      R"({"TimeSnd":"50","onSend":"true"})");
        QTest::newRow("750") << 750
                             << frame("2b00fefd", "75750000000000000000",
                                      R"({"TimeSnd":"75","onSend":"true"})");
        QTest::newRow("1000") << 1000
                              << frame("2b00fefd", "10001000000000000000",
                                       R"({"TimeSnd":"100","onSend":"true"})");
    }

    void interval_command()
    {
        QFETCH(int, interval);
        QFETCH(QByteArray, expected);
        // The three digits of 100 make the last frame one byte longer than the others.
        QCOMPARE(expected.size(), interval == 1000 ? 50 : 49);
        m_device->set_interval(interval);
        // As long as no reading has come in, set_interval sends nothing; the next tick does.
        QCOMPARE(raw_requests(), 0);
        m_device->sl_send_req();
        QTRY_COMPARE(m_meter->received.toHex(), expected.toHex());
        // The port must not append a terminator, because the frame already ends with its own line
        // feed.
        QCOMPARE(m_device->port()->terminator(), QByteArray());
    }

    void no_interval_command_for_600_ms()
    {
        m_device->set_interval(600);
        m_device->sl_send_req();
        m_device->sl_send_req();
        QCOMPARE(raw_requests(), 0);
        // Whatever is sent next is the first thing on the line.
        settings_set_value(QStringLiteral("use_vendel"), true);
        // The protocol setting is read at each tick, so the change applies without a restart.
        m_device->sl_send_req();
        QTRY_COMPARE(m_meter->received, QByteArray("D\r"));
    }

    void interval_command_is_resent_every_7_seconds()
    {
        const QByteArray command = frame("2b00fefd", "10001000000000000000",
                                         R"({"TimeSnd":"100","onSend":"true"})");
        // Ticks 1, 8 and 15 send: (8 - 1) / 7 + 1 = 2 and (15 - 1) / 7 + 1 = 3. The monitor count
        // is checked after each tick, so a command sent in between would be noticed. At the
        // default interval of 1000 ms, seven ticks are seven seconds.
        for (int tick = 1; tick <= 15; ++tick) {
            m_device->sl_send_req();
            if (tick == 1 || tick == 8 || tick == 15)
                QTRY_COMPARE(m_meter->received.size(), command.size() * ((tick - 1) / 7 + 1));
            QCOMPARE(raw_requests(), (tick - 1) / 7 + 1);
        }
        QCOMPARE(m_meter->received, command.repeated(3));
    }

    void interval_change_while_connected_is_sent_at_once()
    {
        m_meter->send(meter_object(1000, 13, 2000, 11));
        QTRY_VERIFY(m_device->is_connected());
        // No tick is made in this test: with a connected meter the setter itself sends the
        // command.
        m_device->set_interval(500);
        QTRY_COMPARE(m_meter->received.toHex(),
                     frame("2b00fefd", "50500000000000000000", R"({"TimeSnd":"50","onSend":"true"})").toHex());
        // No command exists for 600 ms, so the count stays at one even while connected.
        m_device->set_interval(600);
        QCOMPARE(raw_requests(), 1);
    }

    void line_protocol_polls_and_resets_lengths()
    {
        settings_set_value(QStringLiteral("use_vendel"), true);
        QSignalSpy alarm(m_device.get(), &TensionDevice::sg_clear_min_len_alarm);
        m_device->sl_send_req();
        QTRY_COMPARE(m_meter->received, QByteArray("D\r"));
        // Answers now come as lines, so the port has to split what it receives at the line feed.
        QCOMPARE(m_device->port()->terminator(), QByteArray("\n"));
        m_meter->send("00FF 0100 000A 000Bxyz\r\n");
        QTRY_COMPARE(m_packets.size(), 1);
        QCOMPARE(m_packets.first().r_tension, 255);
        QCOMPARE(m_packets.first().l_tension, 256);
        QCOMPARE(m_packets.first().r_length, int16_t(10));
        QCOMPARE(m_packets.first().l_length, int16_t(11));
        QVERIFY(m_device->is_connected());

        // Cleared so that the comparison below shows the reset command alone.
        m_meter->received.clear();
        m_device->sl_send_req_zero_len();
        m_meter->send("00FF 0100 000A 000Bxyz\r\n");
        QTRY_COMPARE(alarm.count(), 1);
        QTRY_COMPARE(m_meter->received, QByteArray("N\r"));
        // The line that arrived after the request counted as the answer to the reset and gave no
        // packet.
        QCOMPARE(m_packets.size(), 1);
        // The empty line in front is skipped, and the three blanks bring the real one to the
        // required 22 characters.
        m_meter->send("\r\n0001 0002 0003 0004   \r\n");
        QTRY_COMPARE(m_packets.size(), 2);
        QCOMPARE(m_packets.last().l_length, int16_t(4));
    }

    void json_stream_resets_lengths_with_its_frame()
    {
        QSignalSpy alarm(m_device.get(), &TensionDevice::sg_clear_min_len_alarm);
        m_meter->send(meter_object(1000, 13, 2000, 11));
        QTRY_COMPARE(m_packets.size(), 1);
        m_device->sl_send_req_zero_len();
        m_meter->send(meter_object(1000, 0, 2000, 0));
        QTRY_COMPARE(alarm.count(), 1);
        // The length field 1c is 28: 10 bytes of check value, 17 of text and the line feed.
        QTRY_COMPARE(m_meter->received.toHex(),
                     frame("1c00fefd", "0123456789abcdef0123", R"({"rstLen":"true"})").toHex());
        QCOMPARE(m_packets.size(), 1);
        // The next tick does not send the interval command over the reset.
        m_device->sl_send_req();
        // The count of one is the reset frame itself. Without a reset, the first tick would have
        // sent the interval command.
        QCOMPARE(raw_requests(), 1);
    }

    void raw_stream_survives_noise()
    {
        // A fixed seed gives the same noise in every run, so a failure can be repeated.
        QRandomGenerator random(20261218);
        QByteArray noise(3000, '\0');
        for (char& byte : noise)
            byte = char(random.bounded(256));
        // Removes any chance start of an object, so that the noise cannot open a reading of its
        // own.
        noise.replace("{\"pwrR\":", "");
        m_meter->send(noise);
        m_meter->send(QByteArray("{\"pwrr\":1,\"LenR\":2} ").repeated(5000));  // 100 KB without a start
        // Like the meter, send the reading again until one gets through the flood.
        const QByteArray object = meter_object(1000, 13, 2000, 11);
        QTimer meter_period;
        connect(&meter_period, &QTimer::timeout, this, [&] { m_meter->send(object); });
        meter_period.start(100);
        QTRY_VERIFY(!m_packets.isEmpty());
        meter_period.stop();

        // Then a different reading: everything before it is consumed.
        const QByteArray next = meter_object(4194, 1, 8389, 2);
        m_meter->send(next);
        QTRY_COMPARE(m_packets.last().r_tension, 999);
        for (int i = 0; i + 1 < m_packets.size(); ++i) {
            QCOMPARE(m_packets[i].r_tension, 238);
            QCOMPARE(m_packets[i].l_length, int16_t(11));
        }
        QCOMPARE(m_packets.last().l_tension, 2000);
        // A block shows everything the buffer holds. If it equals the last object, the noise, the
        // flood and the earlier readings have all been taken out.
        QCOMPARE(m_blocks->last().at(0).toByteArray(), next);
        m_packets.clear();

        // Half an object, then the rest.
        int blocks = m_blocks->count();
        // The cut falls inside the object, so the first part must be kept without giving a packet
        // until the rest arrives.
        m_meter->send(object.left(25));
        wait_for_block(blocks);
        QVERIFY(m_packets.isEmpty());
        m_meter->send(object.mid(25));
        QTRY_COMPARE(m_packets.size(), 1);
        QCOMPARE(m_packets.last().r_tension, 238);

        // A bad value drops the object; two objects at once give the newer one.
        blocks = m_blocks->count();
        m_meter->send(R"({"pwrR":"abc","LenR":1,"pwrL":2,"LenL":3})");
        // Waiting for the block proves that the device has seen the bad object before the packet
        // count is checked.
        wait_for_block(blocks);
        QCOMPARE(m_packets.size(), 1);
        m_meter->send(meter_object(4194, 5, 4194, 6) + "\r\n" + meter_object(8389, 7, 8389, 8));
        QTRY_COMPARE(m_packets.size(), 2);
        QCOMPARE(m_packets.last().r_tension, 2000);
        QCOMPARE(m_packets.last().r_length, int16_t(7));
        // Gives a packet for the older object a chance to appear before the count is checked
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(m_packets.size(), 2);
    }

    void readings_survive_a_busy_gui_thread()
    {
        // Each block keeps the GUI thread busy for 120 ms, and the meter's next piece
        // arrives meanwhile, so that blocks queue up as snapshots of a buffer that the
        // device consumes behind them: every reading must come out once, in order.
        const QList<QByteArray> pieces{meter_object(4194, 101, 8389, 11), "\r\n", meter_object(4194, 102, 8389, 11) + "\r\n",
                                       meter_object(4194, 103, 8389, 11).left(20),
                                       meter_object(4194, 103, 8389, 11).mid(20) + "\r\n"};
        // Counts the pieces sent. The handler below sends the next one on each block, so the
        // blocks themselves drive the test.
        int sent = 0;
        // The manager's relay of a block reaches this thread before the device's own
        // copy, so the GUI thread is busy before each block is handled.
        connect(m_device->get_port_mgr(), &PortManager::sg_readed_raw, this, [&] {
            if (sent < pieces.size())
                m_meter->send(pieces.at(sent++));
            QThread::msleep(120);
        });
        m_meter->send(pieces.at(sent++));
        // Both conditions are needed: the third reading is complete only after the last piece. The
        // longer limit leaves room for the pauses of 120 ms.
        QTRY_VERIFY_WITH_TIMEOUT(m_packets.size() >= 3 && sent == pieces.size(), 20000);
        QCoreApplication::processEvents();
        QStringList lengths;
        for (const KoDataTensionStruct& packet : qAsConst(m_packets))
            lengths << QString::number(packet.r_length);
        // Comparing the joined list catches a lost, a doubled and a misplaced reading alike.
        QCOMPARE(lengths.join(' '), QStringLiteral("101 102 103"));
    }

    void receive_buffer_is_dropped_at_the_clear_tick()
    {
        // Has all four keys but no closing brace, and at 46 bytes it is long enough, so it stays
        // in the buffer as an unfinished object.
        const QByteArray open_object = QByteArray("{\"pwrR\":1,\"LenR\":2,\"pwrL\":3,\"LenL\":4") + QByteArray(10, ' ');
        int blocks = m_blocks->count();
        m_meter->send(open_object);
        wait_for_block(blocks);
        for (int tick = 1; tick <= 3; ++tick) {
            m_device->sl_send_req();
            blocks = m_blocks->count();
            m_meter->send("x");
            wait_for_block(blocks);
            // The buffer still grows by one byte per round, 47, 48 and 49, so the first three
            // ticks have not cleared it.
            QCOMPARE(m_blocks->last().at(1).toUInt(), uint(open_object.size() + tick));
        }
        // The fourth tick empties the buffer, and the next block holds the new byte alone.
        m_device->sl_send_req();
        blocks = m_blocks->count();
        m_meter->send("y");
        wait_for_block(blocks);
        QCOMPARE(m_blocks->last().at(0).toByteArray(), QByteArray("y"));
    }

    void closing_the_port_stops_polling()
    {
        m_meter->send(meter_object(1000, 13, 2000, 11));
        QTRY_VERIFY(m_device->is_connected());
        // The spies are made after the connection is up, so they count only what closing the port
        // causes.
        QSignalSpy connected(m_device.get(), &TensionDevice::connectedChanged);
        QSignalSpy errors(m_device.get(), &TensionDevice::sg_error);
        // Nothing listens on port 1: the port closes and fails to open again.
        QVERIFY(m_device->get_port_mgr()->set_prop_port(
            port_id, {QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QStringLiteral("1")}));
        QTRY_VERIFY(!poll_timer()->isActive());
        QVERIFY(!m_device->is_connected());
        QCOMPARE(connected.count(), 1);
        // The error is awaited separately because the failed attempt to reopen may be reported
        // later than the close.
        QTRY_VERIFY(!errors.isEmpty());
    }
};

// The sockets need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTensionLink)
#include "tst_tension_link.moc"
