/*
 * Checks, byte for byte, the two sentences built from a tension record: lengths first, then
 * tensions converted from kilograms to tonnes with one decimal. Fixed rows cover signs and extreme
 * values, a sweep compares the rounding with the C library's printf, and the last test repeats a
 * case under a locale with a decimal comma.
 */
#include "nmea/warp_output_sentences.h"

#include "comma_decimal_locale.h"
#include "tension_reading.h"

#include <QtTest>

#include <cstdio>

namespace {

QByteArray c_printf_tonnes(int kilograms)
{
    char buffer[32];
    // Follows the current C locale, so callers must know which one is set. The longest result for
    // an int has ten characters, such as -2147483.6, and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%0.1f", kilograms / 1000.0);
    return buffer;
}

} // namespace

class TestWarpOutputSentences : public QObject {
    Q_OBJECT

private slots:
    void exact_bytes_data()
    {
        QTest::addColumn<int>("r_length");
        QTest::addColumn<int>("l_length");
        QTest::addColumn<int>("r_kg");
        QTest::addColumn<int>("l_kg");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("example") << 150 << 152 << 3460 << 3120
                                 << QByteArray("@TAWWL,150,M,152,M,,M\r\n@TAWWT,3.5,T,3.1,T\r\n");
        QTest::newRow("negative length") << -5 << 12 << 0 << 0
                                         << QByteArray("@TAWWL,-5,M,12,M,,M\r\n@TAWWT,0.0,T,0.0,T\r\n");
        QTest::newRow("12345 kg and 940 kg") << 0 << 0 << 12345 << 940
                                             << QByteArray("@TAWWL,0,M,0,M,,M\r\n@TAWWT,12.3,T,0.9,T\r\n");
        // 2147483647 kg is 2147483.647 t, so the largest int must come out as 2147483.6 without
        // overflow or an exponent.
        QTest::newRow("length limits") << 32767 << -32768 << -1500 << 2147483647
                                       << QByteArray("@TAWWL,32767,M,-32768,M,,M\r\n@TAWWT,-1.5,T,2147483.6,T\r\n");
    }

    void exact_bytes()
    {
        QFETCH(int, r_length);
        QFETCH(int, l_length);
        QFETCH(int, r_kg);
        QFETCH(int, l_kg);
        QFETCH(QByteArray, bytes);
        QCOMPARE(warp_output_sentences(tension_reading(r_length, l_length, r_kg, l_kg)), bytes);
    }

    // Halfway values are where printf's rounding (to the exact binary value, ties to
    // even) differs from naive rounding: 0.25 t is "0.2", 0.45 t is "0.5".
    void tonnes_round_as_printf_in_the_c_locale()
    {
        // QCoreApplication adopts the user's locale on Unix; without this reset the reference
        // could print a comma.
        std::setlocale(LC_ALL, "C");
        // Steps of 5 hit each halfway value in the range. Small negatives count too: -20 kg must
        // give -0.0, as printf does.
        for (int kilograms = -3000; kilograms <= 3000; kilograms += 5) {
            const QByteArray bytes = warp_output_sentences(tension_reading(0, 0, kilograms, 0));
            const QByteArray expected = "@TAWWT," + c_printf_tonnes(kilograms) + ",T,0.0,T\r\n";
            QVERIFY2(bytes.endsWith(expected), qPrintable(QString::number(kilograms)));
        }
    }

    void comma_decimal_locale_still_writes_a_point()
    {
        CommaDecimalLocale locale;
        if (!locale.active())
            QSKIP("no comma-decimal locale on this machine (test.sh generates ru_RU.UTF-8)");
        QCOMPARE(c_printf_tonnes(3500), QByteArray("3,5"));  // the trap itself
        QCOMPARE(warp_output_sentences(tension_reading(1500, 1520, 3460, 3120)),
                 QByteArray("@TAWWL,1500,M,1520,M,,M\r\n@TAWWT,3.5,T,3.1,T\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestWarpOutputSentences)
#include "tst_warp_output_sentences.moc"
