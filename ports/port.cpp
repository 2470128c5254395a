#include "ports/port.h"

#include "platform/platform.h"
#include "ports/port_object.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QDeadlineTimer>
#include <QMutexLocker>

namespace {

constexpr int k_monitor_lines = 100;
// A monitor line is cut to this many characters: a peer's endless line must not fill
// the memory a hundred times over.
constexpr int k_monitor_line_chars = 300;
constexpr int k_rx_buffer_limit = 99999;
// Lines handed to the owner's thread and not yet taken there; past either bound the
// oldest are dropped, so that a lagging GUI thread cannot make them pile up.
constexpr int k_lines_in_flight = 10000;
constexpr int k_line_bytes_in_flight = 4 << 20;
constexpr int k_destruction_wait_ms = 1000;
// The longest a restart waits on the GUI thread for the worker to close the transport.
constexpr int k_restart_wait_ms = 1500;
// An idle worker sleeps until a state change wakes it; the slice is only a safety net.
constexpr unsigned long k_idle_wait_slice_ms = 1000;
// A worker is started only while this many descriptors stay free for the rest of the
// program (its log, data files, settings and the screens' resources): the thread's event
// dispatcher and the transport take some, and a Qt thread that finds none aborts the
// whole process.
constexpr int k_descriptor_reserve = 64;
// What a worker may take before its first opening: the dispatcher's wake-up descriptor,
// the transport's socket or device, and a margin.
constexpr int k_descriptors_per_start = 4;

// Workers started whose descriptors are not all taken yet: a new thread opens them only
// when it runs, so a row of starts must not all count the same free descriptors.
std::atomic<int> s_workers_starting{0};

QByteArray printable_only(const QByteArray& line)
{
    QByteArray clean;
    clean.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E)
            clean.append(c);
    }
    return clean;
}

} // namespace

Port::Port(PortObject* transport, QObject* parent) : QThread(parent), m_transport(transport)
{
    m_transport->setParent(this);
    m_reopen_timer.setSingleShot(false);
    connect(&m_reopen_timer, &QTimer::timeout, this, [this] {
        if (end_requested())
            return;
        change_state(Idle, OpenRequested);
        // A worker refused for want of descriptors is tried again at every tick.
        if (m_start_refused && !isRunning())
            start_worker();
    }, Qt::DirectConnection);
}

Port::~Port()
{
    m_reopen_timer.stop();
    request_stop();
    quit();
    if (isRunning() && !wait(k_destruction_wait_ms)) {
        // Every blocking wait of the transports is cut into short slices that give up once
        // an interruption is requested, so the worker ends shortly after this point.
        qWarning().noquote() << "Port.~Port: Порт" << objectName() << "не завершился за"
                             << k_destruction_wait_ms << "мс, ожидание завершения.";
        wait();
    }
}

bool Port::set_property(const QStringList& prop, bool restart)
{
    const bool accepted = m_transport->set_property(prop);
    if (!accepted) {
        qWarning() << "Не удалось установить параметры порта: " << prop;
        return false;
    }
    if (restart) {
        request_close();
        // A worker that cannot close in time (a starved idle-priority thread, a connect in
        // progress) must not keep the old values open until the next reopen tick: it
        // closes and reopens by itself as soon as it can.
        if (!wait_for_idle_after_close(k_restart_wait_ms) && isRunning())
            m_restart_pending.store(true);
        update_property_port();
    }
    return true;
}

QStringList Port::get_property() const
{
    return m_transport->get_property();
}

bool Port::is_connected() const
{
    return !end_requested() && state() == Open;
}

Port::State Port::state() const
{
    return static_cast<State>(m_state.load());
}

PortObject* Port::transport() const
{
    return m_transport;
}

void Port::set_terminator(const QByteArray& terminator)
{
    QMutexLocker lock(&m_rx_lock);
    m_terminator = terminator;
}

QByteArray Port::terminator() const
{
    QMutexLocker lock(&m_rx_lock);
    return m_terminator;
}

