/*
 * Builds one chain per configured link, talker to fault injector to link, and drives them from two
 * timers. Each second step_second() advances the scenario, lays any hook-up over it and keeps the
 * result in m_world, which the meter, the NMEA sentences and the trace all draw on. The NMEA timer
 * runs at its own rate and sends whatever m_world holds at that moment. start() must follow
 * construction, since the constructor opens nothing.
 */
#include "tools/instrument-sim/instrument_simulator.h"

#include "tools/instrument-sim/fault_injector.h"
#include "tools/instrument-sim/nmea_talker.h"
#include "tools/instrument-sim/sim_link.h"
#include "tools/instrument-sim/sim_report.h"
#include "tools/instrument-sim/tension_meter.h"

#include <QDateTime>

#include <cmath>

namespace {

// Garbage bursts on the two links differ, yet follow the seed.
const quint32 kMeterNoiseSalt = 0x6d657465;
const quint32 kNmeaNoiseSalt = 0x6e6d6561;
// The scenario gets the plain seed, so the salt gives the hook-ups a different one.
const quint32 kHookupSalt = 0x686f6f6b;

} // namespace

// m_world is initialised from m_scenario and so must stay declared after it in the class. Hook-ups
// are read from the meter's fault list, yet they change the speed the NMEA sentences report as
// well.
InstrumentSimulator::InstrumentSimulator(const SimOptions& options, SimReport* report, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_report(report)
    , m_scenario(options.seed)
    , m_hookups(options.meter_faults, options.seed ^ kHookupSalt)
    , m_world(m_scenario.state())
    , m_meter_link(SimLink::create(QStringLiteral("meter"), options.meter_link, report))
    , m_nmea_link(SimLink::create(QStringLiteral("nmea"), options.nmea_link, report))
{
    // A link may be null; its injector and talker are then not created, and the later methods test
    // these pointers before use.
    if (m_meter_link) {
        m_meter_output = new FaultInjector(m_meter_link.get(), options.meter_faults, options.seed ^ kMeterNoiseSalt, report, this);
        m_meter = new TensionMeter(options.meter_protocol, options.check_values, m_meter_output, report, this);
        // Gives the meter values before the first clock tick, because start() may already write a
        // trace line from its reading.
        m_meter->set_values(m_world);
        connect(m_meter_link.get(), &SimLink::sg_received, m_meter, &TensionMeter::sl_received);
    }
    if (m_nmea_link) {
        m_nmea_output = new FaultInjector(m_nmea_link.get(), options.nmea_faults, options.seed ^ kNmeaNoiseSalt, report, this);
        // Nothing is expected to arrive on this link, so received bytes are only reported: the
        // full count, but at most the first 64 in print.
        connect(m_nmea_link.get(), &SimLink::sg_received, this, [this](const QByteArray& bytes) {
            m_report->problem(QStringLiteral("nmea: ignored %1 received bytes: %2")
                                  .arg(bytes.size())
                                  .arg(SimReport::printable(bytes.left(64))));
        });
    }
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &InstrumentSimulator::step_second);
    // The rate is in rounds of sentences per second: 4 gives 250 ms, 3 gives 333 ms.
    m_nmea_timer.setInterval(static_cast<int>(std::lround(1000.0 / options.nmea_rate)));
    connect(&m_nmea_timer, &QTimer::timeout, this, &InstrumentSimulator::send_nmea);
}

// As QObject children these would be deleted only in the base class destructor, after the
// unique_ptr members had already destroyed the links. Deleting them by hand takes them off the
// child list, so they are not deleted twice. The meter goes before the injector it was given.
InstrumentSimulator::~InstrumentSimulator()
{
    // The talkers go before their links.
    delete m_meter;
    delete m_meter_output;
    delete m_nmea_output;
}

QString InstrumentSimulator::start(bool run_clock)
{
    // The first failure ends the start, before the trace is opened or a timer runs.
    for (SimLink* link : {m_meter_link.get(), m_nmea_link.get()}) {
        const QString error = link ? open_link(link) : QString();
        if (!error.isEmpty())
            return error;
    }
    if (!m_options.trace_path.isEmpty()) {
        m_trace.setFileName(m_options.trace_path);
        if (!m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return QStringLiteral("cannot write the trace %1: %2").arg(m_options.trace_path, m_trace.errorString());
        // Records the state before the first step, so the trace begins with the starting second.
        write_trace();
    }
    if (run_clock)
        m_clock.start();
    // This timer runs even when run_clock is false; the sentences then repeat the same tow state
    // until step_second() is called.
    if (m_nmea_link)
        m_nmea_timer.start();
    return QString();
}

QString InstrumentSimulator::open_link(SimLink* link)
{
    const QString error = link->open();
    if (error.isEmpty())
        m_report->notice(QStringLiteral("%1: %2").arg(link->name(), link->where()));
    return error;
}

void InstrumentSimulator::step_second()
{
    m_scenario.step();
    // The overlay is applied to the scenario's own state each time, not to the last m_world, so
    // the tension rise is not added twice.
    m_world = m_hookups.apply(m_scenario.state());
    const int second = m_world.second;
    if (m_meter) {
        m_meter->set_values(m_world);
        m_meter_output->begin_second(second);
    }
    if (m_nmea_output)
        m_nmea_output->begin_second(second);
    // The trace comes last, so its line shows the values the meter was given for this second.
    if (m_trace.isOpen())
        write_trace();
}

void InstrumentSimulator::send_nmea()
{
    // The timer behind this slot starts only when the NMEA link exists, so the injector is not
    // null here.
    if (m_nmea_output->silent())
        return;
    const QVector<QByteArray> sentences
        = NmeaTalker::sentences(m_world, QDateTime::currentDateTimeUtc(), m_nmea_output->bad_checksums());
    for (const QByteArray& sentence : sentences)
        m_nmea_output->send(sentence);
}

QByteArray InstrumentSimulator::trace_line() const
{
    const TowState& s = m_world;
    QByteArray line = "t=" + QByteArray::number(s.second) + " phase=" + TowState::phase_name(s.phase).toLatin1();
    if (m_meter) {
        const MeterReading r = m_meter->reading();
        line += " pwrR=" + QByteArray::number(r.pwr_starboard) + " LenR=" + QByteArray::number(r.length_starboard)
            + " pwrL=" + QByteArray::number(r.pwr_port) + " LenL=" + QByteArray::number(r.length_port)
            + " kgR=" + QByteArray::number(r.kg_starboard) + " kgL=" + QByteArray::number(r.kg_port);
    }
    const auto value = [](const char* key, double v) { return QByteArray(" ") + key + '=' + NmeaTalker::one_decimal(v); };
    // The comma before the hemisphere letter is removed, so that 1230.0000,N becomes 1230.0000N.
    line += " lat=" + NmeaTalker::latitude_field(s.latitude_deg).replace(',', "") + " lon="
        + NmeaTalker::longitude_field(s.longitude_deg).replace(',', "") + value("sog", s.speed_knots)
        + value("cog", s.course_deg) + value("hdg", s.heading_deg) + value("depth", s.bottom_depth_m)
        + value("headrope", s.headrope_depth_m) + value("to_bottom", s.headrope_to_bottom_m)
        + value("opening", s.vertical_opening_m) + value("spread", s.door_spread_m)
        + value("door_port", s.door_depth_port_m) + value("door_stbd", s.door_depth_starboard_m);
    return line;
}

void InstrumentSimulator::write_trace()
{
    m_trace.write(trace_line() + '\n');
    // Flushing each line lets the trace be followed during the run and keeps it when the process
    // is ended by a signal.
    m_trace.flush();
}
