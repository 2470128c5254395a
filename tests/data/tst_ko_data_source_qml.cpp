// The hub's chart calls from a real QML scene: two ChartViews with their axes and a
// cursor item, as the main screen attaches them.

#include "data/ko_controller_data.h"
#include "data/ko_data_source.h"
#include "data/ko_trawl_controller_data.h"
#include "settings/ko_settings.h"

#include <QApplication>
#include <QLineSeries>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QT_CHARTS_USE_NAMESPACE

constexpr qint64 start_time = 1700000000;

const char* const scene = R"(
import QtQuick 2.15
import QtCharts 2.15

Item {
    width: 400; height: 600
    property alias tension_chart: tension_chart
    property alias trawl_chart: trawl_chart
    ChartView {
        id: tension_chart
        width: 400; height: 300
        ValueAxis { id: tension_x }
        ValueAxis { id: tension_y }
        Component.onCompleted: data_source.initialize(tension_chart, tension_x, tension_y)
    }
    ChartView {
        id: trawl_chart
        y: 300; width: 400; height: 300
        ValueAxis { id: trawl_x }
        ValueAxis { id: trawl_y }
        Component.onCompleted: data_source.initialize_depth(trawl_chart, trawl_x, trawl_y)
    }
    Item {
        id: cursor
        objectName: "cursor"
        signal sg_marker_time_changed(int time)
        Component.onCompleted: data_source.set_connect_marker_pos(cursor)
    }
}
)";

// Both charts in a window of their own, drawn, with their value axes fixed.
const char* const drawn_scene = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import QtCharts 2.15

Window {
    width: 400; height: 600; visible: true
    property alias tension_chart: tension_chart
    property alias trawl_chart: trawl_chart
    ChartView {
        id: tension_chart
        width: 400; height: 300
        legend.visible: false
        ValueAxis { id: tension_x; tickCount: 5 }
        ValueAxis { id: tension_y; min: 0; max: 5; tickCount: 5 }
        Component.onCompleted: data_source.initialize(tension_chart, tension_x, tension_y)
    }
    ChartView {
        id: trawl_chart
        y: 300; width: 400; height: 300
        legend.visible: false
        ValueAxis { id: trawl_x; tickCount: 5 }
        ValueAxis { id: trawl_y; min: 0; max: 100; tickCount: 3 }
        Component.onCompleted: data_source.initialize_depth(trawl_chart, trawl_x, trawl_y)
    }
}
)";

