// The program's main window as it first comes up, never resized, with a tension meter
// that cannot be reached: the error banner slides in across the whole width in its
// alarm colour, without a flash through transparent, and what it says fits inside it. On a bare X server (no window manager)
// the window gets its size from the platform before anything asked for one, so the
// window never reports a change of size: whatever is laid out from it must be right
// from the start.
#include "app/start_up.h"
#include "data/ko_data_source.h"
#include "nmea/serial_model.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "ui/alarm_model.h"
#include "ui/alarm_sound_check.h"
#include "tests/qml/harness/layout_inspector.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/settings_file.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// A whole window laid out and drawn with the full stack of every allocation taken is
// slow on a loaded machine.
constexpr int settle_ms = 60000;
constexpr qreal readable_px = 10;

// A loopback port nobody listens on: every connection to it is refused.
quint16 closed_port()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

// What the banner is told and what it does, in the order it came. The window's own
// handlers of a signal run before ordinary connections (QML is told of a signal first),
// so each report's effects (the banner coming up, a flash) come just before its mark.
class BannerEvents : public QObject {
    Q_OBJECT
public:
    QStringList events;
    QQuickItem* banner = nullptr;

    // The banner flashed with the report that brought it up: among one report's effects,
    // it came up and then flashed.
    bool flashed_on_coming_up() const
    {
        bool came_up = false;
        for (const QString& event : events) {
            if (event == QLatin1String("report"))
                came_up = false;
            else if (event == QLatin1String("show"))
                came_up = true;
            else if (event == QLatin1String("flash") && came_up)
                return true;
        }
        return false;
    }

    // The reports made while the window was loaded may have brought the banner up; no
    // event has run since, so what they did is what it shows now.
    void window_loaded(QQuickItem* error_banner)
    {
        banner = error_banner;
        events.clear();
        on_state();
        on_flashing();
        events << QStringLiteral("report");
    }

public slots:
    void on_report() { events << QStringLiteral("report"); }
    void on_state()
    {
        if (banner->property("state").toString() == QLatin1String("show"))
            events << QStringLiteral("show");
    }
    void on_flashing()
    {
        if (banner->property("flashing").toBool())
            events << QStringLiteral("flash");
    }
};

