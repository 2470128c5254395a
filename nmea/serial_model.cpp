#include "nmea/serial_model.h"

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

#include <QSerialPortInfo>
#include <QTimer>

namespace {

void register_meta_types_once()
{
    if (QMetaType::type("TensionDevice*") == QMetaType::UnknownType)
        qRegisterMetaType<TensionDevice*>("TensionDevice*");
    if (QMetaType::type("PortManager*") == QMetaType::UnknownType)
        qRegisterMetaType<PortManager*>("PortManager*");
}

// The settings keys of one decoder's source filter.
struct FilterKeys {
    NmeaDataHelper* decoder;
    QLatin1String auto_key;
    QLatin1String talker_key;
    QLatin1String formatter_key;
};

} // namespace

SerialModel::SerialModel(QObject* parent)
    : QObject(parent)
{
    m_tension_device = new TensionDevice(this);
    m_nmea_mgr_in = new PortManager(this);
    m_nmea_mgr_out = new PortManager(this);
    m_gps = new GpsDataHelper(this);
    m_course = new CourseDataHelper(this);
    m_speed = new SpeedDataHelper(this);
    m_sounder = new SounderDataHelper(this);
    m_trawl_up = new TrawlUpDataHelper(this);
    m_trawl_depth = new TrawlDepthDataHelper(this);
    m_trawl_reveal = new TrawlRevealDataHelper(this);
    m_trawl_hor_reveal = new TrawlHorRevealDataHelper(this);
    m_trawl_sensor_depth = new TrawlSensorDepthDataHelper(this);
    m_out_timer = new QTimer(this);

    register_meta_types_once();
    connect_relays();

    m_nmea_mgr_in->setObjectName(QStringLiteral("nmea_mgr_in"));
    m_nmea_mgr_in->restore_ports();
    m_nmea_mgr_out->setObjectName(QStringLiteral("nmea_mgr_out"));
    m_nmea_mgr_out->restore_ports();
    // Every input port hands over whole lines.
    m_nmea_mgr_in->set_terminator(QByteArrayLiteral("\n"));

    apply_nmea_filter();

    m_out_timer->setInterval(output_interval_ms);
    m_out_timer->start();
    connect(m_out_timer, &QTimer::timeout, this, &SerialModel::sl_out_data);
}

SerialModel::~SerialModel()
{
    delete m_out_timer;
}

void SerialModel::connect_relays()
{
    connect(m_tension_device, &TensionDevice::sg_tensor_packet, this, &SerialModel::sl_tensor_packet);
    connect(m_gps, &GpsDataHelper::sg_position, this, &SerialModel::sg_position_packet);
    connect(m_course, &CourseDataHelper::sg_cog, this, &SerialModel::sg_course_packet);
    connect(m_speed, &SpeedDataHelper::sg_sog, this, &SerialModel::sg_speed_packet);
    connect(m_sounder, &SounderDataHelper::sg_depth, this, &SerialModel::sg_depth_packet);
    connect(m_trawl_up, &TrawlUpDataHelper::sg_trawl_up, this, &SerialModel::sg_tw_up_packet);
    connect(m_trawl_depth, &TrawlDepthDataHelper::sg_trawl_depth, this, &SerialModel::sg_tw_depth_packet);
    connect(m_trawl_reveal, &TrawlRevealDataHelper::sg_trawl_reveal, this, &SerialModel::sg_tw_reveal_packet);
    connect(m_trawl_hor_reveal, &TrawlHorRevealDataHelper::sg_trawl_hor_reveal, this,
            &SerialModel::sg_tw_hor_reveal_packet);
    connect(m_trawl_sensor_depth, &TrawlSensorDepthDataHelper::sg_trawl_sensor_depth, this,
            &SerialModel::sg_tw_sensor_depth_packet);
    connect(m_nmea_mgr_in, &PortManager::sg_readed, this, &SerialModel::sl_readed_nmea_in);
}

QStringList SerialModel::get_serials_ports()
{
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
    const FilterKeys filters[] = {
        {m_gps, settings_key::position_nmea_auto, settings_key::id_dev_position, settings_key::tok_position},
        {m_speed, settings_key::speed_nmea_auto, settings_key::id_dev_speed, settings_key::tok_speed},
        {m_course, settings_key::course_nmea_auto, settings_key::id_dev_course, settings_key::tok_course},
        {m_sounder, settings_key::depth_nmea_auto, settings_key::id_dev_depth, settings_key::tok_depth},
        {m_trawl_up, settings_key::trawl_up_nmea_auto, settings_key::id_dev_up_trawl, settings_key::tok_up_trawl},
        {m_trawl_depth, settings_key::trawl_depth_nmea_auto, settings_key::id_dev_depth_trawl, settings_key::tok_depth_trawl},
        {m_trawl_reveal, settings_key::trawl_opening_nmea_auto, settings_key::id_dev_opening_trawl, settings_key::tok_opening_trawl},
        {m_trawl_hor_reveal, settings_key::hor_reveal_trawl_nmea_auto, settings_key::id_dev_hor_reveal_trawl, settings_key::tok_hor_reveal_trawl},
        {m_trawl_sensor_depth, settings_key::sensor_depth_trawl_nmea_auto, settings_key::id_dev_sensor_depth_trawl, settings_key::tok_sensor_depth_trawl},
    };
    for (const FilterKeys& keys : filters) {
        if (settings_value(keys.auto_key).toBool()) {
            keys.decoder->apply_auto_filter();
        } else {
            keys.decoder->set_filter({settings_value(keys.talker_key).toString()},
                                     {settings_value(keys.formatter_key).toString()});
        }
    }
}

void SerialModel::sl_tensor_packet(KoDataTensionStruct _m_tension_data)
{
    emit sg_tensor_packet(_m_tension_data);
    m_last_tension = _m_tension_data;
}

void SerialModel::sl_out_data()
{
    if (!m_tension_device->is_connected())
        return;
    m_nmea_mgr_out->write_data(warp_output_sentences(m_last_tension));
}

void SerialModel::sl_readed_nmea_in(const QByteArray& _ba)
{
    m_line.assign(_ba.constData(), static_cast<std::size_t>(_ba.size()));
    if (!m_sentence.parse(m_line))
        return;
    // Each decoder's sl_process_sentence, in this order, with the address packed once.
    const NmeaDataHelper::AddressKeys keys = NmeaDataHelper::AddressKeys::of(m_sentence);
    m_gps->offer(m_sentence, keys);
    m_course->offer(m_sentence, keys);
    m_speed->offer(m_sentence, keys);
    m_sounder->offer(m_sentence, keys);
    m_trawl_depth->offer(m_sentence, keys);
    m_trawl_up->offer(m_sentence, keys);
    m_trawl_reveal->offer(m_sentence, keys);
    m_trawl_hor_reveal->offer(m_sentence, keys);
    m_trawl_sensor_depth->offer(m_sentence, keys);
}
