// The program's object graph and main window in this process, fed by the instrument
// simulator over loopback as ./run.sh wires them. The simulator is killed (SIGKILL) in
// the middle of its tow: the main screen shows that there is no data; a new simulator
// on the same port plays another tow: the screen shows its values. Every tension and
// length the screen showed, and every message the output port sent, at any moment, is
// one the meter's readings make, and after the restart one of the new tow's.
#include "app/start_up.h"
#include "e2e_rig.h"
#include "expected_output.h"
#include "meter_transcript.h"
#include "tests/qml/harness/layout_inspector.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Generous: a sanitizer build on a loaded machine; the tension port tries to reopen
// every 10 s.
constexpr int values_timeout_ms = 90000;
constexpr int no_data_timeout_ms = 30000;
// The rig learns of a reading when it reads the simulator's console, which may be
// after the monitor in this process has taken it from its socket.
constexpr qint64 console_lag_ms = 5000;

const char* const length_labels[] = {"port_length_label", "starboard_length_label"};
const char* const watched_labels[] = {"port_tension_label", "tension_difference_label", "starboard_tension_label",
                                      "port_length_label", "starboard_length_label"};

// One text one of the readouts took, with the rig's time of the change.
struct ShownText {
    qint64 at_ms;
    QString label;
    QString text;
};

std::optional<double> number_in(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(-?\\d+(\\.\\d+)?) "));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// Calls back when the property it is connected to changes; it lives as long as the item.
class ReadoutWatch : public QObject {
    Q_OBJECT
public:
    ReadoutWatch(QObject* item, std::function<void()> changed) : QObject(item), m_changed(std::move(changed)) {}
public slots:
    void take() { m_changed(); }

private:
    std::function<void()> m_changed;
};

}  // namespace

