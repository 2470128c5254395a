#pragma once
// Depth under the vessel from the echo sounder's depth sentences.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class SounderDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit SounderDataHelper(QObject* parent = nullptr);


signals:
    void sg_depth(KoDepthDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
