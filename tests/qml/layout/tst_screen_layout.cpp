// The program's main window with its real objects, at the window sizes of the bridge
// PCs, in both languages and in every state the main screen can be in (live, no vessel
// speed, a lost meter, a silent one, alarms flashing, the boards switched, a recording
// played): no control overlaps another, no text is cut or shrunk below a readable size,
// and nothing that lies above the page (the settings button, the error banner, the
// player, the bands) covers a control. The settings tabs are walked the same way.
#include "app/start_up.h"
#include "data/ko_data_source.h"
#include "nmea/serial_model.h"
#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/qml/harness/layout_inspector.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/settings_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJSValue>
#include <QJsonObject>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Below this a text is no longer read at a glance from the helm.
constexpr qreal readable_px = 10;
// What the tension labels say while there is no reading stands for the most important
// numbers of the screen: it is written at least this large.
constexpr qreal no_data_px = 16;
// How long a state may take to settle. Generous: on a loaded machine, with the full stack
// of every allocation taken, the whole window takes many seconds to lay out and draw.
constexpr int settle_ms = 60000;
// A row that a model change makes after the grab is laid out a frame later: the faults are
// read again for this long before they count.
constexpr int lasting_fault_ms = 5000;

const QList<QSize> window_sizes{{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};
const QStringList languages{QStringLiteral("English"), QStringLiteral("Русский")};
const QStringList main_screen_states{"live",
                                     "no vessel speed",
                                     "lost meter",
                                     "silent meter",
                                     "alarms flashing",
                                     "boards switched",
                                     "choosing a recording",
                                     "choosing after a demonstration",
                                     "playback",
                                     "playback, boards switched"};

}  // namespace

