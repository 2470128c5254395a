#pragma once
// The whole simulator: the tow scenario, the tension meter and the NMEA talkers on
// their links, the faults and the trace. The scenario clock ticks once per second by
// its own timer, or, for tests, only when step_second() is called. Main thread only.

#include "tools/instrument-sim/hookup_play.h"
#include "tools/instrument-sim/sim_options.h"
#include "tools/instrument-sim/tow_scenario.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include <memory>

class FaultInjector;
class SimLink;
class SimReport;
class TensionMeter;

class InstrumentSimulator : public QObject {
    Q_OBJECT
public:
    InstrumentSimulator(const SimOptions& options, SimReport* report, QObject* parent = nullptr);
    ~InstrumentSimulator() override;

    // Opens the links and the trace and starts talking; an error text, empty on success.
    QString start(bool run_clock = true);

    SimLink* meter_link() const { return m_meter_link.get(); }
    SimLink* nmea_link() const { return m_nmea_link.get(); }
    const TensionMeter* meter() const { return m_meter; }
    // The tow as the instruments report it (a hook-up laid over the scenario).
    const TowState& state() const { return m_world; }
    // The line written to the trace for the current second.
    QByteArray trace_line() const;

public slots:
    void step_second();

private slots:
    void send_nmea();

private:
    QString open_link(SimLink* link);
    void write_trace();

    SimOptions m_options;
    SimReport* m_report;
    TowScenario m_scenario;
    HookupPlay m_hookups;
    TowState m_world;
    std::unique_ptr<SimLink> m_meter_link;
    std::unique_ptr<SimLink> m_nmea_link;
    FaultInjector* m_meter_output = nullptr;
    FaultInjector* m_nmea_output = nullptr;
    TensionMeter* m_meter = nullptr;
    QTimer m_clock;
    QTimer m_nmea_timer;
    QFile m_trace;
};
