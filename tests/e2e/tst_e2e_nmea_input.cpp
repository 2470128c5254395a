// The NMEA input path with the simulator's talkers as the source: their sentences over a
// real UDP port into the serial model, which runs in this process because the monitor
// has no screen yet to read the values from. Every record the model emits must carry a
// value the simulator's trace holds, at the precision of the sentences.

#include "e2e_rig.h"

#include "nmea/serial_model.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"
#include "tests/support/free_ports.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int records_wanted = 8;
constexpr int record_timeout_ms = 60000;

// Every text the trace holds under each key.
QHash<QString, QSet<QString>> trace_values(const QString& path)
{
    QHash<QString, QSet<QString>> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    while (!file.atEnd()) {
        for (const QByteArray& pair : file.readLine().trimmed().split(' ')) {
            const int equals = pair.indexOf('=');
            if (equals > 0)
                values[QString::fromLatin1(pair.left(equals))].insert(QString::fromLatin1(pair.mid(equals + 1)));
        }
    }
    return values;
}

QString one_decimal(double value)
{
    return QString::number(value, 'f', 1);
}

// The trace writes positions as the sentences do: unsigned, degrees zero-padded to their
// width (2 for latitude, 3 for longitude), hemisphere letter last.
QString position(double value, int degree_digits, char positive, char negative)
{
    return QString::number(std::abs(value), 'f', 4).rightJustified(degree_digits + 7, QLatin1Char('0'))
        + QLatin1Char(value < 0 ? negative : positive);
}

} // namespace

class TestE2eNmeaInput : public QObject {
    Q_OBJECT

    ko_test::AppDataFolder m_app_data{ko_test::AppDataFolder::Store::none};

private slots:
    void initTestCase() { QVERIFY(m_app_data.is_valid()); }

    void records_carry_the_values_the_talkers_sent()
    {
        E2eRig rig;
        const quint16 nmea_in = ko_test::free_udp_port();
        QString error = rig.start_simulator({"--meter-link", "none", "--nmea-link",
                                             QStringLiteral("udp:0:%1").arg(nmea_in), "--nmea-rate", "4"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString nmea_from = rig.sim_capture("^nmea: UDP 127\\.0\\.0\\.1:(\\d+) to ");
        QVERIFY(!nmea_from.isEmpty());

        KoSettings settings;
        settings_set_value("nmea_mgr_in", QStringList{"nmea_mgr_in_1"});
        settings_set_value("nmea_mgr_in_1", QStringList{"UdpPort", "127.0.0.1", nmea_from, QString::number(nmea_in)});
        SerialModel model;

        // Each packet signal with the trace key of its value and how a record reads as text.
        struct Packet {
            QString key;
            std::unique_ptr<QSignalSpy> spy;
            std::function<QString(const QVariant&)> text;
        };
        std::vector<Packet> packets;
        const auto watch = [&](const QString& key, auto signal, auto text) {
            packets.push_back({key, std::make_unique<QSignalSpy>(&model, signal),
                               [text](const QVariant& v) { return text(v); }});
        };
        watch("lat", &SerialModel::sg_position_packet,
              [](const QVariant& v) { return position(v.value<KoPositionDataNmeaStruct>().latitude, 2, 'N', 'S'); });
        watch("lon", &SerialModel::sg_position_packet,
              [](const QVariant& v) { return position(v.value<KoPositionDataNmeaStruct>().longitude, 3, 'E', 'W'); });
        watch("sog", &SerialModel::sg_speed_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoSpeedDataNmeaStruct>().speed); });
        watch("cog", &SerialModel::sg_course_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoCourseDataNmeaStruct>().course); });
        watch("depth", &SerialModel::sg_depth_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoDepthDataNmeaStruct>().depth); });
        watch("headrope", &SerialModel::sg_tw_up_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoTwSurfaceHeadDataNmeaStruct>().value); });
        watch("to_bottom", &SerialModel::sg_tw_depth_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoTWDepthDataNmeaStruct>().value); });
        watch("opening", &SerialModel::sg_tw_reveal_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoTWRevealDataNmeaStruct>().value); });
        watch("spread", &SerialModel::sg_tw_hor_reveal_packet,
              [](const QVariant& v) { return one_decimal(v.value<KoTWHorRevealDataNmeaStruct>().value); });
        watch("door", &SerialModel::sg_tw_sensor_depth_packet, [](const QVariant& v) {
            const auto record = v.value<KoTWSensorDepthDataNmeaStruct>();
            return QStringLiteral("%1=%2").arg(record.side == 0 ? "door_port" : "door_stbd", one_decimal(record.value));
        });

        const auto all_arrived = [&packets] {
            return std::all_of(packets.cbegin(), packets.cend(),
                               [](const Packet& p) { return p.spy->count() >= records_wanted; });
        };
        // Speed comes last: the decoder prefers VHW and falls back to RMC, which the
        // simulator sends, after three relaxation periods of 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(all_arrived(), record_timeout_ms);
        rig.stop_simulator();

        const QHash<QString, QSet<QString>> sent = trace_values(rig.trace_path());
        for (const Packet& packet : packets) {
            for (const QList<QVariant>& arguments : *packet.spy) {
                QString value = packet.text(arguments.at(0));
                QString key = packet.key;
                if (key == QLatin1String("door"))
                    std::tie(key, value) = std::make_pair(value.section('=', 0, 0), value.section('=', 1));
                QVERIFY2(sent.value(key).contains(value),
                         qPrintable(QStringLiteral("%1=%2 is not in the trace").arg(key, value)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestE2eNmeaInput)
#include "tst_e2e_nmea_input.moc"
