#pragma once
// Position decoder: RMC, then GNS, GGA and GLL from the GPS talkers. Also reads the
// UTC date and time of RMC for whoever listens to it. GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

#include <QDateTime>

class GpsDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit GpsDataHelper(QObject* parent = nullptr);


signals:
    void sg_position(KoPositionDataNmeaStruct _m_data);
    void sg_utc_dt(QDateTime _m_dt);

protected:
    bool decode(const Sentence& ns) override;

private:
    bool decode_rmc(const Sentence& ns);
    bool decode_gns(const Sentence& ns);
    bool decode_gga(const Sentence& ns);
    bool decode_gll(const Sentence& ns);
    // Latitude, its hemisphere, longitude and its hemisphere from four fields in a row.
    bool emit_position(const Sentence& ns, std::size_t latitude_field);
    void emit_utc(const Sentence& ns);
};
