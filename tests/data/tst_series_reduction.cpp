#include "data/ko_column_points.h"
#include "data/series_reduction.h"

#include <QtTest>

#include <QRandomGenerator>

#include <algorithm>

class TestSeriesReduction : public QObject {
    Q_OBJECT
private slots:
    void few_points_stay_as_they_are()
    {
        const QVector<QPointF> points{{0, 1}, {3, 2}, {12, 1}};
        QCOMPARE(reduce_to_columns(points, 10), points);
        QCOMPARE(reduce_to_columns(points, 0), points);
        QCOMPARE(reduce_to_columns({}, 10), QVector<QPointF>());
    }

    void a_column_keeps_its_extremes_in_order()
    {
        // One column of 10 s: the dip comes before the peak.
        const QVector<QPointF> points{{0, 2}, {3, 0.5}, {6, 4}, {9, 2}};
        QCOMPARE(reduce_to_columns(points, 10), (QVector<QPointF>{{3, 0.5}, {6, 4}}));
        // A flat column keeps one point.
        QCOMPARE(reduce_to_columns({{0, 1}, {1, 1}, {2, 1}, {10, 1}}, 10).size(), 2);
    }

    void a_day_at_the_screen_width_keeps_every_peak()
    {
        // 24 h at 3 s with a one-sample snag every 20 minutes, on 1000 columns.
        QVector<QPointF> points;
        for (int i = 0; i < 28800; ++i)
            points.append(QPointF(i * 3.0, (i % 400 == 7) ? 5.0 : 2.0 + (i % 10) / 100.0));
        const QVector<QPointF> reduced = reduce_to_columns(points, 86400.0 / 1000);
        QVERIFY(reduced.size() <= 2 * 1001);
        const int peaks = int(std::count_if(reduced.begin(), reduced.end(), [](const QPointF& p) { return p.y() == 5.0; }));
        QCOMPARE(peaks, 28800 / 400);
        QVERIFY(std::is_sorted(reduced.begin(), reduced.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
    }

    // The pyramid's lowest and highest point of random runs of random series, against a
    // scan of every point: built whole, grown point by point, its last point changed.
    void pyramid_extremes_match_a_scan()
    {
        QRandomGenerator random(20261219);
        for (int round = 0; round < 200; ++round) {
            const int count = 1 + int(random.bounded(700));
            QVector<QPointF> points;
            KoColumnPoints grown;
            for (int i = 0; i < count; ++i) {
                // Few distinct values, so that ties (the first of equals) are tried too.
                const QPointF p(i * 3.0, double(random.bounded(12)) - 4);
                points.append(p);
                grown.append(p);
                if (random.bounded(8) == 0) {
                    points.last().setY(double(random.bounded(12)) - 4);
                    grown.replace_last(points.last());
                }
            }
            const KoColumnPoints whole(points);
            for (int query = 0; query < 50; ++query) {
                const int first = int(random.bounded(count));
                const int last = first + 1 + int(random.bounded(count - first));
                int scan_low = first;
                int scan_high = first;
                for (int i = first; i < last; ++i) {
                    if (points[i].y() < points[scan_low].y())
                        scan_low = i;
                    if (points[i].y() > points[scan_high].y())
                        scan_high = i;
                }
                for (const KoColumnPoints* pyramid : {&whole, static_cast<const KoColumnPoints*>(&grown)}) {
                    int low = -1;
                    int high = -1;
                    QVERIFY(pyramid->extremes(first, last, &low, &high));
                    QCOMPARE(low, scan_low);
                    QCOMPARE(high, scan_high);
                }
            }
            int unused = 0;
            QVERIFY(!whole.extremes(count, count, &unused, &unused));
        }
    }

    // Thinned through the pyramid, a series is what the scan of every point gives, at any
    // width of the columns; a one-sample peak survives every zoom.
    void pyramid_thinning_matches_a_scan()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 40; ++round) {
            QVector<QPointF> points;
            double x = 1700000000;
            for (int i = 0; i < 3600; ++i) {
                x += 1 + random.bounded(5);
                points.append(QPointF(x, i == 1234 ? 25.0 : 2 + random.generateDouble()));
            }
            const KoColumnPoints pyramid(points);
            for (double width : {0.5, 3.0, 13.1, 60.0, 900.0, 20000.0}) {
                const QVector<QPointF> thinned = pyramid.reduced(width, points.first().x());
                QCOMPARE(thinned, reduce_to_columns(points, width));
                QVERIFY(std::any_of(thinned.begin(), thinned.end(), [](const QPointF& p) { return p.y() == 25.0; }));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSeriesReduction)
#include "tst_series_reduction.moc"