// Whether the chart draws anything at the value (time, y) in the window's picture: a
// pixel near it that is not the plot's background, which is read at (time, empty_y).
bool drawn_at(QQuickWindow* window, QQuickItem* chart, double time, double y, double empty_y)
{
    QAbstractSeries* any = nullptr;
    QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QAbstractSeries*, any), Q_ARG(int, 0));
    const auto at = [&](double value) {
        QPointF position;
        QMetaObject::invokeMethod(chart, "mapToPosition", Q_RETURN_ARG(QPointF, position),
                                  Q_ARG(QPointF, QPointF(time, value)), Q_ARG(QAbstractSeries*, any));
        return chart->mapToScene(position).toPoint();
    };
    // An item's grab works on every platform plugin, a window's not on the offscreen one.
    const QSharedPointer<QQuickItemGrabResult> grab = window->contentItem()->grabToImage();
    if (!grab)
        return false;
    QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
    if (!ready.wait(10000))
        return false;
    const QImage picture = grab->image();
    const QPoint empty = at(empty_y);
    const QRgb background = picture.pixel(empty);
    const QPoint centre = at(y);
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (picture.pixel(centre + QPoint(dx, dy)) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class TestKoDataSourceQml : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<KoSettings> m_settings;
    qint64 m_now = start_time;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        m_settings = std::make_unique<KoSettings>();
    }

    void cleanupTestCase() { m_settings.reset(); }

    void charts_and_cursor_from_qml()
    {
        KoDataSource hub;
        hub.set_clock([this] { return m_now; });
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("data_source"), &hub);
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("qrc:/scene.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        auto* tension_chart = root->property("tension_chart").value<QObject*>();
        auto* trawl_chart = root->property("trawl_chart").value<QObject*>();
        QCOMPARE(tension_chart->property("count").toInt(), 4);
        QCOMPARE(trawl_chart->property("count").toInt(), 2);

        // Three cycles of readings become points of the current chunk's series.
        KoDataTensionStruct reading;
        KoTwSurfaceHeadDataNmeaStruct headrope;
        headrope.value = 30;
        for (int i = 1; i <= 3; ++i) {
            m_now = start_time + 3 * i;
            reading.l_tension = 1000 * i;
            hub.sl_tensor_packet(reading);
            hub.sl_tw_up_packet(headrope);
            hub.update_data();
        }
        const int chunk = hub.tension_controller()->current_chunk()->start_time();
        QAbstractSeries* series = nullptr;
        QVERIFY(QMetaObject::invokeMethod(tension_chart, "series", Q_RETURN_ARG(QAbstractSeries*, series),
                                          Q_ARG(QString, QStringLiteral("l_series%1").arg(chunk))));
        auto* port = qobject_cast<QLineSeries*>(series);
        QVERIFY(port);
        QCOMPARE(port->count(), 3);
        QCOMPARE(port->at(2), QPointF(double(start_time + 9), 3.0));

        // The cursor's report moves the marker; the snapshot shows the recording.
        QObject* cursor = root->findChild<QObject*>(QStringLiteral("cursor"));
        QVERIFY(QMetaObject::invokeMethod(cursor, "sg_marker_time_changed", Q_ARG(int, int(start_time + 4))));
        QCOMPARE(hub.marker_time(), start_time + 4);
        QCOMPARE(hub.get_l_tension(), 1.333f);

        // The range call from QML reads the trawl recorded in the last two minutes.
        hub.set_current_show_range(int(start_time - 600), int(start_time + 600));
        QVERIFY(QMetaObject::invokeMethod(&hub, "calc_tw_auto_range"));
        QCOMPARE(hub.tw_graph_min(), 20.0f);
    }

    // A moved window is drawn from the points cut to it, on both charts, though the trawl
    // and the depth share the time axis; a series emptied by the move draws nothing.
    void moved_window_drawn_from_its_points()
    {
        KoDataSource hub;
        hub.set_clock([this] { return m_now; });
        const qint64 first = m_now + 100000;
        const auto record = [&](qint64 from, int tension, float headrope) {
            for (m_now = from; m_now <= from + 600; m_now += 3) {
                KoDataTensionStruct reading;
                reading.l_tension = tension;
                reading.r_tension = tension;
                hub.sl_tensor_packet(reading);
                KoTwSurfaceHeadDataNmeaStruct up;
                up.value = headrope;
                hub.sl_tw_up_packet(up);
                KoTWRevealDataNmeaStruct opening;
                opening.value = 10;
                hub.sl_tw_reveal_packet(opening);
                hub.update_data();
            }
        };
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("data_source"), &hub);
        QQmlComponent component(&engine);
        component.setData(drawn_scene, QUrl(QStringLiteral("qrc:/drawn_scene.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        auto* tension_chart = root->property("tension_chart").value<QQuickItem*>();
        auto* trawl_chart = root->property("trawl_chart").value<QQuickItem*>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Two recordings a quarter of an hour apart: 2 t with the headrope at 20 m, then
        // 4 t at 70 m.
        record(first, 2000, 20);
        const qint64 second = m_now + 900;
        record(second, 4000, 70);

        const double inside_first = first + 240;
        hub.set_current_show_range(int(first), int(first + 600));
        QTRY_VERIFY(drawn_at(window, tension_chart, inside_first, 2, 3.2));
        QTRY_VERIFY(drawn_at(window, trawl_chart, inside_first, 25, 37));

        const double inside_second = second + 240;
        hub.set_current_show_range(int(second), int(second + 600));
        QTRY_VERIFY(drawn_at(window, tension_chart, inside_second, 4, 3.2));
        QVERIFY(drawn_at(window, trawl_chart, inside_second, 75, 37));
        QVERIFY(!drawn_at(window, tension_chart, inside_second, 2, 3.2));
        QVERIFY(!drawn_at(window, trawl_chart, inside_second, 25, 37));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestKoDataSourceQml test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ko_data_source_qml.moc"
