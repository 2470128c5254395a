/*
 * Pins the text that ExpectedOutput::sentences gives for two lengths and two loads: kilograms
 * become tonnes with one decimal and a point, whatever the locale, and exact ties go to the even
 * digit.
 */
#include "expected_output.h"

#include "../nmea/comma_decimal_locale.h"

#include <QtTest>

class TestExpectedOutput : public QObject {
    Q_OBJECT
private slots:
    void tonnes_round_as_the_monitor_writes_them_data()
    {
        QTest::addColumn<int>("kg");
        QTest::addColumn<QByteArray>("tonnes");
        QTest::newRow("tie down to even") << 1250 << QByteArray("1.2");
        QTest::newRow("tie up to even") << 1750 << QByteArray("1.8");
        QTest::newRow("small tie") << 250 << QByteArray("0.2");
        QTest::newRow("negative tie") << -1250 << QByteArray("-1.2");
        // 1.35 has no exact double; the nearest lies slightly above it, so this rounds up, while
        // 1.25 is exact and ties.
        QTest::newRow("not a tie in binary") << 1350 << QByteArray("1.4");
        QTest::newRow("zero") << 0 << QByteArray("0.0");
        QTest::newRow("large") << 65535 << QByteArray("65.5");
    }

    void tonnes_round_as_the_monitor_writes_them()
    {
        QFETCH(int, kg);
        QFETCH(QByteArray, tonnes);
        QCOMPARE(ExpectedOutput::sentences(120, 118, kg, 3000),
                 "@TAWWL,120,M,118,M,,M\r\n@TAWWT," + tonnes + ",T,3.0,T\r\n");
    }

    void comma_decimal_locale_still_writes_a_point()
    {
        CommaDecimalLocale comma;
        // Without such a locale the comparison would pass without testing anything.
        if (!comma.active())
            QSKIP("no comma-decimal locale on this machine (test.sh generates ru_RU.UTF-8)");
        QCOMPARE(ExpectedOutput::sentences(1, 2, 1500, -2500), QByteArray("@TAWWL,1,M,2,M,,M\r\n@TAWWT,1.5,T,-2.5,T\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestExpectedOutput)
#include "tst_expected_output.moc"
