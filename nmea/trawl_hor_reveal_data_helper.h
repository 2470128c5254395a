#pragma once
// Horizontal opening (door spread) from the trawl sensor system's MSD sentence.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class TrawlHorRevealDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit TrawlHorRevealDataHelper(QObject* parent = nullptr);


signals:
    void sg_trawl_hor_reveal(KoTWHorRevealDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
