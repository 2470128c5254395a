#pragma once
// The live data source: owns the tension meter, the NMEA input and output port managers
// and the nine NMEA decoders, relays every record under one set of packet signals, and
// once per second writes the warp lengths and tensions to the output ports while the
// meter is connected. GUI thread only.

#include "records/measurement_records.h"
#include "records/ty_s_nmea_sentence.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <string>

class CourseDataHelper;
class GpsDataHelper;
class PortManager;
class QTimer;
class SounderDataHelper;
class SpeedDataHelper;
class TensionDevice;
class TrawlDepthDataHelper;
class TrawlHorRevealDataHelper;
class TrawlRevealDataHelper;
class TrawlSensorDepthDataHelper;
class TrawlUpDataHelper;

class SerialModel : public QObject {
    Q_OBJECT
public:
    static constexpr int output_interval_ms = 1000;

    explicit SerialModel(QObject* parent = nullptr);
    // Stops the output first; the children (meter, managers, decoders) go with the model.
    ~SerialModel() override;

signals:
    void sg_tensor_packet(KoDataTensionStruct _m_tension_data);
    void sg_position_packet(KoPositionDataNmeaStruct _m_pos_data);
    void sg_speed_packet(KoSpeedDataNmeaStruct _m_data);
    void sg_course_packet(KoCourseDataNmeaStruct _m_data);
    void sg_depth_packet(KoDepthDataNmeaStruct _m_data);
    void sg_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct _m_data);
    void sg_tw_depth_packet(KoTWDepthDataNmeaStruct _m_data);
    void sg_tw_reveal_packet(KoTWRevealDataNmeaStruct _m_data);
    void sg_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct _m_data);
    void sg_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct _m_data);

public slots:
    // "-" followed by the system names of the serial ports present.
    QStringList get_serials_ports();
    TensionDevice* get_tension_device();
    PortManager* get_nmea_mgr_in();
    PortManager* get_nmea_mgr_out();
    // Sets every decoder's source filter from the settings: its own automatic choice, or
    // the one talker and formatter the operator picked.
    void apply_nmea_filter();
    void sl_tensor_packet(KoDataTensionStruct _m_tension_data);

private slots:
    void sl_out_data();
    void sl_readed_nmea_in(const QByteArray& _ba);

private:
    void connect_relays();

    TensionDevice* m_tension_device = nullptr;
    PortManager* m_nmea_mgr_in = nullptr;
    PortManager* m_nmea_mgr_out = nullptr;
    GpsDataHelper* m_gps = nullptr;
    CourseDataHelper* m_course = nullptr;
    SpeedDataHelper* m_speed = nullptr;
    SounderDataHelper* m_sounder = nullptr;
    TrawlUpDataHelper* m_trawl_up = nullptr;
    TrawlDepthDataHelper* m_trawl_depth = nullptr;
    TrawlRevealDataHelper* m_trawl_reveal = nullptr;
    TrawlHorRevealDataHelper* m_trawl_hor_reveal = nullptr;
    TrawlSensorDepthDataHelper* m_trawl_sensor_depth = nullptr;
    QTimer* m_out_timer = nullptr;
    KoDataTensionStruct m_last_tension{};

    // Reused for every input line, so a line costs no allocation once they have grown.
    std::string m_line;
    ty_s_nmea_sentence<std::string> m_sentence;
};
