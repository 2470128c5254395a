// The program's object graph and main window in this process, fed by the instrument
// simulator over loopback as ./run.sh wires them: the main screen's readouts follow the
// simulator's trace, and a tension over its limit flashes its label. With
// KO_SCREEN_PICTURES set to a folder, the main screen is also saved there in every
// theme, both languages and two window sizes.
#include "app/start_up.h"
#include "data/ko_data_source.h"
#include "e2e_rig.h"
#include "nmea/serial_model.h"
#include "ports/port.h"
#include "tension/tension_device.h"
#include "tension/tension_json_decoder.h"
#include "settings/ko_settings.h"
#include "tests/qml/harness/layout_inspector.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"
#include "tests/support/settings_file.h"
#include "ui/alarm_model.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int filter_size = 10;  // readings the meter's default filter averages

// One second of the simulator's trace, the values the screen shows.
struct TraceSecond {
    int second = -1;
    double port_kg = 0, starboard_kg = 0, port_m = 0, starboard_m = 0;
    // The meter's raw counts, which change with every reading.
    int port_count = -1, starboard_count = -1;
    QString latitude;
};

QVector<TraceSecond> read_trace(const QString& path)
{
    QFile file(path);
    QVector<TraceSecond> trace;
    if (!file.open(QIODevice::ReadOnly))
        return trace;
    static const QRegularExpression pair(QStringLiteral("(\\w+)=(\\S+)"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        TraceSecond second;
        auto matches = pair.globalMatch(QString::fromUtf8(line));
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString key = match.captured(1);
            const QString value = match.captured(2);
            if (key == "t") second.second = value.toInt();
            else if (key == "kgL") second.port_kg = value.toDouble();
            else if (key == "kgR") second.starboard_kg = value.toDouble();
            else if (key == "LenL") second.port_m = value.toDouble();
            else if (key == "LenR") second.starboard_m = value.toDouble();
            else if (key == "pwrL") second.port_count = value.toInt();
            else if (key == "pwrR") second.starboard_count = value.toInt();
            else if (key == "lat") second.latitude = value;
        }
        if (second.second >= 0)
            trace.append(second);
    }
    return trace;
}

// The value the meter's driver makes of the readings up to `end`: tensions are averaged
// over its filter, lengths taken as they come.
double filtered(const QVector<TraceSecond>& trace, int end, double TraceSecond::*field)
{
    const bool averaged = field == &TraceSecond::port_kg || field == &TraceSecond::starboard_kg;
    const int begin = averaged ? std::max(0, end - filter_size + 1) : end;
    double sum = 0;
    for (int i = begin; i <= end; ++i)
        sum += trace[i].*field;
    return sum / (end - begin + 1);
}

// The seconds around the program's newest meter reading when the screen was read: the
// position comes on another link, a second ahead or a few seconds behind.
constexpr int seconds_before = 4;
constexpr int seconds_after = 2;

// The second after the newest one in the trace whose counts give this reading's raw
// tensions as the meter's driver decodes them, or -1. The counts change with every
// reading, so both together name one second.
int second_after_reading(const QVector<TraceSecond>& trace, const TensionDevice& meter)
{
    for (int i = int(trace.size()) - 1; i >= 0; --i) {
        if (TensionJsonDecoder::count_to_raw_tension(trace[i].port_count) == meter.raw_left_tara()
            && TensionJsonDecoder::count_to_raw_tension(trace[i].starboard_count) == meter.raw_right_tara())
            return i + 1;
    }
    return -1;
}

// Whether `shown` is what one of the seconds around `read_at` gives, within `rounding`.
bool matches_recent(const QVector<TraceSecond>& trace, int read_at, double TraceSecond::*field, double scale,
                    double shown, double rounding)
{
    for (int end = std::max(0, read_at - seconds_before); end < std::min(int(trace.size()), read_at + seconds_after);
         ++end) {
        if (std::fabs(filtered(trace, end, field) / scale - shown) <= rounding)
            return true;
    }
    return false;
}

// "6952.3512N" as the screen writes it: "69°52.351N".
QString screen_latitude(const QString& trace_latitude)
{
    const double value = trace_latitude.left(trace_latitude.size() - 1).toDouble();
    const long long thousandths = std::llround(value * 1000);
    const long long degrees = thousandths / 100000;
    const long long minutes = (thousandths / 1000) % 100;
    return QStringLiteral("%1°%2.%3%4")
        .arg(degrees, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(thousandths % 1000, 3, 10, QLatin1Char('0'))
        .arg(trace_latitude.right(1));
}

// The values the last seconds of the trace give, for a failure message.
QString recent(const QVector<TraceSecond>& trace, int read_at, double TraceSecond::*field, double scale)
{
    QStringList values;
    for (int end = std::max(0, read_at - seconds_before); end < std::min(int(trace.size()), read_at + seconds_after);
         ++end)
        values << QString::number(filtered(trace, end, field) / scale);
    return values.join(' ');
}

double number_in(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    return number.match(text).captured(0).toDouble();
}

}  // namespace