class TestScreenLayout : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};
    // The tension meter's link: the meter is connected while a socket is open here.
    QTcpServer m_meter;
    QTcpSocket* m_meter_socket = nullptr;
    bool m_meter_talks = true;
    QTimer m_meter_stream;
    std::unique_ptr<StartUp> m_start_up;
    QQuickWindow* m_window = nullptr;
    qint64 m_now = 1'750'000'000;

    KoDataSource* hub() const { return m_start_up->data_source(); }
    QObject* meter() { return m_start_up->serial_model()->get_tension_device(); }

    QQuickItem* item(const QString& name) const { return LayoutInspector::find(m_window->contentItem(), name); }
    QQuickItem* current_page() const
    {
        return qvariant_cast<QQuickItem*>(item(QStringLiteral("page_stack"))->property("currentItem"));
    }

    QVariant evaluate(const QString& expression)
    {
        QObject* root = m_start_up->engine()->rootObjects().first();
        QQmlExpression qml(qmlContext(root), root, expression);
        const QVariant result = qml.evaluate();
        if (qml.hasError())
            qWarning("%s", qPrintable(qml.error().toString()));
        return result;
    }

    void write_settings()
    {
        const QString id = QStringLiteral("tension_device_mgr_port_1");
        QJsonObject settings{
            {QStringLiteral("tension_device_mgr_port"), QJsonArray{id}},
            {id, QJsonArray{QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(m_meter.serverPort())}},
            {QStringLiteral("nmea_mgr_in"), QJsonArray{}},
            {QStringLiteral("nmea_mgr_out"), QJsonArray{}},
            {QStringLiteral("demo_mode"), false},
            {QStringLiteral("duration_animation_msec"), 0},
            {QStringLiteral("fullscreen"), 2},
            {QStringLiteral("width"), 1280},
            {QStringLiteral("height"), 1024},
            {QStringLiteral("tension_graph"), true},
            {QStringLiteral("trawl_graph"), true},
        };
        QVERIFY(ko_test::write_settings_file(QJsonDocument(settings).toJson()));
    }

    // The NMEA instruments report once at the hub's present second.
    void feed_instruments(bool with_speed)
    {
        KoPositionDataNmeaStruct position;
        position.latitude = 6952.3512;
        position.longitude = -2030.456;
        hub()->sl_position_packet(position);
        if (with_speed) {
            KoSpeedDataNmeaStruct speed;
            speed.speed = 3.7f;
            hub()->sl_speed_packet(speed);
        }
        KoCourseDataNmeaStruct course;
        course.course = 123.4f;
        hub()->sl_course_packet(course);
        KoTwSurfaceHeadDataNmeaStruct headrope;
        headrope.value = 212;
        hub()->sl_tw_up_packet(headrope);
        KoTWHorRevealDataNmeaStruct spread;
        spread.value = 81.6f;
        hub()->sl_tw_hor_reveal_packet(spread);
        for (int side = 0; side < 2; ++side) {
            KoTWSensorDepthDataNmeaStruct door;
            door.value = 209.5f + side;
            door.side = side;
            hub()->sl_tw_sensor_depth_packet(door);
        }
    }

    // The meter streams its readings while it talks, as a real one does after the
    // interval command.
    void send_reading()
    {
        if (m_meter_talks && m_meter_socket)
            m_meter_socket->write(QByteArrayLiteral("{\"pwrR\":3120,\"pwrL\":2460,\"LenL\":412,\"LenR\":397}"));
    }

    // Ten seconds of the hub's clock pass with only what is given reporting, so the rest
    // goes stale.
    void pass_seconds_with(bool with_speed)
    {
        for (int i = 0; i < 10; ++i) {
            ++m_now;
            feed_instruments(with_speed);
        }
        // A meter that talks has a reading of the new present before the hub judges it.
        // The hub's own cycle may come first and drop the reading of ten seconds ago: then
        // the next one is the meter's.
        if (m_meter_talks) {
            QSignalSpy reading(hub(), &KoDataSource::sg_new_tension_data);
            do {
                QVERIFY(reading.wait(10000));
            } while (!hub()->is_live_tension_valid());
        }
        hub()->update_data();
        // The chart cursor stays where it was when the present jumps ahead: back to now,
        // so that the screen shows the live values and no history band.
        if (QQuickItem* now_button = item(QStringLiteral("time_now")))
            QMetaObject::invokeMethod(now_button, "clicked");
    }

    void connect_meter()
    {
        m_meter_talks = true;
        if (!m_meter_socket) {
            QTRY_VERIFY_WITH_TIMEOUT(m_meter.hasPendingConnections(), 30000);
            m_meter_socket = m_meter.nextPendingConnection();
        }
        QTRY_VERIFY_WITH_TIMEOUT(meter()->property("connected").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(hub()->is_live_tension_valid(), 10000);
    }

    void lose_meter()
    {
        m_meter_talks = false;
        delete m_meter_socket;
        m_meter_socket = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(!meter()->property("connected").toBool(), 10000);
    }

    void silence_meter()
    {
        m_meter_talks = false;
        QTRY_VERIFY_WITH_TIMEOUT(!meter()->property("connected").toBool(), 20000);
    }

    QQuickItem* player_button() const { return item(QStringLiteral("player_button")); }

    // Cycles of the hub `step` seconds apart, each after a reading of the source at hand.
    void record_cycles(int cycles, int step)
    {
        for (int i = 0; i < cycles; ++i) {
            m_now += step;
            feed_instruments(true);
            QSignalSpy reading(hub(), &KoDataSource::sg_new_tension_data);
            QVERIFY(reading.wait(10000));
            hub()->update_data();
        }
    }

    // Half a minute of the demonstration, then the meter again: two recordings that begin
    // in the same minute.
    void record_a_demonstration()
    {
        evaluate(QStringLiteral("source_switch.sl_enable_demo(); data_source.sl_switch_demo_mode()"));
        record_cycles(10, 3);
        evaluate(QStringLiteral("source_switch.sl_enable_real(); data_source.sl_switch_demo_mode()"));
        QTRY_VERIFY_WITH_TIMEOUT(!hub()->is_demonstration(), settle_ms);
        record_cycles(3, 3);
    }

    // Back to a live tow with a connected meter on the main screen.
    void calm_state()
    {
        settings_set_value(QStringLiteral("change_board"), false);
        settings_set_value(QStringLiteral("max_tension_alarm"), false);
        settings_set_value(QStringLiteral("diff_length_alarm"), false);
        if (player_button()->property("checked").toBool()) {
            evaluate(QStringLiteral("stack.currentItem.player.file_dialog.close()"));
            player_button()->setProperty("checked", false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!hub()->is_play_mode(), settle_ms);
        connect_meter();
        pass_seconds_with(true);
        QTRY_VERIFY_WITH_TIMEOUT(hub()->is_live_shown(), settle_ms);
    }

    void apply_state(const QString& state)
    {
        if (state == "no vessel speed") {
            pass_seconds_with(false);
        } else if (state == "lost meter") {
            lose_meter();
            pass_seconds_with(true);
        } else if (state == "silent meter") {
            silence_meter();
            pass_seconds_with(true);
        } else if (state == "alarms flashing") {
            settings_set_value(QStringLiteral("max_tension_alarm"), true);
            settings_set_value(QStringLiteral("max_tension_alarm_val"), 1);
            settings_set_value(QStringLiteral("diff_length_alarm"), true);
            settings_set_value(QStringLiteral("diff_length_alarm_val"), 5);
            pass_seconds_with(true);
        } else if (state == "boards switched") {
            settings_set_value(QStringLiteral("change_board"), true);
        } else if (state == "choosing a recording" || state == "choosing after a demonstration") {
            if (state == "choosing after a demonstration")
                record_a_demonstration();
            player_button()->setProperty("checked", true);
            QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("stack.currentItem.player.file_dialog.opened")).toBool(), settle_ms);
        } else if (state == "playback" || state == "playback, boards switched") {
            if (state == "playback, boards switched")
                settings_set_value(QStringLiteral("change_board"), true);
            player_button()->setProperty("checked", true);
            QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("stack.currentItem.player.file_dialog.opened")).toBool(), settle_ms);
            // As if a recording of an hour ago was chosen and played.
            evaluate(QStringLiteral("stack.currentItem.player.playing_entry = '%1'").arg(m_now - 3600));
            evaluate(QStringLiteral("stack.currentItem.player.file_dialog.close()"));
            QTRY_VERIFY_WITH_TIMEOUT(!evaluate(QStringLiteral("stack.currentItem.player.file_dialog.visible")).toBool(), settle_ms);
            hub()->set_player_pos(uint(m_now - 3600));
            evaluate(QStringLiteral("stack.currentItem.player.play_button.checked = true"));
            QTRY_COMPARE_WITH_TIMEOUT(item(QStringLiteral("player_panel"))->y(), 0.0, settle_ms);
            // The live instruments talk on meanwhile, as on board: their rows come back,
            // showing what the recording holds at that second.
            feed_instruments(true);
            QTRY_VERIFY_WITH_TIMEOUT(hub()->is_pos_show() && hub()->is_course_show() && hub()->is_show_hor_reveal(),
                                     settle_ms);
        }
    }

    // The texts of the shown items on screen that match the pattern.
    QStringList shown_texts(const QRegularExpression& pattern) const
    {
        QStringList found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (!at->isVisible() || at->opacity() <= 0)
                return;
            if (at->inherits("QQuickText")) {
                // Rich text is read without its markup.
                const QString text = at->property("text").toString().remove(QRegularExpression(QStringLiteral("<[^>]*>")));
                if (text.contains(pattern))
                    found << text;
            }
            for (QQuickItem* child : at->childItems())
                walk(child);
        };
        walk(m_window->contentItem());
        return found;
    }

    QString text_of(const char* name) const
    {
        QQuickItem* it = item(QLatin1String(name));
        return it && LayoutInspector::shown(it) ? it->property("text").toString() : QStringLiteral("(not shown)");
    }

    // What must hold while a recording of [from, to] plays, whatever else changed.
    QStringList playback_faults(qint64 from, qint64 to, bool russian)
    {
        QStringList faults;
        if (!hub()->is_play_mode())
            faults << QStringLiteral("the hub left playback");
        if (!hub()->is_player_running())
            faults << QStringLiteral("the player stopped");
        if (hub()->is_live_shown())
            faults << QStringLiteral("the live values are shown");
        const qint64 shown = hub()->current_second_show();
        if (shown < from || shown > to)
            faults << QStringLiteral("the shown second %1 is not in the recording %2..%3").arg(shown).arg(from).arg(to);
        if (!evaluate(QStringLiteral("stack.currentItem.player.play_button.checked")).toBool())
            faults << QStringLiteral("the play button is off");
        QQuickItem* panel = item(QStringLiteral("player_panel"));
        if (!LayoutInspector::shown(panel) || panel->y() != 0)
            faults << QStringLiteral("the player panel is not in");
        const double cursor_from = evaluate(QStringLiteral("stack.currentItem.charts.cursor.from")).toDouble();
        const double cursor_to = evaluate(QStringLiteral("stack.currentItem.charts.cursor.to")).toDouble();
        if (double(shown) < cursor_from || double(shown) > cursor_to)
            faults << QStringLiteral("the charts show %1..%2, not the played second").arg(cursor_from).arg(cursor_to);
        QString band = QStringLiteral("(not shown)");
        QQuickItem* band_item = item(QStringLiteral("history_band"));
        if (LayoutInspector::shown(band_item)) {
            for (QQuickItem* child : band_item->childItems()) {
                if (child->inherits("QQuickText"))
                    band = child->property("text").toString();
            }
        }
        const QStringList said{QCoreApplication::translate("MainMenu", "PLAYBACK: the screen shows a recording, not now"),
                               QCoreApplication::translate("MainMenu", "PLAYBACK")};
        if (!said.contains(band))
            faults << QStringLiteral("the band says \"%1\"").arg(band);
        // The recorded values, not the live ones that differ from them.
        const QString metres = QCoreApplication::translate("MainCharts", "m");
        if (text_of("headrope_value") != QStringLiteral("212.0 ") + metres)
            faults << QStringLiteral("the headrope reads \"%1\"").arg(text_of("headrope_value"));
        const QString latitude = item(QStringLiteral("position_label"))->property("latitude").toString();
        if (latitude != QStringLiteral("69°52.351N"))
            faults << QStringLiteral("the position reads %1").arg(latitude);
        // Nothing in the other language: Latin words in Russian (the logo, the speed's
        // multiplier and the vessel rows' international captions aside), Cyrillic in English.
        const QRegularExpression other_script(russian ? QStringLiteral("[A-Za-z]{2,}") : QStringLiteral("\\p{Cyrillic}"));
        const QStringList allowed{QStringLiteral("Korvel KO-RV"), QStringLiteral("COG"), QStringLiteral("SOG"),
                                  QStringLiteral("LAT"), QStringLiteral("LON")};
        for (const QString& text : shown_texts(other_script)) {
            if (!allowed.contains(text))
                faults << QStringLiteral("\"%1\" is not in the chosen language").arg(text);
        }
        return faults;
    }

    // The faults of the main screen and of what lies above it.
    QStringList main_screen_faults()
    {
        QStringList faults = LayoutInspector::faults(m_window->contentItem(), readable_px);
        QQuickItem* page = current_page();
        for (const char* overlay : {"settings_button", "error_banner", "player_panel", "history_band",
                                    "trawl_bottom_label", "sound_off_band"}) {
            if (QQuickItem* above = item(QLatin1String(overlay)))
                faults += LayoutInspector::covered_controls(above, page);
        }
        // The band that says the screen shows a recording is read whole, beside the player.
        QQuickItem* band = item(QStringLiteral("history_band"));
        QQuickItem* panel = item(QStringLiteral("player_panel"));
        if (band && panel && LayoutInspector::shown(band) && LayoutInspector::shown(panel)
            && LayoutInspector::scene_rect(band).intersects(LayoutInspector::scene_rect(panel)))
            faults << LayoutInspector::describe(band) + QStringLiteral(" lies under ") + LayoutInspector::describe(panel);
        return faults + no_data_faults();
    }

    // The tension labels write their no-data word as large as a reading needs.
    QStringList no_data_faults()
    {
        QStringList faults;
        if (!evaluate(QStringLiteral("stack.currentItem.tension_missing")).toBool())
            return faults;
        for (const char* name : {"port_tension_label", "tension_difference_label", "starboard_tension_label"}) {
            QQuickItem* label = item(QLatin1String(name));
            const QList<QQuickItem*> texts = label ? label->findChildren<QQuickItem*>() : QList<QQuickItem*>();
            for (QQuickItem* text : texts) {
                if (!text->inherits("QQuickText"))
                    continue;
                const qreal px = text->property("fontInfo").value<QJSValue>().property(QStringLiteral("pixelSize")).toNumber();
                if (px < no_data_px)
                    faults << QStringLiteral("%1 writes \"%2\" at %3 px").arg(QLatin1String(name), text->property("text").toString()).arg(px);
            }
        }
        return faults;
    }

    // The banner's slide and the page's move are over, and a grab has laid out and
    // rendered the window as it is shown.
    void settle()
    {
        QQuickItem* banner = item(QStringLiteral("error_banner"));
        const auto at_rest = [this, banner] {
            const bool shown = banner->property("state").toString() == QLatin1String("show");
            return banner->opacity() == (shown ? 1 : 0)
                && banner->y() == (shown ? m_window->height() - banner->height() : m_window->height());
        };
        QTRY_VERIFY_WITH_TIMEOUT(at_rest(), settle_ms);
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("page_stack"))->property("busy").toBool(), settle_ms);
        m_window->grabWindow();
    }

    // The faults that are still there after the window had the time to lay out what changed
    // last; a fault that stays is reported as it was last read.
    QStringList lasting_faults(const std::function<QStringList()>& read_faults)
    {
        QDeadlineTimer deadline(lasting_fault_ms);
        for (;;) {
            settle();
            const QStringList faults = read_faults();
            if (faults.isEmpty() || deadline.hasExpired())
                return faults;
            QTest::qWait(100);
        }
    }

    // One line per fault, since a test message is cut after a few of them.
    void report(const QStringList& faults)
    {
        // The program's log takes the warnings: the faults go to the console.
        for (const QString& fault : faults)
            std::fprintf(stderr, "    %s\n", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }

    void resize(const QSize& size)
    {
        m_window->resize(size);
        // A real window manager takes its time on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), size, 30000);
        // The page is shorter by the banner's band while the banner is shown.
        QTRY_COMPARE_WITH_TIMEOUT(current_page()->width(), qreal(size.width()), 30000);
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("warp-monitor"));
        QVERIFY(m_meter.listen(QHostAddress::LocalHost, 0));
        connect(&m_meter_stream, &QTimer::timeout, this, &TestScreenLayout::send_reading);
        m_meter_stream.start(200);
        write_settings();
        m_start_up = std::make_unique<StartUp>(QStringList{QStringLiteral("warp-monitor")});
        hub()->set_clock([this] { return m_now; });
        QVERIFY(m_start_up->load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        m_window = qobject_cast<QQuickWindow*>(m_start_up->engine()->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        connect_meter();
    }

    // Before any NMEA instrument has spoken the hub holds only zeros: the vessel and
    // trawl readouts show no number, and the first packets bring their values.
    void nothing_heard_shows_no_number()
    {
        QTRY_VERIFY_WITH_TIMEOUT(hub()->is_live_shown(), settle_ms);
        settle();
        for (const char* name : {"position_label", "course_label", "speed_label", "port_door_label", "spread_label",
                                 "starboard_door_label"}) {
            QQuickItem* readout = item(QLatin1String(name));
            QVERIFY2(readout && !LayoutInspector::shown(readout), name);
        }
        const QRegularExpression digit(QStringLiteral("[0-9]"));
        QVERIFY2(!text_of("headrope_value").contains(digit), qPrintable(text_of("headrope_value")));
        feed_instruments(true);
        QTRY_COMPARE_WITH_TIMEOUT(text_of("headrope_value"), QStringLiteral("212.0 m"), settle_ms);
        QTRY_VERIFY_WITH_TIMEOUT(LayoutInspector::shown(item(QStringLiteral("spread_label"))), settle_ms);
    }

    // A theme change and a language change while a recording plays leave the screen
    // showing the recording: the player runs on, the band and the panel stay, the recorded
    // values stay on the readouts, and every text is in the chosen language.
    void playback_through_theme_and_language()
    {
        m_start_up->settings()->change_language(languages.first());
        calm_state();
        resize(QSize(1024, 768));
        // Seven and a half minutes of a tow (the player runs through them in real time),
        // then other live values than the recorded ones.
        const qint64 from = m_now + 3;
        record_cycles(150, 3);
        const qint64 to = m_now;
        player_button()->setProperty("checked", true);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("stack.currentItem.player.file_dialog.opened")).toBool(), settle_ms);
        evaluate(QStringLiteral("stack.currentItem.player.play_from = stack.currentItem.player.files.indexOf('%1')")
                     .arg(evaluate(QStringLiteral("stack.currentItem.player.recording_entry")).toString()));
        evaluate(QStringLiteral("stack.currentItem.player.choose()"));
        QTRY_VERIFY_WITH_TIMEOUT(!evaluate(QStringLiteral("stack.currentItem.player.file_dialog.visible")).toBool(), settle_ms);
        evaluate(QStringLiteral("stack.currentItem.charts.cursor.marker_pos = %1").arg(from));
        hub()->set_player_pos(uint(from));
        evaluate(QStringLiteral("stack.currentItem.player.play_button.checked = true"));
        QTRY_VERIFY_WITH_TIMEOUT(hub()->is_player_running(), settle_ms);
        KoTwSurfaceHeadDataNmeaStruct headrope;
        headrope.value = 150;
        hub()->sl_tw_up_packet(headrope);
        KoPositionDataNmeaStruct position;
        position.latitude = 5443.1234;
        position.longitude = 1010.5;
        hub()->sl_position_packet(position);
        settle();
        QStringList faults;
        // With KO_SCREEN_PICTURES naming a folder, a picture of each step.
        const QString pictures = qEnvironmentVariable("KO_SCREEN_PICTURES");
        qint64 last_second = hub()->current_second_show();
        const auto look = [&](const QString& step, bool russian) {
            // The player goes on: the shown second moves past the one of the last step.
            if (!QTest::qWaitFor([&] { return hub()->current_second_show() > last_second; }, 30000))
                faults << step + QStringLiteral(": the shown second stays at %1").arg(last_second);
            last_second = hub()->current_second_show();
            settle();
            if (!pictures.isEmpty()) {
                QDir().mkpath(pictures);
                QString name = step;
                m_window->grabWindow().save(QStringLiteral("%1/playback_changes_%2.png")
                                                .arg(pictures, name.replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"))));
            }
            // The second moves on while the player runs: the screen follows it a moment later.
            QStringList found;
            if (!QTest::qWaitFor([&] {
                    found = playback_faults(from, to, russian);
                    return found.isEmpty();
                }, 10000)) {
                for (const QString& fault : found)
                    faults << step + QStringLiteral(": ") + fault;
            }
        };
        look(QStringLiteral("playing"), false);
        for (int theme : {1, 2, 3, 0}) {
            evaluate(QStringLiteral("Theme.themeChoosed = %1").arg(theme));
            look(QStringLiteral("theme %1").arg(theme), false);
        }
        m_start_up->settings()->change_language(languages.last());
        look(QStringLiteral("in Russian"), true);
        evaluate(QStringLiteral("Theme.themeChoosed = 2"));
        look(QStringLiteral("in Russian, theme 2"), true);
        m_start_up->settings()->change_language(languages.first());
        look(QStringLiteral("back in English"), false);
        evaluate(QStringLiteral("Theme.themeChoosed = 0"));
        report(faults);
    }

    void cleanupTestCase()
    {
        m_meter_stream.stop();
        m_start_up.reset();
    }

    void main_screen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("state");
        for (const QString& language : languages) {
            for (const QSize& size : window_sizes) {
                for (const QString& state : main_screen_states)
                    QTest::addRow("%s, %s, %dx%d", qPrintable(state), qPrintable(language.left(2)), size.width(),
                                  size.height())
                        << language << size << state;
            }
        }
    }

    void main_screen()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, state);
        if (settings_value(QStringLiteral("language")).toString() != language)
            m_start_up->settings()->change_language(language);
        calm_state();
        resize(size);
        apply_state(state);
        report(lasting_faults([this] { return main_screen_faults(); }));
    }

    void settings_tabs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const QString& language : languages) {
            for (const QSize& size : window_sizes)
                QTest::addRow("%s, %dx%d", qPrintable(language.left(2)), size.width(), size.height())
                    << language << size;
        }
    }

    // Every tab of the settings, and the back button over none of their controls.
    void settings_tabs()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        if (settings_value(QStringLiteral("language")).toString() != language)
            m_start_up->settings()->change_language(language);
        calm_state();
        resize(size);
        QQuickItem* stack = item(QStringLiteral("page_stack"));
        evaluate(QStringLiteral("toggle_settings()"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("is_settings && !stack.busy")).toBool(), settle_ms);
        QQuickItem* menu = current_page();
        QStringList faults;
        for (int tab = 0; tab < 5; ++tab) {
            menu->setProperty("current_index", tab);
            QQuickItem* loader = LayoutInspector::find(menu, QStringLiteral("settings_page_loader"));
            QTRY_VERIFY_WITH_TIMEOUT(loader->property("item").value<QQuickItem*>()
                                         && loader->property("item").value<QQuickItem*>()->property("ready").toBool(),
                                     settle_ms);
            const QString name = QStringLiteral("tab %1: ").arg(tab);
            const auto tab_faults = [this, stack] {
                return LayoutInspector::faults(m_window->contentItem(), readable_px)
                    + LayoutInspector::covered_controls(item(QStringLiteral("settings_button")), stack);
            };
            for (const QString& fault : lasting_faults(tab_faults))
                faults << name + fault;
        }
        evaluate(QStringLiteral("toggle_settings()"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("!is_settings && !stack.busy")).toBool(), settle_ms);
        report(faults);
    }

    // With KO_SCREEN_PICTURES naming a folder: every state in the four themes, both
    // languages and two sizes, one sheet of the four themes per state, language and size.
    void screen_pictures()
    {
        const QString folder = qEnvironmentVariable("KO_SCREEN_PICTURES");
        if (folder.isEmpty())
            QSKIP("KO_SCREEN_PICTURES names no folder for the pictures");
        QDir().mkpath(folder);
        // KO_SCREEN_STATES: the states to picture, separated by ";" (all by default).
        QStringList states = main_screen_states;
        if (qEnvironmentVariableIsSet("KO_SCREEN_STATES"))
            states = qEnvironmentVariable("KO_SCREEN_STATES").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& language : languages) {
            m_start_up->settings()->change_language(language);
            for (const QSize& size : {QSize(800, 600), QSize(1280, 1024)}) {
                for (const QString& state : states) {
                    QVector<QImage> themes;
                    for (int theme = 0; theme < 4; ++theme) {
                        calm_state();
                        resize(size);
                        evaluate(QStringLiteral("Theme.themeChoosed = %1").arg(theme));
                        apply_state(state);
                        settle();
                        if (state == "alarms flashing")
                            QTest::qWait(250);  // near the height of the pulse
                        themes << m_window->grabWindow();
                    }
                    QImage sheet(size * 2, QImage::Format_RGB32);
                    QPainter painter(&sheet);
                    for (int theme = 0; theme < 4; ++theme)
                        painter.drawImage((theme % 2) * size.width(), (theme / 2) * size.height(), themes[theme]);
                    painter.end();
                    QString name = state;
                    name.replace(QLatin1String(", "), QLatin1String("_")).replace(QLatin1Char(' '), QLatin1Char('_'));
                    QVERIFY(sheet.save(QStringLiteral("%1/%2_%3_%4x%5.png")
                                           .arg(folder, name, language == languages.first() ? "en" : "ru")
                                           .arg(size.width())
                                           .arg(size.height())));
                }
            }
        }
        evaluate(QStringLiteral("Theme.themeChoosed = 0"));
        m_start_up->settings()->change_language(languages.first());
    }
};

QTEST_MAIN(TestScreenLayout)
#include "tst_screen_layout.moc"
