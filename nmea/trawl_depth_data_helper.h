#pragma once
// Distance from the headrope down to the bottom, from the trawl sensors.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class TrawlDepthDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit TrawlDepthDataHelper(QObject* parent = nullptr);


signals:
    void sg_trawl_depth(KoTWDepthDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
