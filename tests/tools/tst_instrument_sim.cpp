// The simulator over real links: loopback sockets and a pseudo-terminal, its scenario
// clock stepped by the test.

#include "tests/tools/sim_peer.h"
#include "tools/instrument-sim/instrument_simulator.h"
#include "tools/instrument-sim/sim_link.h"
#include "tools/instrument-sim/sim_report.h"
#include "tools/instrument-sim/tension_meter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kZeroCheck(10, '\0');

QByteArray json_frame(int command, const QByteArray& check = kZeroCheck)
{
    TensionMeter::CheckValues checks(TensionMeter::kCommandCount, kZeroCheck);
    checks[command] = check;
    return TensionMeter::json_frames(checks).at(command);
}

// Checks a sentence the way a receiver does, independently of the simulator's code.
bool has_valid_checksum(const QByteArray& line)
{
    const int star = line.lastIndexOf('*');
    if (!line.startsWith('$') || !line.endsWith("\r\n") || star < 0 || line.size() != star + 5)
        return false;
    quint8 sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<quint8>(line[i]);
    bool ok = false;
    return line.mid(star + 1, 2).toUInt(&ok, 16) == sum && ok;
}

// Complete JSON objects in the received bytes, taken out of them.
QList<QJsonObject> take_objects(QByteArray& received)
{
    QList<QJsonObject> objects;
    int end;
    while ((end = received.indexOf('}')) >= 0) {
        objects << QJsonDocument::fromJson(received.left(end + 1)).object();
        received.remove(0, end + 1);
    }
    return objects;
}

QJsonObject json_of(const MeterReading& r)
{
    return QJsonObject{{"pwrR", r.pwr_starboard}, {"LenR", r.length_starboard}, {"pwrL", r.pwr_port}, {"LenL", r.length_port}};
}

// The four hexadecimal fields of a poll answer.
QList<uint> poll_fields(const QByteArray& line)
{
    QList<uint> fields;
    for (int start : {0, 5, 10, 15}) {
        bool ok = false;
        fields << line.mid(start, 4).toUInt(&ok, 16);
        if (!ok)
            return {};
    }
    return fields;
}

QList<uint> fields_of(const MeterReading& r)
{
    return {r.kg_starboard, r.kg_port, static_cast<quint16>(r.length_starboard), static_cast<quint16>(r.length_port)};
}

} // namespace

class TestInstrumentSim : public QObject {
    Q_OBJECT

    std::unique_ptr<SimReport> m_report;
    std::unique_ptr<InstrumentSimulator> m_sim;

    // Starts a simulator with its clock stopped; the test steps it.
    bool start(const QStringList& arguments)
    {
        SimOptions options;
        QString error;
        if (!SimOptions::parse(QStringList{"instrument-sim"} + arguments, &options, &error)) {
            qWarning() << error;
            return false;
        }
        m_report = std::make_unique<SimReport>(false);
        m_sim = std::make_unique<InstrumentSimulator>(options, m_report.get());
        error = m_sim->start(false);
        if (!error.isEmpty())
            qWarning() << error;
        return error.isEmpty();
    }

    void step_to(int second)
    {
        while (m_sim->state().second < second)
            m_sim->step_second();
    }

private slots:
    void cleanup()
    {
        m_sim.reset();
        m_report.reset();
    }

