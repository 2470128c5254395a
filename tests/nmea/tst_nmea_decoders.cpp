/*
 * Feeds single NMEA lines to nine decoders and checks the records they emit, with no port or
 * serial model in between. A line becomes a sentence in parsed(), make_decoder() builds the
 * decoder a row names and ties its signal to a Decoded, and the test reads that Decoded straight
 * after handing the sentence over. Two tables cover the field rules and the built-in filters; the
 * tests after them cover the fallback to less preferred formatters, which a timer in the decoder
 * opens step by step. A Decoded must be declared before its decoder, which writes into it by
 * reference.
 */
#include "nmea/course_data_helper.h"
#include "nmea/gps_data_helper.h"
#include "nmea/sounder_data_helper.h"
#include "nmea/speed_data_helper.h"
#include "nmea/trawl_depth_data_helper.h"
#include "nmea/trawl_hor_reveal_data_helper.h"
#include "nmea/trawl_reveal_data_helper.h"
#include "nmea/trawl_sensor_depth_data_helper.h"
#include "nmea/trawl_up_data_helper.h"

#include "comma_decimal_locale.h"

#include <QtTest>

#include <memory>

namespace {

using Sentence = ty_s_nmea_sentence<std::string>;

// A line that does not parse ends the whole run. Returning an empty sentence instead would let a
// row that expects no record pass for the wrong reason.
Sentence parsed(const QByteArray& line)
{
    Sentence ns;
    if (!ns.parse(line.toStdString()))
        qFatal("test line does not parse: %s", line.constData());
    return ns;
}

// What one decoder emitted: how many records, and the last one's values.
struct Decoded {
    // Counts every record, while the values below hold the last one, so a test can tell a second
    // emission from a repeated value.
    int count = 0;
    // The latitude for a position decoder, the single measured value for the others.
    double value = 0;
    double longitude = 0;
    // Set by the door depth decoder alone, where 0 is port and 1 starboard; -1 means no record has
    // set it.
    int side = -1;
    // Once a record arrives with valid set or a time other than 0 this stays false, even if later
    // records are right.
    bool producer_fields_zero = true;
};

// The record types differ in their value fields but share valid and time, so a template covers the
// common check for all of them.
template <typename Record>
void note_common(Decoded& out, const Record& record)
{
    ++out.count;
    out.producer_fields_zero = out.producer_fields_zero && !record.valid && record.time == 0;
}

// The connections hold a reference to out, so out has to outlive the decoder returned. They have
// no receiver object and therefore run directly inside the emitting call, which is why the tests
// can read the count without an event loop.
std::unique_ptr<NmeaDataHelper> make_decoder(const QString& name, Decoded& out)
{
    if (name == "position") {
        auto decoder = std::make_unique<GpsDataHelper>();
        QObject::connect(decoder.get(), &GpsDataHelper::sg_position, [&out](KoPositionDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.latitude;
            out.longitude = r.longitude;
        });
        return decoder;
    }
    if (name == "speed") {
        auto decoder = std::make_unique<SpeedDataHelper>();
        QObject::connect(decoder.get(), &SpeedDataHelper::sg_sog, [&out](KoSpeedDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.speed;
        });
        return decoder;
    }
    if (name == "course") {
        auto decoder = std::make_unique<CourseDataHelper>();
        QObject::connect(decoder.get(), &CourseDataHelper::sg_cog, [&out](KoCourseDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.course;
        });
        return decoder;
    }
    if (name == "sounder") {
        auto decoder = std::make_unique<SounderDataHelper>();
        QObject::connect(decoder.get(), &SounderDataHelper::sg_depth, [&out](KoDepthDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.depth;
        });
        return decoder;
    }
    if (name == "trawl up") {
        auto decoder = std::make_unique<TrawlUpDataHelper>();
        QObject::connect(decoder.get(), &TrawlUpDataHelper::sg_trawl_up, [&out](KoTwSurfaceHeadDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.value;
        });
        return decoder;
    }
    if (name == "trawl depth") {
        auto decoder = std::make_unique<TrawlDepthDataHelper>();
        QObject::connect(decoder.get(), &TrawlDepthDataHelper::sg_trawl_depth, [&out](KoTWDepthDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.value;
        });
        return decoder;
    }
    if (name == "reveal") {
        auto decoder = std::make_unique<TrawlRevealDataHelper>();
        QObject::connect(decoder.get(), &TrawlRevealDataHelper::sg_trawl_reveal, [&out](KoTWRevealDataNmeaStruct r) {
            note_common(out, r);
            out.value = r.value;
        });
        return decoder;
    }
    if (name == "hor reveal") {
        auto decoder = std::make_unique<TrawlHorRevealDataHelper>();
        QObject::connect(decoder.get(), &TrawlHorRevealDataHelper::sg_trawl_hor_reveal,
                         [&out](KoTWHorRevealDataNmeaStruct r) {
                             note_common(out, r);
                             out.value = r.value;
                         });
        return decoder;
    }
    // Any name not matched above ends here, so a misspelt decoder name in a table row would
    // quietly get the door depth decoder.
    auto decoder = std::make_unique<TrawlSensorDepthDataHelper>();
    QObject::connect(decoder.get(), &TrawlSensorDepthDataHelper::sg_trawl_sensor_depth,
                     [&out](KoTWSensorDepthDataNmeaStruct r) {
                         note_common(out, r);
                         out.value = r.value;
                         out.side = r.side;
                     });
    return decoder;
}

// Both tables share these columns. Their order and types must match what rule() and no_record()
// stream, as QtTest checks each value against its column.
void add_rule_columns()
{
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("side");
}

void rule(const char* name, const char* decoder, const QByteArray& line, double value, double longitude = 0,
          int side = -1)
{
    QTest::newRow(name) << QString(decoder) << line << true << value << longitude << side;
}

// The zeros and the -1 merely fill the columns, since QtTest wants a value for each; the tests do
// not read them when decoded is false.
void no_record(const char* name, const char* decoder, const QByteArray& line)
{
    QTest::newRow(name) << QString(decoder) << line << false << 0.0 << 0.0 << -1;
}

void compare_number(double actual, double expected)
{
    // Values are single precision: compare to the precision a float carries.
    if (qAbs(actual - expected) > 1e-5 * qMax(1.0, qAbs(expected)))
        QFAIL(qPrintable(QString("got %1, expected %2").arg(actual, 0, 'g', 10).arg(expected, 0, 'g', 10)));
}

} // namespace

