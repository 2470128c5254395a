/*
 * Checks the time labels that ChartTimeLabels::labels() places in a window of a chart. Windows are
 * given as a local start time, a span and a label period in seconds, and include days on which the
 * clocks change. Each label is checked on its own for range, order and text, and then the whole
 * list of texts is compared.
 */
#include "ui/chart_time_labels.h"

#include <QtTest>

#include <ctime>

// Labels are local times: the test fixes the zone to one with a summer time.
class TestChartTimeLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the changed TZ variable before a local time is converted.
        tzset();
    }

    void labels_of_a_window_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("texts");
        // Winter time, UTC+1.
        QTest::newRow("10 min at 300 s") << "2026-01-15T10:03:20" << 600 << 300 << QStringList{"10:05", "10:10"};
        // Both ends belong to the window: 1200 s from 10:00 ends at 10:20, and both times are
        // labelled.
        QTest::newRow("from a full hour") << "2026-01-15T10:00:00" << 1200 << 300
                                          << QStringList{"10:00", "10:05", "10:10", "10:15", "10:20"};
        // The window ends at 02:40, so 02:30 is the last label, and midnight is passed without a
        // break.
        QTest::newRow("4 h at 1800 s") << "2026-01-15T22:40:00" << 14400 << 1800
                                       << QStringList{"23:00", "23:30", "00:00", "00:30", "01:00", "01:30", "02:00", "02:30"};
        // Clocks go forward at 02:00 on 29 March: the labels go on at local full hours.
        QTest::newRow("spring forward") << "2026-03-29T01:20:00" << 5400 << 900
                                        << QStringList{"01:30", "01:45", "03:00", "03:15", "03:30", "03:45"};
        // Clocks go back at 03:00 on 25 October: 02:00 to 03:00 happens twice, labelled once.
        QTest::newRow("fall back") << "2026-10-25T01:50:00" << 10800 << 1800
                                   << QStringList{"02:00", "02:30", "03:00", "03:30"};
    }

    void labels_of_a_window()
    {
        QFETCH(QString, from);
        QFETCH(int, span);
        QFETCH(int, period);
        QFETCH(QStringList, texts);
        // The text carries no offset, so it is read as local time in the zone set above.
        const qint64 start = QDateTime::fromString(from, Qt::ISODate).toSecsSinceEpoch();
        QStringList got;
        qint64 previous = 0;
        // The span is added in real seconds. In the autumn row 10800 s from 01:50 end at 03:50 and
        // not 04:50, because one hour is repeated.
        for (const ChartTimeLabel& label : ChartTimeLabels::labels(start, start + span, period)) {
            QVERIFY(label.time >= start && label.time <= start + span);
            // Strictly later each time, so no moment is labelled twice.
            QVERIFY(label.time > previous);
            QCOMPARE(QDateTime::fromSecsSinceEpoch(label.time).toString("HH:mm"), label.text);
            previous = label.time;
            got << label.text;
        }
        QCOMPARE(got, texts);
    }

    // A window that ends before it starts and a period of 0 both give an empty list. The last call
    // asks for a label each second over 2^40 s and must stop at 1000.
    void nonsense_windows_give_no_labels()
    {
        QVERIFY(ChartTimeLabels::labels(2000, 1000, 300).isEmpty());
        QVERIFY(ChartTimeLabels::labels(1000, 2000, 0).isEmpty());
        QCOMPARE(ChartTimeLabels::labels(0, qint64(1) << 40, 1).size(), 1000);
    }
};

// No window is opened, so the test runs without a display.
QTEST_GUILESS_MAIN(TestChartTimeLabels)
#include "tst_chart_time_labels.moc"
