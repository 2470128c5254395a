#pragma once
// Depth of the port or starboard trawl door from the trawl sensor system's MSD sentence.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class TrawlSensorDepthDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit TrawlSensorDepthDataHelper(QObject* parent = nullptr);


signals:
    void sg_trawl_sensor_depth(KoTWSensorDepthDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
