#include "tension/tension_device.h"

#include "ports/port.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "tension/tension_json_decoder.h"
#include "tension/tension_line_decoder.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

const QString manager_name = QStringLiteral("tension_device_mgr_port");
const QString default_serial_speed = QStringLiteral("9600");
// The interval command is sent again once this much poll time has passed since the last.
constexpr int resend_command_after_ms = 7000;
// A poll period shorter than this, 0 above all, would keep the GUI thread busy polling.
constexpr int shortest_poll_interval_ms = 100;
constexpr int default_poll_interval_ms = 1000;
// A reading counts as current this long, as the screen and the hub hold it; a meter
// silent for longer has been lost even while the link stays up.
constexpr qint64 reading_valid_for_ms = 5000;

// Elapsed times between readings: a step of the wall clock (GPS, NTP) must not show up
// as a warp standing still or racing.
qint64 monotonic_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct TickThresholds {
    int clear_rx;
    int timeout;
};

// Poll ticks without a reading before the receive buffer is dropped, and before the
// meter counts as silent.
TickThresholds thresholds_for(int poll_interval_ms)
{
    switch (poll_interval_ms) {
    case 250: return {15, 30};
    case 500: return {7, 15};
    case 750: return {5, 10};
    default: return {4, 8};
    }
}

} // namespace

TensionDevice::TensionDevice(QObject* parent)
    : QObject(parent)
    , m_port_manager(new PortManager(this))
    , m_clock(&monotonic_ms)
{
    m_poll_timer.setObjectName(QStringLiteral("tension_poll_timer"));
    m_poll_timer.setParent(this);
    m_calibration.load_settings();
    m_swap_sides = settings_value(settings_key::wire_vice_versa).toBool();
    m_poll_timer.setInterval(checked_interval(settings_value(settings_key::tension_interval)));

    m_port_manager->setObjectName(manager_name);
    m_port_manager->restore_ports();
    choose_port();
    connect(m_port_manager, &PortManager::sg_port_changed, this, &TensionDevice::follow_port_set);
    connect(&m_poll_timer, &QTimer::timeout, this, &TensionDevice::sl_send_req);
}

TensionDevice::~TensionDevice()
{
    // The ports go first, while the rest of the device is still whole.
    delete m_port_manager;
}

void TensionDevice::choose_port()
{
    const QStringList ids = m_port_manager->get_all_ports();
    if (!ids.isEmpty()) {
        adopt_port(m_port_manager->get_port(ids.first()));
        return;
    }
    const QString id = m_port_manager->add_port(m_port_manager->get_names_available_ports().value(0));
    Port* port = m_port_manager->get_port(id);
    QStringList prop = m_port_manager->get_prop_port(id);
    if (port && prop.size() > 2 && prop.at(0) == QLatin1String("SerialPort")) {
        prop[2] = default_serial_speed;
        port->set_property(prop, false);
    }
    adopt_port(port);
}

void TensionDevice::adopt_port(Port* port)
{
    m_port = port;
    if (!port)
        return;
    // Connected before the state is looked at, so that an opening in between is seen.
    connect(port, &Port::sg_ready, this, &TensionDevice::sl_start);
    connect(port, &Port::sg_stop, this, &TensionDevice::sl_stop);
    connect(port, &Port::sg_fatal_error, this, &TensionDevice::sg_error);
    connect(port, &Port::sg_readed_line, this, &TensionDevice::sl_rx_vendel_data);
    connect(port, &Port::sg_readed_raw_at, this, &TensionDevice::take_raw_block);
    if (port->is_connected())
        sl_start();
}

// The settings page may delete the port in use; the device then counts it as closed
// and takes the first port of the set instead of writing to a destroyed one.
void TensionDevice::follow_port_set()
{
    const QStringList ids = m_port_manager->get_all_ports();
    if (m_port && ids.contains(m_port->objectName()))
        return;
    if (m_port) {
        disconnect(m_port, nullptr, this, nullptr);
        sl_stop();
    }
    m_port = nullptr;
    if (!ids.isEmpty())
        adopt_port(m_port_manager->get_port(ids.first()));
}

