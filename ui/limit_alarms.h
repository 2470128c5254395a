#pragma once
// The conditions of the limit alarms 001–009 for the alarm model: each live reading is
// compared with the limits of the settings. A condition rises when the value crosses its
// limit (strictly) and ends only once the value is back inside by a margin of 2 % of
// the limit, at least 0.1 t or 1 m, so a value sitting on the limit does not chatter.
// The minimum-length alarms arm once their warp has been longer than the limit, and a
// length reset of the meter disarms them again. GUI thread only.

#include "ui/alarm_model.h"
#include "ui/alarm_readings.h"

#include <QLatin1String>

#include <array>

class LimitAlarms : public QObject {
    Q_OBJECT
public:
    // The model is not owned and outlives this.
    explicit LimitAlarms(AlarmModel* model, QObject* parent = nullptr);

    static double margin(double limit, double least);

    bool min_length_armed(bool port) const { return m_armed[port ? 0 : 1]; }

public slots:
    void sl_check(const AlarmReadings& readings);
    // After a length reset the warps are on the drums: no minimum-length alarm until
    // they have been paid out beyond the limit again.
    void sl_disarm_min_length();

private:
    enum Measure { PortTension, StarboardTension, TensionDiff, PortLength, StarboardLength, LengthDiff, NearBottom };
    struct Rule {
        AlarmModel::Number number;
        QLatin1String enabled_key;
        QLatin1String limit_key;
        double fallback;  // a limit that cannot be read counts as the default
        Measure measure;
        bool below;
        double least_margin;
    };
    static const Rule rules[];

    static double measure(Measure m, const AlarmReadings& readings);
    bool holds(const Rule& rule, double value, bool held, int armed_index);

    AlarmModel* m_model;
    std::array<bool, 2> m_armed{};  // port, starboard minimum length
};
