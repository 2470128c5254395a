/*
 * Routes live data between the ports, the tension meter and the decoders. An input line is first
 * tried as an alarm acknowledgement, then parsed, and the sentence is offered to the decoders in
 * m_decoders, whose record signals are forwarded as this model's own. Output goes through a
 * separate port manager along two paths: a repeating timer writes the tension packet kept in
 * m_last_tension, and alarm reports are gathered in m_alarm_sentences and written from the event
 * loop. The decoders must exist before apply_nmea_filter runs, because it walks that list.
 */
#include "nmea/serial_model.h"

#include "nmea/alarm_sentences.h"
#include "nmea/course_data_helper.h"
#include "nmea/gps_data_helper.h"
#include "nmea/sounder_data_helper.h"
#include "nmea/speed_data_helper.h"
#include "nmea/trawl_depth_data_helper.h"
#include "nmea/trawl_hor_reveal_data_helper.h"
#include "nmea/trawl_reveal_data_helper.h"
#include "nmea/trawl_sensor_depth_data_helper.h"
#include "nmea/trawl_up_data_helper.h"
#include "nmea/warp_output_sentences.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tension/tension_device.h"

#include <QDebug>
#include <QSerialPortInfo>
#include <QTimer>

namespace {

// Each name is looked up first, so a second SerialModel in the same process registers nothing
// again.
void register_meta_types_once()
{
    if (QMetaType::type("TensionDevice*") == QMetaType::UnknownType)
        qRegisterMetaType<TensionDevice*>("TensionDevice*");
    if (QMetaType::type("PortManager*") == QMetaType::UnknownType)
        qRegisterMetaType<PortManager*>("PortManager*");
}

} // namespace

SerialModel::SerialModel(QObject* parent)
    : QObject(parent)
{
    m_tension_device = new TensionDevice(this);
    m_nmea_mgr_in = new PortManager(this);
    m_nmea_mgr_out = new PortManager(this);
    // Runs before the input signal is connected and the ports are restored, so the first line
    // already meets the full list.
    add_decoders();
    m_out_timer = new QTimer(this);

    register_meta_types_once();
    connect(m_tension_device, &TensionDevice::sg_tensor_packet, this, &SerialModel::sl_tensor_packet);
    connect(m_tension_device, &TensionDevice::sg_tension_reading, this, &SerialModel::sg_tension_reading);
    connect(m_nmea_mgr_in, &PortManager::sg_readed, this, &SerialModel::sl_readed_nmea_in);

    m_nmea_mgr_in->setObjectName(QStringLiteral("nmea_mgr_in"));
    m_nmea_mgr_in->restore_ports();
    m_nmea_mgr_out->setObjectName(QStringLiteral("nmea_mgr_out"));
    m_nmea_mgr_out->restore_ports();
    // Every input port hands over whole lines.
    m_nmea_mgr_in->set_terminator(QByteArrayLiteral("\n"));

    // Until this call each decoder filters by its own built-in sources; from here on the stored
    // settings decide.
    apply_nmea_filter();

    m_out_timer->setInterval(output_interval_ms);
    m_out_timer->start();
    connect(m_out_timer, &QTimer::timeout, this, &SerialModel::sl_out_data);
}

SerialModel::~SerialModel()
{
    // Deleting a child also takes it off the parent's list, so the QObject destructor does not
    // delete the timer a second time.
    delete m_out_timer;
}

// Helper and Record are deduced from the signal pointers, so a decoder can only be relayed to a
// signal that carries the same record type.
template <typename Helper, typename Record>
void SerialModel::add_decoder(void (Helper::*record_signal)(Record), void (SerialModel::*relay)(Record),
                              const FilterKeys& keys)
{
    auto* helper = new Helper(this);
    connect(helper, record_signal, this, relay);
    m_decoders.push_back({helper, keys});
}

void SerialModel::add_decoders()
{
    namespace key = settings_key;
    add_decoder(&GpsDataHelper::sg_position, &SerialModel::sg_position_packet,
                {key::position_nmea_auto, key::id_dev_position, key::tok_position});
    add_decoder(&CourseDataHelper::sg_cog, &SerialModel::sg_course_packet,
                {key::course_nmea_auto, key::id_dev_course, key::tok_course});
    add_decoder(&SpeedDataHelper::sg_sog, &SerialModel::sg_speed_packet,
                {key::speed_nmea_auto, key::id_dev_speed, key::tok_speed});
    add_decoder(&SounderDataHelper::sg_depth, &SerialModel::sg_depth_packet,
                {key::depth_nmea_auto, key::id_dev_depth, key::tok_depth});
    add_decoder(&TrawlDepthDataHelper::sg_trawl_depth, &SerialModel::sg_tw_depth_packet,
                {key::trawl_depth_nmea_auto, key::id_dev_depth_trawl, key::tok_depth_trawl});
    add_decoder(&TrawlUpDataHelper::sg_trawl_up, &SerialModel::sg_tw_up_packet,
                {key::trawl_up_nmea_auto, key::id_dev_up_trawl, key::tok_up_trawl});
    add_decoder(&TrawlRevealDataHelper::sg_trawl_reveal, &SerialModel::sg_tw_reveal_packet,
                {key::trawl_opening_nmea_auto, key::id_dev_opening_trawl, key::tok_opening_trawl});
    add_decoder(&TrawlHorRevealDataHelper::sg_trawl_hor_reveal, &SerialModel::sg_tw_hor_reveal_packet,
                {key::hor_reveal_trawl_nmea_auto, key::id_dev_hor_reveal_trawl, key::tok_hor_reveal_trawl});
    add_decoder(&TrawlSensorDepthDataHelper::sg_trawl_sensor_depth, &SerialModel::sg_tw_sensor_depth_packet,
                {key::sensor_depth_trawl_nmea_auto, key::id_dev_sensor_depth_trawl, key::tok_sensor_depth_trawl});
}