class TestNmeaDecoders : public QObject {
    Q_OBJECT

private slots:
    // Every decoding rule, with the decoder's filter narrowed to the line's own talker
    // and formatter so that only the rule decides.
    void decoding_rules_data()
    {
        add_rule_columns();
        // Positions keep the digits of the sentence: 1230.5 is not turned into degrees, and
        // 03712.0 merely loses its leading zero.
        rule("RMC position", "position", "$GPRMC,123519,A,1230.5,N,03712.0,E,022.4,084.4,230394,003.1,W", 1230.5,
             3712.0);
        // An empty status passes as valid, while V refuses the position.
        rule("RMC empty status", "position", "$GPRMC,123519,,1230.5,N,03712.0,E,022.4,084.4,230394", 1230.5, 3712.0);
        no_record("RMC status V", "position", "$GPRMC,123519,V,1230.5,N,03712.0,E,022.4,084.4,230394");
        // Qualities 1 and 2 give a position; 0, 6 and an empty quality do not.
        rule("GGA quality 1", "position", "$GPGGA,123519,12.5,N,37.2,E,1,08,0.9,545.4,M,46.9,M,,", 12.5, 37.2);
        rule("GGA quality 2", "position", "$GNGGA,123519,12.5,N,37.2,E,2,08,0.9,545.4,M,46.9,M,,", 12.5, 37.2);
        no_record("GGA quality 0", "position", "$GPGGA,123519,12.5,N,37.2,E,0,08,0.9,545.4,M,46.9,M,,");
        no_record("GGA quality 6", "position", "$GPGGA,123519,12.5,N,37.2,E,6,08,0.9,545.4,M,46.9,M,,");
        no_record("GGA quality empty", "position", "$GPGGA,123519,12.5,N,37.2,E,,08,0.9,545.4,M,46.9,M,,");
        // South and west negate the number. With an empty hemisphere the sign is unknown, so the
        // line gives no record instead of a positive guess.
        rule("GLL south west", "position", "$GPGLL,12.5,S,37.2,W,225444,A", -12.5, -37.2);
        no_record("GLL status V", "position", "$GPGLL,12.5,N,37.2,E,225444,V");
        no_record("GLL empty hemisphere", "position", "$GPGLL,12.5,,37.2,E,225444,A");
        no_record("GLL no latitude", "position", "$GPGLL,,N,37.2,E,225444,A");
        no_record("GLL latitude not a number", "position", "$GPGLL,north,N,37.2,E,225444,A");
        // Some number parsers accept "nan", so a conversion that succeeds is not enough: the
        // result must be finite too.
        no_record("GLL latitude not finite", "position", "$GPGLL,nan,N,37.2,E,225444,A");
        // The mode has one letter per satellite system. One A at either place is enough, while N
        // alone, NN or an empty mode gives no position.
        rule("GNS mode A", "position", "$GNGNS,123519,12.5,N,37.2,E,A,08", 12.5, 37.2);
        rule("GNS mode AN", "position", "$GNGNS,123519,12.5,N,37.2,E,AN,08", 12.5, 37.2);
        rule("GNS mode NA", "position", "$GNGNS,123519,12.5,N,37.2,E,NA,08", 12.5, 37.2);
        no_record("GNS mode N", "position", "$GNGNS,123519,12.5,N,37.2,E,N,08");
        no_record("GNS mode NN", "position", "$GNGNS,123519,12.5,N,37.2,E,NN,08");
        no_record("GNS mode empty", "position", "$GNGNS,123519,12.5,N,37.2,E,,08");

        // The fifth field, in knots, is the speed; the 11.5 km/h after it is not used, and without
        // the knots there is no record.
        rule("VHW knots", "speed", "$IIVHW,45.0,T,43.0,M,6.2,N,11.5,K", 6.2);
        rule("OSD", "speed", "$RAOSD,45.0,A,46.0,B,7.5,B,0,0,N", 7.5);
        no_record("OSD status V", "speed", "$RAOSD,45.0,V,46.0,B,7.5,B,0,0,N");
        // The speed is the first field and its status the third, so V there refuses the line
        // although the second status is A.
        rule("VBW", "speed", "$VWVBW,4.5,0.1,A,4.6,0.1,A", 4.5);
        no_record("VBW status V", "speed", "$VWVBW,4.5,0.1,V,4.6,0.1,A");
        rule("RMC speed", "speed", "$GPRMC,123519,A,1230.5,N,03712.0,E,022.4,084.4,230394", 22.4);
        rule("RMA", "speed", "$GPRMA,A,1230.5,N,03712.0,E,,,3.8,84.4,3.1,W", 3.8);
        // With unit letters the knots are the fifth field. The form of five fields has no letters
        // and carries them in the third, so the number of fields decides which one is read.
        rule("VTG knots", "speed", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,", 5.5);
        rule("VTG of five fields", "speed", "$GPVTG,054.7,034.4,005.5,010.2,A", 5.5);
        // Leading blanks and one plus sign are allowed before the number.
        rule("plus sign and blanks", "speed", "$IIVHW,,,,, +6.25,N,,", 6.25);
        no_record("VHW knots empty", "speed", "$IIVHW,45.0,T,43.0,M,,N,11.5,K");
        // 1e999 does not fit a double, so it is refused and not passed on as infinity.
        no_record("out of range", "speed", "$IIVHW,45.0,T,43.0,M,1e999,N,11.5,K");
        // Dropping the plus must not turn "+-6" into a valid -6.
        no_record("plus before minus", "speed", "$IIVHW,45.0,T,43.0,M,+-6,N,11.5,K");

        rule("RMC course", "course", "$GPRMC,123519,A,1230.5,N,03712.0,E,022.4,084.4,230394", 84.4);
        no_record("RMC course status V", "course", "$GPRMC,123519,V,1230.5,N,03712.0,E,022.4,084.4,230394");
        rule("HDT", "course", "$HEHDT,93.6,T", 93.6);
        // The heading is taken as it stands: the variation of 2.0 east is not added to 101.5.
        rule("HDG", "course", "$HEHDG,101.5,,,2.0,E", 101.5);
        rule("HDM", "course", "$HEHDM,88.0,M", 88.0);
        // The unit letter is not required.
        rule("HDT without its unit", "course", "$HEHDT,93.6", 93.6);

        // Metres win when present, so the result is 2.3 and not the 7.7 feet converted.
        rule("DBT metres", "sounder", "$SDDBT,7.7,f,2.3,M,1.3,F", 2.3);
        // With no metres the feet are converted: 40 × 0.3048 = 12.192 m. With no feet either, the
        // fathoms are: 5 × 1.8288 = 9.144 m. The factors are floats, as the record's value is
        // single precision.
        rule("DBT feet fallback", "sounder", "$SDDBT,40.0,f,,M,,F", 40.0f * 0.3048f);
        rule("DBT fathoms fallback", "sounder", "$SDDBT,,f,,M,5.0,F", 5.0f * 1.8288f);
        rule("DBS", "sounder", "$SDDBS,,f,31.5,M,,F", 31.5);
        rule("DBK", "sounder", "$SDDBK,,f,4.25,M,,F", 4.25);
        no_record("DBT all empty", "sounder", "$SDDBT,,f,,M,,F");
        // The filter of this row names DPT, yet nothing comes out: a formatter the decoder has no
        // rule for yields no record whatever the filter allows.
        no_record("DPT not a sounder formatter", "sounder", "$SDDPT,2.3,0.5");

        rule("DBS headrope", "trawl up", "$IIDBS,,f,120.5,M,,F", 120.5);
        rule("TPT headrope", "trawl up", "$IITPT,1500,M,45,P,118.5,M", 118.5);
        rule("TPC headrope", "trawl up", "$IITPC,12,M,34,M,117.0,M", 117.0);
        // HFB carries two measurements. The third field, 7.5, is the distance to the bottom and
        // goes to this decoder; the first, 25.5, is the opening, which the "reveal" decoder takes
        // from the same line.
        rule("HFB to bottom", "trawl depth", "$IIHFB,25.5,M,7.5,M", 7.5);
        rule("DBT to bottom", "trawl depth", "$IIDBT,,f,8.0,M,,F", 8.0);
        rule("HFB opening", "reveal", "$IIHFB,25.5,M,7.5,M", 25.5);
        // MSD names the place in the second field and the quantity in the fourth, with the value
        // in the sixth. A decoder checks the names before it reads the value, since one formatter
        // serves openings, spreads and door depths.
        rule("MSD opening", "reveal", "$MPMSD,1,HR,1,OPN,2,24.0,M", 24.0);
        no_record("MSD other quantity", "reveal", "$MPMSD,1,HR,1,DPT,2,24.0,M");
        no_record("MSD empty value", "reveal", "$MPMSD,1,HR,1,OPN,2,,M");
        // The spread counts when place and quantity agree: SD with XST, or PD with XPT. The mixed
        // pair below is refused.
        rule("MSD spread from starboard", "hor reveal", "$MPMSD,1,SD,1,XST,2,95.5,M", 95.5);
        rule("MSD spread from port", "hor reveal", "$MPMSD,1,PD,1,XPT,2,96.5,M", 96.5);
        no_record("MSD spread of the wrong door", "hor reveal", "$MPMSD,1,SD,1,XPT,2,96.5,M");
        // The place gives the side: PD is 0 and SD is 1. Another place, or none, gives no record.
        rule("MSD port door depth", "door depth", "$MPMSD,1,PD,1,DPT,2,85.5,M", 85.5, 0, 0);
        rule("MSD starboard door depth", "door depth", "$MPMSD,1,SD,1,DPT,2,86.5,M", 86.5, 0, 1);
        no_record("MSD other place", "door depth", "$MPMSD,1,HR,1,DPT,2,85.5,M");
        no_record("MSD door depth empty place", "door depth", "$MPMSD,1,,1,DPT,2,85.5,M");

        // Lines cut short: a field that is not there is an empty field.
        no_record("truncated GGA", "position", "$GPGGA,123519");
        no_record("truncated RMC position", "position", "$GPRMC,123519,A");
        no_record("truncated GLL", "position", "$GPGLL,12.5,N");
        no_record("one-field RMC course", "course", "$GPRMC,123519");
        no_record("truncated VHW", "speed", "$IIVHW,45.0");
        // Three fields match neither form of VTG, so the 34.4 in third place must not be taken for
        // a speed as it would be in the five-field form.
        no_record("truncated VTG", "speed", "$GPVTG,054.7,T,034.4");
        // A shortened DBT still decodes from the fields it has: 40 feet become 12.192 m, and in
        // the next row 2.3 m is used without its unit letter.
        rule("truncated DBT feet only", "sounder", "$SDDBT,40.0", 40.0f * 0.3048f);
        rule("truncated DBT to metres", "sounder", "$SDDBT,7.7,f,2.3", 2.3);
        no_record("truncated TPT", "trawl up", "$IITPT,1500");
        no_record("truncated HFB to bottom", "trawl depth", "$IIHFB,25.5");
        no_record("truncated MSD opening", "reveal", "$MPMSD,1,HR,1,OPN");
        no_record("truncated MSD door depth", "door depth", "$MPMSD,1,PD,1,DPT");
    }

    void decoding_rules()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, line);
        QFETCH(bool, decoded);
        const Sentence ns = parsed(line);
        Decoded out;
        auto helper = make_decoder(decoder, out);
        // For "$GPRMC" the filter becomes GP and RMC. The formatter is then the best and sole
        // choice, so a missing record is due to the decoding rule and not to the priority.
        helper->set_filter({QString::fromStdString(ns.talker)}, {QString::fromStdString(ns.sentence)});
        helper->sl_process_sentence(ns);
        QCOMPARE(out.count, decoded ? 1 : 0);
        // Rows without a record hold placeholder values, so there is nothing more to compare.
        if (!decoded)
            return;
        QFETCH(double, value);
        QFETCH(double, longitude);
        QFETCH(int, side);
        compare_number(out.value, value);
        if (decoder == "position")
            compare_number(out.longitude, longitude);
        if (decoder == "door depth")
            QCOMPARE(out.side, side);
        QVERIFY2(out.producer_fields_zero, "a producer leaves valid false and time 0");
    }

    // The built-in filters: which talker and which best formatter each decoder accepts
    // right after construction.
    void built_in_filters_data()
    {
        // The test for these rows never calls set_filter(), so a row checks the talkers and the
        // first formatter a decoder is constructed with.
        add_rule_columns();
        rule("GP RMC position", "position", "$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394", 12.5, 37.2);
        rule("GN RMC position", "position", "$GNRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394", 12.5, 37.2);
        no_record("GL RMC position", "position", "$GLRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394");
        // Position talkers are compared with their case, unlike the speed decoder, which takes any
        // talker, "vw" included.
        no_record("lower-case talker", "position", "$gpRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394");
        // The same line gives a position in the rules table, where GGA is the filter's own
        // formatter. Here RMC ranks above it and no timer has fired yet.
        no_record("GGA before the fallback", "position", "$GPGGA,123519,12.5,N,37.2,E,1,08,0.9,545.4,M,46.9,M,,");
        rule("VHW from any talker", "speed", "$VWVHW,,,,,6.2,N,,", 6.2);
        rule("VHW from lower-case talker", "speed", "$vwVHW,,,,,6.2,N,,", 6.2);
        no_record("RMC speed before the fallback", "speed", "$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394");
        rule("GP RMC course", "course", "$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394", 2.0);
        no_record("HE HDT before the fallback", "course", "$HEHDT,93.6,T");
        rule("SD DBT", "sounder", "$SDDBT,,f,2.3,M,,F", 2.3);
        no_record("II DBT for the sounder", "sounder", "$IIDBT,,f,2.3,M,,F");
        rule("II DBS headrope", "trawl up", "$IIDBS,,f,120.5,M,,F", 120.5);
        rule("TS DBS headrope", "trawl up", "$TSDBS,,f,120.5,M,,F", 120.5);
        no_record("SD DBS for the headrope", "trawl up", "$SDDBS,,f,120.5,M,,F");
        rule("II HFB to bottom", "trawl depth", "$IIHFB,25.5,M,7.5,M", 7.5);
        rule("MP MSD opening", "reveal", "$MPMSD,1,HR,1,OPN,2,24.0,M", 24.0);
        rule("MP MSD spread", "hor reveal", "$MPMSD,1,SD,1,XST,2,95.5,M", 95.5);
        rule("MP MSD door depth", "door depth", "$MPMSD,1,PD,1,DPT,2,85.5,M", 85.5, 0, 0);
        no_record("II MSD door depth", "door depth", "$IIMSD,1,PD,1,DPT,2,85.5,M");
    }

    void built_in_filters()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, line);
        QFETCH(bool, decoded);
        Decoded out;
        auto helper = make_decoder(decoder, out);
        helper->sl_process_sentence(parsed(line));
        QCOMPARE(out.count, decoded ? 1 : 0);
        if (decoded) {
            QFETCH(double, value);
            compare_number(out.value, value);
        }
    }

    // The formatters rank RMC, GNS, GGA, GLL. Each firing of the timer admits one more, and a
    // sentence of a better rank closes the lower ones again.
    void gps_priority_walks_down_and_back()
    {
        Decoded out;
        auto gps = make_decoder("position", out);
        const Sentence gga = parsed("$GPGGA,123519,12.5,N,37.2,E,1,08,0.9,545.4,M,46.9,M,,");
        const Sentence rmc = parsed("$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394");
        // The decoder's own timer runs from construction, with five seconds to each step.
        QVERIFY(gps->isActive());
        QCOMPARE(gps->interval(), 5000);

        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 0);
        // Calling the timer's slot by name stands in for five seconds of waiting. The call runs at
        // once, and the check fails if the slot no longer exists under that name.
        QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));  // 5 s: GNS too
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 0);
        QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));  // 10 s: GGA too
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 1);
        // A second GGA is accepted as well: decoding at a lowered level does not move the level
        // back to the top.
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 2);

        // RMC resets the level to its own rank, so the GGA after it is refused and the count stays
        // at 3.
        gps->sl_process_sentence(rmc);  // the best source is back
        QCOMPARE(out.count, 3);
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 3);

        // The walk stops at the last formatter.
        for (int i = 0; i < 10; ++i)
            QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));
        // Ten firings are more than there are formatters left, so this also shows that surplus
        // ones neither run past the end nor start over.
        gps->sl_process_sentence(parsed("$GPGLL,12.5,N,37.2,E,225444,A"));
        QCOMPARE(out.count, 4);
    }

    // The level follows the formatter that arrived, not the success of decoding it. A receiver
    // that sends RMC without a fix thus shuts out the GGA that had been accepted a moment before.
    void level_moves_even_when_decoding_fails()
    {
        Decoded out;
        auto gps = make_decoder("position", out);
        QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));
        QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));
        const Sentence gga = parsed("$GPGGA,123519,12.5,N,37.2,E,1,08,0.9,545.4,M,46.9,M,,");
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 1);
        // Talker and formatter pass the filter, which moves the level up to RMC; the V status then
        // stops the record, so the count stays at 1.
        gps->sl_process_sentence(parsed("$GPRMC,123519,V,,,,,,,230394"));
        QCOMPARE(out.count, 1);
        gps->sl_process_sentence(gga);
        QCOMPARE(out.count, 1);
    }

    // The other tests fire the slot by hand; this one proves that the timer is really connected to
    // it.
    void relaxation_timer_runs_on_its_own()
    {
        Decoded out;
        auto gps = make_decoder("position", out);
        gps->setInterval(10);
        gps->start();
        const Sentence gga = parsed("$GPGGA,123519,12.5,N,37.2,E,1,08,0.9,545.4,M,46.9,M,,");
        // The comma expression sends a GGA at every retry, and the event loop runs between retries
        // so that the timer can fire. With steps of 10 ms GGA is admitted after two of them, well
        // inside the limit.
        QTRY_VERIFY_WITH_TIMEOUT((gps->sl_process_sentence(gga), out.count > 0), 5000);
    }

    void only_a_decoded_sentence_restarts_the_relaxation()
    {
        Decoded out;
        auto gps = make_decoder("position", out);
        // Stopped by hand, so that an active timer afterwards can only have been started by a
        // sentence.
        gps->stop();
        // A void RMC moves the level but must not start the timer. Otherwise a receiver without a
        // fix would keep putting off the fallback to other sentences.
        gps->sl_process_sentence(parsed("$GPRMC,123519,V,12.5,N,37.2,E,1.0,2.0,230394"));
        QVERIFY(!gps->isActive());
        gps->sl_process_sentence(parsed("$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394"));
        QCOMPARE(out.count, 1);
        QVERIFY(gps->isActive());
        // The restart uses the full five seconds. Checking for more than four leaves a second of
        // slack for a slow machine.
        QVERIFY(gps->remainingTime() > 4000);
    }

    // With one formatter there is nothing to fall back to, so the timer is idle after construction
    // and a decoded sentence does not start it either.
    void single_formatter_has_no_relaxation_timer()
    {
        Decoded out;
        auto door = make_decoder("door depth", out);
        QVERIFY(!door->isActive());
        door->sl_process_sentence(parsed("$MPMSD,1,PD,1,DPT,2,85.5,M"));
        QCOMPARE(out.count, 1);
        QVERIFY(!door->isActive());
    }

    void empty_filter_accepts_nothing()
    {
        Decoded out;
        auto gps = make_decoder("position", out);
        const Sentence rmc = parsed("$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394");
        // The first list holds talkers, the second formatters. An empty list means nothing is
        // accepted, not that everything is, and it stops the timer too.
        gps->set_filter({}, {"RMC"});
        QVERIFY(!gps->isActive());
        gps->sl_process_sentence(rmc);
        // Fired by hand although the timer is stopped: a further step must not open a filter that
        // has no talkers.
        QVERIFY(QMetaObject::invokeMethod(gps.get(), "sl_on_next_sentence"));
        gps->sl_process_sentence(rmc);
        gps->set_filter({"GP"}, {});
        gps->sl_process_sentence(rmc);
        QCOMPARE(out.count, 0);
        // Filling both lists brings the decoder back, so an empty filter does no lasting harm.
        gps->set_filter({"GP"}, {"RMC"});
        gps->sl_process_sentence(rmc);
        QCOMPARE(out.count, 1);
    }

    // The speed decoder ignores the talker list even when it is set by hand: VW is asked for and
    // II is accepted. The formatter list still holds, so the RMC after it is refused.
    void manual_speed_filter_keeps_any_talker()
    {
        Decoded out;
        auto speed = make_decoder("speed", out);
        speed->set_filter({"VW"}, {"VHW"});
        speed->sl_process_sentence(parsed("$IIVHW,,,,,6.2,N,,"));
        QCOMPARE(out.count, 1);
        speed->sl_process_sentence(parsed("$GPRMC,123519,A,12.5,N,37.2,E,1.0,2.0,230394"));
        QCOMPARE(out.count, 1);
    }

    void rmc_time_goes_to_a_listener()
    {
        // Built directly and not through make_decoder(), which listens to the position signal and
        // not to the time.
        GpsDataHelper gps;
        QSignalSpy spy(&gps, &GpsDataHelper::sg_utc_dt);
        // Time and date come from the first and ninth fields: 123519.25 and 181226 give
        // 12:35:19.250 UTC on 18 December 2026, with the year counted from 2000.
        gps.sl_process_sentence(parsed("$GPRMC,123519.25,A,12.5,N,37.2,E,1.0,2.0,181226"));
        // A void position does not keep the time back.
        gps.sl_process_sentence(parsed("$GPRMC,101010.5,A,,,,,1.0,2.0,010125"));
        // Status V holds the time back, while the line before it, with status A and no
        // coordinates, still gives one. Hence two signals from three lines.
        gps.sl_process_sentence(parsed("$GPRMC,111111.5,V,,,,,1.0,2.0,010125"));
        QCOMPARE(spy.count(), 2);
        const QDateTime first = spy.at(0).at(0).toDateTime();
        QCOMPARE(first, QDateTime(QDate(2026, 12, 18), QTime(12, 35, 19, 250), Qt::UTC));
        QCOMPARE(spy.at(1).at(0).toDateTime(), QDateTime(QDate(2025, 1, 1), QTime(10, 10, 10, 500), Qt::UTC));
    }

    void numbers_ignore_a_comma_decimal_locale()
    {
        // Set before the decoders are made and used. In such a locale a conversion by the C
        // library stops at the dot and reads 12.5 as 12. The destructor restores "C" even when a
        // check leaves the test early.
        CommaDecimalLocale locale;
        if (!locale.active())
            QSKIP("no comma-decimal locale on this machine (test.sh generates ru_RU.UTF-8)");
        Decoded depth;
        auto sounder = make_decoder("sounder", depth);
        sounder->sl_process_sentence(parsed("$SDDBT,,f,12.5,M,,F"));
        QCOMPARE(depth.count, 1);
        // 12.5 is exact in single precision, so it can be compared without a tolerance; 4807.038
        // below is not, and goes through compare_number().
        QCOMPARE(depth.value, 12.5);
        Decoded position;
        auto gps = make_decoder("position", position);
        gps->sl_process_sentence(parsed("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394"));
        QCOMPARE(position.count, 1);
        compare_number(position.value, 4807.038);
        compare_number(position.longitude, 1131.0);
    }
};

// No display is needed, but the core application this main creates is: the decoders' timers and
// the retries above depend on its event loop.
QTEST_GUILESS_MAIN(TestNmeaDecoders)
#include "tst_nmea_decoders.moc"
