// The byte layout of the data files against golden bytes, and the reader against
// truncated, corrupted and foreign files.

#include "data/data_file_codec.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace data_file_codec;

namespace {

// Encoding is pinned by comparing hex for hand-built samples, and decoding by feeding encoded
// bytes back, whole or altered at known offsets. The helpers build samples with fixed values, and
// each test encodes them itself, so no files and no state are shared between tests. Damage is
// expected to shorten the result while the status stays ok; a different version number is what
// changes the status. Offsets are counted from an 8-byte header, version then count, followed by
// the samples.
constexpr int32_t k_time = 1591600000;

KoTensionSample full_tension_sample()
{
    KoTensionSample s;
    s.time = k_time;
    // The sides swap order within this initializer: block speeds go left then right, but tensions
    // and lengths go right then left. Every value differs from its partner, so a mix-up of sides
    // shows in the tests.
    s.tension = {true, 0, 1.5f, 2.5f, 2000, 1000, 400, 300};
    s.position = {true, 0, 5530.5, -2010.25};
    s.speed = {true, 0, 4.0f};
    s.course = {true, 0, 90.0f};
    return s;
}

KoTrawlSample trawl_sample(bool valid)
{
    KoTrawlSample s;
    s.time = k_time;
    s.valid = valid;
    if (valid) {
        s.headrope_depth = 12.5f;
        s.opening = 8.0f;
        s.hor_opening = 30.0f;
        s.port_door_depth = 40.5f;
        s.starboard_door_depth = 41.0f;
    }
    return s;
}

KoDepthSample depth_sample(bool valid)
{
    KoDepthSample s;
    s.time = k_time;
    s.valid = valid;
    s.depth = valid ? 55.25f : 0.0f;
    return s;
}

// Takes the array by value, so writing the count leaves the caller's bytes as they were. The input
// needs at least 8 bytes, because the count occupies bytes 4 to 7.
QByteArray with_count(QByteArray bytes, int32_t count)
{
    qToLittleEndian(count, bytes.data() + 4);
    return bytes;
}

QVector<KoTensionSample> four_tension_samples()
{
    QVector<KoTensionSample> samples;
    for (int i = 0; i < 4; ++i) {
        KoTensionSample s = full_tension_sample();
        s.time = k_time + 3 * i;
        // The tension numbers the samples 1000 to 1003, which lets a test tell which ones survived
        // and in what order.
        s.tension.l_tension = 1000 + i;
        samples.append(s);
    }
    return samples;
}

} // namespace

