#pragma once
// Vertical opening of the trawl, headrope to footrope. GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class TrawlRevealDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit TrawlRevealDataHelper(QObject* parent = nullptr);


signals:
    void sg_trawl_reveal(KoTWRevealDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;
};
