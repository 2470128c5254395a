// The controllers against a real QML ChartView: the series it creates for each family,
// their axes, the edge lines their areas own, removal and deletion on unloading, and
// shutdown after the scene is gone.

#include "data/ko_controller_data.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_trawl_controller_data.h"
#include "tests/data/data_test_support.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <memory>

// Runs each chart controller on a ChartView built from inline QML, so that series creation, axis
// attachment and deletion go through the real chart. Scene loads the view and hands its axes to
// the controller; the tests then look series up by name, where the name is a family prefix
// followed by the chunk's start time. Samples go in under a clock the test sets, which decides
// when a second chunk begins. One test moves the window off the first chunk, the other destroys
// the scene while the controller still records.
QT_CHARTS_USE_NAMESPACE
using namespace data_test;

namespace {

constexpr qint64 k_t0 = 1600000000;

// The aliases are needed because C++ cannot reach a QML id: load() reads the axes as properties of
// the root item.
const char* const k_chart_qml = R"(
import QtQuick 2.15
import QtCharts 2.15
ChartView {
    width: 400; height: 300
    property alias axis_x: time_axis
    property alias axis_y: value_axis
    ValueAxis { id: time_axis }
    ValueAxis { id: value_axis }
}
)";

// Owns the engine and the chart. The axes are plain pointers into the chart's object tree and are
// valid only while the chart lives.
struct Scene {
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    QPointer<QQuickItem> chart;
    QAbstractAxis* x_axis = nullptr;
    QAbstractAxis* y_axis = nullptr;

    bool load()
    {
        QQmlComponent component(engine.get());
        component.setData(k_chart_qml, QUrl());
        // The created item has no parent and belongs to the caller, so it outlives the local
        // component and the destructor deletes it.
        chart = qobject_cast<QQuickItem*>(component.create());
        if (!chart) {
            qWarning() << component.errorString();
            return false;
        }
        x_axis = chart->property("axis_x").value<QAbstractAxis*>();
        y_axis = chart->property("axis_y").value<QAbstractAxis*>();
        return x_axis && y_axis;
    }
    int count() const { return chart->property("count").toInt(); }
    // Returns null when the chart has no series of that name, since found is then left or set to
    // null.
    QAbstractSeries* series(const QString& name) const
    {
        QAbstractSeries* found = nullptr;
        QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QAbstractSeries*, found), Q_ARG(QString, name));
        return found;
    }
    // The destructor body runs before the members are destroyed, so the chart goes while its
    // engine is still alive. The QPointer gives null, a harmless delete, if loading failed.
    ~Scene() { delete chart.data(); }
};

} // namespace

