// TensionDevice driven through its slots: readings of both protocols, the poll tick
// counters, calibration interface, length reset and block speed. The device's port is
// its default serial port, never opened; the port traffic is tested in tst_tension_link.

#include "ports/port.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/warning_log.h"

#include "meter_object.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Passes the whole buffer with its true byte count, the two arguments the slot takes for one block
// of the JSON protocol. It is a direct call, so the tests can check the result as soon as it
// returns.
void feed(TensionDevice& device, const QByteArray& buffer)
{
    device.sl_rx_ko_data(buffer, uint(buffer.size()));
}

// A line-protocol answer with the four fields as hexadecimal numbers.
QByteArray meter_line(int r_tension, int l_tension, int r_length, int l_length)
{
    // Four groups of four digits with three blanks between them make 19 characters, and the blank,
    // carriage return and blank at the end bring the line to the 22 that sl_rx_vendel_data
    // accepts. The mask keeps a negative length at four digits: -5 becomes fffb, where the
    // unmasked number would print as fffffffb and make the line too long. Tensions are not masked,
    // so they must lie between 0 and 0xFFFF.
    return QStringLiteral("%1 %2 %3 %4 \r ")
        .arg(r_tension, 4, 16, QLatin1Char('0'))
        .arg(l_tension, 4, 16, QLatin1Char('0'))
        .arg(r_length & 0xFFFF, 4, 16, QLatin1Char('0'))
        .arg(l_length & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

// Each test makes its device with make_device, calls the slots in place of the port and the timer,
// and compares getters, settings and the recordings in m_packets and m_signals. Settings that the
// device reads while it is constructed must be written before make_device. One call of sl_send_req
// stands for one tick of the poll timer, and the tests of speed and silence put in a clock of
// their own, so nothing here waits for real time.
class TestTensionDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;
    // Replaced by each make_device call and destroyed in cleanup, so a reference from make_device
    // holds only within one test.
    std::unique_ptr<TensionDevice> m_device;
    // The readings the device announced, in order. Its size shows whether a buffer was taken as a
    // reading, since a rejected one adds nothing.
    QVector<KoDataTensionStruct> m_packets;
    // Five signals share this list, so that a test can compare their order as well as their
    // number.
    QStringList m_signals;

    // A device whose poll timer runs but does not tick by itself: the tests tick it.
    TensionDevice& make_device(bool start = true)
    {
        m_device = std::make_unique<TensionDevice>();
        // Blocking the signals suppresses timeout but leaves start, stop and the interval working,
        // so isActive() and interval() can still be checked without a stray tick. The timer is
        // looked up by its object name and must exist once the constructor has returned.
        m_device->findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->blockSignals(true);
        TensionDevice* device = m_device.get();
        // The connections are made before sl_start, so that signals sent during the start are
        // recorded as well.
        connect(device, &TensionDevice::sg_tensor_packet, this, [this](KoDataTensionStruct packet) {
            m_packets << packet;
            m_signals << QStringLiteral("packet");
        });
        connect(device, &TensionDevice::connectedChanged, this, [this] { m_signals << QStringLiteral("connected"); });
        connect(device, &TensionDevice::rawLeftTaraChanged, this, [this] { m_signals << QStringLiteral("raw_left"); });
        connect(device, &TensionDevice::rawRightTaraChanged, this, [this] { m_signals << QStringLiteral("raw_right"); });
        connect(device, &TensionDevice::sg_error, this, [this](QString text) { m_signals << QStringLiteral("error ") + text; });
        // The device ignores readings until it is started; tests that pass false look at it in
        // that state.
        if (start)
            device->sl_start();
        return *device;
    }

    bool poll_timer_active() const
    {
        // isActive() does not depend on the blocked signals, so it still shows whether the device
        // started or stopped its timer.
        return m_device->findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->isActive();
    }

private slots:
    void init()
    {
        // Made before anything else because many tests write settings before they make their
        // device.
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
        m_packets.clear();
        m_signals.clear();
    }

    void cleanup()
    {
        // The device goes first, so that the folder object still exists while the device is being
        // destroyed.
        m_device.reset();
        m_app_data.reset();
    }

    // No port is configured here, so the manager makes one itself and names it after its own
    // object name with the suffix _1. Only the first three properties are compared. The device is
    // never started, yet its timer already has the 500 ms from the settings: the interval is taken
    // during construction and not in sl_start.
    void first_start_adds_a_serial_port_at_9600()
    {
        settings_set_value(QStringLiteral("tension_interval"), 500);
        TensionDevice& device = make_device(false);
        PortManager* manager = device.get_port_mgr();
        QCOMPARE(manager->objectName(), QStringLiteral("tension_device_mgr_port"));
        QCOMPARE(manager->get_all_ports(), QStringList{QStringLiteral("tension_device_mgr_port_1")});
        QCOMPARE(manager->get_prop_port(QStringLiteral("tension_device_mgr_port_1")).mid(0, 3),
                 (QStringList{QStringLiteral("SerialPort"), QStringLiteral("-"), QStringLiteral("9600")}));
        QCOMPARE(device.port(), manager->get_port(QStringLiteral("tension_device_mgr_port_1")));
        QVERIFY(!poll_timer_active());
        QCOMPARE(device.findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->interval(), 500);
        QVERIFY(!device.is_connected());
    }

    // The accepted range begins at 100 ms, so 100 passes and 99 does not. A whole number may come
    // as an int, a double or decimal text. Each unusable value gives 1000 ms and a warning; 1e12
    // is among them because it exceeds 2147483647, the largest value of the int that a timer
    // takes.
    void poll_interval_from_the_settings_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("logged");
        QTest::newRow("250") << QVariant(250) << 250 << false;
        QTest::newRow("shortest") << QVariant(100) << 100 << false;
        QTest::newRow("from the file") << QVariant(750.0) << 750 << false;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("500")) << 500 << false;
        QTest::newRow("zero") << QVariant(0) << 1000 << true;
        QTest::newRow("negative") << QVariant(-5) << 1000 << true;
        QTest::newRow("too short") << QVariant(99) << 1000 << true;
        QTest::newRow("not a number") << QVariant(QStringLiteral("fast")) << 1000 << true;
        QTest::newRow("a list") << QVariant(QStringList{"500"}) << 1000 << true;
        QTest::newRow("beyond a timer") << QVariant(1e12) << 1000 << true;
    }

    void poll_interval_from_the_settings()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, interval);
        QFETCH(bool, logged);
        settings_set_value(QStringLiteral("tension_interval"), setting);
        // The log has to exist before the device does, because the interval is read, and
        // complained about, during construction.
        const ko_test::WarningLog warnings;
        TensionDevice& device = make_device();
        QCOMPARE(device.findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->interval(), interval);
        QVERIFY(poll_timer_active());
        // One warning at most, although the device has been both constructed and started by now.
        QCOMPARE(warnings.lines().size(), logged ? 1 : 0);
        if (logged)
            QVERIFY2(warnings.lines().first().startsWith(
                         "TensionDevice.set_interval недопустимый интервал опроса, используется 1000 мс:"),
                     qPrintable(warnings.lines().first()));
    }

    void unusable_interval_from_the_page_is_logged_once()
    {
        TensionDevice& device = make_device();
        QTimer* timer = device.findChild<QTimer*>(QStringLiteral("tension_poll_timer"));
        const ko_test::WarningLog warnings;
        // The same bad value three times in a row must give 1000 ms each time but only one line in
        // the log.
        for (int i = 0; i < 3; ++i) {
            device.set_interval(0);
            QCOMPARE(timer->interval(), 1000);
        }
        // A good interval in between, followed by a different bad one, brings the second and last
        // warning. The timer was started in make_device and has to stay active through all these
        // changes.
        device.set_interval(500);
        QCOMPARE(timer->interval(), 500);
        device.set_interval(-20);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(timer->isActive());
        QCOMPARE(warnings.lines().size(), 2);
        // The warning ends with the refused value in quotes, which tells the two lines apart.
        QVERIFY(warnings.lines().at(0).endsWith(": \"0\""));
        QVERIFY(warnings.lines().at(1).endsWith(": \"-20\""));
    }

    // Follows one reading through conversion, tare and scale. The counts fit a division by about
    // 4.194 with the fraction dropped: 1000 gives 238 and 2000 gives 476, not 477. The arguments
    // of meter_object are right tension, right length, left tension and left length.
    void json_reading_is_calibrated_and_announced()
    {
        settings_set_value(QStringLiteral("tara_l"), 10);
        settings_set_value(QStringLiteral("kf_tension_l"), 2.0);
        settings_set_value(QStringLiteral("kf_length_r"), 0.5);
        TensionDevice& device = make_device();
        feed(device, meter_object(1000, 13, 2000, 11));

        QCOMPARE(m_packets.size(), 1);
        const KoDataTensionStruct packet = m_packets.first();
        QCOMPARE(packet.valid, false);
        QCOMPARE(packet.time, 0);
        QCOMPARE(packet.r_tension, 238);
        // The tare is subtracted before the scale is applied: (476 - 10) * 2 = 932. Scaling first
        // would give 942.
        QCOMPARE(packet.l_tension, (476 - 10) * 2);
        // 13 * 0.5 = 6.5 is cut to 6 and not rounded up.
        QCOMPARE(packet.r_length, int16_t(6));
        QCOMPARE(packet.l_length, int16_t(11));
        QCOMPARE(packet.l_block_speed, 0.0f);
        // The raw values keep what was converted from the meter, without tare or scale, because a
        // new tare is taken from them.
        QCOMPARE(device.raw_left_tara(), 476);
        QCOMPARE(device.raw_right_tara(), 238);
        // Despite its name this getter returns the calibrated tension of the left side, here 932,
        // and not the tare of 10.
        QCOMPARE(device.get_current_left_tara(), 932);
        QCOMPARE(device.get_current_right_length(), short(6));
        QVERIFY(device.is_connected());
        // The connection is announced before the first packet, and the raw values after it.
        QCOMPARE(m_signals, (QStringList{"connected", "packet", "raw_left", "raw_right"}));

        // A second reading gives another packet, but the connection is announced only when it
        // changes.
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_signals.count(QStringLiteral("connected")), 1);
        QCOMPARE(m_packets.size(), 2);
    }

    // With the wires swapped, tension and length change sides together: the left side then shows
    // the 238 and 13 that came under the keys of the right. The last two columns belong to a
    // second reading without pwrL. There the new 999 appears on the side that shows pwrR, and the
    // other side stays at 476.
    void swap_sides_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::addColumn<int>("raw_left");
        QTest::addColumn<int>("raw_right");
        QTest::addColumn<int>("left_length");
        QTest::addColumn<int>("raw_left_after");
        QTest::addColumn<int>("raw_right_after");
        QTest::newRow("as wired") << false << 476 << 238 << 11 << 476 << 999;
        QTest::newRow("swapped") << true << 238 << 476 << 13 << 999 << 476;
    }

    void swap_sides()
    {
        QFETCH(bool, swap);
        settings_set_value(QStringLiteral("wire_vice_versa"), swap);
        TensionDevice& device = make_device();
        feed(device, meter_object(1000, 13, 2000, 11));
        // QTEST compares with the column of that name in the current data row, so these columns
        // need no QFETCH.
        QTEST(device.raw_left_tara(), "raw_left");
        QTEST(device.raw_right_tara(), "raw_right");
        QTEST(int(device.get_current_left_length()), "left_length");

        // pwrL missing: the port channel of the meter keeps its last value, on
        // whichever side it is shown.
        feed(device, R"({"pwrR":4194,"LenR":13,"LenL":11}        )");
        // 4194 converts to 999. The raw value jumps straight there from 238, so it is not averaged
        // with the reading before.
        QTEST(device.raw_left_tara(), "raw_left_after");
        QTEST(device.raw_right_tara(), "raw_right_after");
    }

    // A reading that arrives before sl_start is dropped, not kept for later: after the start, the
    // second reading gives the only packet.
    void readings_wait_for_the_poll_timer()
    {
        TensionDevice& device = make_device(false);
        feed(device, meter_object(1000, 13, 2000, 11));
        QVERIFY(m_packets.isEmpty());
        QVERIFY(!device.is_connected());
        device.sl_start();
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_packets.size(), 1);
    }

    void rejected_buffers_change_nothing_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        // This object is complete and valid, but 40 bytes is still too short; other buffers in
        // this class are accepted at 41 bytes. The longer rows pass the length check and must fail
        // for the reason in their names.
        QTest::newRow("40 bytes") << QByteArray(R"(abc{"pwrR":1,"LenR":2,"pwrL":3,"LenL":4})");
        QTest::newRow("no LenR") << QByteArray(R"({"pwrR":4194,"LenL":2,"pwrL":4194,"LenX":4})");
        QTest::newRow("not JSON") << QByteArray(R"({"pwrR":4194,"LenR":2,"pwrL":4194,"LenL":4x})");
        // Three good values precede the bad one. If values were stored while parsing, the raw
        // right value would already have become 999.
        QTest::newRow("late bad value") << QByteArray(R"({"pwrR":4194,"LenR":2,"pwrL":4194,"LenL":"x"})");
        // 1e300 is a valid JSON number but does not fit an int.
        QTest::newRow("huge count") << QByteArray(R"({"pwrR":4194,"LenR":2,"pwrL":1e300,"LenL":4})");
        QTest::newRow("garbage") << QByteArray(500, '\xff');
    }

    void rejected_buffers_change_nothing()
    {
        QFETCH(QByteArray, buffer);
        TensionDevice& device = make_device();
        // A good reading first, so that there are known values which the rejected buffer could
        // spoil.
        feed(device, meter_object(1000, 13, 2000, 11));
        feed(device, buffer);
        QCOMPARE(m_packets.size(), 1);
        QCOMPARE(device.raw_left_tara(), 476);
        QCOMPARE(device.raw_right_tara(), 238);
        // Rejected for its order, not its length: it has 41 bytes, which is enough, but the object
        // has to start with pwrR.
        feed(device, R"({"pwrL":0,"LenL":0,"pwrR":0,"LenR":0}    )");
        QCOMPARE(m_packets.size(), 1);
        // Behind a leading pwrR the other keys may come in another order, and pwrL may be absent,
        // in which case the raw left value stays at 476. The blanks bring the 28 bytes of the
        // object to 42, above the minimum.
        feed(device, R"({"pwrR":0,"LenL":0,"LenR":0}              )");
        QCOMPARE(m_packets.size(), 2);
        QCOMPARE(device.raw_left_tara(), 476);
    }

    void line_readings()
    {
        TensionDevice& device = make_device();
        // Without averaging, each packet shows exactly the numbers of its own line.
        device.set_filter_ping_count(1);
        // The fields are right tension, left tension, right length and left length, taken over as
        // hexadecimal numbers without the conversion used for JSON: 00FF is 255 and 000A is 10.
        // The content of the last three characters does not matter, only that they are there.
        device.sl_rx_vendel_data("00FF 0100 000A 000Bxyz");
        QCOMPARE(m_packets.size(), 1);
        QCOMPARE(m_packets.last().r_tension, 255);
        QCOMPARE(m_packets.last().l_tension, 256);
        QCOMPARE(m_packets.last().r_length, int16_t(10));
        QCOMPARE(m_packets.last().l_length, int16_t(11));
        // Lines of 21, 0 and 23 characters are dropped; only 22 will do.
        device.sl_rx_vendel_data("00FF 0100 000A 000Bxy");
        device.sl_rx_vendel_data("");
        device.sl_rx_vendel_data("00FF 0100 000A 000Bxyz!");
        QCOMPARE(m_packets.size(), 1);
        // Tensions are unsigned and lengths are signed 16-bit numbers: FFFF as a tension is 65535,
        // FFFB as a length is -5 and 8000 is -32768.
        device.sl_rx_vendel_data(meter_line(0xFFFF, 0, -5, 0x8000));
        QCOMPARE(m_packets.last().r_tension, 65535);
        QCOMPARE(m_packets.last().r_length, int16_t(-5));
        QCOMPARE(m_packets.last().l_length, int16_t(-32768));
    }

    // The limit is counted in ticks and depends on the interval. 30 ticks of 250 ms, 15 of 500 ms
    // and 10 of 750 ms each make 7.5 seconds, and 8 of 1000 ms make 8. Any other interval also
    // gets 8 ticks, so at 600 ms the limit is 4.8 seconds.
    void silent_meter_times_out_once_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("timeout");
        QTest::newRow("250") << 250 << 30;
        QTest::newRow("500") << 500 << 15;
        QTest::newRow("750") << 750 << 10;
        QTest::newRow("1000") << 1000 << 8;
        QTest::newRow("600, as any other") << 600 << 8;
    }

    void silent_meter_times_out_once()
    {
        QFETCH(int, interval);
        QFETCH(int, timeout);
        TensionDevice& device = make_device();
        device.set_interval(interval);
        // A reading restarts the count.
        for (int tick = 1; tick < timeout; ++tick)
            device.sl_send_req();
        // The tick before this was the last one allowed. If the reading did not restart the count,
        // the next tick would already report the timeout and the second loop would not stay
        // silent.
        feed(device, meter_object(1000, 13, 2000, 11));
        m_signals.clear();
        for (int tick = 1; tick < timeout; ++tick)
            device.sl_send_req();
        QVERIFY(m_signals.isEmpty());
        QVERIFY(device.is_connected());

        // The tick that reaches the limit reports the error first, then the cleared raw values,
        // and the lost connection last.
        device.sl_send_req();
        QCOMPARE(m_signals, (QStringList{"error No data available", "raw_left", "raw_right", "connected"}));
        QVERIFY(!device.is_connected());
        QCOMPARE(device.get_current_left_tara(), 0);
        QCOMPARE(device.get_current_right_tara(), 0);
        QCOMPARE(device.raw_left_tara(), 0);
        QCOMPARE(device.raw_right_tara(), 0);
        // Only the tensions go to zero; the lengths keep their last values of 11 and 13.
        QCOMPARE(device.get_current_left_length(), short(11));
        QCOMPARE(device.get_current_right_length(), short(13));
        // The timeout is reported once and not again every few ticks, while the poll timer goes on
        // so that a returning meter is noticed.
        for (int tick = 0; tick < 3 * timeout; ++tick)
            device.sl_send_req();
        QCOMPARE(m_signals.size(), 4);
        QVERIFY(poll_timer_active());
    }

    // Eight ticks is the limit for a device whose interval was not set. Nothing was connected, so
    // there is no state to clear, and neither raw values nor connection are announced.
    void timeout_while_disconnected_only_reports()
    {
        TensionDevice& device = make_device();
        for (int tick = 0; tick < 8; ++tick)
            device.sl_send_req();
        QCOMPARE(m_signals, QStringList{"error No data available"});
    }

    void block_speed_of_a_growing_length()
    {
        TensionDevice& device = make_device();
        qint64 now = 1'700'000'000'000;
        // The device measures elapsed time with this function, so the test moves the time on by
        // changing now.
        device.set_clock([&now] { return now; });
        int length = 100;
        feed(device, meter_object(0, length, 0, 2 * length));
        // The tick comes before the reading, so packet number i arrives after i ticks. The right
        // length grows by 1 and the left by 2 per simulated second.
        for (int second = 0; second < 12; ++second) {
            device.sl_send_req();
            now += 1000;
            ++length;
            feed(device, meter_object(0, length, 0, 2 * length));
        }
        // One packet from the connecting reading and twelve from the loop.
        QCOMPARE(m_packets.size(), 13);
        // The connecting reading and the four settle ticks give no speed.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(m_packets[i].l_block_speed, 0.0f);
            QCOMPARE(m_packets[i].r_block_speed, 0.0f);
        }
        // Checked from packet 6 on; packet 5 is the first after the settle ticks and is left open.
        // A growth of 1 per second gives 1.94384 * 1.13 = 2.1965.
        for (int i = 6; i < m_packets.size(); ++i) {
            QVERIFY2(std::abs(m_packets[i].r_block_speed - 1.94384f * 1.13f) < 1e-4f,
                     qPrintable(QString::number(m_packets[i].r_block_speed)));
            QVERIFY(std::abs(m_packets[i].r_block_speed - 2.1965f) < 1e-3f);
        }
        // The port warp runs twice as fast.
        QVERIFY(std::abs(m_packets.last().l_block_speed - 2 * 1.94384f * 1.13f) < 1e-4f);
    }

    // The clock never moves, so the time between readings is zero and a plain division by it would
    // give infinity or NaN. The lengths jump up and down by about 10, so the difference is not
    // zero either.
    void readings_in_the_same_millisecond_keep_the_speed_finite()
    {
        TensionDevice& device = make_device();
        qint64 now = 1'700'000'000'000;
        device.set_clock([&now] { return now; });
        for (int tick = 0; tick < 10; ++tick) {
            feed(device, meter_object(0, 10 + tick, 0, 10 + tick));
            feed(device, meter_object(0, 20 + tick, 0, 20 + tick));
            device.sl_send_req();
        }
        for (const KoDataTensionStruct& packet : qAsConst(m_packets)) {
            QVERIFY(std::isfinite(packet.l_block_speed));
            QVERIFY(std::isfinite(packet.r_block_speed));
        }
    }

    // Ties each property to its settings key and its notify signal, so that a mix-up of left and
    // right or of tension and length shows up. SIGNAL() gives the text form of a signal, the form
    // QSignalSpy takes when the signal comes from a data table.
    void scale_setters_write_their_keys_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("notify");
        QTest::newRow("tension left") << QByteArray("scale_tension_left") << "kf_tension_l"
                                      << QByteArray(SIGNAL(kfLTensionChanged()));
        QTest::newRow("tension right") << QByteArray("scale_tension_right") << "kf_tension_r"
                                       << QByteArray(SIGNAL(kfRTensionChanged()));
        QTest::newRow("length left") << QByteArray("scale_length_left") << "kf_length_l"
                                     << QByteArray(SIGNAL(kfLLengthChanged()));
        QTest::newRow("length right") << QByteArray("scale_length_right") << "kf_length_r"
                                      << QByteArray(SIGNAL(kfRLengthChanged()));
    }

    void scale_setters_write_their_keys()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QByteArray, notify);
        TensionDevice& device = make_device();
        QSignalSpy spy(&device, notify.constData());
        QVERIFY(device.setProperty(property.constData(), 2.5f));
        // Setting the same value again still sends the notify signal, hence the count of 2 below.
        QVERIFY(device.setProperty(property.constData(), 2.5f));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(device.property(property.constData()).toFloat(), 2.5f);
        QCOMPARE(settings_value(key).toFloat(), 2.5f);
    }

    // The setters take effect without a restart. 238 * 2 = 476, and 11 * 0.5 = 5.5 is cut to 5.
    void scales_apply_to_the_next_reading()
    {
        TensionDevice& device = make_device();
        device.set_scale_tension_right(2.0f);
        device.set_scale_length_left(0.5f);
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_packets.last().r_tension, 476);
        QCOMPARE(m_packets.last().l_length, int16_t(5));
    }

    void tare_takes_the_raw_count_of_the_moment()
    {
        TensionDevice& device = make_device();
        feed(device, meter_object(1000, 13, 2000, 11));
        QSignalSpy left(&device, &TensionDevice::leftTaraChanged);
        QSignalSpy right(&device, &TensionDevice::rightTaraChanged);
        // The tare has to come from the raw value. A calibrated one would already have the old
        // tare and the scale in it.
        device.setup_left_tara(device.raw_left_tara());
        device.setup_right_tara(device.raw_right_tara());
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 1);
        // The tare is read back as text, while the settings hold it as a number.
        QCOMPARE(device.left_tara(), QStringLiteral("476"));
        QCOMPARE(device.property("right_tara").toString(), QStringLiteral("238"));
        QCOMPARE(settings_value(QStringLiteral("tara_l")).toInt(), 476);
        QCOMPARE(settings_value(QStringLiteral("tara_r")).toInt(), 238);
        // With a window of one, the next packet shows the new reading alone and not an average
        // with the one from before the tare.
        device.set_filter_ping_count(1);
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_packets.last().l_tension, 0);
        QCOMPARE(m_packets.last().r_tension, 0);
    }

    void filter_size_from_the_settings_and_the_setter()
    {
        // A window of zero from the settings acts like one: the second packet shows 200 and not
        // the average of 150.
        settings_set_value(QStringLiteral("tension_filter_pings"), 0);
        TensionDevice& device = make_device();
        device.sl_rx_vendel_data(meter_line(100, 100, 0, 0));
        device.sl_rx_vendel_data(meter_line(200, 200, 0, 0));
        QCOMPARE(m_packets.last().r_tension, 200);
        // Widening the window keeps the reading that is already in it: 200, 301 and 400 add up to
        // 901, and a third of that is cut to 300.
        device.set_filter_ping_count(3);
        device.sl_rx_vendel_data(meter_line(301, 301, 0, 0));
        device.sl_rx_vendel_data(meter_line(400, 400, 0, 0));
        QCOMPARE(m_packets.last().r_tension, (200 + 301 + 400) / 3);
        // A negative size also acts like one, so 7 comes out unmixed.
        device.set_filter_ping_count(-1);
        device.sl_rx_vendel_data(meter_line(7, 7, 0, 0));
        QCOMPARE(m_packets.last().r_tension, 7);
    }

    // A silence empties the averages only if it lasts longer than 5000 ms and at least two ticks
    // fell into it. The rows sit on both sides of each limit: 5001 ms against 5000, and two ticks
    // against one.
    void filter_starts_empty_after_a_loss_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<bool>("starts_empty");
        QTest::newRow("timeout ticks") << "timeout" << true;
        QTest::newRow("link down and up") << "link" << true;
        // "silence <ms> <ticks>": no reading for that long, while the poll timer ticked
        // that often. A thread held up gets one late tick however long the hold.
        QTest::newRow("silent past the validity time, polled on") << "silence 5001 5" << true;
        QTest::newRow("silent past the validity time, two ticks") << "silence 5001 2" << true;
        QTest::newRow("a pause within the validity time") << "silence 5000 5" << false;
        QTest::newRow("thread held up past the validity time") << "silence 12000 1" << false;
        QTest::newRow("thread held up, its tick still to come") << "silence 12000 0" << false;
    }

    // A meter that comes back after a loss is shown with what it measures now: the
    // averages must not carry the tensions from before the loss for a window's length.
    void filter_starts_empty_after_a_loss()
    {
        QFETCH(QString, loss);
        QFETCH(bool, starts_empty);
        TensionDevice& device = make_device();
        qint64 now = 1'700'000'000'000;
        device.set_clock([&now] { return now; });
        // Ten readings fill the default window. The clock moves on after each one, so it now
        // stands 1000 ms past the last reading.
        for (int reading = 0; reading < 10; ++reading) {
            device.sl_rx_vendel_data(meter_line(2200, 4600, 0, 0));
            now += 1000;
        }
        QCOMPARE(m_packets.last().r_tension, 2200);

        if (loss == QLatin1String("timeout")) {
            // Eight ticks reach the timeout at the default interval. The silence rows use five at
            // most, so the tick count alone never drops their connection.
            for (int tick = 0; tick < 8; ++tick) {
                device.sl_send_req();
                now += 1000;
            }
            QVERIFY(!device.is_connected());
        } else if (loss == QLatin1String("link")) {
            device.sl_stop();
            device.sl_start();
        } else {
            for (int tick = 0; tick < loss.section(' ', 2).toInt(); ++tick)
                device.sl_send_req();
            // Takes off the 1000 ms that have already passed since the last reading, so that the
            // next one comes exactly the given time after it, for example 1000 + 4001 = 5001.
            now += loss.section(' ', 1, 1).toInt() - 1000;
        }
        device.sl_rx_vendel_data(meter_line(500, 1000, 0, 0));
        now += 1000;
        device.sl_rx_vendel_data(meter_line(700, 1200, 0, 0));

        const KoDataTensionStruct first = m_packets.at(m_packets.size() - 2);
        const KoDataTensionStruct second = m_packets.last();
        if (starts_empty) {
            QCOMPARE(first.r_tension, 500);
            QCOMPARE(first.l_tension, 1000);
            // The average holds the two new readings only: (500 + 700) / 2 = 600 and (1000 + 1200)
            // / 2 = 1100.
            QCOMPARE(second.r_tension, 600);
            QCOMPARE(second.l_tension, 1100);
        } else {
            // One of the ten old readings has made room for the new one: (19800 + 500) / 10 = 2030
            // on the right and (41400 + 1000) / 10 = 4240 on the left.
            QCOMPARE(first.r_tension, (9 * 2200 + 500) / 10);
            QCOMPARE(first.l_tension, (9 * 4600 + 1000) / 10);
        }
    }

    void length_reset_takes_the_place_of_one_reading()
    {
        TensionDevice& device = make_device();
        qint64 now = 1'700'000'000'000;
        device.set_clock([&now] { return now; });
        QSignalSpy alarm(&device, &TensionDevice::sg_clear_min_len_alarm);
        feed(device, meter_object(1000, 500, 2000, 500));
        for (int tick = 0; tick < 8; ++tick) {
            device.sl_send_req();
            now += 1000;
            feed(device, meter_object(1000, 501 + tick, 2000, 501 + tick));
        }
        // Makes sure there is a speed to lose; growth of 1 per second gives about 2.2.
        QVERIFY(m_packets.last().l_block_speed > 2);
        const int packets = m_packets.size();

        device.sl_send_req_zero_len();
        // The request alone does not clear the alarm; that waits for the next reading from the
        // meter.
        QCOMPARE(alarm.count(), 0);
        feed(device, meter_object(1000, 0, 2000, 0));
        QCOMPARE(alarm.count(), 1);
        // That reading is used up as the answer to the reset, so it gives no packet, while polling
        // and the connection go on.
        QCOMPARE(m_packets.size(), packets);
        QVERIFY(poll_timer_active());
        QVERIFY(device.is_connected());

        // Speeds start afresh, after the settle ticks, without a step from 508 to 0.
        for (int tick = 0; tick < 4; ++tick) {
            now += 1000;
            feed(device, meter_object(1000, 0, 2000, 0));
            QCOMPARE(m_packets.last().l_block_speed, 0.0f);
            device.sl_send_req();
        }
        now += 1000;
        feed(device, meter_object(1000, 0, 2000, 0));
        device.sl_send_req();
        // This reading follows the fifth tick, when speeds are calculated again. It would show the
        // drop from 508 if the old lengths were still in the history.
        feed(device, meter_object(1000, 0, 2000, 0));
        QCOMPARE(m_packets.last().l_block_speed, 0.0f);
        // The reset is answered once; later readings are ordinary ones.
        QCOMPARE(alarm.count(), 1);
    }

    void stop_drops_the_connection()
    {
        TensionDevice& device = make_device();
        feed(device, meter_object(1000, 13, 2000, 11));
        m_signals.clear();
        device.sl_stop();
        // Unlike a timeout, a stop sends neither an error nor changed raw values.
        QCOMPARE(m_signals, QStringList{"connected"});
        QVERIFY(!device.is_connected());
        QVERIFY(!poll_timer_active());
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_packets.size(), 1);
        // A second stop finds nothing connected and stays silent.
        device.sl_stop();
        QCOMPARE(m_signals.size(), 1);
    }

    void port_failures_are_relayed()
    {
        TensionDevice& device = make_device();
        QSignalSpy errors(&device, &TensionDevice::sg_error);
        // Signals are public member functions, so the test can raise the port's error itself
        // without opening the port. The text must pass through unchanged.
        emit device.port()->sg_fatal_error(QStringLiteral("Error open port: gone"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Error open port: gone"));
    }

    void deleting_the_port_in_use_takes_the_next()
    {
        TensionDevice& device = make_device();
        PortManager* manager = device.get_port_mgr();
        feed(device, meter_object(1000, 13, 2000, 11));
        manager->del_port(QStringLiteral("tension_device_mgr_port_1"));
        // The device lets go of the port during del_port, and a missing port is treated like a
        // stop.
        QCOMPARE(device.port(), nullptr);
        QVERIFY(!device.is_connected());
        QVERIFY(!poll_timer_active());
        // Without a port the slots must still be callable: a tick and a length reset have nowhere
        // to send to, and a reading fed in directly is handled as usual.
        device.sl_start();
        device.sl_send_req();
        feed(device, meter_object(1000, 13, 2000, 11));
        QCOMPARE(m_packets.size(), 2);
        device.sl_send_req_zero_len();
        feed(device, meter_object(1000, 13, 2000, 11));
        // No event loop runs in this test, so objects waiting for deleteLater() have to be
        // destroyed explicitly. What follows then meets a device whose old port is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // value(1) gives an empty string instead of failing when fewer than two names are listed.
        const QString id = manager->add_port(manager->get_names_available_ports().value(1));
        QVERIFY(!id.isEmpty());
        QCOMPARE(device.port(), manager->get_port(id));
        QSignalSpy errors(&device, &TensionDevice::sg_error);
        emit device.port()->sg_fatal_error(QStringLiteral("x"));
        // Exactly one error shows that the new port was connected to the device, and connected
        // only once.
        QCOMPARE(errors.count(), 1);
    }
};

// Runs the tests with a QCoreApplication, which is enough for timers and posted events and needs
// no display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestTensionDevice)
#include "tst_tension_device.moc"