class TestE2eMainScreen : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};
    E2eRig m_rig;
    std::unique_ptr<StartUp> m_start_up;
    QQuickWindow* m_window = nullptr;

    // Pages and dialogs hang in the item tree, not always in the object tree.
    QQuickItem* item(const char* name) const
    {
        if (QQuickItem* found = LayoutInspector::find(m_window->contentItem(), QLatin1String(name)))
            return found;
        qFatal("no item %s on the main screen", name);
    }
    QString text_of(const char* name) const { return item(name)->property("text").toString(); }

    void write_settings(quint16 nmea_in)
    {
        QJsonObject settings = m_rig.tension_port_settings();
        const QString sim_udp = m_rig.sim_capture(QStringLiteral("^nmea: UDP 127\\.0\\.0\\.1:(\\d+) to"));
        settings.insert("nmea_mgr_in", QJsonArray{"nmea_mgr_in_1"});
        settings.insert("nmea_mgr_in_terminal_data_end", "\n");
        settings.insert("nmea_mgr_in_1", QJsonArray{"UdpPort", "127.0.0.1", sim_udp, QString::number(nmea_in)});
        settings.insert("demo_mode", false);
        settings.insert("duration_animation_msec", 0);
        settings.insert("fullscreen", 2);
        settings.insert("width", 1280);
        settings.insert("height", 1024);
        // Any tension over 0 t is over the limit: the port label must flash.
        settings.insert("max_tension_alarm", true);
        settings.insert("max_tension_alarm_val", 0);
        QVERIFY(ko_test::write_settings_file(QJsonDocument(settings).toJson()));
    }

    void evaluate(const QString& expression)
    {
        QObject* root = m_start_up->engine()->rootObjects().first();
        QQmlExpression qml(qmlContext(root), root, expression);
        qml.evaluate();
        QVERIFY2(!qml.hasError(), qPrintable(qml.error().toString()));
    }

    // Empty when the readouts shown now are those of one of the trace's seconds around
    // the newest meter reading the program has taken in, else what differs. That
    // reading, not the trace's newest second, is the moment the screen stands for: on
    // a loaded machine the program's thread takes readings in seconds late, and the
    // screen then shows values that are right for them, however old.
    QString readouts_against_the_trace()
    {
        TensionDevice* meter = m_start_up->serial_model()->get_tension_device();
        const int read_at = second_after_reading(read_trace(m_rig.trace_path()), *meter);
        if (read_at < 0)
            return QStringLiteral("the meter's newest reading %1/%2 is in no second of the trace")
                .arg(meter->raw_left_tara())
                .arg(meter->raw_right_tara());
        const QString port_tension = text_of("port_tension_label");
        const QString starboard_tension = text_of("starboard_tension_label");
        const QString port_length = text_of("port_length_label");
        const QString starboard_length = text_of("starboard_length_label");
        const QString latitude = item("position_label")->property("latitude").toString();
        // The seconds after the reading come in before it is judged.
        QElapsedTimer clock;
        clock.start();
        while (read_trace(m_rig.trace_path()).size() < read_at + seconds_after && clock.elapsed() < 10000)
            QTest::qWait(100);
        const QVector<TraceSecond> trace = read_trace(m_rig.trace_path());
        if (trace.size() < read_at + seconds_after)
            return QStringLiteral("the simulator's trace stopped at %1 seconds").arg(trace.size());
        if (!port_tension.endsWith(QStringLiteral(" t")))
            return QStringLiteral("port tension shows ") + port_tension;
        const auto check = [&trace, read_at](double TraceSecond::*field, double scale, const QString& shown,
                                             double rounding) {
            return matches_recent(trace, read_at, field, scale, number_in(shown), rounding)
                ? QString()
                : shown + QStringLiteral(" is none of ") + recent(trace, read_at, field, scale) + QStringLiteral("; ");
        };
        QString problem = check(&TraceSecond::port_kg, 1000, port_tension, 0.051)
            + check(&TraceSecond::starboard_kg, 1000, starboard_tension, 0.051)
            + check(&TraceSecond::port_m, 1, port_length, 1) + check(&TraceSecond::starboard_m, 1, starboard_length, 1);
        if (trace.last().port_m <= 0)
            problem += QStringLiteral("the warps were not paid out; ");
        QStringList latitudes;
        for (int i = std::max(0, read_at - seconds_before); i < std::min(int(trace.size()), read_at + seconds_after); ++i)
            latitudes << screen_latitude(trace[i].latitude);
        if (!latitudes.contains(latitude))
            problem += latitude + QStringLiteral(" not in ") + latitudes.join(' ');
        return problem;
    }

