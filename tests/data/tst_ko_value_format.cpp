// The screen texts of position, speed and course.

#include "data/ko_value_format.h"

#include <QtTest>

#include <limits>

// Checks the texts made from numbers for the screen: latitude and longitude with a hemisphere
// letter, and values cut to one decimal. Each test slot reads its rows from the slot of the same
// name ending in _data, which Qt Test calls first. The position rows share one test, where
// is_latitude chooses the formatter.
class TestKoValueFormat : public QObject {
    Q_OBJECT
private slots:
    void position_data()
    {
        QTest::addColumn<bool>("is_latitude");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The digits before the last two whole ones are degrees and the rest minutes: 5443.1234 is
        // 54 degrees and 43.1234 minutes.
        QTest::newRow("latitude north") << true << 5443.1234 << "54°43.123N";
        QTest::newRow("latitude rounds into the next minute") << true << 5443.9996 << "54°44.000N";
        // Rounding must happen before the split into degrees and minutes, or carry over: 59.9999
        // minutes become 60.000, which has to show as the next full degree and not as 59°60.000.
        QTest::newRow("latitude rounds into the next degree") << true << 5959.9999 << "60°00.000N";
        QTest::newRow("latitude half a thousandth rounds up") << true << 1000.0005 << "10°00.001N";
        // With zero degrees the sign survives only in the letter, so it must be taken from the
        // whole value and not from the degrees.
        QTest::newRow("latitude south under one degree") << true << -30.5 << "00°30.500S";
        QTest::newRow("latitude negative zero") << true << -0.0 << "00°00.000N";
        QTest::newRow("latitude out of range") << true << 32768.0 << "--°--.---N";
        // Dashes replace the digits, but the letter still follows the sign.
        QTest::newRow("latitude far out of range south") << true << -1e12 << "--°--.---S";
        QTest::newRow("latitude not a number") << true << std::numeric_limits<double>::quiet_NaN() << "--°--.---N";
        QTest::newRow("longitude west") << false << -2030.4560 << "020°30.456W";
        QTest::newRow("longitude zero") << false << 0.0 << "000°00.000E";
        QTest::newRow("longitude east of 100") << false << 17959.9994 << "179°59.999E";
        QTest::newRow("longitude largest shown") << false << 32759.9 << "327°59.900E";
        QTest::newRow("longitude out of range") << false << -32768.0 << "---°--.---W";
        QTest::newRow("longitude infinite") << false << std::numeric_limits<double>::infinity() << "---°--.---E";
    }

    void position()
    {
        QFETCH(bool, is_latitude);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(is_latitude ? KoValueFormat::latitude(value) : KoValueFormat::longitude(value), text);
    }

    void tenths_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("truncated, not rounded") << 12.37f << "12.3";
        QTest::newRow("whole number without decimals") << 10.0f << "10";
        QTest::newRow("course") << 123.45f << "123.4";
        // The float nearest to 0.7 lies slightly below it, so widening it to double, multiplying
        // by ten and truncating would give 0.6.
        QTest::newRow("a tenth not lost to binary fractions") << 0.7f << "0.7";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("small negative shows zero, not minus zero") << -0.05f << "0";
        QTest::newRow("negative truncated toward zero") << -1.27f << "-1.2";
    }

    void tenths()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(KoValueFormat::tenths(value), text);
    }
};

QTEST_APPLESS_MAIN(TestKoValueFormat)
#include "tst_ko_value_format.moc"