QString TensionDevice::left_tara() const
{
    return QStringLiteral("%1").arg(m_calibration.tare_left);
}

QString TensionDevice::right_tara() const
{
    return QStringLiteral("%1").arg(m_calibration.tare_right);
}

int TensionDevice::raw_left_tara() const
{
    return m_raw_sides.l_tension;
}

int TensionDevice::raw_right_tara() const
{
    return m_raw_sides.r_tension;
}

float TensionDevice::scale_tension_left() const
{
    return m_calibration.scale_tension_left;
}

float TensionDevice::scale_tension_right() const
{
    return m_calibration.scale_tension_right;
}

float TensionDevice::scale_length_left() const
{
    return m_calibration.scale_length_left;
}

float TensionDevice::scale_length_right() const
{
    return m_calibration.scale_length_right;
}

template <typename T>
void TensionDevice::set_calibration(T& field, T value, QLatin1String key, void (TensionDevice::*changed)())
{
    field = value;
    settings_set_value(key, value);
    emit (this->*changed)();
}

void TensionDevice::set_scale_tension_left(float value)
{
    set_calibration(m_calibration.scale_tension_left, value, settings_key::kf_tension_l, &TensionDevice::kfLTensionChanged);
}

void TensionDevice::set_scale_tension_right(float value)
{
    set_calibration(m_calibration.scale_tension_right, value, settings_key::kf_tension_r, &TensionDevice::kfRTensionChanged);
}

void TensionDevice::set_scale_length_left(float value)
{
    set_calibration(m_calibration.scale_length_left, value, settings_key::kf_length_l, &TensionDevice::kfLLengthChanged);
}

void TensionDevice::set_scale_length_right(float value)
{
    set_calibration(m_calibration.scale_length_right, value, settings_key::kf_length_r, &TensionDevice::kfRLengthChanged);
}

void TensionDevice::set_clock(Clock clock)
{
    m_clock = std::move(clock);
}

Port* TensionDevice::port() const
{
    return m_port;
}

PortManager* TensionDevice::get_port_mgr()
{
    return m_port_manager;
}

void TensionDevice::set_interval(int _mssec)
{
    m_missed_ticks = 0;
    m_poll_timer.setInterval(checked_interval(_mssec));
    if (m_connected && !use_line_protocol())
        send_interval_command();
}

void TensionDevice::set_filter_ping_count(int _cnt)
{
    m_calibration.set_filter_size(_cnt);
}

bool TensionDevice::is_connected()
{
    return m_connected;
}

int TensionDevice::get_current_left_tara()
{
    return m_current.l_tension;
}

int TensionDevice::get_current_right_tara()
{
    return m_current.r_tension;
}

short TensionDevice::get_current_left_length()
{
    return m_current.l_length;
}

short TensionDevice::get_current_right_length()
{
    return m_current.r_length;
}

void TensionDevice::setup_left_tara(int _tara)
{
    set_calibration(m_calibration.tare_left, _tara, settings_key::tara_l, &TensionDevice::leftTaraChanged);
}

void TensionDevice::setup_right_tara(int _tara)
{
    set_calibration(m_calibration.tare_right, _tara, settings_key::tara_r, &TensionDevice::rightTaraChanged);
}

void TensionDevice::sl_start()
{
    m_command_clock = 0;
    m_poll_timer.start();
    m_missed_ticks = 0;
}

void TensionDevice::sl_stop()
{
    m_poll_timer.stop();
    m_missed_ticks = 0;
    m_command_clock = 0;
    if (m_connected) {
        m_speed.forget_last_step();
        m_connected = false;
        emit connectedChanged();
    }
}

void TensionDevice::sl_rx_vendel_data(QByteArray _line)
{
    if (TensionLineDecoder::decode(_line, m_raw))
        process_reading();
}