private slots:
    void initTestCase()
    {
        // The program's own folder name under the data folder.
        QCoreApplication::setApplicationName(QStringLiteral("warp-monitor"));
        // The monitor's NMEA input port, where the simulator sends.
        const quint16 nmea_in = ko_test::free_udp_port();
        QString error = m_rig.start_simulator(
            {"--meter-link", "tcp-server:0", "--nmea-link", QStringLiteral("udp:0:127.0.0.1:%1").arg(nmea_in)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        write_settings(nmea_in);
        m_start_up = std::make_unique<StartUp>(QStringList{QStringLiteral("warp-monitor")});
        QVERIFY(m_start_up->load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        m_window = qobject_cast<QQuickWindow*>(m_start_up->engine()->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        m_start_up.reset();
        m_rig.stop_simulator();
    }

    // After the first half minute of the tow the readouts are what the simulator sent,
    // through the meter's filter and the display's rounding. The screen is read until it
    // shows that, since on a loaded machine the program may still be starting, or
    // connecting to the meter, when the simulator's half minute is over; a screen that
    // never gets there fails with what it showed last.
    void readouts_follow_the_simulated_tow()
    {
        QTRY_VERIFY_WITH_TIMEOUT(read_trace(m_rig.trace_path()).size() >= 30, 45000);
        QString problem = QStringLiteral("never read");
        QElapsedTimer clock;
        clock.start();
        while (!problem.isEmpty() && clock.elapsed() < 60000) {
            problem = readouts_against_the_trace();
            if (!problem.isEmpty())
                QTest::qWait(500);
        }
        // With what the meter's link went through, for a screen that never got there.
        TensionDevice* meter = m_start_up->serial_model()->get_tension_device();
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nlive values shown: %1, meter connected: %2, its link: ")
                                                              .arg(m_start_up->data_source()->is_live_shown())
                                                              .arg(meter->is_connected())
                                                          + meter->port()->get_monitor().mid(meter->port()->get_monitor().size() - 12).join(QStringLiteral(" | "))));
    }

    // The limit 0 t is under the simulated tension: both maximum-tension alarms rise and
    // their labels flash, each acknowledged apart by a click on its own label.
    void tension_over_its_limit_flashes_its_label()
    {
        AlarmModel* alarms = m_start_up->alarm_model();
        QTRY_COMPARE_WITH_TIMEOUT(alarms->state(AlarmModel::PortMaxTension), AlarmModel::Unacknowledged, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(alarms->state(AlarmModel::StarboardMaxTension), AlarmModel::Unacknowledged, 30000);
        QQuickItem* label = item("port_tension_label");
        const QColor calm = label->property("bkg_color").value<QColor>();
        QTRY_VERIFY_WITH_TIMEOUT(label->property("color").value<QColor>() != calm, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(label->property("color").value<QColor>() == calm, 5000);
        QVERIFY(QMetaObject::invokeMethod(label, "sg_click_alarmed"));
        QCOMPARE(alarms->state(AlarmModel::PortMaxTension), AlarmModel::Acknowledged);
        QCOMPARE(alarms->state(AlarmModel::StarboardMaxTension), AlarmModel::Unacknowledged);
        // Acknowledged: steady in the alarm colour.
        QCOMPARE(label->property("color").value<QColor>(), label->property("alarm_color").value<QColor>());
    }

    void screen_pictures()
    {
        const QString folder = qEnvironmentVariable("KO_SCREEN_PICTURES");
        if (folder.isEmpty())
            QSKIP("KO_SCREEN_PICTURES names no folder for the pictures");
        QDir().mkpath(folder);
        // Run alone, the pictures wait for the simulated tow to reach the screen.
        QTRY_VERIFY_WITH_TIMEOUT(m_start_up->data_source()->is_live_tension_valid()
                                     && m_start_up->data_source()->is_valid_speed(),
                                 30000);
        // Calm pictures, then one of the flashing port tension at the end.
        settings_set_value(QStringLiteral("max_tension_alarm"), false);
        const QList<QSize> sizes{{1280, 1024}, {800, 600}};
        for (const QString& language : {QStringLiteral("English"), QStringLiteral("Русский")}) {
            m_start_up->settings()->change_language(language);
            for (int theme = 0; theme < 4; ++theme) {
                for (const QSize& size : sizes) {
                    m_window->resize(size);
                    QTest::qWait(1500);  // a reading or two at the new size
                    const QString name = QStringLiteral("%1/main_%2_%3_%4x%5.png")
                                             .arg(folder)
                                             .arg(theme)
                                             .arg(language == "English" ? "en" : "ru")
                                             .arg(size.width())
                                             .arg(size.height());
                    QVERIFY(m_window->grabWindow().save(name));
                }
                evaluate(QStringLiteral("Theme.nextTheme()"));
            }
        }
        settings_set_value(QStringLiteral("max_tension_alarm"), true);
        QQuickItem* label = item("port_tension_label");
        const QColor calm = label->property("bkg_color").value<QColor>();
        QTRY_VERIFY_WITH_TIMEOUT(label->property("color").value<QColor>() != calm, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(label->property("color").value<QColor>() != calm, 5000);
        QVERIFY(m_window->grabWindow().save(folder + QStringLiteral("/main_alarm.png")));
    }
};

QTEST_MAIN(TestE2eMainScreen)
#include "tst_e2e_main_screen.moc"
