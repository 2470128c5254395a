// Walks every page and dialog of the program, in the demonstration and in both
// languages, with the program's own objects and main window: any warning of the QML
// engine on the way (a type error, a binding loop, an unknown property) fails the walk,
// named with the step that raised it.

#include "app/start_up.h"
#include "data/ko_data_source.h"
#include "settings/ko_settings.h"
#include "tests/qml/harness/layout_inspector.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"
#include "tests/support/settings_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Clicks an item by name, or fails the running test with the reason.
#define CLICK(name)                                                                                                    \
    do {                                                                                                               \
        const QString reason = click(name);                                                                            \
        QVERIFY2(reason.isEmpty(), qPrintable(reason));                                                                \
    } while (false)

namespace {

// How long a step may take to settle. Generous: on a loaded machine, with the full stack
// of every allocation taken, one page takes many seconds to lay out and draw.
constexpr int settle_ms = 60000;

// Warnings whose text names one of the program's QML files, collected from any thread
// and passed on to the log.
class QmlWarnings {
public:
    QmlWarnings() : m_previous(qInstallMessageHandler(&QmlWarnings::handle)) { s_current = this; }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList take()
    {
        QMutexLocker lock(&m_lock);
        QStringList lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QmlWarnings* self = s_current;
        if (self && type != QtDebugMsg && type != QtInfoMsg
            && (message.contains(QLatin1String("qrc:/")) || QString::fromUtf8(context.file).startsWith("qrc:/"))) {
            QMutexLocker lock(&self->m_lock);
            self->m_lines << message;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline QmlWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
    QMutex m_lock;
    QStringList m_lines;
};

} // namespace

class TestPageWalk : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};
    std::unique_ptr<StartUp> m_start_up;
    std::unique_ptr<QmlWarnings> m_warnings;
    QQuickWindow* m_window = nullptr;
    QStringList m_expression_errors;

    QObject* root() const { return m_start_up->engine()->rootObjects().first(); }

    // Items and popups by name: popups hang in the object tree, their content in the
    // overlay's item tree.
    QObject* find(const QString& name) const
    {
        if (QObject* found = root()->findChild<QObject*>(name))
            return found;
        return LayoutInspector::find(m_window->contentItem(), name);
    }

    QVariant evaluate(const QString& expression)
    {
        QQmlExpression qml(qmlContext(root()), root(), expression);
        const QVariant value = qml.evaluate();
        if (qml.hasError())
            m_expression_errors << expression + QStringLiteral(": ") + qml.error().toString();
        return value;
    }

    // Clicks the middle of an item once it is shown and enabled (a transition may still
    // be under way); the reason when it never is.
    QString click(const QString& name)
    {
        QQuickItem* item = nullptr;
        const bool ready = QTest::qWaitFor([&] {
            item = qobject_cast<QQuickItem*>(find(name));
            return item && item->isVisible() && item->isEnabled();
        }, settle_ms);
        if (!ready)
            return name + (!item ? " not found" : !item->isVisible() ? " hidden" : " disabled");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return QString();
    }

    bool stack_settled() { return !evaluate("stack.busy").toBool(); }

    // The error banner (the start-up's sound check fills it here, with no sound card)
    // must not lie over the settings button when the walk presses it.
    bool banner_clear_of_the_settings_button()
    {
        auto* banner = qobject_cast<QQuickItem*>(find("error_banner"));
        auto* button = qobject_cast<QQuickItem*>(find("settings_button"));
        if (!banner || !button || !banner->isVisible() || banner->opacity() == 0 || !banner->isEnabled())
            return true;
        const QRectF banner_area = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
        const QRectF button_area = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        return !banner_area.intersects(button_area);
    }

    // Fails the running test when a QML warning came since the last step.
    void step_done(const char* step)
    {
        QTest::qWait(0);
        const QStringList lines = m_warnings->take() + m_expression_errors;
        m_expression_errors.clear();
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1:\n%2").arg(step, lines.join('\n'))));
    }

