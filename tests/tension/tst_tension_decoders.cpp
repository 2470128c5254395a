// The meter's two wire formats: raw JSON-stream buffers, answer lines and the command
// frames sent to it.

#include "settings/ko_settings.h"
#include "tension/tension_command_frames.h"
#include "tension/tension_json_decoder.h"
#include "tension/tension_line_decoder.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/warning_log.h"

#include <QtTest>

#include <memory>

namespace {

// Expected raw values; -99999 for a key the object does not carry.
constexpr int absent = -99999;

// Folds a missing value into a plain int, so one int column can expect either a number or a
// missing key. No row uses the marker as a real count.
int value_or_absent(const std::optional<int32_t>& value)
{
    return value ? *value : absent;
}

// Widens the length to int to match the column type. A 16-bit length can't reach the marker, as it
// stops at -32768.
int value_or_absent(const std::optional<int16_t>& value)
{
    return value ? *value : absent;
}

// One answer line: four fields, the separators the meter puts between them, and its tail.
QByteArray answer(const char* f1, const char* f2, const char* f3, const char* f4, const char* tail)
{
    // Starts from a QByteArray because adding ' ' to a bare char pointer would move the pointer.
    // Four characters per field, three separators and a tail of three give the 22 bytes line()
    // checks for.
    return QByteArray(f1) + ' ' + f2 + ' ' + f3 + ' ' + f4 + tail;
}

} // namespace

// Covers both directions of the meter's traffic: the two decoders turn bytes into raw values, and
// TensionCommandFrames builds the bytes to send. The decoder tests call static functions with a
// buffer; the frame tests also depend on check values in the settings, which is why an
// AppDataFolder is held.
class TestTensionDecoders : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;