void Port::write_line(const QByteArray& data)
{
    if (!m_transport->can_write())
        return;
    // The text up to the first NUL byte, as a C string would show it.
    queue_message(data, QStringLiteral(">") + QString::fromUtf8(data.constData(), qstrnlen(data.constData(), data.size())));
}

void Port::write_raw(const QByteArray& data)
{
    if (m_transport->can_write())
        queue_message(data, QStringLiteral("> Raw Req"));
}

void Port::queue_message(const QByteArray& data, const QString& monitor_line)
{
    set_monitor_string(monitor_line);
    QMutexLocker lock(&m_tx_lock);
    m_tx_buffer = data;
    m_tx_pending.store(true);
    lock.unlock();
    wake_worker();
}

void Port::clear_rx(int count)
{
    QMutexLocker lock(&m_rx_lock);
    drop_rx_head(count < 0 ? m_rx_buffer.size() : count);
}

void Port::clear_rx_until(qint64 stream_position)
{
    QMutexLocker lock(&m_rx_lock);
    const qint64 count = stream_position - m_rx_position;
    if (count > 0)
        drop_rx_head(static_cast<int>(qMin<qint64>(count, m_rx_buffer.size())));
}

qint64 Port::rx_position() const
{
    QMutexLocker lock(&m_rx_lock);
    return m_rx_position;
}

void Port::drop_rx_head(int count)
{
    const int dropped = qBound(0, count, m_rx_buffer.size());
    m_rx_buffer.remove(0, dropped);
    m_rx_position += dropped;
}

void Port::request_close()
{
    change_state(Open, CloseRequested);
}

void Port::request_flush()
{
    m_flush_requested.store(true);
}

bool Port::wait_cut_short() const
{
    return end_requested() || state() == CloseRequested || m_tx_pending.load();
}

void Port::wake_worker() const
{
    QMutexLocker lock(&m_dispatcher_lock);
    if (m_worker_dispatcher)
        m_worker_dispatcher->wakeUp();
}

bool Port::end_requested() const
{
    return isInterruptionRequested();
}

void Port::request_stop()
{
    request_close();
    requestInterruption();
    {
        QMutexLocker lock(&m_state_wait_lock);
        m_state_changed.wakeAll();
    }
    wake_worker();
}

QStringList Port::get_monitor() const
{
    QMutexLocker lock(&m_monitor_lock);
    return m_monitor;
}

void Port::clear_monitor()
{
    {
        QMutexLocker lock(&m_monitor_lock);
        if (m_monitor.isEmpty())
            return;
        m_monitor.clear();
    }
    emit sg_monitor_changed();
}

void Port::set_monitor_string(QString _str_monitor_str)
{
    if (_str_monitor_str.size() > k_monitor_line_chars)
        _str_monitor_str = _str_monitor_str.left(k_monitor_line_chars) + QStringLiteral("...");
    {
        QMutexLocker lock(&m_monitor_lock);
        m_monitor.append(_str_monitor_str);
        if (m_monitor.size() > k_monitor_lines)
            m_monitor.removeFirst();
    }
    // Emitted after the lock is released, so that a directly connected reader of the
    // monitor cannot deadlock on it.
    emit sg_monitor_changed();
}

void Port::update_property_port()
{
    request_close();
    m_reopen_timer.stop();
    if (end_requested() || state() != Idle)
        set_monitor_string(tr("Waiting pause port activated..."));
    else if (change_state(Idle, OpenRequested))
        m_restart_pending.store(false);
    m_reopen_timer.start(m_reopen_interval_ms);
    if (!isRunning())
        start_worker();
}