QStringList SerialModel::get_serials_ports()
{
    // The placeholder goes in first, so the list has an entry even when no serial port is present.
    QStringList names{QStringLiteral("-")};
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

TensionDevice* SerialModel::get_tension_device()
{
    return m_tension_device;
}

PortManager* SerialModel::get_nmea_mgr_in()
{
    return m_nmea_mgr_in;
}

PortManager* SerialModel::get_nmea_mgr_out()
{
    return m_nmea_mgr_out;
}

void SerialModel::apply_nmea_filter()
{
    for (const Decoder& decoder : m_decoders) {
        if (settings_value(decoder.keys.auto_key).toBool()) {
            decoder.helper->apply_auto_filter();
        } else {
            // One-element lists, for example SD and DBT, leave no other formatter to fall back to.
            // A decoder with any_talker set, such as the speed one, still takes that formatter
            // from every talker.
            decoder.helper->set_filter({settings_value(decoder.keys.talker_key).toString()},
                                       {settings_value(decoder.keys.formatter_key).toString()});
        }
    }
}

void SerialModel::sl_tensor_packet(KoDataTensionStruct _m_tension_data)
{
    emit sg_tensor_packet(_m_tension_data);
    // Overwritten by each packet: when several arrive between two output ticks, only the newest
    // reaches the output ports.
    m_last_tension = _m_tension_data;
}

void SerialModel::sl_out_data()
{
    if (!m_tension_device->is_connected())
        return;
    m_nmea_mgr_out->write_data(warp_output_sentences(m_last_tension));
}

void SerialModel::sl_alarm_report(const AlarmReport& report)
{
    if (!settings_value(settings_key::output_enable).toBool() || !settings_value(settings_key::alarm_output).toBool())
        return;
    // A port sends only the newest message it has not sent yet: the reports of one turn
    // (several alarms change at once, the 30 s repeat) leave together as one message.
    const bool first = m_alarm_sentences.isEmpty();
    // The emptiness test has to come before this append, otherwise no report would count as the
    // first and nothing would be scheduled.
    m_alarm_sentences += alarm_sentences::alr(report);
    if (first)
        QTimer::singleShot(0, this, [this] {
            // Three reports in one turn start one timer and end here as one write of three
            // sentences. Clearing afterwards lets the next report schedule a write again.
            m_nmea_mgr_out->write_data(m_alarm_sentences);
            m_alarm_sentences.clear();
        });
}

// An acknowledgement from the bridge alarm system; a garbled one is dropped and logged
// once, since a bad line repeats as long as its sender does.
bool SerialModel::take_acknowledgement(const QByteArray& line)
{
    const alarm_sentences::Ack ack = alarm_sentences::read_ack(line);
    switch (ack.result) {
    case alarm_sentences::Ack::NotAck:
        return false;
    case alarm_sentences::Ack::Valid:
        emit sg_alarm_acknowledged(ack.number);
        return true;
    case alarm_sentences::Ack::BadChecksum:
    case alarm_sentences::Ack::Malformed:
        // The flag is not reset, so one warning is logged in the life of the model, whichever kind
        // of bad line comes first.
        if (!m_bad_ack_reported) {
            m_bad_ack_reported = true;
            qWarning().noquote() << QStringLiteral("SerialModel::acknowledge: неверное предложение ACK отброшено: ")
                                 + QString::fromLatin1(line.trimmed().left(82));
        }
        // A bad acknowledgement still counts as consumed, which keeps it away from the decoders.
        return true;
    }
    return true;
}

void SerialModel::sl_readed_nmea_in(const QByteArray& _ba)
{
    if (take_acknowledgement(_ba))
        return;
    m_line.assign(_ba.constData(), static_cast<std::size_t>(_ba.size()));
    // parse fills the talker, formatter and fields before it compares the checksum, so after a
    // failure m_sentence may hold the rejected line and must not be used.
    if (!m_sentence.parse(m_line))
        return;
    // Each decoder's sl_process_sentence, in their order, with the address packed once.
    const NmeaDataHelper::AddressKeys keys = NmeaDataHelper::AddressKeys::of(m_sentence);
    // The loop does not stop at the first taker, since several decoders can accept one sentence:
    // an MSD from MP may pass three filters, and its place and quantity fields then settle which
    // decoder emits.
    for (const Decoder& decoder : m_decoders)
        decoder.helper->offer(m_sentence, keys);
}
