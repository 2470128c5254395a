// The data hub fed by the simulated tow: the simulator's meter on TCP and its talkers on
// UDP, the program's own start-up and main window in this process, and the hub read as
// QML reads it, through the context property `data_source`. Every value shown must be
// one the simulator's trace holds (lengths and tensions within what the meter sent,
// since the meter's readings are averaged), and the values must move with the tow.

#include "e2e_rig.h"

#include "app/start_up.h"
#include "data/ko_data_source.h"
#include "data/ko_value_format.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"
#include "tests/support/settings_file.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QtTest>

#include <limits>

namespace {

// The least number of sampling cycles, and of tension samples among them, that must come in before
// the collected values are judged.
constexpr int cycles_wanted = 8;
constexpr int values_timeout_ms = 60000;

// Everything the trace says about each key over the whole run, with the time of each value
// dropped: texts holds the distinct values as written, ranges the smallest and largest of those
// that parse as numbers.
struct Trace {
    QHash<QString, QSet<QString>> texts;
    QHash<QString, std::pair<double, double>> ranges;
};

// Positions as the trace writes them ("5443.1234N") in the hub's screen text.
QString position_text(const QString& field, bool latitude)
{
    // The field must hold at least its hemisphere letter, since back() needs a non-empty string.
    // "5443.1234N" becomes 5443.1234 and the same digits with S become -5443.1234, so the sign
    // carries the hemisphere into the formatter.
    const QChar letter = field.back();
    double value = field.chopped(1).toDouble();
    if (letter == QLatin1Char('S') || letter == QLatin1Char('W'))
        value = -value;
    return latitude ? KoValueFormat::latitude(value) : KoValueFormat::longitude(value);
}

// A file that cannot be opened gives an empty Trace. The checks then fail rather than pass: no
// text is found in it, and a missing key has the range 0..0.
Trace read_trace(const QString& path)
{
    Trace trace;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return trace;
    while (!file.atEnd()) {
        for (const QByteArray& pair : file.readLine().trimmed().split(' ')) {
            // Only the first equals sign splits the word, so a value may contain more of them. A
            // word without one gives -1 and a word with an empty key gives 0; both are skipped.
            const int equals = pair.indexOf('=');
            if (equals <= 0)
                continue;
            const QString key = QString::fromLatin1(pair.left(equals));
            QString value = QString::fromLatin1(pair.mid(equals + 1));
            // Positions are converted before they are stored, so that they can be compared letter
            // for letter with the hub's text.
            if (key == QLatin1String("lat") || key == QLatin1String("lon"))
                value = position_text(value, key == QLatin1String("lat"));
            trace.texts[key].insert(value);
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                continue;
            // The starting range is inside out, so the first number sets both ends: 12.5 gives
            // 12.5..12.5, and a following 11 gives 11..12.5. It takes lowest() because min() of a
            // double is the smallest positive value, which would hide negative maxima.
            auto range = trace.ranges.value(key, {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()});
            trace.ranges[key] = {std::min(range.first, number), std::max(range.second, number)};
        }
    }
    return trace;
}

// What QML reads: one expression in the engine's root context.
QVariant read(QQmlApplicationEngine& engine, const QString& expression)
{
    // An expression that fails gives an invalid QVariant, which reads as false, 0 or an empty
    // string. A wrong name in a validity flag therefore shows up as samples that never arrive.
    QQmlExpression e(engine.rootContext(), nullptr, expression);
    return e.evaluate();
}

} // namespace

class TestE2eHubValues : public QObject {
    Q_OBJECT

    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};