    void json_stream_starts_after_an_interval_frame_at_its_period_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("period_ms");
        QTest::newRow("250 ms") << 0 << 250;
        QTest::newRow("500 ms") << 1 << 500;
        QTest::newRow("750 ms") << 2 << 750;
        QTest::newRow("1000 ms") << 3 << 1000;
    }
    void json_stream_starts_after_an_interval_frame_at_its_period()
    {
        QFETCH(int, command);
        QFETCH(int, period_ms);
        SimPeer meter("tcp-server");
        SimPeer nmea("udp");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", nmea.link_option(), "--nmea-rate", "10"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        step_to(60); // warps paid out, so the lengths are not zero

        // Several rounds of the talkers pass: time enough for a stream to show itself.
        QVERIFY(nmea.wait_for([](const QByteArray& r) { return r.count("$GPRMC") >= 3; }));
        QVERIFY(meter.received().isEmpty());

        const QByteArray frame = json_frame(command);
        meter.write(frame.left(7)); // a frame may come in pieces
        meter.write(frame.mid(7));
        QVERIFY(QTest::qWaitFor([&] { return m_sim->meter()->stream_period_ms() == period_ms; }, 10000));
        QElapsedTimer clock;
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.count('}') >= 1; }));
        clock.start();
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.count('}') >= 4; }));
        const qint64 three_periods = clock.elapsed();
        QVERIFY2(three_periods >= 3 * period_ms * 6 / 10 && three_periods <= 3 * period_ms * 3,
            qPrintable(QStringLiteral("three periods took %1 ms").arg(three_periods)));

        const QList<QJsonObject> objects = take_objects(meter.received());
        QVERIFY(objects.size() >= 4);
        for (const QJsonObject& object : objects)
            QCOMPARE(object, json_of(m_sim->meter()->reading()));
        QVERIFY(objects.first().value("LenL").toInt() > 0);
    }

    void json_objects_keep_the_key_order_of_the_meter()
    {
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        meter.write(json_frame(0));
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains('}'); }));
        QVERIFY2(QRegularExpression(R"(^\{"pwrR":\d+,"LenR":-?\d+,"pwrL":\d+,"LenL":-?\d+\})")
                     .match(QString::fromLatin1(meter.received()))
                     .hasMatch(),
            meter.received().constData());
    }

    void reset_frame_zeroes_the_lengths()
    {
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        step_to(60);
        meter.write(json_frame(0));
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains('}'); }));
        QVERIFY(take_objects(meter.received()).first().value("LenR").toInt() > 0);

        meter.write(json_frame(4));
        QVERIFY(QTest::qWaitFor([&] { return m_sim->meter()->reading().length_starboard == 0; }, 10000));
        meter.received().clear();
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains('}'); }));
        const QJsonObject after = take_objects(meter.received()).first();
        QCOMPARE(after.value("LenR").toInt(), 0);
        QCOMPARE(after.value("LenL").toInt(), 0);
        QVERIFY(after.value("pwrR").toInt() > 0); // only the lengths

        step_to(61); // still shooting: the warps count up again from the new zero
        QVERIFY(m_sim->meter()->reading().length_port > 0);
        QVERIFY(m_sim->meter()->reading().length_port < 5);
    }

    void frames_are_recognised_only_with_their_check_values()
    {
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none", "--tension-check-500",
            "0102030405060708090a"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);

        meter.write(json_frame(1)); // zeros where the meter expects its check value
        QVERIFY(problems.wait(10000));
        QVERIFY(problems.last().first().toString().contains("ignored 49 unrecognised bytes"));
        QCOMPARE(m_sim->meter()->stream_period_ms(), 0);

        meter.write(json_frame(1, QByteArray::fromHex("0102030405060708090a")));
        QVERIFY(QTest::qWaitFor([&] { return m_sim->meter()->stream_period_ms() == 500; }, 10000));
    }

    void noise_is_reported_and_skipped_between_frames()
    {
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);

        // Random bytes, a frame's start cut short, the escape that would clear a terminal,
        // then a real frame.
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise += static_cast<char>((i * 7919) & 0xFF);
        noise += json_frame(4).left(20) + "\x1b[2J";
        meter.write(noise + json_frame(2));
        QVERIFY(QTest::qWaitFor([&] { return m_sim->meter()->stream_period_ms() == 750; }, 10000));
        QVERIFY(!problems.isEmpty());
        for (const QList<QVariant>& problem : problems)
            QVERIFY(!problem.first().toString().contains(QChar(0x1b)));
    }

    void line_protocol_answers_polls_and_zeroes_on_every_link_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp-server") << "tcp-server";
        QTest::newRow("udp") << "udp";
        QTest::newRow("pty") << "pty";
    }
    void line_protocol_answers_polls_and_zeroes_on_every_link()
    {
        QFETCH(QString, kind);
        SimPeer meter(kind);
        QVERIFY(start({"--meter", "line", "--meter-link", meter.link_option(), "--nmea-link", "none"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        step_to(60);
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);

        meter.write("D\r");
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains("\r\n"); }));
        const QByteArray answer = meter.take_line();
        QCOMPARE(answer.size(), 22 + 2);
        QCOMPARE(poll_fields(answer), fields_of(m_sim->meter()->reading()));
        QVERIFY(poll_fields(answer)[3] > 0);

        meter.write("xyz\r");
        QVERIFY(problems.wait(10000));
        meter.write("N\r");
        meter.write("D\r");
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains("\r\n"); }));
        const QList<uint> zeroed = poll_fields(meter.take_line());
        QCOMPARE(zeroed.mid(2), (QList<uint>{0, 0}));
        QVERIFY(zeroed[0] > 0);
        QVERIFY(meter.received().isEmpty());
    }

    void udp_takes_in_only_its_peer()
    {
        SimPeer meter("udp");
        QVERIFY(start({"--meter", "line", "--meter-link", meter.link_option(), "--nmea-link", "none"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(QHostAddress::LocalHost), 0));
        stranger.writeDatagram("D\r", QHostAddress(QHostAddress::LocalHost), m_sim->meter_link()->local_port());
        QVERIFY(problems.wait(10000));
        QVERIFY(problems.last().first().toString().contains("not the configured peer"));

        meter.write("D\r");
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains("\r\n"); }));
        // Had the stranger's poll counted, its answer would have come first.
        QCOMPARE(meter.received().count("\r\n"), 1);
    }

    void nmea_sentences_carry_valid_checksums_on_every_link_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("udp") << "udp";
        QTest::newRow("tcp-server") << "tcp-server";
        QTest::newRow("pty") << "pty";
    }
    void nmea_sentences_carry_valid_checksums_on_every_link()
    {
        QFETCH(QString, kind);
        SimPeer nmea(kind);
        QVERIFY(start({"--meter-link", "none", "--nmea-link", nmea.link_option(), "--nmea-rate", "10"}));
        QVERIFY(nmea.attach(m_sim->nmea_link()));
        step_to(400); // towing: every value is there

        const QStringList expected{"GPRMC", "GPGGA", "GPVTG", "HEHDT", "SDDBT", "IIDBS", "IIHFB", "IITPT",
            "MPMSD,1,HR,0,OPN", "MPMSD,1,SD,0,XST", "MPMSD,1,PD,0,DPT", "MPMSD,1,SD,0,DPT"};
        QSet<QString> seen;
        QVERIFY(nmea.wait_for([&](const QByteArray&) {
            for (QByteArray line = nmea.take_line(); !line.isEmpty(); line = nmea.take_line()) {
                if (!has_valid_checksum(line))
                    qWarning() << "bad sentence" << line;
                for (const QString& start : expected) {
                    if (has_valid_checksum(line) && line.startsWith('$' + start.toLatin1()))
                        seen << start;
                }
            }
            return seen.size() == expected.size();
        }));
    }

    void nmea_rate_multiplies_the_rounds_per_second()
    {
        SimPeer nmea("udp");
        QVERIFY(start({"--meter-link", "none", "--nmea-link", nmea.link_option(), "--nmea-rate", "5"}));
        QVERIFY(nmea.attach(m_sim->nmea_link()));
        QVERIFY(nmea.wait_for([](const QByteArray& r) { return r.count("$GPRMC") >= 1; }));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(nmea.wait_for([](const QByteArray& r) { return r.count("$GPRMC") >= 6; }));
        // Five rounds at 5 per second: one second, not the five of the plain rate.
        QVERIFY2(clock.elapsed() >= 600 && clock.elapsed() <= 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void silence_fault_leaves_polls_unanswered()
    {
        SimPeer meter("udp");
        QVERIFY(start({"--meter", "line", "--meter-link", meter.link_option(), "--nmea-link", "none", "--meter-faults",
            "silence:10:3"}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        step_to(10);
        meter.write("D\r");
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);
        meter.write("?"); // the meter still listens: this proves the poll above was read
        QVERIFY(problems.wait(10000));

        step_to(13);
        meter.write("D\r");
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains("\r\n"); }));
        // The first answer is the one of second 13: the poll of second 10 went unanswered.
        QCOMPARE(poll_fields(meter.take_line()), fields_of(m_sim->meter()->reading()));
    }

    void garbage_fault_bursts_at_its_seconds()
    {
        SimPeer nmea("udp");
        QVERIFY(start({"--meter-link", "none", "--nmea-link", nmea.link_option(), "--nmea-faults", "garbage:2:40"}));
        QVERIFY(nmea.attach(m_sim->nmea_link()));
        step_to(1);
        QVERIFY(nmea.wait_for([](const QByteArray& r) { return r.contains("$GPRMC"); }));
        for (QByteArray line = nmea.take_line(); !line.isEmpty(); line = nmea.take_line())
            QVERIFY(has_valid_checksum(line));
        QVERIFY(nmea.received().isEmpty());

        step_to(2);
        QVERIFY(nmea.wait_for([](const QByteArray& r) { return r.size() >= 40; }));
        const QByteArray burst = nmea.received().left(40);
        QVERIFY(!has_valid_checksum(burst));
    }

    void bad_checksum_fault_spoils_the_sentences_of_its_seconds()
    {
        SimPeer nmea("udp");
        QVERIFY(start({"--meter-link", "none", "--nmea-link", nmea.link_option(), "--nmea-rate", "10", "--nmea-faults",
            "bad-checksum:3:1"}));
        QVERIFY(nmea.attach(m_sim->nmea_link()));
        int good = 0;
        int bad = 0;
        const auto count = [&](const QByteArray&) {
            for (QByteArray line = nmea.take_line(); !line.isEmpty(); line = nmea.take_line())
                ++(has_valid_checksum(line) ? good : bad);
            return true;
        };
        QVERIFY(nmea.wait_for([&](const QByteArray& r) { return count(r) && good >= 12; }));
        QCOMPARE(bad, 0);

        step_to(3);
        QVERIFY(nmea.wait_for([&](const QByteArray& r) { return count(r) && bad >= 24; }));
        step_to(4);
        good = 0;
        QVERIFY(nmea.wait_for([&](const QByteArray& r) { return count(r) && good >= 1; }));
        const int bad_when_healed = bad;
        QVERIFY(nmea.wait_for([&](const QByteArray& r) { return count(r) && good >= 24; }));
        QCOMPARE(bad, bad_when_healed);
    }

    void split_fault_sends_each_message_in_two_pieces()
    {
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QVERIFY(start({"--meter-link", "none", "--nmea-link", QStringLiteral("udp:0:%1").arg(peer.localPort()),
            "--nmea-rate", "10", "--nmea-faults", "split:2:1"}));
        step_to(2);
        // A datagram is one piece: the first half of a sentence, then its second half.
        QByteArray first_half;
        QByteArray sentence;
        QVERIFY(QTest::qWaitFor([&] {
            while (peer.hasPendingDatagrams()) {
                const QByteArray piece = peer.receiveDatagram().data();
                if (!first_half.isEmpty()) {
                    sentence = first_half + piece;
                    return true;
                }
                if (piece.startsWith('$') && !piece.endsWith("\r\n"))
                    first_half = piece;
            }
            return false;
        }, 10000));
        QVERIFY(has_valid_checksum(sentence));
        QVERIFY(first_half.size() * 2 <= sentence.size());
    }

    void disconnect_fault_drops_the_link_for_its_seconds()
    {
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none", "--meter-faults", "disconnect:3:2"}));
        const quint16 port = m_sim->meter_link()->local_port();
        QTcpSocket client;
        client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        QVERIFY(client.waitForConnected(10000));
        QSignalSpy dropped(&client, &QTcpSocket::disconnected);

        step_to(3);
        QVERIFY(dropped.wait(10000));
        QTcpSocket refused;
        QSignalSpy failed(&refused, &QTcpSocket::errorOccurred);
        refused.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        QVERIFY(failed.wait(10000));
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);

        step_to(5);
        QVERIFY(meter.attach(m_sim->meter_link()));
        meter.write(json_frame(0));
        QVERIFY(meter.wait_for([](const QByteArray& r) { return r.contains('}'); }));
    }

    void tcp_server_takes_a_few_clients_not_a_flood()
    {
        QVERIFY(start({"--meter-link", "tcp-server:0", "--nmea-link", "none"}));
        QSignalSpy problems(m_report.get(), &SimReport::sg_problem);
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 9; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress(QHostAddress::LocalHost), m_sim->meter_link()->local_port());
        }
        const auto count = [&clients](QAbstractSocket::SocketState state) {
            return std::count_if(clients.begin(), clients.end(), [state](const auto& c) { return c->state() == state; });
        };
        QVERIFY(problems.wait(10000));
        QVERIFY(problems.last().first().toString().contains("refused a client"));
        // Whichever came last was turned away; the other eight stay.
        QVERIFY(QTest::qWaitFor([&] { return count(QAbstractSocket::UnconnectedState) == 1; }, 10000));
        QCOMPARE(count(QAbstractSocket::ConnectedState), 8);
    }

    void hookup_fault_climbs_one_warp_while_the_vessel_loses_way()
    {
        // The same tow with and without the hook-ups: what differs is the hook-up.
        QVERIFY(start({"--meter-link", "none", "--nmea-link", "none", "--meter-faults", "hookup:50"}));
        SimOptions plain_options;
        QString error;
        QVERIFY(SimOptions::parse({"instrument-sim", "--meter-link", "none", "--nmea-link", "none"}, &plain_options,
                                  &error));
        InstrumentSimulator plain(plain_options, m_report.get());
        QVERIFY(plain.start(false).isEmpty());

        QVector<bool> starboard_sides;
        while (starboard_sides.size() < 2 && m_sim->state().second < 20000) {
            m_sim->step_second();
            plain.step_second();
            const TowState& caught = m_sim->state();
            const TowState& free = plain.state();
            if (caught.second % 50 != 0 || caught.phase != TowPhase::Towing)
                continue;
            const bool starboard = caught.tension_starboard_kg != free.tension_starboard_kg;
            starboard_sides << starboard;
            for (int elapsed = 0; elapsed < 20; ++elapsed) {
                if (elapsed > 0) {
                    m_sim->step_second();
                    plain.step_second();
                }
                const double rise = starboard ? m_sim->state().tension_starboard_kg - plain.state().tension_starboard_kg
                                              : m_sim->state().tension_port_kg - plain.state().tension_port_kg;
                QVERIFY2(rise >= 100.0 * (elapsed + 1) - 1e-6 && rise <= 400.0 * (elapsed + 1) + 1e-6,
                         qPrintable(QString::number(rise)));
                QCOMPARE(starboard ? m_sim->state().tension_port_kg : m_sim->state().tension_starboard_kg,
                         starboard ? plain.state().tension_port_kg : plain.state().tension_starboard_kg);
                QVERIFY(m_sim->state().speed_knots < plain.state().speed_knots);
            }
            // Free again: the tow is the plain one.
            m_sim->step_second();
            plain.step_second();
            QCOMPARE(m_sim->state().tension_port_kg, plain.state().tension_port_kg);
            QCOMPARE(m_sim->state().tension_starboard_kg, plain.state().tension_starboard_kg);
            QCOMPARE(m_sim->state().speed_knots, plain.state().speed_knots);
        }
        // Port first, then starboard.
        QCOMPARE(starboard_sides, (QVector<bool>{false, true}));
    }

    void trace_holds_what_was_sent_each_second()
    {
        QTemporaryDir folder;
        const QString trace = folder.filePath("trace.txt");
        SimPeer meter("tcp-server");
        QVERIFY(start({"--meter-link", meter.link_option(), "--nmea-link", "none", "--trace", trace}));
        QVERIFY(meter.attach(m_sim->meter_link()));
        meter.write(json_frame(0));
        for (int second = 1; second <= 70; second += 23) {
            step_to(second);
            meter.received().clear();
            // An object sent before the step may still be on its way; the third is after it.
            QVERIFY(meter.wait_for([](const QByteArray& r) { return r.count('}') >= 3; }));
            const QJsonObject sent = take_objects(meter.received()).last();
            QFile file(trace);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            QCOMPARE(lines.size(), second + 2); // seconds 0 to `second`, and the last line end
            const QByteArray& line = lines[second];
            QVERIFY(line.startsWith("t=" + QByteArray::number(second) + ' '));
            for (const QString& key : sent.keys()) {
                const QByteArray pair = ' ' + key.toLatin1() + '=' + QByteArray::number(sent.value(key).toInt()) + ' ';
                QVERIFY2(line.contains(pair), line.constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestInstrumentSim)
#include "tst_instrument_sim.moc"