class TestChartSeriesQml : public QObject {
    Q_OBJECT
private slots:
    void series_of_each_family_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QStringList>("lines");
        // Only the trawl area is a band between two lines; an area without a lower series is
        // filled down to the axis.
        QTest::addColumn<bool>("lower_edge");
        QTest::newRow("tension") << 0 << QStringList{"la_series", "ra_series"} << QStringList{"l_series", "r_series"}
                                 << false;
        QTest::newRow("trawl") << 1 << QStringList{"area_trawl"} << QStringList{} << true;
        QTest::newRow("depth") << 2 << QStringList{"area_depth"} << QStringList{} << false;
    }
    void series_of_each_family()
    {
        QFETCH(int, family);
        QFETCH(QStringList, areas);
        QFETCH(QStringList, lines);
        QFETCH(bool, lower_edge);
        QTemporaryDir dir;
        Scene scene;
        QVERIFY(scene.load());
        const int before = scene.count();
        std::unique_ptr<KoControllerBase> controller;
        const QString folder = dir.path() + QLatin1Char('/');
        if (family == 0)
            controller = std::make_unique<KoControllerData>(folder);
        else if (family == 1)
            controller = std::make_unique<KoTrawlControllerData>(folder);
        else
            controller = std::make_unique<KoDepthControllerData>(folder);
        qint64 clock = k_t0;
        // Set before initialize(), which starts the first chunk at the clock's time: the names
        // looked up below end in 1600000000.
        controller->set_clock([&clock] { return clock; });
        controller->initialize(scene.chart, scene.x_axis, scene.y_axis);
        // Tension adds two areas and two lines, so four; trawl and depth add one each. An edge
        // line added to the chart as well would raise this count.
        QCOMPARE(scene.count(), before + areas.size() + lines.size());
        const QString suffix = QString::number(k_t0);
        // The edges are the area's own lines: not series of the chart, deleted with the area.
        QList<QPointer<QLineSeries>> first_edges;
        for (const QString& name : areas) {
            auto* area = qobject_cast<QAreaSeries*>(scene.series(name + suffix));
            QVERIFY2(area, qPrintable(name));
            QCOMPARE(area->attachedAxes(), (QList<QAbstractAxis*>{scene.x_axis, scene.y_axis}));
            QVERIFY(area->upperSeries());
            QCOMPARE(area->lowerSeries() != nullptr, lower_edge);
            for (QLineSeries* edge : {area->upperSeries(), area->lowerSeries()}) {
                if (!edge)
                    continue;
                QVERIFY(!edge->chart());
                QCOMPARE(edge->parent(), static_cast<QObject*>(area));
                first_edges.append(edge);
            }
        }
        for (const QString& name : lines) {
            auto* line = qobject_cast<QLineSeries*>(scene.series(name + suffix));
            QVERIFY2(line, qPrintable(name));
            QCOMPARE(line->attachedAxes().size(), 2);
        }

        // A later chunk far away, then the window moves to it: the first chunk's series
        // leave the chart and are deleted.
        const QPointer<QAbstractSeries> first_area = scene.series(areas.first() + suffix);
        // The first sample joins the chunk begun by initialize(). The second comes 10000 s later,
        // a gap that starts a new chunk, so tension goes from four series to eight.
        for (const qint64 time : {k_t0, k_t0 + 10000}) {
            clock = time;
            if (family == 0)
                static_cast<KoControllerData*>(controller.get())->add_sample(tension_sample(time, 1000));
            else if (family == 1)
                static_cast<KoTrawlControllerData*>(controller.get())->add_sample(trawl_sample(time, 10, 5));
            else
                static_cast<KoDepthControllerData*>(controller.get())->add_sample(depth_sample(time, 40));
        }
        QCOMPARE(scene.count(), before + 2 * (areas.size() + lines.size()));
        controller->set_current_show_range(int(clock), int(clock) + 600);
        QCOMPARE(scene.count(), before + areas.size() + lines.size());
        // No events are processed after the move, so the series must already be destroyed when
        // set_current_show_range() returns, not merely taken off the chart.
        QVERIFY(first_area.isNull());
        for (const QPointer<QLineSeries>& edge : first_edges)
            QVERIFY(edge.isNull());
    }

    // The engine and its chart go first at shutdown: the controller still saves its
    // chunk and touches no series.
    void shutdown_with_the_scene_gone_first()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        auto scene = std::make_unique<Scene>();
        QVERIFY(scene->load());
        qint64 clock = k_t0;
        {
            KoControllerData controller(folder);
            controller.set_clock([&clock] { return clock; });
            controller.initialize(scene->chart, scene->x_axis, scene->y_axis);
            // Samples 3 s apart stay in one chunk, and their changing tension keeps them from
            // merging, so five samples give five points.
            for (int i = 0; i < 5; ++i)
                controller.add_sample(tension_sample(k_t0 + 3 * i, 1000 + i));
            QCOMPARE(scene->series("l_series" + QString::number(k_t0))->property("count").toInt(), 5);
            scene.reset();
            // At 15 s this still belongs to the chunk begun at k_t0. It is recorded with no chart
            // left, and the controller's destruction at the end of the block writes it out, making
            // six samples in the file.
            controller.add_sample(tension_sample(k_t0 + 15, 2000));
        }
        QCOMPARE(read_tension_file(folder + QString::number(k_t0) + ".ndat").size(), 6);
    }
};

// A ChartView needs a full application object, so the guiless main will not do here.
QTEST_MAIN(TestChartSeriesQml)
#include "tst_chart_series_qml.moc"
