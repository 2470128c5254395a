/*
 * Checks how ChartStrokes::split_segments() sorts the segments of a polyline into flat and steep
 * ones. Each data row gives a line, says whether it is closed, and lists the segments expected in
 * either group. The single test function passes two empty vectors to be filled and compares both,
 * so a segment that is lost, doubled or put in the wrong group fails the row.
 */
#include "ui/chart_strokes.h"

#include <QtTest>

// How the strokes split a line: segments that run more along x than along y are widened
// downwards, the others sideways, so a tension spike stays as wide as the line.
class TestChartStrokes : public QObject {
    Q_OBJECT
private slots:
    void segments_split_by_direction_data()
    {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVector<QLineF>>("flat");
        QTest::addColumn<QVector<QLineF>>("steep");
        // From b to top the line moves 0.2 along x and 10 along y, so it is steep; from c to d it
        // moves 1.6 and 0, so it is flat.
        const QPointF a(0, 10), b(1, 10), top(1.2, 0), c(1.4, 10), d(3, 10);
        QTest::newRow("flat line") << QPolygonF(QVector<QPointF>{a, b, d}) << false << QVector<QLineF>{{a, b}, {b, d}}
                                   << QVector<QLineF>{};
        QTest::newRow("spike") << QPolygonF(QVector<QPointF>{a, b, top, c, d}) << false << QVector<QLineF>{{a, b}, {c, d}}
                               << QVector<QLineF>{{b, top}, {top, c}};
        // A band: the upper edge forward, the lower one back; the ends are steep, the
        // closing one too.
        const QPointF ul(0, 0), ur(10, 1), lr(10, 5), ll(0, 6);
        QTest::newRow("closed band") << QPolygonF(QVector<QPointF>{ul, ur, lr, ll}) << true << QVector<QLineF>{{ul, ur}, {lr, ll}}
                                     << QVector<QLineF>{{ur, lr}, {ll, ul}};
        // Without closing, the segment from ll back to ul is left out; the other three stay as
        // they were.
        QTest::newRow("same band open") << QPolygonF(QVector<QPointF>{ul, ur, lr, ll}) << false << QVector<QLineF>{{ul, ur}, {lr, ll}}
                                        << QVector<QLineF>{{ur, lr}};
        // Equal extents, here 2 along each axis, count as flat.
        QTest::newRow("45 degrees widen downwards") << QPolygonF(QVector<QPointF>{{0, 0}, {2, 2}, {4, 0}}) << false
                                                    << QVector<QLineF>{{{0, 0}, {2, 2}}, {{2, 2}, {4, 0}}}
                                                    << QVector<QLineF>{};
        // Closing a two-point line must not add the way back, which would draw the same segment
        // twice.
        QTest::newRow("two points closed: one segment") << QPolygonF(QVector<QPointF>{{0, 0}, {0, 5}}) << true << QVector<QLineF>{}
                                                        << QVector<QLineF>{{{0, 0}, {0, 5}}};
        // A single point has no segment, and closing it must not produce one of zero length.
        QTest::newRow("one point") << QPolygonF(QVector<QPointF>{{3, 3}}) << true << QVector<QLineF>{} << QVector<QLineF>{};
        QTest::newRow("none") << QPolygonF(QVector<QPointF>{}) << false << QVector<QLineF>{} << QVector<QLineF>{};
    }

    void segments_split_by_direction()
    {
        QFETCH(QPolygonF, line);
        QFETCH(bool, closed);
        QFETCH(QVector<QLineF>, flat);
        QFETCH(QVector<QLineF>, steep);
        QVector<QLineF> got_flat;
        QVector<QLineF> got_steep;
        ChartStrokes::split_segments(line, closed, got_flat, got_steep);
        // Order and direction count: segments are expected in the order of the line, each from its
        // earlier point to the next.
        QCOMPARE(got_flat, flat);
        QCOMPARE(got_steep, steep);
    }
};

QTEST_GUILESS_MAIN(TestChartStrokes)
#include "tst_chart_strokes.moc"
