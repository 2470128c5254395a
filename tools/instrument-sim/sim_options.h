#pragma once
// The simulator's command line, parsed and checked.

#include "tools/instrument-sim/fault_schedule.h"
#include "tools/instrument-sim/link_setup.h"
#include "tools/instrument-sim/tension_meter.h"

#include <QStringList>

struct SimOptions {
    TensionMeter::Protocol meter_protocol = TensionMeter::Protocol::JsonStream;
    LinkSetup meter_link;
    LinkSetup nmea_link;
    double nmea_rate = 1.0;
    quint32 seed = 1;
    FaultSchedule meter_faults;
    FaultSchedule nmea_faults;
    TensionMeter::CheckValues check_values;
    bool verbose = false;
    QString trace_path;
    bool help = false;

    // Fills `options` from the arguments (the program name first); false with `error`
    // on any unknown or bad argument.
    static bool parse(const QStringList& arguments, SimOptions* options, QString* error);
    static QString help_text();
};
