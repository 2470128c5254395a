#pragma once
// The live data source: owns the tension meter, the NMEA input and output port managers
// and the nine NMEA decoders, relays every record under one set of packet signals, and
// once per second writes the warp lengths and tensions to the output ports while the
// meter is connected. GUI thread only.

#include "records/alarm_event.h"
#include "records/measurement_records.h"
#include "records/ty_s_nmea_sentence.h"

#include <QByteArray>
#include <QLatin1String>
#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class NmeaDataHelper;
class PortManager;
class QTimer;
class TensionDevice;

class SerialModel : public QObject {
    Q_OBJECT
public:
    static constexpr int output_interval_ms = 1000;

    explicit SerialModel(QObject* parent = nullptr);
    // Stops the output first; the children (meter, managers, decoders) go with the model.
    ~SerialModel() override;

signals:
    void sg_tensor_packet(KoDataTensionStruct _m_tension_data);
    // The meter's readings outside its filter window, for the tension trend.
    void sg_tension_reading(KoDataTensionStruct reading);
    void sg_position_packet(KoPositionDataNmeaStruct _m_pos_data);
    void sg_speed_packet(KoSpeedDataNmeaStruct _m_data);
    void sg_course_packet(KoCourseDataNmeaStruct _m_data);
    void sg_depth_packet(KoDepthDataNmeaStruct _m_data);
    void sg_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct _m_data);
    void sg_tw_depth_packet(KoTWDepthDataNmeaStruct _m_data);
    void sg_tw_reveal_packet(KoTWRevealDataNmeaStruct _m_data);
    void sg_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct _m_data);
    void sg_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct _m_data);
    // An ACK sentence with a valid checksum arrived on an input port.
    void sg_alarm_acknowledged(int number);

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
    // Writes the ALR sentence of an alarm to every output port while the settings
    // output_enable and alarm_output are both on.
    void sl_alarm_report(const AlarmReport& report);

private slots:
    void sl_out_data();
    void sl_readed_nmea_in(const QByteArray& _ba);

private:
    // The settings keys of one decoder's source filter: automatic, or the talker and
    // formatter the operator picked.
    struct FilterKeys {
        QLatin1String auto_key;
        QLatin1String talker_key;
        QLatin1String formatter_key;
    };
    struct Decoder {
        NmeaDataHelper* helper;
        FilterKeys keys;
    };

    void add_decoders();
    // True when the line was an ACK sentence, good or bad.
    bool take_acknowledgement(const QByteArray& line);
    // Creates a decoder of this model, relays its record signal as the model's own and
    // offers it every input line after the decoders added before it.
    template <typename Helper, typename Record>
    void add_decoder(void (Helper::*record_signal)(Record), void (SerialModel::*relay)(Record), const FilterKeys& keys);

    TensionDevice* m_tension_device = nullptr;
    PortManager* m_nmea_mgr_in = nullptr;
    PortManager* m_nmea_mgr_out = nullptr;
    // In the order every input line is offered to them.
    std::vector<Decoder> m_decoders;
    QTimer* m_out_timer = nullptr;
    KoDataTensionStruct m_last_tension{};
    bool m_bad_ack_reported = false;
    // ALR sentences of this turn, written together at its end.
    QByteArray m_alarm_sentences;

    // Reused for every input line, so a line costs no allocation once they have grown.
    std::string m_line;
    ty_s_nmea_sentence<std::string> m_sentence;
};