void TensionDevice::sl_rx_ko_data(QByteArray _raw, uint _cnt)
{
    // A block without its stream position counts as the head of the current buffer.
    decode_raw_block(_raw.left(int(std::min<uint>(_cnt, uint(_raw.size())))), m_port ? m_port->rx_position() : 0);
}

void TensionDevice::take_raw_block(QByteArray block, qint64 position)
{
    // Blocks queued while the GUI thread was busy are snapshots of the buffer: the bytes
    // consumed since are skipped, so that no reading is taken twice or cut.
    const qint64 head = m_port ? m_port->rx_position() : position;
    const qint64 seen = head - position;
    if (seen >= block.size())
        return;
    if (seen > 0) {
        block.remove(0, int(seen));
        position = head;
    }
    decode_raw_block(block, position);
}

void TensionDevice::decode_raw_block(const QByteArray& block, qint64 position)
{
    const TensionJsonResult result = TensionJsonDecoder::decode(block);
    switch (result.action) {
    case TensionJsonResult::wait_for_more:
        return;
    case TensionJsonResult::drop_block:
        if (m_port)
            m_port->clear_rx_until(position + block.size());
        return;
    case TensionJsonResult::drop_object:
    case TensionJsonResult::reading:
        break;
    }
    if (m_port) {
        m_port->set_monitor_string(QStringLiteral("< ") + QString::fromUtf8(result.object));
        m_port->clear_rx_until(position + result.consumed);
    }
    if (result.action == TensionJsonResult::reading) {
        result.values.apply_to(m_raw);
        process_reading();
    }
}

void TensionDevice::sl_send_req()
{
    Announcements announcements;
    {
        QMutexLocker lock(&m_lock);
        m_speed.tick(m_connected, poll_interval(), m_calibration.scale_length_left,
                     m_calibration.scale_length_right);
        if (use_line_protocol()) {
            if (m_port) {
                m_port->set_terminator(QByteArrayLiteral("\n"));
                m_port->write_line(QByteArrayLiteral("D\r"));
                m_port->request_flush();
            }
        } else if (m_command_clock == 0 || m_command_clock >= resend_command_after_ms) {
            send_interval_command();
            m_command_clock = 0;
        }
        count_missed_tick(announcements);
    }
    announce(announcements);
}

void TensionDevice::sl_send_req_zero_len()
{
    m_length_reset_requested = true;
}

bool TensionDevice::use_line_protocol() const
{
    return settings_value(settings_key::use_vendel).toBool();
}

int TensionDevice::poll_interval() const
{
    return m_poll_timer.interval();
}

int TensionDevice::checked_interval(const QVariant& interval_ms)
{
    bool ok = false;
    const double ms = interval_ms.toDouble(&ok);
    if (ok && ms >= shortest_poll_interval_ms && ms <= std::numeric_limits<int>::max()) {
        m_rejected_interval.clear();
        return int(ms);
    }
    const QString text = interval_ms.toString();
    if (text != m_rejected_interval) {
        m_rejected_interval = text;
        qWarning() << "TensionDevice.set_interval недопустимый интервал опроса, используется"
                   << default_poll_interval_ms << "мс:" << text;
    }
    return default_poll_interval_ms;
}

void TensionDevice::send_interval_command()
{
    if (!m_port)
        return;
    m_port->set_terminator(QByteArray());
    const QByteArray frame = m_frames.interval_frame(poll_interval());
    if (!frame.isEmpty())
        m_port->write_raw(frame);
}

void TensionDevice::count_missed_tick(Announcements& announce)
{
    ++m_missed_ticks;
    // Capped, so that the line protocol, which never resets it, cannot overflow it.
    m_command_clock = int(std::min<qint64>(qint64(m_command_clock) + poll_interval(), resend_command_after_ms));
    const TickThresholds thresholds = thresholds_for(poll_interval());
    if (m_missed_ticks == thresholds.clear_rx && m_port)
        m_port->clear_rx(-1);
    if (m_missed_ticks == thresholds.timeout) {
        announce.no_data_error = true;
        if (m_connected)
            drop_connection(announce);
    }
}