bool Port::start_worker()
{
    const int promised = s_workers_starting.load() * k_descriptors_per_start;
    if (platform::free_descriptors() - promised < k_descriptor_reserve) {
        // A failure of this port alone: the rest of the program runs on.
        const QString message = tr("Error open port: ") + tr("No free descriptors in the system, the port is not started.");
        set_monitor_string(message);
        if (!m_start_refused) {
            m_start_refused = true;
            if (m_log_failures)
                qWarning().noquote() << "Port.start: Нет свободных дескрипторов, порт" << objectName() << "не запущен.";
            emit sg_fatal_error(message);
        }
        return false;
    }
    m_start_refused = false;
    if (!m_start_counted.exchange(true))
        ++s_workers_starting;
    start(m_transport->use_idle_priority() ? IdlePriority : NormalPriority);
    if (!isRunning() && !isFinished())
        end_start_count();
    return true;
}

void Port::end_start_count()
{
    if (m_start_counted.exchange(false))
        --s_workers_starting;
}

void Port::set_reopen_interval(int interval_ms)
{
    m_reopen_interval_ms = interval_ms;
    if (m_reopen_timer.isActive())
        m_reopen_timer.start(interval_ms);
}

void Port::set_delayed_error(const QString& message, int delay_ms)
{
    m_delayed_error = message;
    QTimer::singleShot(delay_ms, this, &Port::sl_delayed_sg_error);
}

void Port::set_lines_on_worker(bool on_worker)
{
    m_lines_on_worker = on_worker;
}

void Port::set_log_failures(bool log_failures)
{
    m_log_failures = log_failures;
}

void Port::sl_delayed_sg_error()
{
    if (m_delayed_error.isEmpty())
        return;
    const QString message = m_delayed_error;
    m_delayed_error.clear();
    emit sg_fatal_error(message);
}

bool Port::change_state(State from, State to)
{
    int32_t expected = from;
    if (!m_state.compare_exchange_strong(expected, to))
        return false;
    {
        QMutexLocker lock(&m_state_wait_lock);
        m_state_changed.wakeAll();
    }
    // A close asked for while the worker waits for data ends that wait.
    wake_worker();
    return true;
}

void Port::force_state(State to)
{
    m_state.store(to);
    QMutexLocker lock(&m_state_wait_lock);
    m_state_changed.wakeAll();
}

bool Port::wait_for_idle_after_close(int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        // A port that was being opened when the close was asked for has to be asked again
        // once it is open.
        request_close();
        QMutexLocker lock(&m_state_wait_lock);
        if (state() == Idle)
            return true;
        // A worker that is not running will never answer.
        if (!isRunning() || deadline.hasExpired())
            return false;
        m_state_changed.wait(&m_state_wait_lock, QDeadlineTimer(qMin<qint64>(deadline.remainingTime(), 50)));
    }
}

void Port::wait_while_idle()
{
    QMutexLocker lock(&m_state_wait_lock);
    while (state() == Idle && !end_requested())
        m_state_changed.wait(&m_state_wait_lock, k_idle_wait_slice_ms);
}

void Port::run()
{
    {
        QMutexLocker lock(&m_dispatcher_lock);
        m_worker_dispatcher = QThread::currentThread()->eventDispatcher();
    }
    serve();
    end_start_count();
    QMutexLocker lock(&m_dispatcher_lock);
    m_worker_dispatcher = nullptr;
}

void Port::serve()
{
    if (!m_transport->init_port()) {
        emit sg_fatal_error(tr("Can't initialize port object."));
        return;
    }
    bool first_error = true;
    for (;;) {
        const State current = state();
        if (end_requested() && current == Open) {
            // Opened just as the end was asked for: it closes as a normal end does.
            change_state(Open, CloseRequested);
            continue;
        }
        if (end_requested() && current != CloseRequested)
            break;
        if (current == Idle) {
            // Instead of polling the state, sleep until the reopen timer, a restart or the
            // destruction changes it.
            wait_while_idle();
            continue;
        }
        if (current == CloseRequested) {
            QThread::usleep(100);
            if (serve_close_request())
                break;
        } else if (current == OpenRequested) {
            QThread::usleep(100);
            if (serve_open_request(first_error))
                break;
        } else {
            // Every transport's read waits for data, so an open port needs no pause of its
            // own between passes; a pause would only add a wake-up per pass.
            serve_open_port(first_error);
        }
    }
    m_transport->deinit_port();
}

