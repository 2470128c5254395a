// The simulator's wire formats: command frames picked out of a stream, the meter's
// readings, the NMEA sentences.

#include "tools/instrument-sim/command_frame_reader.h"
#include "tools/instrument-sim/meter_reading.h"
#include "tools/instrument-sim/nmea_talker.h"
#include "tools/instrument-sim/tension_meter.h"

#include <QtTest>

namespace {

// The literal is split after \xFE because a hex escape takes in all hex digits that follow, and A
// and B are hex digits.
const QByteArray kA = QByteArrayLiteral("\xFF\xFE" "AAAA\n");
const QByteArray kB = QByteArrayLiteral("\xFF\xFE" "BB\n");

} // namespace

// Expected results are exact bytes, so a change in spacing, rounding, field order or line ends
// fails. Chunks, readings, tow state and time are all handed in by the tests, which keeps the
// results independent of links and the clock. The first test covers the receiving side, the others
// what the simulator builds.
class TestSimProtocols : public QObject {
    Q_OBJECT

private slots:
    // A command is reported as its frame's position in the list given to the reader: 0 for kA, 1
    // for kB. Bytes that belong to no frame must come back as ignored, in their order.
    void frames_are_found_in_any_stream_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QVector<int>>("commands");
        QTest::addColumn<QByteArray>("ignored");
        QTest::newRow("whole") << QList<QByteArray>{kA + kB} << QVector<int>{0, 1} << QByteArray();
        QList<QByteArray> bytes;
        // One-byte chunks make the reader keep an unfinished frame from one feed to the next.
        for (const char c : kB + kA)
            bytes << QByteArray(1, c);
        QTest::newRow("byte by byte") << bytes << QVector<int>{1, 0} << QByteArray();
        QTest::newRow("noise around") << QList<QByteArray>{"xy" + kA.left(3), kA.mid(3) + "z"} << QVector<int>{0}
                                      << QByteArray("xyz");
        // The four bytes of the broken-off frame are given up once a new start marker arrives, and
        // the frame after them must still be found.
        QTest::newRow("cut-off frame then a whole one")
            << QList<QByteArray>{kA.left(4) + kB} << QVector<int>{1} << kA.left(4);
        // In FF FF FE the second FF starts the frame. A reader that threw away the byte at which a
        // match failed would lose the command.
        QTest::newRow("start marker doubled") << QList<QByteArray>{"\xFF" + kB} << QVector<int>{1} << QByteArray("\xFF");
        // replace() changes its object in place, hence the copy of the constant.
        QTest::newRow("a frame with a wrong byte")
            << QList<QByteArray>{QByteArray(kA).replace('A', 'C')} << QVector<int>{} << QByteArray(kA).replace('A', 'C');
    }
    void frames_are_found_in_any_stream()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QVector<int>, commands);
        QFETCH(QByteArray, ignored);
        CommandFrameReader reader({kA, kB});
        QVector<int> found;
        QByteArray dropped;
        for (const QByteArray& chunk : chunks) {
            // Results are joined over all chunks, so the test fixes the order of commands and of
            // ignored bytes, but not which feed delivers them.
            const CommandFrameReader::Result result = reader.feed(chunk);
            found += result.commands;
            dropped += result.ignored;
        }
        QCOMPARE(found, commands);
        QCOMPARE(dropped, ignored);
    }

    void json_command_frames_have_the_meter_s_layout()
    {
        // A different fill byte per check value shows up a frame that carries another one's value.
        const TensionMeter::CheckValues checks{QByteArray(10, '\1'), QByteArray(10, '\2'), QByteArray(10, '\3'),
            QByteArray(10, '\4'), QByteArray(10, '\5')};
        const QVector<QByteArray> frames = TensionMeter::json_frames(checks);
        QCOMPARE(frames.size(), 5);
        // Up to the JSON text a frame takes 16 bytes: marker 2, length 2, second marker 2, check
        // value 10. The last frame adds 18 bytes of JSON with its line end, giving 34.
        const QVector<int> sizes{49, 49, 49, 50, 34};
        // The length field cannot simply be computed from the frame size: 49 goes with 43 and 34
        // with 28, both 6 less, but the frame of 50 bytes carries 43 as well.
        const QVector<int> length_fields{43, 43, 43, 43, 28};
        for (int i = 0; i < frames.size(); ++i) {
            const QByteArray& f = frames[i];
            QCOMPARE(f.size(), sizes[i]);
            QCOMPARE(f.left(2), QByteArray("\xFF\xFE"));
            // The length is stored low byte first. The casts to quint8 keep a byte of 0x80 or more
            // from turning negative before the two are combined.
            QCOMPARE(quint8(f[2]) | quint8(f[3]) << 8, length_fields[i]);
            QCOMPARE(f.mid(4, 2), QByteArray("\xFE\xFD"));
            QCOMPARE(f.mid(6, 10), checks[i]);
            QVERIFY(f.endsWith("}\n"));
        }
        QCOMPARE(frames[3].mid(16), QByteArray("{\"TimeSnd\":\"100\",\"onSend\":\"true\"}\n"));
        QCOMPARE(frames[4].mid(16), QByteArray("{\"rstLen\":\"true\"}\n"));
    }

    // The two formats order the values differently: JSON has right pull, right length, left pull,
    // left length, while the line has both pulls and then both lengths. Values are rounded to
    // whole numbers first. 3460.4 becomes 3460, which is 0D84 in the line and 14512 in JSON, about
    // 4.194 per unit; 152.6 becomes 153, or 0099.
    void readings_in_both_protocols_data()
    {
        QTest::addColumn<double>("kg_r");
        QTest::addColumn<double>("kg_l");
        QTest::addColumn<double>("len_r");
        QTest::addColumn<double>("len_l");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("towing") << 3460.4 << 3120.0 << 150.4 << 152.6
                                << QByteArray("{\"pwrR\":14512,\"LenR\":150,\"pwrL\":13086,\"LenL\":153}")
                                << QByteArray("0D84 0C30 0096 0099 OK\r\n");
        // Lengths are signed 16-bit values, so -3 is written as FFFD in two's complement.
        QTest::newRow("negative length") << 0.0 << 1.0 << -3.0 << 0.0
                                         << QByteArray("{\"pwrR\":0,\"LenR\":-3,\"pwrL\":4,\"LenL\":0}")
                                         << QByteArray("0000 0001 FFFD 0000 OK\r\n");
        // Values stop at the limits of their fields: pulls at 0 and 65535, lengths at -32768 and
        // 32767. The JSON pull is scaled after that limit, since 65535 gives 274873 while 70000
        // would give about 293600.
        QTest::newRow("beyond the fields") << 70000.0 << -5.0 << 40000.0 << -40000.0
                                           << QByteArray("{\"pwrR\":274873,\"LenR\":32767,\"pwrL\":0,\"LenL\":-32768}")
                                           << QByteArray("FFFF 0000 7FFF 8000 OK\r\n");
    }
    void readings_in_both_protocols()
    {
        QFETCH(double, kg_r);
        QFETCH(double, kg_l);
        QFETCH(double, len_r);
        QFETCH(double, len_l);
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, line);
        const MeterReading reading = MeterReading::from_values(kg_r, kg_l, len_r, len_l);
        QCOMPARE(reading.json_object(), json);
        QCOMPARE(reading.poll_answer(), line);
        // Four groups of 4 digits, 4 spaces and OK make 22 characters; CR and LF add 2.
        QCOMPARE(reading.poll_answer().size(), 22 + 2);
    }

    void sentences_carry_their_checksums()
    {
        // A well-known GPS sentence and its checksum.
        QCOMPARE(NmeaTalker::sentence("GPGLL,4916.45,N,12311.12,W,225444,A", false),
            QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n"));
        // With true the body stays the same and just the two checksum digits are wrong, so a
        // receiver can notice the fault by the checksum alone.
        QCOMPARE(NmeaTalker::sentence("GPGLL,4916.45,N,12311.12,W,225444,A", true),
            QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*6B\r\n"));
    }

    // Degrees have two digits for latitude and three for longitude, followed by minutes with four
    // decimals. The sign moves into the letter: -12.5 becomes 1230.0000,S.
    void positions_are_degrees_and_minutes_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("north east") << 69.5 << 33.25 << QByteArray("6930.0000,N,03315.0000,E");
        QTest::newRow("south west") << -12.5 << -37.2 << QByteArray("1230.0000,S,03712.0000,W");
        // 0.9999999 degrees are 59.999994 minutes, which round to 60.0000. That has to carry into
        // the degrees, as 6960.0000 would be no valid position.
        QTest::newRow("minutes round up") << 69.9999999 << 0.0 << QByteArray("7000.0000,N,00000.0000,E");
    }
    void positions_are_degrees_and_minutes()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QByteArray, fields);
        QCOMPARE(NmeaTalker::latitude_field(latitude) + ',' + NmeaTalker::longitude_field(longitude), fields);
    }

    void a_round_holds_every_talker_with_the_state_s_values()
    {
        TowState state;
        state.latitude_deg = 70.0;
        state.longitude_deg = 35.5;
        state.speed_knots = 4.0;
        state.course_deg = 93.6;
        state.heading_deg = 95.0;
        // 12.192 m are exactly 40 feet, and 6.7 fathoms after rounding, as the SDDBT sentence
        // expects.
        state.bottom_depth_m = 12.192;
        state.headrope_depth_m = 85.5;
        state.headrope_to_bottom_m = 4.5;
        state.vertical_opening_m = 5.2;
        state.door_spread_m = 101.3;
        state.door_depth_port_m = 88.0;
        state.door_depth_starboard_m = 88.4;
        const QDateTime utc(QDate(2026, 12, 18), QTime(15, 4, 5, 670), Qt::UTC);
        QStringList bodies;
        // Cuts off the dollar sign and everything from the asterisk on, as checksums have their
        // own test.
        for (const QByteArray& sentence : NmeaTalker::sentences(state, utc, false))
            bodies << QString::fromLatin1(sentence.mid(1, sentence.indexOf('*') - 1));
        // Order and number of the sentences count too. Converted units are rounded to one decimal:
        // 4.0 knots times 1.852 is 7.408, sent as 7.4 km/h. The extra parentheses keep the macro
        // from splitting its argument at the commas in the list.
        QCOMPARE(bodies, (QStringList{
                             "GPRMC,150405.67,A,7000.0000,N,03530.0000,E,4.0,93.6,181226,,,A",
                             "GPGGA,150405.67,7000.0000,N,03530.0000,E,1,09,0.9,12.0,M,18.0,M,,",
                             "GPVTG,93.6,T,,M,4.0,N,7.4,K,A",
                             "HEHDT,95.0,T",
                             "SDDBT,40.0,f,12.2,M,6.7,F",
                             "IIDBS,280.5,f,85.5,M,46.8,F",
                             "IIHFB,5.2,M,4.5,M",
                             "IITPT,,M,,P,85.5,M",
                             "MPMSD,1,HR,0,OPN,A,5.2,M",
                             "MPMSD,1,SD,0,XST,A,101.3,M",
                             "MPMSD,1,PD,0,DPT,A,88.0,M",
                             "MPMSD,1,SD,0,DPT,A,88.4,M",
                         }));
    }
};

QTEST_GUILESS_MAIN(TestSimProtocols)
#include "tst_sim_protocols.moc"