    void write_settings()
    {
        QJsonObject settings;
        settings.insert("demo_mode", true);
        settings.insert("period_update_log_msec", 500);
        settings.insert("fullscreen", 2);
        settings.insert("width", 1280);
        settings.insert("height", 1024);
        settings.insert("sound_alarm", false);
        // Links of every kind on loopback, as the simulator's set-up has them; nothing
        // answers the meter's.
        const QString meter = QString::number(ko_test::free_tcp_port());
        const QString nmea_in = QString::number(ko_test::free_udp_port());
        const QString nmea_out = QString::number(ko_test::free_tcp_port());
        settings.insert("tension_device_mgr_port", QJsonArray{"tension_device_mgr_port_1"});
        settings.insert("tension_device_mgr_port_1", QJsonArray{"TcpPort", "127.0.0.1", meter});
        settings.insert("nmea_mgr_in", QJsonArray{"nmea_mgr_in_1"});
        settings.insert("nmea_mgr_in_terminal_data_end", "\n");
        settings.insert("nmea_mgr_in_1", QJsonArray{"UdpPort", "127.0.0.1", nmea_in, nmea_in});
        settings.insert("nmea_mgr_out", QJsonArray{"nmea_mgr_out_1"});
        settings.insert("nmea_mgr_out_1", QJsonArray{"TcpServerPort", nmea_out});
        QVERIFY(ko_test::write_settings_file(QJsonDocument(settings).toJson()));
    }