bool Port::serve_close_request()
{
    m_transport->close_port();
    clear_buffers();
    force_state(Idle);
    emit sg_stop();
    set_monitor_string(tr("Port closed."));
    resume_pending_restart();
    return end_requested();
}

bool Port::serve_open_request(bool& first_error)
{
    set_monitor_string(tr("Try port opening..."));
    const QString error = m_transport->open_port();
    // Its descriptors are taken now, or the opening failed without them.
    end_start_count();
    // Destroyed while opening: whatever the opening gave (an interrupted connect is no
    // failure), the transport is closed as at a normal end.
    if (end_requested())
        return serve_close_request();
    if (!error.isEmpty()) {
        report_error(tr("Error open port: "), error, first_error);
        force_state(Idle);
        resume_pending_restart();
        return end_requested();
    }
    set_monitor_string(tr("Port opened successful."));
    m_last_logged_failure.clear();
    clear_buffers();
    force_state(Open);
    emit sg_ready();
    // Opened with values that a restart has replaced meanwhile: close and open again.
    if (m_restart_pending.load())
        change_state(Open, CloseRequested);
    return false;
}

void Port::resume_pending_restart()
{
    // The restart whose wait ran out reopens now that the port is idle.
    if (m_restart_pending.exchange(false) && !end_requested())
        change_state(Idle, OpenRequested);
}

void Port::serve_open_port(bool& first_error)
{
    // The message is taken out under the lock and written without it, so that a write
    // that blocks (a serial line waits for its bytes to leave) never holds up a writer
    // on the owner's thread; a newer message queued meanwhile goes out on the next pass.
    QByteArray message;
    {
        QMutexLocker lock(&m_tx_lock);
        message.swap(m_tx_buffer);
        m_tx_pending.store(false);
    }
    if (!message.isEmpty()) {
        const QString error = m_transport->write_port(message);
        if (!error.isEmpty()) {
            report_error(tr("Port write error: "), error, first_error);
            return;
        }
    }

    QByteArray received;
    const QString error = m_transport->read_port(received);
    if (!error.isEmpty()) {
        report_error(tr("Port read error: "), error, first_error);
        return;
    }
    if (received.isEmpty())
        return;
    {
        QMutexLocker lock(&m_rx_lock);
        m_rx_buffer.append(received);
        handle_read_data();
    }
    if (m_flush_requested.exchange(false))
        m_transport->flush_port();
}

void Port::report_error(const QString& prefix, const QString& error, bool& first_error)
{
    const QString message = prefix + error;
    // A failure that repeats (a missing adapter, a host that is down) is logged once
    // until the port has opened again; the monitor shows every attempt.
    if (m_log_failures && message != m_last_logged_failure) {
        qWarning() << "Port.run: Ошибка порта: " << message;
        m_last_logged_failure = message;
    }
    set_monitor_string(message);
    if (state() == Open || first_error) {
        force_state(CloseRequested);
        emit sg_fatal_error(message);
        first_error = false;
    }
}

void Port::handle_read_data()
{
    if (!m_terminator.isEmpty())
        handle_lines();
    else
        handle_raw_block();
}