class TestE2eSimulatorRestart : public QObject {
    Q_OBJECT
    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};
    E2eRig m_rig;
    quint16 m_meter_port = 0;
    quint16 m_output_port = 0;
    std::unique_ptr<StartUp> m_start_up;
    QQuickWindow* m_window = nullptr;
    QVector<ShownText> m_shown;

    QQuickItem* item(const char* name) const
    {
        if (QQuickItem* found = LayoutInspector::find(m_window->contentItem(), QLatin1String(name)))
            return found;
        qFatal("no item %s on the main screen", name);
    }
    QString text_of(const char* name) const { return item(name)->property("text").toString(); }

    QString start_simulator(int seed)
    {
        return m_rig.start_simulator({"--meter", "json", "--meter-link", QStringLiteral("tcp-server:%1").arg(m_meter_port),
                                      "--nmea-link", "none", "--seed", QString::number(seed)});
    }

    void write_settings()
    {
        const QString meter = QStringLiteral("tension_device_mgr_port_1");
        const QString output = QStringLiteral("nmea_mgr_out_1");
        const QJsonObject settings{
            {"tension_device_mgr_port", QJsonArray{meter}},
            {"tension_device_mgr_port_terminal_data_end", QString()},
            {meter, QJsonArray{"TcpPort", "127.0.0.1", QString::number(m_meter_port)}},
            {"nmea_mgr_in", QJsonArray{}},
            {"nmea_mgr_out", QJsonArray{output}},
            {"nmea_mgr_out_terminal_data_end", QString()},
            {output, QJsonArray{"TcpServerPort", QString::number(m_output_port)}},
            {"demo_mode", false},
            {"language", "English"},
            {"duration_animation_msec", 0},
            {"fullscreen", 2},
            {"width", 1280},
            {"height", 1024},
        };
        const QString folder = m_app_data.path() + QStringLiteral("/warp-monitor");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/settings.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
    }

    // Every change of a readout's text goes into the log as it happens.
    void watch_readouts()
    {
        for (const char* name : watched_labels) {
            QQuickItem* label = item(name);
            auto* watch = new ReadoutWatch(label, [this, label, name] {
                m_shown.append({m_rig.now_ms(), QLatin1String(name), label->property("text").toString()});
            });
            QVERIFY(QQmlProperty(label, QStringLiteral("text")).connectNotifySignal(watch, SLOT(take())));
            watch->take();
        }
    }

    bool shows_values() const
    {
        return number_in(text_of("port_tension_label")) && number_in(text_of("starboard_tension_label"))
            && !item("port_tank")->property("no_data").toBool() && gauge_has_value();
    }

    bool gauge_has_value() const
    {
        QObject* style = item("tension_difference_gauge")->property("__style").value<QObject*>();
        return style && style->property("has_value").toBool();
    }

    bool shows_no_data() const
    {
        return item("port_tank")->property("no_data").toBool() && item("starboard_tank")->property("no_data").toBool()
            && text_of("port_tension_label") == QLatin1String("-- t")
            && text_of("starboard_tension_label") == QLatin1String("-- t")
            && text_of("tension_difference_label") == QLatin1String("NO DATA") && !gauge_has_value()
            && item("port_length_label")->parentItem()->opacity() == 0.5
            && item("starboard_length_label")->parentItem()->opacity() == 0.5;
    }

    // Each reading both runs of the simulator sent, in order, the second run's as a
    // link session of its own; `first_of_second` is the index of its first reading.
    QVector<MeterSample> readings_of_both_runs(int* first_of_second, QString* error) const
    {
        QVector<MeterSample> readings;
        for (int run = 0; run < 2; ++run) {
            QVector<SimLine> console;
            for (const SimLine& line : m_rig.sim_lines()) {
                if (line.run == run)
                    console.append(line);
            }
            const MeterTranscript transcript(MeterTranscript::Protocol::JsonStream, console);
            *error = transcript.check_against_trace(m_rig.trace_path(run));
            if (!error->isEmpty())
                return {};
            const int sessions_before = readings.isEmpty() ? 0 : readings.constLast().link_session;
            if (run == 1)
                *first_of_second = int(readings.size());
            for (MeterSample reading : transcript.readings()) {
                reading.link_session += sessions_before;
                readings.append(reading);
            }
        }
        return readings;
    }

    // Empty when the readout's text at that moment is what one of the readings allowed
    // made (the readings from `first` on, taken in by then), else what is wrong.
    static QString judge(const ShownText& shown, const QVector<MeterSample>& readings, const ExpectedOutput& expected,
                         int first)
    {
        const std::optional<double> value = number_in(shown.text);
        const bool tension = shown.label.contains(QLatin1String("tension"));
        if (!value) {
            const QString none = shown.label == QLatin1String("tension_difference_label") ? QStringLiteral("NO DATA")
                                 : tension                                             ? QStringLiteral("-- t")
                                                                                       : QStringLiteral("-- m");
            return shown.text == none ? QString() : QStringLiteral("\"%1\" is no value and not \"%2\"").arg(shown.text, none);
        }
        for (int k = first; k < readings.size() && readings.at(k).at_ms <= shown.at_ms + console_lag_ms; ++k) {
            const FilteredReading made = expected.filtered_after(k);
            double meant = 0;
            double rounding = 0.5;
            if (shown.label == QLatin1String("port_tension_label")) {
                meant = made.l_kg / 1000.0;
                rounding = 0.0501;
            } else if (shown.label == QLatin1String("starboard_tension_label")) {
                meant = made.r_kg / 1000.0;
                rounding = 0.0501;
            } else if (shown.label == QLatin1String("tension_difference_label")) {
                meant = std::abs(made.r_kg - made.l_kg) / 1000.0;
                rounding = 0.0501;
            } else if (shown.label == QLatin1String("port_length_label")) {
                meant = made.l_length;
            } else {
                meant = made.r_length;
            }
            if (std::abs(*value - meant) <= rounding)
                return QString();
        }
        return QStringLiteral("\"%1\" at %2 ms is made of no reading from %3 on").arg(shown.text).arg(shown.at_ms).arg(first);
    }

    // What the meter sent and the output port sent, for a failure.
    static void print_readings_and_outputs(const QVector<MeterSample>& readings, const ExpectedOutput& expected,
                                           const QVector<WarpOutput>& outputs)
    {
        for (int k = 0; k < readings.size(); ++k)
            std::fprintf(stderr, "reading %d at %lld ms, link session %d: %s\n", k, readings.at(k).at_ms,
                         readings.at(k).link_session, QByteArray(expected.sentences_after(k)).simplified().constData());
        for (const WarpOutput& output : outputs)
            std::fprintf(stderr, "output at %lld ms: %s\n", output.at_ms, QByteArray(output.sentences).simplified().constData());
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("warp-monitor"));
        m_meter_port = ko_test::free_tcp_port();
        do
            m_output_port = ko_test::free_tcp_port();
        while (m_output_port == m_meter_port);
        const QString error = start_simulator(1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        write_settings();
        m_start_up = std::make_unique<StartUp>(QStringList{QStringLiteral("warp-monitor")});
        QVERIFY(m_start_up->load_ui(QUrl(QStringLiteral("qrc:/main.qml"))));
        m_window = qobject_cast<QQuickWindow*>(m_start_up->engine()->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_rig.watch_output(m_output_port);
        watch_readouts();
    }

    void cleanupTestCase()
    {
        m_start_up.reset();
        m_rig.stop_simulator();
    }

    void killed_and_restarted_simulator_shows_no_data_then_the_new_tow()
    {
        // The first tow on the screen and at the output.
        QTRY_VERIFY_WITH_TIMEOUT(shows_values(), values_timeout_ms);
        const int outputs_of_the_first_tow = int(m_rig.outputs().size());
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.outputs().size() >= outputs_of_the_first_tow + 3, values_timeout_ms);

        m_rig.kill_simulator();
        const qint64 killed_at = m_rig.now_ms();
        // No fill, no needle, the word and dashes for the tensions, the kept lengths dimmed.
        QTRY_VERIFY_WITH_TIMEOUT(shows_no_data(), no_data_timeout_ms);
        for (const char* name : length_labels)
            QVERIFY2(number_in(text_of(name)), qPrintable(text_of(name)));

        const QString error = start_simulator(2);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const qint64 restarted_at = m_rig.now_ms();
        QTRY_VERIFY_WITH_TIMEOUT(shows_values(), values_timeout_ms);
        const int outputs_back = int(m_rig.outputs().size());
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.outputs().size() >= outputs_back + 3, values_timeout_ms);
        for (const char* name : length_labels)
            QCOMPARE(item(name)->parentItem()->opacity(), 1.0);

        const QVector<ShownText> shown = m_shown;
        const QVector<WarpOutput> outputs = m_rig.outputs();
        m_rig.stop_simulator();

        int first_of_second = -1;
        QString problem;
        const QVector<MeterSample> readings = readings_of_both_runs(&first_of_second, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(first_of_second > 0 && first_of_second < readings.size());
        const ExpectedOutput expected(readings);

        // What the output port sent: made of the readings, none of the first tow's once
        // the second has begun, and nothing while there was no meter.
        QVector<int> reading_of_output;
        problem = expected.match(outputs, &reading_of_output);
        if (!problem.isEmpty())
            print_readings_and_outputs(readings, expected, outputs);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        int sent_without_a_meter = 0;
        for (int i = 0; i < outputs.size(); ++i) {
            const qint64 at = outputs.at(i).at_ms;
            sent_without_a_meter += at > killed_at && at < restarted_at;
            if (at > restarted_at)
                QVERIFY2(reading_of_output.at(i) >= first_of_second,
                         qPrintable(QStringLiteral("output %1 after the restart is made of the first tow: %2")
                                        .arg(i)
                                        .arg(QString::fromLatin1(outputs.at(i).sentences).simplified())));
        }
        // One message may have been on its way when the link dropped.
        QVERIFY2(sent_without_a_meter <= 1, qPrintable(QStringLiteral("%1 outputs without a meter").arg(sent_without_a_meter)));

        // What the screen showed, every text each readout took.
        QStringList faults;
        for (const ShownText& text : shown) {
            const QString fault = judge(text, readings, expected, text.at_ms > restarted_at ? first_of_second : 0);
            if (!fault.isEmpty())
                faults << text.label + QStringLiteral(": ") + fault;
        }
        // With what the meter sent and the screen showed, for a failure.
        if (!faults.isEmpty()) {
            for (int k = 0; k < readings.size(); ++k) {
                const FilteredReading made = expected.filtered_after(k);
                std::fprintf(stderr, "reading %d at %lld ms: port %d kg %d m, starboard %d kg %d m\n", k, readings.at(k).at_ms,
                      made.l_kg, made.l_length, made.r_kg, made.r_length);
            }
            for (const ShownText& text : shown)
                std::fprintf(stderr, "shown at %lld ms: %s %s\n", text.at_ms, qPrintable(text.label), qPrintable(text.text));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        qInfo("%d readings (%d of the second tow), %d outputs, %d readout texts judged", int(readings.size()),
              int(readings.size()) - first_of_second, int(outputs.size()), int(shown.size()));
    }
};

QTEST_MAIN(TestE2eSimulatorRestart)
#include "tst_e2e_simulator_restart.moc"
