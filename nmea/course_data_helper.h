#pragma once
// Course decoder: course over ground of RMC first, then the headings.
// GUI thread only.

#include "records/measurement_records.h"
#include "nmea/nmea_data_helper.h"

class CourseDataHelper : public NmeaDataHelper {
    Q_OBJECT
public:
    explicit CourseDataHelper(QObject* parent = nullptr);


signals:
    void sg_cog(KoCourseDataNmeaStruct _m_data);

protected:
    bool decode(const Sentence& ns) override;

private:
    bool read_degrees(const Sentence& ns, float& degrees) const;
};