private slots:
    // Qt Test calls this before each data row, not just once per test function, so each row gets
    // its own folder.
    void init()
    {
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
    }

    void cleanup()
    {
        // Ends the old folder before init() makes the next one. Without this, the assignment there
        // would build the new folder while the old one still exists.
        m_app_data.reset();
    }

    void json_buffer_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("kept");  // what stays after the consumed bytes are dropped
        QTest::addColumn<int>("r_tension");
        QTest::addColumn<int>("l_tension");
        QTest::addColumn<int>("r_length");
        QTest::addColumn<int>("l_length");

        // Copied into ints because the action column is an int and streaming the enumerators would
        // give another type.
        const int wait = TensionJsonResult::wait_for_more;
        const int drop_block = TensionJsonResult::drop_block;
        const int drop_object = TensionJsonResult::drop_object;
        const int reading = TensionJsonResult::reading;
        const QByteArray none;
        const QByteArray pad(10, ' ');
        // 37 bytes: the smallest whole reading.
        const QByteArray small = R"({"pwrR":1,"LenR":2,"pwrL":3,"LenL":4})";
        const QByteArray full = R"({"pwrR":1000,"LenR":12,"pwrL":2000,"LenL":11})";

        // The decoder waits at 40 bytes even with a whole object in the buffer, and starts at 41.
        // The pad in later rows lifts short texts over this limit.
        QTest::newRow("40 bytes with a whole object wait") << "xyz" + small << wait << none << 0 << 0 << 0 << 0;
        QTest::newRow("41 bytes are decoded") << "wxyz" + small << reading << none << 0 << 0 << 2 << 4;
        // Counts are divided by about 4.1943 and cut: 1000 gives 238.4 and so 238, 2000 gives
        // 476.8 and so 476. What follows the closing brace stays in the buffer.
        QTest::newRow("counts are scaled, lengths taken") << full + "\r\n" << reading << QByteArray("\r\n") << 238
                                                          << 476 << 12 << 11;
        // The older object's counts would come out as 999. It is skipped, and the consumed bytes
        // reach to the end of the newest object, so it isn't read later either.
        QTest::newRow("two objects: only the newest counts, both consumed")
            << R"({"pwrR":4194,"LenR":1,"pwrL":4194,"LenL":1})" + full << reading << none << 238 << 476 << 12 << 11;
        QTest::newRow("garbage without an object start is dropped whole")
            << QByteArray(100, 'z') << drop_block << none << 0 << 0 << 0 << 0;
        QTest::newRow("the start is case sensitive")
            << R"({"pwrr":1,"LenR":2,"pwrL":3,"LenL":4})" + pad << drop_block << none << 0 << 0 << 0 << 0;
        // An object start is present, so the block isn't dropped; the decoder waits until a LenR
        // key turns up.
        QTest::newRow("no LenR key anywhere waits")
            << R"({"pwrR":1000,"pwrL":2000,"LenL":11})" + pad << wait << none << 0 << 0 << 0 << 0;
        QTest::newRow("object not closed yet waits")
            << QByteArray("  {\"pwrR\":1000,\"LenR\":12,\"pwrL\":2000,\"LenL\":11") << wait << none << 0 << 0 << 0
            << 0;
        // The search settles on the newest start, so the whole object before it isn't decoded
        // while the newest one is open.
        QTest::newRow("newest object still open waits, older whole one kept")
            << full + "{\"pwrR\":1000,\"Le" << wait << none << 0 << 0 << 0 << 0;
        // The LenR check looks at the whole buffer, so the older object satisfies it, but the
        // values come from the newest object alone and its right length is missing.
        QTest::newRow("LenR only in an older object: the newest lacks it")
            << full + R"({"pwrR":4194,"pwrL":8389,"LenL":7})" + "{" << reading << QByteArray("{") << 999 << 2000
            << absent << 7;
        // A missing pwrL doesn't hold the reading back, unlike a missing LenR.
        QTest::newRow("absent pwrL") << R"({"pwrR":1000,"LenR":12,"LenL":11})" + pad << reading << pad << 238 << absent
                                     << 12 << 11;
        QTest::newRow("numbers as decimal strings")
            << QByteArray(R"({"pwrR":"1000","LenR":"12","pwrL":"2000","LenL":"-3"})") << reading << none << 238 << 476
            << 12 << -3;
        // 12.5 rounds to 13 and -2.4 to -2. Cutting 4.5 to 4 before scaling would give 0.95 and a
        // count of 0 instead of 1.
        QTest::newRow("fractions round to the nearest integer")
            << R"({"pwrR":4.5,"LenR":12.5,"pwrL":-4.5,"LenL":-2.4})" + pad << reading << pad << 1 << -1 << 13 << -2;
        // 70000 - 65536 = 4464 and 40000 - 65536 = -25536.
        QTest::newRow("lengths keep their lower 16 bits")
            << QByteArray(R"({"pwrR":0,"LenR":70000,"pwrL":0,"LenL":40000})") << reading << none << 0 << 0 << 4464
            << -25536;
        QTest::newRow("largest 32-bit counts")
            << QByteArray(R"({"pwrR":2147483647,"LenR":1,"pwrL":-2147483648,"LenL":1})") << reading << none
            << 512000488 << -512000488 << 1 << 1;
        // One bad value discards the whole object, together with the bytes in front of it; what
        // follows is kept.
        QTest::newRow("count beyond 32 bits fails")
            << R"(ab{"pwrR":2147483648,"LenR":1,"pwrL":0,"LenL":1})" + pad << drop_object << pad << 0 << 0 << 0 << 0;
        QTest::newRow("1e300 fails") << R"({"pwrR":1,"LenR":1,"pwrL":1e300,"LenL":1})" + pad << drop_object << pad << 0
                                     << 0 << 0 << 0;
        // Lengths are checked against the 32-bit range before they are cut to 16 bits, so 70000
        // wraps but -1e10 fails.
        QTest::newRow("length beyond 32 bits fails")
            << R"({"pwrR":1,"LenR":1,"pwrL":1,"LenL":-1e10})" + pad << drop_object << pad << 0 << 0 << 0 << 0;
        QTest::newRow("non-numeric string fails")
            << QByteArray(R"({"pwrR":1000,"LenR":"twelve","pwrL":2000,"LenL":1})") << drop_object << none << 0 << 0
            << 0 << 0;
        // A string must be a whole number; the rounding applies to JSON numbers alone.
        QTest::newRow("string with a fraction fails")
            << QByteArray(R"({"pwrR":"10.5","LenR":1,"pwrL":2000,"LenL":1})") << drop_object << none << 0 << 0 << 0
            << 0;
        QTest::newRow("boolean fails") << QByteArray(R"({"pwrR":true,"LenR":1,"pwrL":2000,"LenL":1})") << drop_object
                                       << none << 0 << 0 << 0 << 0;
        // A null is a bad value, not the same as a key that is left out.
        QTest::newRow("null fails") << QByteArray(R"({"pwrR":null,"LenR":1,"pwrL":2000,"LenL":1})") << drop_object
                                    << none << 0 << 0 << 0 << 0;
        QTest::newRow("not JSON is dropped, not taken as a repeat")
            << QByteArray(R"(..{"pwrR":12x,"LenR":1,"pwrL":2000,"LenL":1})") << drop_object << none << 0 << 0 << 0
            << 0;
        // The object is taken to end at the first closing brace. Here that is the inner one, so
        // the cut text isn't valid JSON and the rest stays in the buffer.
        QTest::newRow("a nested brace cuts the object")
            << R"({"pwrR":1,"x":{"a":2},"LenR":3,"pwrL":4,"LenL":5})" + pad << drop_object
            << R"(,"LenR":3,"pwrL":4,"LenL":5})" + pad << 0 << 0 << 0 << 0;
        // The length is given because the zero byte would otherwise end the array after two bytes.
        QTest::newRow("binary noise before an object")
            << QByteArray("\xff\xfe\x00\x01\x80", 5) + full << reading << none << 238 << 476 << 12 << 11;
    }

    void json_buffer()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, action);
        QFETCH(QByteArray, kept);

        const TensionJsonResult result = TensionJsonDecoder::decode(buffer);
        QCOMPARE(int(result.action), action);
        // The other two actions are checked by their action alone, so the kept column has no
        // effect in their rows.
        if (action == TensionJsonResult::reading || action == TensionJsonResult::drop_object) {
            // consumed counts from the start of the buffer, so it includes garbage and older
            // objects in front of the decoded one.
            QCOMPARE(buffer.mid(result.consumed), kept);
            QVERIFY(result.object.startsWith("{\"pwrR\":"));
            QVERIFY(buffer.left(result.consumed).endsWith(result.object));
        }
        // A dropped object has no values to use, and its value columns are just fillers.
        if (action == TensionJsonResult::reading) {
            QTEST(value_or_absent(result.values.r_tension), "r_tension");
            QTEST(value_or_absent(result.values.l_tension), "l_tension");
            QTEST(value_or_absent(result.values.r_length), "r_length");
            QTEST(value_or_absent(result.values.l_length), "l_length");
        }
    }

    void absent_keys_keep_the_previous_raw_values()
    {
        KoDataTensionStruct raw{};
        raw.r_tension = 5;
        raw.l_tension = 6;
        raw.r_length = 7;
        raw.l_length = 8;
        // The trailing blanks bring the text to 41 bytes, the least that is decoded. apply_to()
        // writes the values that are present, so the left tension keeps its 6.
        TensionJsonDecoder::decode(R"({"pwrR":1000,"LenR":12,"LenL":11}        )").values.apply_to(raw);
        QCOMPARE(raw.r_tension, 238);
        QCOMPARE(raw.l_tension, 6);
        QCOMPARE(raw.r_length, int16_t(12));
        QCOMPARE(raw.l_length, int16_t(11));
    }

    // The fields stand at fixed places in the order right tension, left tension, right length,
    // left length, each as up to four hexadecimal digits.
    void line_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("r_tension");
        QTest::addColumn<int>("l_tension");
        QTest::addColumn<int>("r_length");
        QTest::addColumn<int>("l_length");

        QTest::newRow("well formed") << answer("00FF", "0100", "000A", "000B", "xyz") << 255 << 256 << 10 << 11;
        QTest::newRow("separators and tail are not read") << QByteArray("00FF#0100#000A#000B###") << 255 << 256 << 10
                                                          << 11;
        // Tensions stay unsigned, so ffff is 65535, while lengths are signed 16-bit values, so
        // 8000 is -32768.
        QTest::newRow("lower case, negative lengths") << answer("abcd", "ffff", "7fff", "8000", " \r ") << 0xABCD
                                                      << 0xFFFF << 32767 << -32768;
        // A lone byte lands in the upper half: AB becomes 0xAB00 = 43776, and a single 1 becomes
        // 0x0100 = 256. Leading zeros, as in 00AB, are what make it 171.
        QTest::newRow("two digits count as the high byte") << answer(" AB ", "00AB", "FFFF", " 1  ", " CR") << 43776
                                                           << 171 << -1 << 256;
        // With three digits the odd one is the first, so ABC is read as 0A BC. A blank inside the
        // field is skipped, and a field without digits gives 0.
        QTest::newRow("three digits pair from the right") << answer("ABC ", " ABC", "12 3", "zzzz", "   ") << 0x0ABC
                                                          << 0x0ABC << 0x0123 << 0;
        QTest::newRow("non-hexadecimal characters are skipped") << answer("0x12", "G1H2", "----", "1-2-", "   ")
                                                                << 0x0012 << 0x1200 << 0 << 0x1200;
    }

    void line()
    {
        QFETCH(QByteArray, line);
        // Guards the table itself: a row of the wrong size would be refused for its length, not
        // for its content.
        QCOMPARE(line.size(), 22);
        KoDataTensionStruct raw{};
        QVERIFY(TensionLineDecoder::decode(line, raw));
        QTEST(raw.r_tension, "r_tension");
        QTEST(raw.l_tension, "l_tension");
        QTEST(int(raw.r_length), "r_length");
        QTEST(int(raw.l_length), "l_length");
    }

    void lines_of_other_lengths_are_ignored()
    {
        // Three repeats make 138 bytes, so left() can deliver every size up to 100 without running
        // short.
        const QByteArray pattern = "00FF 0100 000A 000B xyz00FF 0100 000A 000B xyz";
        for (int size = 0; size <= 100; ++size) {
            if (size == TensionLineDecoder::line_size)
                continue;
            KoDataTensionStruct raw{};
            raw.r_tension = 1;
            raw.l_length = 2;
            const QByteArray line = pattern.repeated(3).left(size);
            QVERIFY2(!TensionLineDecoder::decode(line, raw), qPrintable(QString::number(size)));
            // A refused line must leave the values from earlier readings as they were.
            QCOMPARE(raw.r_tension, 1);
            QCOMPARE(raw.l_length, int16_t(2));
        }
    }

    // TimeSnd is the interval divided by ten. The length field counts the 10 check bytes, the text
    // and the newline: 10 + 17 + 1 = 28 for the reset. The interval rows all expect 43, with a
    // three-digit TimeSnd too.
    void command_frames_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("check_key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length_field");

        QTest::newRow("250") << 250 << "tension_check_250" << QByteArray(R"({"TimeSnd":"25","onSend":"true"})") << 43;
        QTest::newRow("500") << 500 << "tension_check_500" << QByteArray(R"({"TimeSnd":"50","onSend":"true"})") << 43;
        QTest::newRow("750") << 750 << "tension_check_750" << QByteArray(R"({"TimeSnd":"75","onSend":"true"})") << 43;
        QTest::newRow("1000") << 1000 << "tension_check_1000" << QByteArray(R"({"TimeSnd":"100","onSend":"true"})")
                              << 43;
        QTest::newRow("reset lengths") << 0 << "tension_check_rst_len" << QByteArray(R"({"rstLen":"true"})") << 28;
    }

    void command_frames()
    {
        QFETCH(int, interval);
        QFETCH(QString, check_key);
        QFETCH(QByteArray, text);
        QFETCH(int, length_field);

        // The 20 digits stand for 10 bytes, and their case doesn't matter. They are stored before
        // the frames object exists, so it finds them whenever it reads the settings.
        settings_set_value(check_key, QStringLiteral("0123456789abcdefABCD"));
        TensionCommandFrames frames;
        // An interval of 0 selects the reset command in this table; interval_frame(0) itself gives
        // an empty frame.
        const QByteArray frame = interval ? frames.interval_frame(interval) : frames.reset_lengths_frame();
        // The layout is ff fe, the length byte, a zero byte, fe fd, ten check bytes, the text and
        // a newline. The zero is added as a char, since an empty string literal would add nothing.
        const QByteArray expected = QByteArray::fromHex("fffe") + char(length_field) + '\0'
            + QByteArray::fromHex("fefd0123456789abcdefabcd") + text + '\n';
        // Compared as hexadecimal text so that a failure prints readable bytes.
        QCOMPARE(frame.toHex(), expected.toHex());
        QCOMPARE(frame.size(), interval == 1000 ? 50 : interval ? 49 : 34);
    }

    // Near misses such as 999 aren't moved to a known interval; the caller gets an empty frame.
    void other_intervals_have_no_command()
    {
        TensionCommandFrames frames;
        for (int interval : {0, 100, 600, 999, 2000})
            QVERIFY(frames.interval_frame(interval).isEmpty());
    }

    void default_check_values_are_zeros()
    {
        TensionCommandFrames frames;
        // Six bytes of markers and length come first, so the check bytes start at offset 6.
        // Without a stored value the frame is still built.
        QCOMPARE(frames.interval_frame(500).mid(6, 10), QByteArray(10, '\0'));
        QCOMPARE(frames.reset_lengths_frame().mid(6, 10), QByteArray(10, '\0'));
    }

    void bad_check_value_is_logged_once_and_zeros_sent_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("too short") << QVariant(QStringLiteral("0123456789"));
        QTest::newRow("too long") << QVariant(QStringLiteral("0123456789abcdefABCD0"));
        QTest::newRow("not hexadecimal") << QVariant(QStringLiteral("0123456789abcdefABCG"));
        // This is 20 characters long but has 14 digits, so checking the length alone would let it
        // through.
        QTest::newRow("blanks") << QVariant(QStringLiteral("01 23 45 67 89 ab cd"));
        QTest::newRow("a number") << QVariant(12345);
    }

    void bad_check_value_is_logged_once_and_zeros_sent()
    {
        QFETCH(QVariant, value);
        settings_set_value(QStringLiteral("tension_check_750"), value);
        TensionCommandFrames frames;
        QByteArray first;
        QByteArray second;
        QStringList warnings;
        {
            // The log lives in its own block so that it covers just the two frame calls; its lines
            // are copied out before it ends.
            const ko_test::WarningLog log;
            first = frames.interval_frame(750);
            second = frames.interval_frame(750);
            warnings = log.lines();
        }

        // The second call logs nothing but must still give the same frame as the first.
        QCOMPARE(first, second);
        QCOMPARE(first.mid(6, 10), QByteArray(10, '\0'));
        // Comes before first(), which must not be called on an empty list; a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("tension_check_750")));
    }
};

QTEST_GUILESS_MAIN(TestTensionDecoders)
#include "tst_tension_decoders.moc"