class TestFirstShow : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;
    std::unique_ptr<StartUp> m_start_up;
    QQuickWindow* m_window = nullptr;

    QQuickItem* item(const QString& name) const { return LayoutInspector::find(m_window->contentItem(), name); }

    QVariant evaluate(const QString& expression)
    {
        QObject* root = m_start_up->engine()->rootObjects().first();
        QQmlExpression qml(qmlContext(root), root, expression);
        const QVariant result = qml.evaluate();
        if (qml.hasError())
            qWarning("%s", qPrintable(qml.error().toString()));
        return result;
    }

    // The settings of a first start: the meter on a dead port, no NMEA, and only the
    // window keys the row gives (none: the program's own defaults).
    static QByteArray settings_json(const QString& language, const QJsonObject& window, quint16 meter_port)
    {
        const QString id = QStringLiteral("tension_device_mgr_port_1");
        QJsonObject settings{
            {QStringLiteral("tension_device_mgr_port"), QJsonArray{id}},
            {id, QJsonArray{QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(meter_port)}},
            {QStringLiteral("nmea_mgr_in"), QJsonArray{}},
            {QStringLiteral("nmea_mgr_out"), QJsonArray{}},
            {QStringLiteral("demo_mode"), false},
            {QStringLiteral("language"), language},
        };
        for (auto key = window.begin(); key != window.end(); ++key)
            settings.insert(key.key(), key.value());
        return QJsonDocument(settings).toJson();
    }

    // Every pixel of a strip of the banner's background that no icon or text reaches
    // (its far left and far right ends) is the alarm colour, fully drawn.
    bool banner_drawn_whole(QString& why)
    {
        const QImage shot = m_window->grabWindow();
        const QColor alarm = evaluate(QStringLiteral("Theme.colors.alarm")).value<QColor>();
        const qreal scale = shot.width() / qreal(m_window->width());
        const int top = qRound((m_window->height() - 40) * scale);
        const int bottom = qRound((m_window->height() - 8) * scale);
        const QList<int> columns{qRound(3 * scale), qRound((m_window->width() - 4) * scale)};
        for (int x : columns) {
            for (int y = top; y < bottom; ++y) {
                const QColor seen = shot.pixelColor(x, y);
                if (qAbs(seen.red() - alarm.red()) > 2 || qAbs(seen.green() - alarm.green()) > 2
                    || qAbs(seen.blue() - alarm.blue()) > 2) {
                    why = QStringLiteral("pixel %1,%2 of the banner's band is %3, not the alarm colour %4")
                              .arg(x)
                              .arg(y)
                              .arg(seen.name(), alarm.name());
                    return false;
                }
            }
        }
        return true;
    }

    // A flash of a repeated fault passes through transparent: what counts is that the
    // banner comes to rest drawn. Bounded by the clock, since each look grabs the window.
    bool banner_comes_to_rest_drawn(QString& why)
    {
        const QDeadlineTimer deadline(settle_ms);
        while (!banner_drawn_whole(why)) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(100);
        }
        return true;
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("warp-monitor")); }

    void cleanup()
    {
        m_start_up.reset();
        m_window = nullptr;
        m_app_data.reset();
    }

    void banner_at_first_size_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QJsonObject>("window");
        const QJsonObject defaults;
        const QJsonObject windowed{{QStringLiteral("fullscreen"), 2},
                                   {QStringLiteral("x"), 0},
                                   {QStringLiteral("y"), 0},
                                   {QStringLiteral("width"), 1024},
                                   {QStringLiteral("height"), 768}};
        QTest::newRow("defaults, English") << QStringLiteral("English") << defaults;
        QTest::newRow("defaults, Russian") << QStringLiteral("Русский") << defaults;
        QTest::newRow("windowed 1024x768, English") << QStringLiteral("English") << windowed;
    }

    void banner_at_first_size()
    {
        QFETCH(QString, language);
        QFETCH(QJsonObject, window);
        m_app_data = std::make_unique<ko_test::AppDataFolder>(ko_test::AppDataFolder::Store::none);
        QVERIFY(m_app_data->is_valid());
        const quint16 port = closed_port();
        QVERIFY(port != 0);
        QVERIFY(ko_test::write_settings_file(settings_json(language, window, port)));
        m_start_up = std::make_unique<StartUp>(QStringList{QStringLiteral("warp-monitor")});
        // Every report, including those made while the window is loaded.
        BannerEvents seen;
        QVERIFY(connect(m_start_up->serial_model()->get_tension_device(), SIGNAL(sg_error(QString)), &seen,
                        SLOT(on_report())));
        QVERIFY(connect(m_start_up->alarm_model(), SIGNAL(sg_error(QString)), &seen, SLOT(on_report())));
        QVERIFY(connect(m_start_up->alarm_sound_check(), SIGNAL(sg_error(QString)), &seen, SLOT(on_report())));
        QVERIFY(connect(m_start_up->data_source(), SIGNAL(sg_recording_not_saved(QString)), &seen,
                        SLOT(on_report())));
        QVERIFY(connect(m_start_up->settings(), SIGNAL(sg_screenshot_failed(QString)), &seen, SLOT(on_report())));
        QVERIFY(m_start_up->load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        m_window = qobject_cast<QQuickWindow*>(m_start_up->engine()->rootObjects().first());
        QVERIFY(m_window);
        QQuickItem* banner = item(QStringLiteral("error_banner"));
        QVERIFY(banner);
        seen.window_loaded(banner);
        QVERIFY(connect(banner, SIGNAL(stateChanged(QString)), &seen, SLOT(on_state())));
        QVERIFY(connect(banner, SIGNAL(flashingChanged()), &seen, SLOT(on_flashing())));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_COMPARE_WITH_TIMEOUT(banner->property("state").toString(), QStringLiteral("show"), settle_ms);
        QTRY_VERIFY_WITH_TIMEOUT(banner->opacity() == 1 && banner->y() == m_window->height() - banner->height(),
                                 settle_ms);

        QVERIFY2(!seen.flashed_on_coming_up(), qPrintable(seen.events.join(QLatin1Char(' '))));
        QString why;
        QVERIFY2(banner_comes_to_rest_drawn(why), qPrintable(why));

        // What it says is written whole inside it, wrapped or shrunk as it needs.
        QQuickItem* text = LayoutInspector::find(banner, QStringLiteral("error_banner_text"));
        QVERIFY(text);
        QVERIFY(!text->property("text").toString().isEmpty());
        const QRectF band = LayoutInspector::scene_rect(banner);
        const QRectF written = text->mapRectToScene(text->boundingRect());
        QVERIFY2(band.contains(written), qPrintable(QStringLiteral("the text is written at %1,%2 %3x%4, the banner is %5 wide")
                                                        .arg(written.x())
                                                        .arg(written.y())
                                                        .arg(written.width())
                                                        .arg(written.height())
                                                        .arg(band.width())));
        const QStringList faults = LayoutInspector::faults(banner, readable_px);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        QCOMPARE(band.left(), 0.0);
        QCOMPARE(band.width(), qreal(m_window->width()));
        QCOMPARE(band.bottom(), qreal(m_window->height()));
    }
};

QTEST_MAIN(TestFirstShow)
#include "tst_first_show.moc"