void TensionDevice::drop_connection(Announcements& announce)
{
    m_speed.forget_last_step();
    if (m_port)
        m_port->clear_rx(-1);
    m_connected = false;
    for (KoDataTensionStruct* record : {&m_raw, &m_raw_sides, &m_current}) {
        record->r_tension = 0;
        record->l_tension = 0;
    }
    announce.connection_dropped = true;
}

void TensionDevice::process_reading()
{
    Announcements announcements;
    {
        QMutexLocker lock(&m_lock);
        // The decoded record stays in the meter's channel order, so that a key missing
        // from the next object keeps its own channel's value.
        m_raw_sides = m_raw;
        if (m_swap_sides) {
            std::swap(m_raw_sides.r_tension, m_raw_sides.l_tension);
            std::swap(m_raw_sides.r_length, m_raw_sides.l_length);
        }
        const int silent_ticks = m_missed_ticks;
        m_missed_ticks = 0;
        if (m_length_reset_requested) {
            perform_length_reset();
            announcements.clear_min_len_alarm = true;
        } else if (m_poll_timer.isActive()) {
            finish_reading(announcements, silent_ticks);
        }
    }
    announce(announcements);
}

void TensionDevice::finish_reading(Announcements& announce, int silent_ticks)
{
    const qint64 now = m_clock();
    // After a loss (link down, timeout, or a silence longer than a reading stays valid)
    // the window starts empty: the old readings describe warps that may have changed.
    // A silence is the meter's only when the poll ticks went on without its readings:
    // while this thread is held up, the readings wait in its queue and the timer fires
    // once however long the hold, so a late reading alone is no silence.
    const int ticks_of_a_silence = std::clamp(int(reading_valid_for_ms / poll_interval()), 1, 2);
    const bool silent_too_long = m_last_reading_ms && now - *m_last_reading_ms > reading_valid_for_ms
                                 && silent_ticks >= ticks_of_a_silence;
    if (!m_connected || silent_too_long)
        m_calibration.clear_filter();
    m_last_reading_ms = now;
    m_reading = m_calibration.calibrated(m_raw_sides);
    KoDataTensionStruct finished = m_calibration.finish(m_raw_sides);
    if (!m_connected) {
        m_speed.start_settling();
        m_connected = true;
        announce.connected = true;
    }
    const float correction = settings_value(settings_key::kf_speed_correction).toFloat();
    finished.l_block_speed = float(m_speed.left_speed()) * correction;
    finished.r_block_speed = float(m_speed.right_speed()) * correction;
    m_current = finished;
    announce.packet = true;
    m_speed.add_reading(now, m_raw_sides.l_length, m_raw_sides.r_length);
}

void TensionDevice::perform_length_reset()
{
    m_poll_timer.stop();
    if (m_port) {
        if (use_line_protocol()) {
            m_port->write_line(QByteArrayLiteral("N\r"));
            m_port->request_flush();
        } else {
            m_port->write_raw(m_frames.reset_lengths_frame());
        }
    }
    m_speed.reset();
    m_missed_ticks = 0;
    // Not 0, so that the next tick does not send the interval command over the reset.
    m_command_clock = 1;
    m_poll_timer.start();
    m_length_reset_requested = false;
}

// Signals go out with the lock released, so a receiver may call back into the device.
void TensionDevice::announce(const Announcements& announce)
{
    if (announce.no_data_error)
        emit sg_error(tr("No data available"));
    if (announce.connection_dropped) {
        emit rawLeftTaraChanged();
        emit rawRightTaraChanged();
        emit connectedChanged();
    }
    if (announce.connected)
        emit connectedChanged();
    if (announce.packet) {
        emit sg_tension_reading(m_reading);
        emit sg_tensor_packet(m_current);
        emit rawLeftTaraChanged();
        emit rawRightTaraChanged();
    }
    if (announce.clear_min_len_alarm)
        emit sg_clear_min_len_alarm();
}
