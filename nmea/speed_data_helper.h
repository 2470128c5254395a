#pragma once
// Vessel speed decoder: water speed first, then ground speed, from any talker.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class SpeedDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit SpeedDataHelper(QObject* parent = nullptr);


signals:
    void sg_sog(KoSpeedDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;

private:
    bool read_knots(const Sentence& ns, float& knots) const;
};
