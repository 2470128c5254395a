#include "data/series_reduction.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestSeriesReduction)
#include "tst_series_reduction.moc"
