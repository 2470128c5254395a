/*
 * Checks how a line of NMEA text becomes a sentence of talker, formatter and fields, and which
 * lines are refused. The table-driven test parses each row into a new sentence object and compares
 * the verdict first, then the parts; two further tests count fields and parse twice into one
 * object. The last two go through NmeaHandler, where an accepted line appears as a signal carrying
 * the sentence, first within one thread and then over a queued connection to another.
 */
#include "nmea/nmea_handler.h"
#include "records/ty_s_nmea_sentence.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

using Sentence = ty_s_nmea_sentence<std::string>;

// Joins the fields with a bar so that one comparison covers their text, order and empty places; an
// empty first field gives a leading bar. An empty list and a single empty field both give an empty
// string.
QString joined_fields(const Sentence& ns)
{
    QStringList fields;
    for (const std::string& field : ns.fields)
        fields << QString::fromStdString(field);
    return fields.join(QLatin1Char('|'));
}

} // namespace

class TestNmeaSentenceReader : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this function by its _data suffix and runs parses_or_rejects once per row. The
    // values of a row must follow the order and types of the columns. For a refused line the last
    // three stay empty, because the test returns before fetching them.
    void parses_or_rejects_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("talker");
        QTest::addColumn<QString>("formatter");
        QTest::addColumn<QString>("fields");

        const QString gll_fields = "4916.45|N|12311.12|W|225444|A";
        QTest::newRow("GLL with checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*31") << true
                                           << "GP" << "GLL" << gll_fields;
        QTest::newRow("lower-case checksum digits") << QByteArray("$IIDBT,,f,12.5,M,,F*27") << true << "II"
                                                    << "DBT" << "|f|12.5|M||F";
        QTest::newRow("GLL with wrong checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*32") << false
                                                 << "" << "" << "";
        // A missing checksum is no error: the text refused above with 32 passes once the asterisk
        // part is gone.
        QTest::newRow("GLL without checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A") << true << "GP"
                                              << "GLL" << gll_fields;
        QTest::newRow("CR LF after the checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n")
                                                  << true << "GP" << "GLL" << gll_fields;
        QTest::newRow("CR LF without checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A\r\n") << true
                                                << "GP" << "GLL" << gll_fields;
        QTest::newRow("empty fields of DBT") << QByteArray("$IIDBT,,f,12.5,M,,F") << true << "II" << "DBT"
                                             << "|f|12.5|M||F";
        // Nine commas give nine fields, the last one empty, hence the bar that ends the expected
        // text.
        QTest::newRow("trailing comma of VTG") << QByteArray("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,*64") << true
                                               << "GP" << "VTG" << "054.7|T|034.4|M|005.5|N|010.2|K|";
        // The parser looks for the start character, so leading text is skipped and stays out of
        // the checksum.
        QTest::newRow("garbage before the dollar") << QByteArray("xq$GPGLL,4916.45,N,12311.12,W,225444,A*31")
                                                   << true << "GP" << "GLL" << gll_fields;
        QTest::newRow("AIS with exclamation mark")
            << QByteArray("!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C") << true << "AI" << "VDM"
            << "1|1||B|177KQJ5000G?tO`K>RA1wUbN0TKH|0";
        QTest::newRow("at sign of the output sentences") << QByteArray("@TAWWL,150,M,152,M,,M\r\n") << true << "TA"
                                                         << "WWL" << "150|M|152|M||M";
        // The last three characters of the address are the formatter and the rest is the talker:
        // PGRMEX splits into PGR and MEX, PDGLL below into PD and GLL. With the rows for seven and
        // four characters this pins the accepted address length to five or six.
        QTest::newRow("six-character address") << QByteArray("$PGRMEX,1,2") << true << "PGR" << "MEX" << "1|2";
        QTest::newRow("two-letter proprietary talker") << QByteArray("$PDGLL,1") << true << "PD" << "GLL" << "1";
        QTest::newRow("address and comma only") << QByteArray("$GPRMC,") << true << "GP" << "RMC" << "";
        QTest::newRow("seven-character address") << QByteArray("$GPRMCXY,1,2") << false << "" << "" << "";
        QTest::newRow("four-character address") << QByteArray("$GPRM,1,2") << false << "" << "" << "";
        // A comma has to follow the address; five good characters with an asterisk next are not
        // enough.
        QTest::newRow("address followed by asterisk") << QByteArray("$GPGLL*31") << false << "" << "" << "";
        QTest::newRow("dollar alone") << QByteArray("$") << false << "" << "" << "";
        QTest::newRow("text ends at the dollar") << QByteArray("abc$") << false << "" << "" << "";
        QTest::newRow("empty line") << QByteArray() << false << "" << "" << "";
        QTest::newRow("no start character") << QByteArray("GPGLL,4916.45,N") << false << "" << "" << "";
        // A lone character at the end of the line is not compared. The XOR of the text between
        // dollar and asterisk is 0x3B here, which 3 does not match, yet the line is accepted.
        QTest::newRow("one character after the asterisk") << QByteArray("$GPGLL,4916.45,N*3") << true << "GP"
                                                          << "GLL" << "4916.45|N";
        QTest::newRow("non-hex checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*G1") << false << ""
                                          << "" << "";
        // A second character that is no hex digit ends the number: "3" and 0x31 differ.
        QTest::newRow("checksum cut short by a non-digit") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*3Z")
                                                           << false << "" << "" << "";
        // The XOR of this text is 0x05. Reading stops at the Z with the value 5, which matches.
        QTest::newRow("one checksum digit before a non-digit") << QByteArray("$SDDBT,7.7,f,2.3,M,1.3,F*5Z") << true
                                                               << "SD" << "DBT" << "7.7|f|2.3|M|1.3|F";
        QTest::newRow("text after the checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*31junk")
                                                 << true << "GP" << "GLL" << gll_fields;
        // The carriage return ends the sentence even in the middle of a line, so the text after it
        // adds no fields.
        QTest::newRow("sentence stops at a carriage return") << QByteArray("$GPGLL,1,N\r,junk,more") << true
                                                             << "GP" << "GLL" << "1|N";
    }

    void parses_or_rejects()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        Sentence ns;
        QCOMPARE(ns.parse(line.toStdString()), accepted);
        if (!accepted)
            return;
        QFETCH(QString, talker);
        QFETCH(QString, formatter);
        QFETCH(QString, fields);
        QCOMPARE(QString::fromStdString(ns.talker), talker);
        QCOMPARE(QString::fromStdString(ns.sentence), formatter);
        QCOMPARE(joined_fields(ns), fields);
    }

    // Empty fields count too: DBT has six although its first and fifth are empty.
    void field_count_of_the_examples()
    {
        Sentence ns;
        QVERIFY(ns.parse("$GPGLL,4916.45,N,12311.12,W,225444,A*31"));
        QCOMPARE(ns.fields.size(), std::size_t(6));
        QVERIFY(ns.parse("$IIDBT,,f,12.5,M,,F"));
        QCOMPARE(ns.fields.size(), std::size_t(6));
        QVERIFY(ns.parse("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,*64"));
        QCOMPARE(ns.fields.size(), std::size_t(9));
    }

    // The model parses every line into the same sentence: nothing of a longer line may
    // remain after a shorter one.
    void reused_sentence_keeps_nothing_of_the_previous_line()
    {
        // The second line is shorter in each part: a talker of two letters after three, two fields
        // after seven. Writing GP over PGR without shortening it, for example, would leave GPR.
        Sentence ns;
        QVERIFY(ns.parse("$PGRMEX,a-rather-long-field-beyond-the-short-string-size,2,3,4,5,6,7"));
        QVERIFY(ns.parse("$GPGLL,1,N"));
        QCOMPARE(QString::fromStdString(ns.talker), QString("GP"));
        QCOMPARE(QString::fromStdString(ns.sentence), QString("GLL"));
        QCOMPARE(joined_fields(ns), QString("1|N"));
    }

    // The refused lines come first, so the single emission can only belong to the last line. The
    // count is read right after the call, which requires the signal to be emitted before the slot
    // returns.
    void handler_emits_parsed_sentences_only()
    {
        NmeaHandler handler;
        QSignalSpy spy(&handler, &NmeaHandler::sg_nmea_sentence);
        handler.sl_nmea_handle_cmd("$GPGLL,4916.45,N,12311.12,W,225444,A*32");
        handler.sl_nmea_handle_cmd("garbage");
        QCOMPARE(spy.count(), 0);
        handler.sl_nmea_handle_cmd("$GPGLL,4916.45,N,12311.12,W,225444,A*31");
        QCOMPARE(spy.count(), 1);
        // The first index picks the emission, the second its argument. The spy keeps arguments as
        // QVariant, so Sentence has to be known to Qt's meta-type system.
        const auto ns = spy.at(0).at(0).value<Sentence>();
        QCOMPARE(QString::fromStdString(ns.sentence), QString("GLL"));
        QCOMPARE(ns.fields.size(), std::size_t(6));
    }

    void handler_sentence_crosses_threads()
    {
        NmeaHandler handler;
        QThread receiver_thread;
        QObject receiver;
        receiver.moveToThread(&receiver_thread);
        // Written by the receiver thread while the test thread polls it, hence atomic.
        std::atomic<int> received{0};
        // The receiver is the context object, so the lambda runs in the thread it was moved to. A
        // queued call carries its own copy of the sentence, which must outlive the emitting call.
        connect(&handler, &NmeaHandler::sg_nmea_sentence, &receiver,
                [&received](const Sentence& ns) { received = static_cast<int>(ns.fields.size()); },
                Qt::QueuedConnection);
        receiver_thread.start();
        handler.sl_nmea_handle_cmd("$IIDBT,,f,12.5,M,,F");
        QTRY_COMPARE(received.load(), 6);
        // The thread has to be finished before the locals go out of scope: destroying a running
        // QThread aborts the program, and the lambda refers to the counter.
        receiver_thread.quit();
        receiver_thread.wait();
    }
};

QTEST_GUILESS_MAIN(TestNmeaSentenceReader)
#include "tst_nmea_sentence_reader.moc"
