// The simulator's command line: links, faults, check values and their errors.

#include "tools/instrument-sim/sim_options.h"

#include <QtTest>

namespace {

// Puts a program name in front, because the parser is given the whole argument list with the
// program in first place.
bool parse(const QStringList& arguments, SimOptions* options, QString* error)
{
    return SimOptions::parse(QStringList{"instrument-sim"} + arguments, options, error);
}

} // namespace

// Three parsers are tested on plain text: SimOptions::parse for a whole command line,
// LinkSetup::parse for one link and FaultSchedule::parse for one fault list. They share a pattern:
// the bool result tells success, the first pointer takes the values and the second the error text.
// Tests use fresh objects, so values from one row cannot leak into the next.
class TestSimOptions : public QObject {
    Q_OBJECT

private slots:
    void defaults_point_at_the_monitor_s_default_ports()
    {
        SimOptions options;
        QString error;
        QVERIFY2(parse({}, &options, &error), qPrintable(error));
        QCOMPARE(options.meter_protocol, TensionMeter::Protocol::JsonStream);
        QCOMPARE(options.meter_link.kind, LinkSetup::Kind::TcpServer);
        // The cast is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(options.meter_link.local_port, quint16(11002));
        QCOMPARE(options.nmea_link.kind, LinkSetup::Kind::Udp);
        QCOMPARE(options.nmea_link.remote_port, quint16(11001));
        // Parentheses select the count-and-fill constructor: five entries of ten bytes.
        QCOMPARE(options.check_values, TensionMeter::CheckValues(5, QByteArray(10, '\0')));
        QVERIFY(options.meter_faults.empty() && options.nmea_faults.empty());
    }

    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        // Kinds travel through the table as int, a type that test columns accept without
        // registering the enum.
        const int tcp = int(LinkSetup::Kind::TcpServer);
        const int udp = int(LinkSetup::Kind::Udp);
        QTest::newRow("tcp port") << "tcp-server:5000" << tcp << "127.0.0.1:5000" << "127.0.0.1:0";
        QTest::newRow("tcp host") << "tcp-server:0.0.0.0:5000" << tcp << "0.0.0.0:5000" << "127.0.0.1:0";
        QTest::newRow("udp ports") << "udp:1:2" << udp << "127.0.0.1:1" << "127.0.0.1:2";
        QTest::newRow("udp remote host") << "udp:1:127.0.0.7:2" << udp << "127.0.0.1:1" << "127.0.0.7:2";
        QTest::newRow("udp both hosts") << "udp:127.0.0.2:1:127.0.0.7:2" << udp << "127.0.0.2:1" << "127.0.0.7:2";
        QTest::newRow("pty") << "pty" << int(LinkSetup::Kind::Pty) << "127.0.0.1:0" << "127.0.0.1:0";
        QTest::newRow("none") << "none" << int(LinkSetup::Kind::None) << "127.0.0.1:0" << "127.0.0.1:0";
    }
    void links()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, local);
        QFETCH(QString, remote);
        LinkSetup setup;
        QString error;
        QVERIFY2(LinkSetup::parse(text, &setup, &error), qPrintable(error));
        QCOMPARE(int(setup.kind), kind);
        QCOMPARE(QStringLiteral("%1:%2").arg(setup.local_address.toString()).arg(setup.local_port), local);
        QCOMPARE(QStringLiteral("%1:%2").arg(setup.remote_address.toString()).arg(setup.remote_port), remote);
    }

    // The reason is a piece of text the error must contain: the option's name, or the offending
    // word itself where one option can hold several values.
    void bad_arguments_are_refused_with_a_reason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("protocol") << QStringList{"--meter", "xml"} << "--meter";
        QTest::newRow("link kind") << QStringList{"--meter-link", "serial:COM1"} << "--meter-link";
        // Ports are 16 bits wide, so 65535 is the highest possible one.
        QTest::newRow("port range") << QStringList{"--meter-link", "tcp-server:70000"} << "--meter-link";
        // Hosts have to be numeric addresses; a name is refused.
        QTest::newRow("host name") << QStringList{"--nmea-link", "udp:0:example.org:5"} << "--nmea-link";
        // Remote port 0 is refused, as nothing can be sent to it.
        QTest::newRow("udp remote 0") << QStringList{"--nmea-link", "udp:5:0"} << "--nmea-link";
        QTest::newRow("rate 0") << QStringList{"--nmea-rate", "0"} << "--nmea-rate";
        QTest::newRow("rate text") << QStringList{"--nmea-rate", "fast"} << "--nmea-rate";
        QTest::newRow("seed") << QStringList{"--seed", "-1"} << "--seed";
        QTest::newRow("fault kind") << QStringList{"--faults", "fire"} << "'fire' is no fault";
        // A fault lasting 5 seconds and returning after 5 would have no gap, so the length must
        // stay below the period.
        QTest::newRow("fault never ends") << QStringList{"--meter-faults", "silence:5:5"} << "'silence:5:5'";
        QTest::newRow("fault period") << QStringList{"--nmea-faults", "split:0"} << "'split:0'";
        QTest::newRow("garbage size") << QStringList{"--faults", "garbage:5:100000"} << "'garbage:5:100000'";
        // Two hex digits make one byte, while a check value has ten.
        QTest::newRow("check short") << QStringList{"--tension-check-250", "00"} << "--tension-check-250";
        QTest::newRow("check not hex") << QStringList{"--tension-check-rst-len", "0000000000000000000g"}
                                       << "--tension-check-rst-len";
        QTest::newRow("unknown option") << QStringList{"--colour"} << "colour";
        QTest::newRow("stray word") << QStringList{"json"} << "'json'";
    }
    void bad_arguments_are_refused_with_a_reason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        SimOptions options;
        QString error;
        // After a refusal just the error text is looked at; the contents of options are left open.
        QVERIFY(!parse(arguments, &options, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Shows that --faults reaches both links and that --nmea-faults adds to it for the NMEA link
    // alone, without replacing it.
    void check_values_and_faults_are_taken()
    {
        SimOptions options;
        QString error;
        QVERIFY2(parse({"--tension-check-1000", "FFEEDDCCBBAA99887766", "--faults", "silence:30:12",
                     "--nmea-faults", "bad-checksum:7"},
                     &options, &error),
            qPrintable(error));
        // The option for 1000 fills entry 3; entry 0, not named on the command line, keeps its
        // default.
        QCOMPARE(options.check_values[3], QByteArray::fromHex("FFEEDDCCBBAA99887766"));
        QCOMPARE(options.check_values[0], QByteArray(10, '\0'));
        // silence:30:12 starts at second 30 and covers 12 seconds, so 41 is the last active one
        // and 42 is quiet again.
        QVERIFY(options.meter_faults.active(FaultSchedule::Kind::Silence, 41));
        QVERIFY(!options.meter_faults.active(FaultSchedule::Kind::Silence, 42));
        QVERIFY(!options.meter_faults.active(FaultSchedule::Kind::BadChecksum, 7));
        QVERIFY(options.nmea_faults.active(FaultSchedule::Kind::Silence, 30));
        // With period 7 the fault returns at 14, the second multiple.
        QVERIFY(options.nmea_faults.active(FaultSchedule::Kind::BadChecksum, 14));
    }

    // The numbers after the kind are period and length in seconds. A fault is on from each
    // multiple of its period for that length, but not at second 0, although 0 is a multiple too.
    // Without numbers, silence has period 20 and length 3: 20 to 22, then 40 to 42.
    void faults_recur_at_their_seconds_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("active");
        QTest::newRow("defaults") << "silence" << QList<int>{20, 21, 22, 40, 41, 42};
        QTest::newRow("every and length") << "disconnect:10:2" << QList<int>{10, 11, 20, 21, 30, 31};
        QTest::newRow("one second") << "split:15:1" << QList<int>{15, 30, 45};
    }
    void faults_recur_at_their_seconds()
    {
        QFETCH(QString, list);
        QFETCH(QList<int>, active);
        FaultSchedule schedule;
        QString error;
        QVERIFY2(FaultSchedule::parse(list, &schedule, &error), qPrintable(error));
        // Text starting with neither "silence" nor "split" counts as a disconnect here, so a row
        // with another kind needs its own branch.
        const FaultSchedule::Kind kind = list.startsWith("silence") ? FaultSchedule::Kind::Silence
            : list.startsWith("split")                              ? FaultSchedule::Kind::Split
                                                                    : FaultSchedule::Kind::Disconnect;
        QList<int> seen;
        // Walks all seconds from 0 up to the last expected one, so a fault active in a gap fails
        // as well as one that is missing. The expected list must not be empty, because last()
        // needs an element.
        for (int second = 0; second <= active.last(); ++second) {
            if (schedule.active(kind, second))
                seen << second;
        }
        QCOMPARE(seen, active);
    }

    // For garbage the second number is a size in bytes, not a length in seconds. The burst belongs
    // to a single second: 300 bytes at 7, none at 8, 300 again at 14.
    void garbage_bursts_have_their_size_at_their_seconds()
    {
        FaultSchedule schedule;
        QString error;
        QVERIFY(FaultSchedule::parse("garbage:7:300", &schedule, &error));
        QCOMPARE(schedule.garbage_bytes(0), 0);
        QCOMPARE(schedule.garbage_bytes(6), 0);
        QCOMPARE(schedule.garbage_bytes(7), 300);
        QCOMPARE(schedule.garbage_bytes(8), 0);
        QCOMPARE(schedule.garbage_bytes(14), 300);
    }
};

QTEST_GUILESS_MAIN(TestSimOptions)
#include "tst_sim_options.moc"