void Port::handle_lines()
{
    if (m_rx_buffer.size() > m_terminator.size()) {
        int consumed = 0;
        for (int pos = m_rx_buffer.indexOf(m_terminator, consumed); pos >= 0;
             pos = m_rx_buffer.indexOf(m_terminator, consumed)) {
            const int length = pos - consumed;
            if (m_rx_skip_to_terminator) {
                // The end of a line whose start was dropped with the overflowing buffer.
                m_rx_skip_to_terminator = false;
            } else if (length > k_rx_buffer_limit) {
                report_overflow(tr("Line longer than the receive buffer dropped."),
                                "Port.handle_read_data: Отброшена строка длиннее буфера приема.");
            } else {
                const QByteArray line = printable_only(m_rx_buffer.mid(consumed, length));
                m_rx_overflow_reported = false;
                deliver_line(line);
                if (m_transport->monitor_rx())
                    set_monitor_string(QStringLiteral("<") + QString::fromLatin1(line));
            }
            // The line and one byte: the whole of the one-byte terminators in use.
            consumed = pos + 1;
        }
        drop_rx_head(consumed);
    }
    if (m_rx_buffer.size() > k_rx_buffer_limit) {
        report_overflow(tr("Receive buffer overflow, cleared."),
                        "Port.handle_read_data: Очистка буфера приема из-за переполнения.");
        drop_rx_head(m_rx_buffer.size());
        m_rx_skip_to_terminator = true;
    }
}

void Port::handle_raw_block()
{
    // A block past the cap is never handed on: nothing the owner could make of it is
    // worth a copy of that size in every queued signal.
    if (m_rx_buffer.size() > k_rx_buffer_limit) {
        report_overflow(tr("Receive buffer overflow, cleared."),
                        "Port.handle_read_data: Очистка буфера приема из-за переполнения.");
        drop_rx_head(m_rx_buffer.size());
        return;
    }
    m_rx_overflow_reported = false;
    emit sg_readed_raw(m_rx_buffer, static_cast<uint>(m_rx_buffer.size()));
    emit sg_readed_raw_at(m_rx_buffer, m_rx_position);
    if (m_transport->monitor_rx())
        set_monitor_string(tr("< Raw ") + QString::number(m_rx_buffer.size()) + tr(" bytes"));
}

void Port::report_overflow(const QString& monitor_line, const char* log_text)
{
    set_monitor_string(monitor_line);
    if (m_rx_overflow_reported)
        return;
    m_rx_overflow_reported = true;
    qWarning().noquote() << log_text;
}

void Port::deliver_line(const QByteArray& line)
{
    if (m_lines_on_worker) {
        emit sg_readed_line(line);
        return;
    }
    bool post = false;
    bool report_drop = false;
    {
        QMutexLocker lock(&m_delivery_lock);
        m_pending_lines.append(line);
        m_pending_bytes += line.size();
        while (m_pending_lines.size() > k_lines_in_flight || m_pending_bytes > k_line_bytes_in_flight) {
            m_pending_bytes -= m_pending_lines.takeFirst().size();
            report_drop = report_drop || !m_delivery_drop_reported;
            m_delivery_drop_reported = true;
        }
        post = !m_delivery_posted;
        m_delivery_posted = true;
    }
    if (report_drop) {
        set_monitor_string(tr("Lines not taken in time, the oldest dropped."));
        qWarning().noquote() << "Port.handle_read_data: Строки не забраны вовремя, старые отброшены, порт"
                             << objectName();
    }
    // One hand-over at a time: it takes every line waiting when it runs.
    if (post)
        QMetaObject::invokeMethod(this, [this] { deliver_pending_lines(); }, Qt::QueuedConnection);
}

void Port::deliver_pending_lines()
{
    QList<QByteArray> lines;
    {
        QMutexLocker lock(&m_delivery_lock);
        lines.swap(m_pending_lines);
        m_pending_bytes = 0;
        m_delivery_posted = false;
        // The owner has caught up: the next loss is a new one and is reported again.
        m_delivery_drop_reported = false;
    }
    for (const QByteArray& line : qAsConst(lines))
        emit sg_readed_line(line);
}

void Port::clear_buffers()
{
    {
        QMutexLocker lock(&m_rx_lock);
        drop_rx_head(m_rx_buffer.size());
        m_rx_skip_to_terminator = false;
    }
    QMutexLocker lock(&m_tx_lock);
    m_tx_buffer.clear();
    m_tx_pending.store(false);
}
