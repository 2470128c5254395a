/*
 * Plays the meter: received bytes go through the frame reader, which yields command numbers, and
 * obey() acts on them for the protocol in use. In the JSON stream a command starts a timer that
 * sends readings; in the line protocol a poll sends one reading directly. Readings are made from
 * the last state given to set_values(), less the zero points of the last length reset, and leave
 * through the fault injector.
 */
#include "tools/instrument-sim/tension_meter.h"

#include "tools/instrument-sim/fault_injector.h"
#include "tools/instrument-sim/sim_report.h"

namespace {

// The numbers are positions: they follow the order of the frames in json_frames(), of the check
// values and, for the first four, of kPeriodsMs. Reorder all of these together or none.
enum JsonCommand { Period250, Period500, Period750, Period1000, ResetLengths };
enum LineCommand { Poll, LineResetLengths };

const int kPeriodsMs[] = {250, 500, 750, 1000};

// Builds a frame as FF FE, length, FE FD, check value, text and newline. The length goes low byte
// first, so 43 is sent as 2B 00. It is passed in because it cannot be computed from the text for
// every frame.
QByteArray json_frame(const QByteArray& text, quint16 length_field, const QByteArray& check)
{
    QByteArray frame("\xFF\xFE", 2);
    frame.append(static_cast<char>(length_field & 0xFF));
    frame.append(static_cast<char>(length_field >> 8));
    frame.append("\xFE\xFD", 2);
    frame.append(check);
    frame.append(text);
    frame.append('\n');
    return frame;
}

QVector<QByteArray> frames_for(TensionMeter::Protocol protocol, const TensionMeter::CheckValues& checks)
{
    // Same order as LineCommand: the poll first, then the length reset.
    if (protocol == TensionMeter::Protocol::Line)
        return {QByteArrayLiteral("D\r"), QByteArrayLiteral("N\r")};
    return TensionMeter::json_frames(checks);
}

} // namespace

TensionMeter::TensionMeter(Protocol protocol, const CheckValues& checks, FaultInjector* output, SimReport* report,
    QObject* parent)
    : QObject(parent)
    , m_protocol(protocol)
    , m_reader(frames_for(protocol, checks))
    , m_output(output)
    , m_report(report)
{
    // A coarse timer may be off by up to 5 percent, about 12 ms at a period of 250 ms.
    m_stream_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_stream_timer, &QTimer::timeout, this, &TensionMeter::send_reading);
}

// A missing check value counts as empty, so a list that is too short gives frames without check
// bytes rather than a failed access.
QVector<QByteArray> TensionMeter::json_frames(const CheckValues& checks)
{
    // The 1000 ms frame carries the same length field as the other periods although its
    // text is one byte longer: that is what the meter's command set says.
    return {
        json_frame(QByteArrayLiteral("{\"TimeSnd\":\"25\",\"onSend\":\"true\"}"), 43, checks.value(Period250)),
        json_frame(QByteArrayLiteral("{\"TimeSnd\":\"50\",\"onSend\":\"true\"}"), 43, checks.value(Period500)),
        json_frame(QByteArrayLiteral("{\"TimeSnd\":\"75\",\"onSend\":\"true\"}"), 43, checks.value(Period750)),
        json_frame(QByteArrayLiteral("{\"TimeSnd\":\"100\",\"onSend\":\"true\"}"), 43, checks.value(Period1000)),
        json_frame(QByteArrayLiteral("{\"rstLen\":\"true\"}"), 28, checks.value(ResetLengths)),
    };
}

void TensionMeter::set_values(const TowState& state)
{
    // Held until the next call; a stream faster than the calls repeats the same values.
    m_state = state;
}

MeterReading TensionMeter::reading() const
{
    // Starboard comes before port in both pairs. After a reset at 600 m, a warp at 650 m is passed
    // on as 50 m, and one hauled back to 580 m as -20 m.
    return MeterReading::from_values(m_state.tension_starboard_kg, m_state.tension_port_kg,
        m_state.length_starboard_m - m_zero_starboard_m, m_state.length_port_m - m_zero_port_m);
}

int TensionMeter::stream_period_ms() const
{
    // 0 means not streaming. No commanded period is 0, so the first interval command in obey()
    // starts the timer.
    return m_stream_timer.isActive() ? m_stream_timer.interval() : 0;
}

void TensionMeter::sl_received(const QByteArray& bytes)
{
    const CommandFrameReader::Result result = m_reader.feed(bytes);
    // The report gives the full count but shows at most 64 bytes, so that a burst of noise does
    // not flood the console.
    if (!result.ignored.isEmpty())
        m_report->problem(QStringLiteral("meter: ignored %1 unrecognised bytes: %2")
                              .arg(result.ignored.size())
                              .arg(SimReport::printable(result.ignored.left(64))));
    for (const int command : result.commands)
        obey(command);
}

void TensionMeter::obey(int command)
{
    if (m_protocol == Protocol::Line) {
        if (command == Poll)
            send_reading();
        else
            zero_lengths();
        return;
    }
    if (command == ResetLengths) {
        zero_lengths();
        return;
    }
    // The reset was handled above, so the command is 0 to 3 here; 2, for example, gives 750 ms.
    const int period = kPeriodsMs[command];
    // The monitor repeats its command every few seconds; restarting the timer each time
    // would shift the stream's rhythm.
    if (stream_period_ms() == period)
        return;
    // The first reading follows one period later. A different period restarts a running stream
    // with the new one.
    m_stream_timer.start(period);
    m_report->notice(QStringLiteral("meter: streaming every %1 ms").arg(period));
}

void TensionMeter::zero_lengths()
{
    // Takes the current true lengths as the new zero. The state itself stays as it is, and a
    // running stream goes on undisturbed.
    m_zero_starboard_m = m_state.length_starboard_m;
    m_zero_port_m = m_state.length_port_m;
    m_report->notice(QStringLiteral("meter: lengths reset"));
}

void TensionMeter::send_reading()
{
    const MeterReading now = reading();
    m_output->send(m_protocol == Protocol::Line ? now.poll_answer() : now.json_object());
}
