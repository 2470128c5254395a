/*
 * Drives SerialModel from raw NMEA lines to decoded packets, and from tension records to the
 * sentences it sends out. Most tests inject lines through the input port manager's own signal and
 * count the packet signals with spies, so no port is needed; the others use real loopback UDP.
 * Settings are changed in the store first and reach an existing model through apply_nmea_filter.
 * Output depends on two things set up separately, a connected meter and a tension record, and is
 * read back as whole datagrams.
 */
#include "nmea/serial_model.h"

#include "nmea/speed_data_helper.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"

#include "comma_decimal_locale.h"
#include "loopback_nmea_ports.h"
#include "tension_reading.h"

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

const QByteArray gp_rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// One packet signal of the model, counted with the last record kept.
struct PacketSpies {
    // The spies record only what is emitted after they are attached, so build this before the
    // first feed.
    explicit PacketSpies(SerialModel* model)
        : position(model, &SerialModel::sg_position_packet)
        , speed(model, &SerialModel::sg_speed_packet)
        , course(model, &SerialModel::sg_course_packet)
    {
    }
    QSignalSpy position;
    QSignalSpy speed;
    QSignalSpy course;
};

} // namespace

class TestSerialModel : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;

    // Emits the manager's signal from outside, so the line enters the model as if a port had
    // delivered it. The tests read the counts right after this call, which relies on the decoding
    // being done within it.
    void feed(SerialModel& model, const QByteArray& line) { emit model.get_nmea_mgr_in()->sg_readed(line); }

    // The meter counts as connected once a reading arrives while it polls.
    void connect_meter(SerialModel& model)
    {
        TensionDevice* meter = model.get_tension_device();
        meter->sl_start();
        const QByteArray reading = R"({"pwrR":1000,"LenR":12,"pwrL":2000,"LenL":11})";
        meter->sl_rx_ko_data(reading, static_cast<uint>(reading.size()));
        // A failed check returns from this helper only: the test is marked as failed, but the
        // calling function carries on.
        QVERIFY(meter->is_connected());
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy stores arguments as QVariant, so the packet types are registered before any
        // test builds a spy.
        qRegisterMetaType<KoPositionDataNmeaStruct>();
        qRegisterMetaType<KoSpeedDataNmeaStruct>();
        qRegisterMetaType<KoCourseDataNmeaStruct>();
        qRegisterMetaType<KoDataTensionStruct>();
    }

    void init()
    {
        // Created anew for each test function, ahead of the first settings write.
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
        // No poll tick may count the test's meter as silent while a test runs.
        settings_set_value("tension_interval", 600000);
    }

    void cleanup()
    {
        // Qt Test calls cleanup after a failed or skipped test as well. Releasing the folder here
        // means the next init never builds its own while the old one still exists.
        m_app_data.reset();
    }

    void owned_objects_and_their_types()
    {
        SerialModel model;
        QCOMPARE(model.get_nmea_mgr_in()->objectName(), QString("nmea_mgr_in"));
        QCOMPARE(model.get_nmea_mgr_out()->objectName(), QString("nmea_mgr_out"));
        QCOMPARE(model.get_nmea_mgr_in()->terminator(), QByteArray("\n"));
        QCOMPARE(model.get_tension_device()->parent(), &model);
        // Looks the types up by name, so the spelling including the asterisk has to match the
        // registration.
        QVERIFY(QMetaType::type("TensionDevice*") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("PortManager*") != QMetaType::UnknownType);
        // "-" (no line chosen) first, then every serial port the system lists.
        QStringList expected_ports{"-"};
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            expected_ports << info.portName();
        // The expected list comes from the machine running the test; without serial ports it is
        // just the dash.
        QCOMPARE(model.get_serials_ports(), expected_ports);
    }

    // With the defaults speed comes from VHW first; once the speed decoder has fallen
    // back to RMC, one RMC gives a position, a speed and a course in one call.
    void one_rmc_reaches_three_decoders()
    {
        SerialModel model;
        PacketSpies spies(&model);
        feed(model, gp_rmc);
        QCOMPARE(spies.position.count(), 1);
        QCOMPARE(spies.course.count(), 1);
        QCOMPARE(spies.speed.count(), 0);

        auto* speed = model.findChild<SpeedDataHelper*>();
        // Invoking by name works whatever the access of the slot, and returns false if there is no
        // such slot. The three steps move the decoder on until it accepts RMC.
        for (int step = 0; step < 3; ++step)
            QVERIFY(QMetaObject::invokeMethod(speed, "sl_on_next_sentence"));
        feed(model, gp_rmc);
        QCOMPARE(spies.position.count(), 2);
        QCOMPARE(spies.course.count(), 2);
        QCOMPARE(spies.speed.count(), 1);
        const auto position = spies.position.at(1).at(0).value<KoPositionDataNmeaStruct>();
        // Coordinates keep the number as sent, degrees and minutes run together: 4807.038 stays
        // so, and 01131.000 becomes 1131.0 rather than decimal degrees.
        QCOMPARE(position.latitude, 4807.038);
        QCOMPARE(position.longitude, 1131.0);
        QCOMPARE(spies.speed.at(0).at(0).value<KoSpeedDataNmeaStruct>().speed, 22.4f);
        QCOMPARE(spies.course.at(1).at(0).value<KoCourseDataNmeaStruct>().course, 84.4f);
    }

    void bad_lines_are_dropped_and_the_stream_goes_on()
    {
        SerialModel model;
        PacketSpies spies(&model);
        feed(model, "");
        feed(model, "\x01\xff$$$,,,*");
        feed(model, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B");
        feed(model, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4");
        // The one position comes from the fourth line. It has no checksum to fail, and its
        // position fields are complete although the end is cut off; the third line differs from
        // gp_rmc only in its checksum, 6B for 6A.
        QCOMPARE(spies.position.count(), 1);
        feed(model, QByteArray(100000, ','));
        feed(model, gp_rmc);
        QCOMPARE(spies.position.count(), 2);
    }

    void manual_position_filter()
    {
        SerialModel model;
        PacketSpies spies(&model);
        settings_set_value("position_nmea_auto", false);
        settings_set_value("id_dev_position", "GN");
        settings_set_value("tok_position", "GGA");
        // The model already exists, so the new settings are applied explicitly.
        model.apply_nmea_filter();
        feed(model, gp_rmc);
        QCOMPARE(spies.position.count(), 0);
        feed(model, "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        QCOMPARE(spies.position.count(), 1);
        // The talker GN matches but RMC is not GGA, so the count stays at one: position needs both
        // parts to match.
        feed(model, "$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
        QCOMPARE(spies.position.count(), 1);

        settings_set_value("position_nmea_auto", true);
        model.apply_nmea_filter();
        feed(model, gp_rmc);
        QCOMPARE(spies.position.count(), 2);
    }

    void manual_speed_filter_takes_any_talker()
    {
        SerialModel model;
        PacketSpies spies(&model);
        settings_set_value("speed_nmea_auto", false);
        settings_set_value("id_dev_speed", "VW");
        settings_set_value("tok_speed", "VHW");
        model.apply_nmea_filter();
        // The talker is II while the setting says VW; for speed the formatter VHW alone decides.
        feed(model, "$IIVHW,231.3,T,229.9,M,6.6,N,12.3,K");
        QCOMPARE(spies.speed.count(), 1);
    }

    void empty_talker_setting_accepts_nothing()
    {
        SerialModel model;
        QSignalSpy depth(&model, &SerialModel::sg_depth_packet);
        settings_set_value("depth_nmea_auto", false);
        settings_set_value("id_dev_depth", "");
        settings_set_value("tok_depth", "DBT");
        model.apply_nmea_filter();
        // Formatter and checksum are both right, so only the talker setting can hold this sentence
        // back.
        feed(model, "$SDDBT,7.7,f,2.3,M,1.3,F*05");
        QCOMPARE(depth.count(), 0);
    }

    void input_port_lines_reach_the_decoders()
    {
        // The input is configured before the model is built. The wait for the connection matters
        // because a UDP datagram sent to a port nobody has bound is lost.
        const quint16 local = LoopbackNmeaPorts::set_input();
        SerialModel model;
        PacketSpies spies(&model);
        QTRY_VERIFY(model.get_nmea_mgr_in()->is_connected("nmea_mgr_in_1"));
        QUdpSocket sender;
        // One datagram holds a bad line, a whole sentence and an unfinished one, so the lines must
        // be split by terminator and not by datagram.
        sender.writeDatagram("garbage\r\n" + gp_rmc + "\r\n$SDDBT,7.", QHostAddress::LocalHost, local);
        QTRY_COMPARE(spies.position.count(), 1);
        QCOMPARE(spies.course.count(), 1);
    }

    void tension_packets_are_relayed()
    {
        SerialModel model;
        QSignalSpy relayed(&model, &SerialModel::sg_tensor_packet);
        model.sl_tensor_packet(tension_reading(150, 152, 3460, 3120));
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.at(0).at(0).value<KoDataTensionStruct>().l_tension, 3120);
    }

    // The output goes once per second and only while the meter is connected; what is
    // sent is the last tension record, starboard first.
    void output_sentences_while_the_meter_is_connected()
    {
        LoopbackNmeaPorts ports;
        QVERIFY(ports.set_output());
        SerialModel model;
        QTRY_VERIFY(model.get_nmea_mgr_out()->is_connected("nmea_mgr_out_1"));

        // Were this record sent despite the missing meter, the first datagram read below would
        // start with lengths 1 and 2 and the comparison would fail.
        model.sl_tensor_packet(tension_reading(1, 2, 3000, 4000));
        QVERIFY(QMetaObject::invokeMethod(&model, "sl_out_data"));
        QVERIFY(!model.get_tension_device()->is_connected());

        connect_meter(model);
        // Set after connect_meter, which feeds a reading of its own, so that this is the last
        // record. 12345 kg is written as 12.3 and 940 kg as 0.9.
        model.sl_tensor_packet(tension_reading(-5, 12, 12345, 940));
        // The output timer sends it; the first datagram proves nothing went out before.
        QCOMPARE(ports.next_output_datagram(), QByteArray("@TAWWL,-5,M,12,M,,M\r\n@TAWWT,12.3,T,0.9,T\r\n"));
    }

    void output_keeps_a_point_under_a_comma_locale()
    {
        CommaDecimalLocale locale;
        if (!locale.active())
            QSKIP("no comma-decimal locale on this machine (test.sh generates ru_RU.UTF-8)");
        LoopbackNmeaPorts ports;
        QVERIFY(ports.set_output());
        SerialModel model;
        QSignalSpy depth(&model, &SerialModel::sg_depth_packet);
        // Only the metres field is filled, so the depth must come from it. A conversion that
        // followed the comma locale would stop at the point and give 12.
        feed(model, "$SDDBT,,f,12.5,M,,F");
        QCOMPARE(depth.count(), 1);
        QCOMPARE(depth.at(0).at(0).value<KoDepthDataNmeaStruct>().depth, 12.5f);

        QTRY_VERIFY(model.get_nmea_mgr_out()->is_connected("nmea_mgr_out_1"));
        connect_meter(model);
        model.sl_tensor_packet(tension_reading(150, 152, 3460, 3120));
        // Called directly instead of waiting for the output timer; 3460 kg gives 3.5 and 3120 kg
        // gives 3.1.
        QVERIFY(QMetaObject::invokeMethod(&model, "sl_out_data"));
        QCOMPARE(ports.next_output_datagram(), QByteArray("@TAWWL,150,M,152,M,,M\r\n@TAWWT,3.5,T,3.1,T\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestSerialModel)
#include "tst_serial_model.moc"
