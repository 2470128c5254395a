#pragma once
// Headrope depth below the surface from the trawl sensors. GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class TrawlUpDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit TrawlUpDataHelper(QObject* parent = nullptr);


signals:
    void sg_trawl_up(KoTwSurfaceHeadDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