private slots:
    void initTestCase() { QVERIFY(m_app_data.is_valid()); }

    void hub_follows_the_simulated_tow()
    {
        // Declared before the program's objects, so on every way out of the test they are
        // destroyed first and the rig last.
        E2eRig rig;
        // Chosen up front because both sides need it: the simulator sends to this port and the
        // program's settings listen on it.
        const quint16 nmea_in = ko_test::free_udp_port();
        QString error = rig.start_simulator({"--meter", "json", "--meter-link", "tcp-server:0", "--nmea-link",
                                             QStringLiteral("udp:0:%1").arg(nmea_in), "--nmea-rate", "4"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The simulator picks its own sending port, so the number is known only from its console
        // once it has started.
        const QString nmea_from = rig.sim_capture("^nmea: UDP 127\\.0\\.0\\.1:(\\d+) to ");
        QVERIFY(!nmea_from.isEmpty());

        QJsonObject settings = rig.tension_port_settings();
        QVERIFY(!settings.isEmpty());
        // The list names the key under which the port's own entry stands, so the two names must
        // agree.
        settings.insert("nmea_mgr_in", QJsonArray{"nmea_mgr_in_1"});
        settings.insert("nmea_mgr_in_1", QJsonArray{"UdpPort", "127.0.0.1", nmea_from, QString::number(nmea_in)});
        settings.insert("period_update_log_msec", 1000);
        QVERIFY(ko_test::write_settings_file(QJsonDocument(settings).toJson()));

        // "panel": messages stay on the console instead of the log file.
        StartUp start_up({QStringLiteral("prog"), QStringLiteral("panel")});
        QVERIFY(start_up.load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        QQmlApplicationEngine& engine = *start_up.engine();
        KoDataSource* hub = start_up.data_source();
        // The chart cursor reports the present after each cycle, so the screen shows the
        // live values; this stands in for it.
        QObject::connect(hub, &KoDataSource::graphUpdate, hub,
                         [hub] { hub->sl_marker_pos_changed(hub->current_second_show_low()); });

        // Each group of values is added only when its own validity flag is set, so the lists
        // differ in length and the same index in two of them need not mean the same cycle.
        struct Seen {
            QStringList latitudes, longitudes, speeds, courses;
            QList<double> l_lengths, r_lengths, l_tensions, r_tensions, headropes, openings, bottoms;
        } seen;
        int cycles = 0;
        // Connected after the slot that moves the marker: Qt calls slots in the order they were
        // connected, so the marker is already at the present when the values are read here.
        QObject::connect(hub, &KoDataSource::graphUpdate, hub, [&] {
            if (!read(engine, "data_source.live_shown").toBool())
                return;
            if (read(engine, "data_source.live_tension_valid").toBool()) {
                seen.l_lengths << read(engine, "data_source.get_l_length()").toDouble();
                seen.r_lengths << read(engine, "data_source.get_r_length()").toDouble();
                seen.l_tensions << read(engine, "data_source.get_l_tension()").toDouble();
                seen.r_tensions << read(engine, "data_source.get_r_tension()").toDouble();
            }
            if (read(engine, "data_source.valid_pos").toBool()) {
                seen.latitudes << read(engine, "data_source.latitude").toString();
                seen.longitudes << read(engine, "data_source.longitude").toString();
            }
            if (read(engine, "data_source.valid_speed").toBool())
                seen.speeds << read(engine, "data_source.speed").toString();
            if (read(engine, "data_source.valid_course").toBool())
                seen.courses << read(engine, "data_source.course").toString();
            if (read(engine, "data_source.valid_trawl_up_rope").toBool())
                seen.headropes << read(engine, "data_source.get_trawl_up_rope()").toDouble();
            if (read(engine, "data_source.valid_trawl_reveal").toBool())
                seen.openings << read(engine, "data_source.get_trawl_reveal()").toDouble();
            if (hub->is_bottom_point_valid())
                seen.bottoms << hub->bottom_point();
            ++cycles;
        });
        // Speed comes last: its decoder falls back from VHW to the simulator's RMC after
        // three relaxation periods.
        QTRY_VERIFY_WITH_TIMEOUT(cycles >= cycles_wanted && seen.speeds.size() >= 2 && seen.l_lengths.size() >= cycles_wanted,
                                 values_timeout_ms);
        // Stopped before the trace is read, so that the file is not still growing while it is
        // parsed.
        rig.stop_simulator();
        qInfo("%d cycles: %d tension, %d position, %d speed, %d headrope, %d bottom readings", cycles,
              int(seen.l_lengths.size()), int(seen.latitudes.size()), int(seen.speeds.size()),
              int(seen.headropes.size()), int(seen.bottoms.size()));
        const Trace trace = read_trace(rig.trace_path());

        // The scale turns the hub's unit into the trace's: a tension of 2.5 becomes 2500 and is
        // compared with kilograms. With a range of 1200..1800, anything from 1199.5 to 1800.5
        // passes. An empty list passes too.
        const auto within = [&trace](const QList<double>& values, const QString& key, double scale) {
            const auto range = trace.ranges.value(key);
            for (double v : values) {
                if (v * scale < range.first - 0.5 || v * scale > range.second + 0.5)
                    return QStringLiteral("%1 %2 outside %3..%4").arg(key).arg(v * scale).arg(range.first).arg(range.second);
            }
            return QString();
        };
        for (const QString& problem : {within(seen.l_lengths, "LenL", 1), within(seen.r_lengths, "LenR", 1),
                                       within(seen.l_tensions, "kgL", 1000), within(seen.r_tensions, "kgR", 1000)})
            QVERIFY2(problem.isEmpty(), qPrintable(problem));

        const auto all_in = [&trace](const QStringList& texts, const QString& key) {
            for (const QString& text : texts) {
                if (!trace.texts.value(key).contains(text))
                    return QStringLiteral("%1 %2 is not in the trace").arg(key, text);
            }
            return QString();
        };
        // Only the part before the first space is compared, which leaves out a unit written after
        // the number.
        QStringList speed_values, course_values;
        for (const QString& s : seen.speeds)
            speed_values << s.section(' ', 0, 0);
        for (const QString& c : seen.courses)
            course_values << c.section(' ', 0, 0);
        // Trace values carry one decimal; the hub shows the tenths, a whole number without them.
        QStringList trace_speeds, trace_courses;
        for (const QString& s : trace.texts.value("sog"))
            trace_speeds << KoValueFormat::tenths(s.toFloat());
        for (const QString& c : trace.texts.value("cog"))
            trace_courses << KoValueFormat::tenths(c.toFloat());
        for (const QString& s : speed_values)
            QVERIFY2(trace_speeds.contains(s), qPrintable("speed " + s));
        for (const QString& c : course_values)
            QVERIFY2(trace_courses.contains(c), qPrintable("course " + c));
        for (const QString& problem : {all_in(seen.latitudes, "lat"), all_in(seen.longitudes, "lon")})
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // One fixed decimal gives the trace's way of writing: 12 becomes "12.0", and a float's
        // 12.3000002 becomes "12.3".
        for (double headrope : seen.headropes)
            QVERIFY2(trace.texts.value("headrope").contains(QString::number(headrope, 'f', 1)),
                     qPrintable(QString::number(headrope)));
        // The loops above pass on empty lists, so the samples must be shown to have arrived.
        // Openings and bottom points are checked for arrival alone.
        QVERIFY(!seen.latitudes.isEmpty() && !seen.headropes.isEmpty() && !seen.openings.isEmpty());
        QVERIFY(!seen.bottoms.isEmpty());

        // The values move with the tow.
        const auto moving = [](const auto& values) { return QSet<typename std::decay_t<decltype(values)>::value_type>(values.begin(), values.end()).size() >= 2; };
        // Two distinct values in either list are enough, since a tow due north, for instance,
        // changes the latitude but not the longitude.
        QVERIFY2(moving(seen.l_lengths) || moving(seen.l_tensions), "tension values never changed");
        QVERIFY2(moving(seen.latitudes) || moving(seen.longitudes), "position never changed");
    }
};

// The application object is made before the test and outlives it. The result of qExec is the exit
// code, which is not zero when a check failed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestE2eHubValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_hub_values.moc"