class TestDataFileCodec : public QObject {
    Q_OBJECT
private slots:
    void golden_bytes_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("golden");
        KoTensionSample tension_only = full_tension_sample();
        // Only the flags are cleared and the values stay set, so the golden row shows that the
        // encoder goes by the flag: each absent block shrinks to its single zero byte.
        tension_only.position.valid = tension_only.speed.valid = tension_only.course.valid = false;
        // The 56 bytes are marker 4, time 4, tension 21, position 17, speed 5 and course 5, each
        // block counting its flag. In the file the right side comes first throughout: 00002040 is
        // 2.5, the right block speed, ahead of 0000c03f, 1.5.
        QTest::newRow("tension, every block: 8 + 56")
            << encode_tension({full_tension_sample()})
            << QByteArray::fromHex("010000000100000021a1aedf80e3dd5e01000020400000c03fd0070000e803000090012c01"
                                   "0100000000809ab5400000000000699fc00100008040010000b442");
        QTest::newRow("tension block only: 8 + 32")
            << encode_tension({tension_only})
            << QByteArray::fromHex("010000000100000021a1aedf80e3dd5e01000020400000c03fd0070000e803000090012c01000000");
        QTest::newRow("trawl valid: 8 + 29")
            << encode_trawl({trawl_sample(true)})
            << QByteArray::fromHex("0100000001000000a2e11eff80e3dd5e0100004841000000410000f0410000224200002442");
        QTest::newRow("trawl invalid: 8 + 9")
            << encode_trawl({trawl_sample(false)}) << QByteArray::fromHex("0100000001000000a2e11eff80e3dd5e00");
        QTest::newRow("depth valid: 8 + 13")
            << encode_depth({depth_sample(true)}) << QByteArray::fromHex("010000000100000022a1aeaa80e3dd5e0100005d42");
        QTest::newRow("empty chunk: header only") << encode_depth({}) << QByteArray::fromHex("0100000000000000");
    }
    void golden_bytes()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, golden);
        QCOMPARE(encoded.toHex(), golden.toHex());
    }

    void tension_round_trip_keeps_every_field()
    {
        QVector<KoTensionSample> read;
        QCOMPARE(decode_tension(encode_tension({full_tension_sample()}), &read), ReadStatus::ok);
        QCOMPARE(read.size(), 1);
        const KoTensionSample& s = read.first();
        QCOMPARE(s.time, k_time);
        QVERIFY(s.tension.valid && s.position.valid && s.speed.valid && s.course.valid);
        QCOMPARE(s.tension.l_block_speed, 1.5f);
        QCOMPARE(s.tension.r_block_speed, 2.5f);
        QCOMPARE(s.tension.r_tension, 2000);
        QCOMPARE(s.tension.l_tension, 1000);
        QCOMPARE(s.tension.r_length, int16_t(400));
        QCOMPARE(s.tension.l_length, int16_t(300));
        QCOMPARE(s.position.latitude, 5530.5);
        QCOMPARE(s.position.longitude, -2010.25);
        QCOMPARE(s.speed.speed, 4.0f);
        QCOMPARE(s.course.course, 90.0f);
        // The tension block's own time is not filled from the sample's time, which is stored once
        // per sample.
        QCOMPARE(s.tension.time, 0);
    }

    // A block whose flag is 0 is not in the file: the reader carries the last one
    // forward, with the flag as read.
    void absent_blocks_carry_forward()
    {
        KoTensionSample second = full_tension_sample();
        second.time += 3;
        // Resetting the block zeroes its coordinates as well, so the 5530.5 expected below can
        // come only from the first sample.
        second.position = {};
        second.course = {};
        second.tension.l_tension = 1500;
        QVector<KoTensionSample> read;
        decode_tension(encode_tension({full_tension_sample(), second}), &read);
        QCOMPARE(read.size(), 2);
        QVERIFY(!read[1].position.valid);
        QCOMPARE(read[1].position.latitude, 5530.5);
        QCOMPARE(read[1].position.longitude, -2010.25);
        QVERIFY(!read[1].course.valid);
        QCOMPARE(read[1].course.course, 90.0f);
        QCOMPARE(read[1].tension.l_tension, 1500);

        KoTrawlSample invalid = trawl_sample(false);
        invalid.time += 3;
        QVector<KoTrawlSample> trawl;
        decode_trawl(encode_trawl({trawl_sample(true), invalid}), &trawl);
        QCOMPARE(trawl.size(), 2);
        QVERIFY(!trawl[1].valid);
        QCOMPARE(trawl[1].headrope_depth, 12.5f);
    }

    void damaged_files_data()
    {
        const QByteArray four = encode_tension(four_tension_samples());
        // Holds only while all four blocks are valid; an absent block would shift every offset
        // computed below.
        const int sample_bytes = 56;
        QByteArray bad_marker = four;
        bad_marker[8 + 2 * sample_bytes] = 0x00;
        QByteArray nan_speed = four;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Offset 9 skips marker, time and the tension flag, landing on the right block speed. For
        // sample 3 that is byte 8 + 112 + 9 = 129.
        qToLittleEndian(nan, nan_speed.data() + 8 + 2 * sample_bytes + 9);
        QByteArray infinite_latitude = four;
        // Latitude starts at 30: 8 bytes of marker and time, 21 of tension, 1 position flag. In
        // sample 2 that is byte 8 + 56 + 30 = 94.
        qToLittleEndian(std::numeric_limits<double>::infinity(), infinite_latitude.data() + 8 + 1 * sample_bytes + 30);

        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("samples");
        QTest::newRow("count 10 over 4 samples") << with_count(four, 10) << 4;
        QTest::newRow("count 2 over 4 samples, trailing bytes ignored") << with_count(four, 2) << 2;
        QTest::newRow("cut in the middle of sample 3") << four.left(8 + 2 * sample_bytes + 20) << 2;
        // The missing byte is the last one of sample 4's course value, so that sample is dropped
        // whole and three remain.
        QTest::newRow("cut inside the last flag") << four.left(four.size() - 1) << 3;
        QTest::newRow("wrong marker at sample 3") << bad_marker << 2;
        QTest::newRow("NaN block speed in sample 3") << nan_speed << 2;
        QTest::newRow("infinite latitude in sample 2") << infinite_latitude << 1;
        // The count alone must not be relied on: two bytes follow the header, too few for even one
        // marker.
        QTest::newRow("count 2^31-1 in a 10-byte file")
            << with_count(four.left(10), std::numeric_limits<int32_t>::max()) << 0;
        QTest::newRow("negative count") << with_count(four, -5) << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("half a header") << four.left(6) << 0;
        QTest::newRow("garbage after the header") << four.left(8) + QByteArray(300, char(0xA5)) << 0;
    }
    void damaged_files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, samples);
        QVector<KoTensionSample> read;
        // Damage is not reported through the status; even an empty file reads as ok, with no
        // samples.
        QCOMPARE(decode_tension(bytes, &read), ReadStatus::ok);
        QCOMPARE(read.size(), samples);
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(read[i].tension.l_tension, 1000 + i);
    }

    void other_families_stop_at_damage()
    {
        QVector<KoDepthSample> depths{depth_sample(true), depth_sample(true), depth_sample(true)};
        // With the bad value in the middle, a result of one sample shows that reading stops there;
        // skipping it would give two.
        depths[1].depth = std::numeric_limits<float>::infinity();
        QVector<KoDepthSample> read_depths;
        decode_depth(encode_depth(depths), &read_depths);
        QCOMPARE(read_depths.size(), 1);

        QByteArray trawl = encode_trawl({trawl_sample(true), trawl_sample(true)});
        QVector<KoTrawlSample> read_trawl;
        // Four bytes less cuts off the second sample's starboard door depth, leaving only the
        // first sample complete.
        decode_trawl(trawl.left(trawl.size() - 4), &read_trawl);
        QCOMPARE(read_trawl.size(), 1);
        // A tension file is not a trawl file.
        decode_trawl(encode_tension({full_tension_sample()}), &read_trawl);
        // The vector still held one sample from the previous decode, so zero also shows that
        // decoding clears its output.
        QCOMPARE(read_trawl.size(), 0);
    }

    void other_version_is_reported()
    {
        QByteArray bytes = encode_tension({full_tension_sample()});
        qToLittleEndian<int32_t>(2, bytes.data());
        // Starts with a sample in it, so that the emptiness check proves old contents are dropped
        // on this path too.
        QVector<KoTensionSample> read{full_tension_sample()};
        QCOMPARE(decode_tension(bytes, &read), ReadStatus::other_version);
        QVERIFY(read.isEmpty());
        QVector<KoDepthSample> depth;
        // These are tension bytes given to the depth reader: the version is judged before any
        // sample marker, otherwise the result would be ok with no samples.
        QCOMPARE(decode_depth(bytes, &depth), ReadStatus::other_version);
    }
};

QTEST_APPLESS_MAIN(TestDataFileCodec)
#include "tst_data_file_codec.moc"