    void walk_main_screen()
    {
        QSignalSpy cycles(m_start_up->data_source(), &KoDataSource::graphUpdate);
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 3, settle_ms);
        step_done("main screen");
        for (int theme = 0; theme < 4; ++theme) {
            CLICK("theme_button");
            QTest::qWait(50);
        }
        step_done("themes");
        CLICK("tow_clock_button");
        CLICK("tow_clock_button");
        step_done("tow clock");
    }

    void walk_player()
    {
        CLICK("panel_button");
        CLICK("player_button");
        QObject* dialog = find("play_file_dialog");
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), settle_ms);
        step_done("play-file dialog");
        CLICK("play_cancel");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), settle_ms);
        QTRY_VERIFY_WITH_TIMEOUT(!m_start_up->data_source()->is_play_mode(), settle_ms);
        step_done("player closed");
    }

    void walk_screenshots()
    {
        CLICK("screenshots_button");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate("is_screenshot").toBool() && stack_settled(), settle_ms);
        step_done("screenshot browser");
        CLICK("settings_button");
        QTRY_VERIFY2_WITH_TIMEOUT(!evaluate("is_screenshot").toBool() && stack_settled(),
                                  qPrintable(evaluate("'screenshot ' + is_screenshot + ' depth ' + stack.depth + ' banner ' + error_banner.state + ' ' + error_banner.text").toString()),
                                  settle_ms);
        CLICK("panel_button");
        step_done("back from the screenshots");
    }

    void open_port_dialog(const QString& opener)
    {
        QObject* dialog = find("dialog_port");
        QVERIFY(dialog);
        CLICK(opener);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), settle_ms);
        QTest::qWait(250);  // the monitor's refresh runs
    }

    void close_port_dialog()
    {
        QObject* dialog = find("dialog_port");
        CLICK("port_close");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), settle_ms);
    }

    void walk_ports_page()
    {
        open_port_dialog("tension_link_button");
        step_done("port dialog of the meter link");
        close_port_dialog();
        // A new network input port: the address and port fields, and the keypad.
        evaluate("(function(manager) { stack.currentItem.page.port_dialog.edit_port(manager, "
                 "manager.add_port(manager.get_names_available_ports()[1]), true) })(serial_model.get_nmea_mgr_in())");
        QObject* dialog = find("dialog_port");
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), settle_ms);
        QCOMPARE(dialog->property("port_type").toString(), QStringLiteral("UdpPort"));
        step_done("port dialog of a new UDP port");
        CLICK("part0");
        QObject* keypad = find("dialog_set_integer");
        QVERIFY(keypad);
        QTRY_VERIFY_WITH_TIMEOUT(keypad->property("opened").toBool(), settle_ms);
        CLICK("keypad_cancel");
        QTRY_VERIFY_WITH_TIMEOUT(!keypad->property("visible").toBool(), settle_ms);
        step_done("keypad of an address");
        close_port_dialog();
        step_done("port dialog closed");
    }

    void walk_settings()
    {
        CLICK("settings_button");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate("is_settings").toBool() && stack_settled(), settle_ms);
        step_done("settings opened");
        for (int tab = 0; tab < 5; ++tab) {
            CLICK(QStringLiteral("settings_tab_%1").arg(tab));
            QTRY_COMPARE_WITH_TIMEOUT(evaluate("stack.currentItem.page !== null && stack.currentItem.current_index").toInt(), tab, settle_ms);
            QTest::qWait(100);
            step_done(qPrintable(QStringLiteral("settings tab %1").arg(tab)));
            if (tab == 3)
                walk_ports_page();
            if (QTest::currentTestFailed())
                return;
        }
        CLICK("settings_button");
        QTRY_VERIFY_WITH_TIMEOUT(!evaluate("is_settings").toBool() && stack_settled(), settle_ms);
        step_done("back from the settings");
    }

    void walk_everything()
    {
        // Whatever an earlier walk left open, this one starts on the main screen.
        evaluate("stack.pop(null); is_settings = false; is_screenshot = false");
        QTRY_VERIFY_WITH_TIMEOUT(stack_settled(), settle_ms);
        auto* panel = qobject_cast<QQuickItem*>(find("toolbar_panel_1"));
        QVERIFY(panel);
        if (!panel->isVisible())
            CLICK("panel_button");
        QTRY_VERIFY_WITH_TIMEOUT(banner_clear_of_the_settings_button(), settle_ms);
        walk_main_screen();
        if (!QTest::currentTestFailed())
            walk_player();
        if (!QTest::currentTestFailed())
            walk_screenshots();
        if (!QTest::currentTestFailed())
            walk_settings();
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("warp-monitor"));
        write_settings();
        m_start_up = std::make_unique<StartUp>(QStringList{QStringLiteral("warp-monitor")});
        m_warnings = std::make_unique<QmlWarnings>();
        QVERIFY(m_start_up->load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        m_window = qobject_cast<QQuickWindow*>(root());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        step_done("start");
    }

    void cleanupTestCase()
    {
        m_start_up.reset();
        m_warnings.reset();
    }

    void every_page_in_english() { walk_everything(); }

    // Full screen and back pause the chart marker; with the marker on the present the
    // screen stays live through the following update cycles: no HISTORY band.
    void full_screen_and_back_show_no_history()
    {
        evaluate("stack.pop(null); is_settings = false; is_screenshot = false");
        QTRY_VERIFY_WITH_TIMEOUT(stack_settled(), settle_ms);
        auto* band = qobject_cast<QQuickItem*>(find("history_band"));
        QVERIFY(band);
        KoDataSource* hub = m_start_up->data_source();
        QSignalSpy cycles(hub, &KoDataSource::graphUpdate);
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2 && !band->isVisible(), settle_ms);
        QSignalSpy shown(hub, &KoDataSource::liveShownChanged);
        for (const bool full_screen : {true, false}) {
            evaluate(QStringLiteral("to_fullscreen(%1)").arg(full_screen ? "true" : "false"));
            cycles.clear();
            while (cycles.count() < 4) {
                QVERIFY(cycles.wait(settle_ms));
                QVERIFY2(!band->isVisible() && hub->is_live_shown(),
                         qPrintable(QStringLiteral("history shown %1 cycles after %2").arg(cycles.count())
                                        .arg(full_screen ? "full screen" : "windowed")));
            }
        }
        QCOMPARE(shown.count(), 0);
        step_done("full screen and back");
    }

    // Leaving the settings from a tab whose page is still loading destroys that page with
    // its dialogs: their placement must not be worked out against a parent not there.
    void settings_left_from_every_tab()
    {
        evaluate("stack.pop(null); is_settings = false; is_screenshot = false");
        QTRY_VERIFY_WITH_TIMEOUT(stack_settled(), settle_ms);
        for (int tab = 0; tab < 5; ++tab) {
            CLICK("settings_button");
            QTRY_VERIFY_WITH_TIMEOUT(evaluate("is_settings").toBool() && stack_settled(), settle_ms);
            CLICK(QStringLiteral("settings_tab_%1").arg(tab));
            CLICK("settings_button");
            QTRY_VERIFY_WITH_TIMEOUT(!evaluate("is_settings").toBool() && stack_settled(), settle_ms);
            step_done(qPrintable(QStringLiteral("settings left from tab %1 while it loads").arg(tab)));
        }
    }

    void every_page_in_russian()
    {
        m_start_up->settings()->change_language(QStringLiteral("Русский"));
        step_done("language changed");
        walk_everything();
    }
};

QTEST_MAIN(TestPageWalk)
#include "tst_page_walk.moc"
