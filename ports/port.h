#pragma once
// One communication link: a worker thread that opens, writes, reads and closes its
// transport, cuts the received bytes into lines (or hands them on as raw blocks), and
// keeps a monitor of the last 100 status and traffic lines.
// Every public function is meant for the owner's thread unless its comment says more;
// the signals sg_ready, sg_stop, sg_readed_raw, sg_readed_raw_at and the worker's
// sg_fatal_error are emitted on the worker thread, sg_readed_line on the owner's thread
// (or on the worker, see set_lines_on_worker).

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <QList>

#include <atomic>

class PortObject;
class QAbstractEventDispatcher;

class Port : public QThread {
    Q_OBJECT
    Q_PROPERTY(QStringList monitor READ get_monitor NOTIFY sg_monitor_changed)
    Q_PROPERTY(QStringList property READ get_property)
public:
    enum State : int32_t { Idle = 0, CloseRequested = 1, OpenRequested = 2, Open = 3 };

    // Takes ownership of the transport (it becomes a child of the Port). The worker is
    // not started here; update_property_port starts it.
    explicit Port(PortObject* transport, QObject* parent = nullptr);
    // Closes the transport and ends the worker. Never call it on the port's own worker.
    ~Port() override;

    // Hands the list to the transport; when it is accepted and restart is true, the port
    // is closed, waited for (bounded) and opened again at once.
    bool set_property(const QStringList& prop, bool restart);
    // The transport's property list. Any thread.
    QStringList get_property() const;
    // Open and not being destroyed. Any thread.
    bool is_connected() const;
    State state() const;  // Any thread.
    PortObject* transport() const;

    // Applies from the next received chunk; empty means raw mode. Any thread.
    void set_terminator(const QByteArray& terminator);
    QByteArray terminator() const;
    // The newest message replaces one not yet sent. Any thread.
    void write_line(const QByteArray& data);
    void write_raw(const QByteArray& data);
    // Removes the first count bytes of the receive buffer, all of them for -1. Any thread.
    void clear_rx(int count);
    // Removes every byte that lies before the given position of the received stream (the
    // count of bytes received since the port was created), so that an owner working on
    // an older raw block never removes bytes it has not seen. Any thread.
    void clear_rx_until(qint64 stream_position);
    // The stream position of the first byte still in the receive buffer. Any thread.
    qint64 rx_position() const;
    void request_close();
    // The transport is flushed after the worker's next read that brings data. Any thread.
    void request_flush();
    // Asks the worker to close the transport and end, without waiting for it. Any thread.
    void request_stop();
    // Whether the worker is to end: request_stop was called or the port is being
    // destroyed. Any thread; the worker and its transport ask it in their waits.
    bool end_requested() const;
    // For the transport on the worker (any thread may ask): whether a blocking wait
    // should end early, because the port is to close or end, or a message waits to be sent.
    bool wait_cut_short() const;
    // Ends the worker's current wait on its event dispatcher at once, so that a message,
    // a close or the end is served now rather than after the wait. Any thread.
    void wake_worker() const;

    // The last status and traffic lines. Both any thread.
    QStringList get_monitor() const;
    void clear_monitor();

    // The pace of the reopen timer, 10000 ms unless changed; tests shorten it.
    void set_reopen_interval(int interval_ms);

    // Emits sg_fatal_error with the message after the delay, unless it was emptied.
    void set_delayed_error(const QString& message, int delay_ms);

    // For a port whose owner's thread runs no event loop (the clients of a TCP server):
    // lines are emitted on the worker, unbounded, instead of being handed to the owner's
    // thread. Set before the port starts.
    void set_lines_on_worker(bool on_worker);
    // Whether failures are written to the application log (the monitor has them all
    // anyway); a server's clients leave the reporting to the server. Set before the start.
    void set_log_failures(bool log_failures);

signals:
    void sg_ready();
    void sg_stop();
    void sg_fatal_error(QString _str_err);
    void sg_readed_line(QByteArray _str);
    void sg_readed_raw(QByteArray _buff, uint _cnt);
    // The same raw block with the stream position of its first byte (see clear_rx_until).
    void sg_readed_raw_at(QByteArray _buff, qint64 _position);
    void sg_monitor_changed();

public slots:
    // Any thread.
    void set_monitor_string(QString _str_monitor_str);
    // Starts or restarts the port.
    void update_property_port();

private slots:
    void sl_delayed_sg_error();

protected:
    void run() override;

private:
    // The worker's whole life between init_port and deinit_port.
    void serve();
    // Starts the worker unless the process is short of descriptors; then the port fails
    // alone (monitor, one log line, sg_fatal_error) and the reopen timer tries again.
    bool start_worker();
    // The worker no longer counts among those whose descriptors are still to be taken.
    void end_start_count();
    bool serve_close_request();
    bool serve_open_request(bool& first_error);
    void resume_pending_restart();
    void serve_open_port(bool& first_error);
    void wait_while_idle();
    void report_error(const QString& prefix, const QString& error, bool& first_error);
    void handle_read_data();
    void handle_lines();
    void handle_raw_block();
    void deliver_line(const QByteArray& line);
    void deliver_pending_lines();
    void report_overflow(const QString& monitor_line, const char* log_text);
    // Removes count bytes from the head of the receive buffer (rx lock held).
    void drop_rx_head(int count);
    void clear_buffers();
    // Makes data the one pending message, replacing one not yet sent.
    void queue_message(const QByteArray& data, const QString& monitor_line);

    // One transition of the state table: from -> to, only if the state is still from.
    bool change_state(State from, State to);
    void force_state(State to);
    bool wait_for_idle_after_close(int timeout_ms);

    QByteArray m_rx_buffer;
    // Stream position of the first byte of the receive buffer (rx lock).
    qint64 m_rx_position = 0;
    // The rest of a line that grew past the buffer cap is dropped up to its terminator.
    bool m_rx_skip_to_terminator = false;
    // An overflow is reported once until data flows normally again (rx lock).
    bool m_rx_overflow_reported = false;
    QByteArray m_tx_buffer;
    QByteArray m_terminator;
    QStringList m_monitor;
    QTimer m_reopen_timer;
    int m_reopen_interval_ms = 10000;
    QString m_delayed_error;
    mutable QMutex m_rx_lock;
    mutable QMutex m_tx_lock;
    mutable QMutex m_monitor_lock;
    std::atomic<int32_t> m_state{Idle};
    std::atomic<bool> m_flush_requested{false};
    std::atomic<bool> m_tx_pending{false};
    // A restart whose wait for the close ran out: the worker finishes it on its own.
    std::atomic<bool> m_restart_pending{false};
    PortObject* m_transport = nullptr;
    bool m_lines_on_worker = false;
    // The last start was refused for want of descriptors (owner's thread).
    bool m_start_refused = false;
    // Counted among the workers starting (any thread).
    std::atomic<bool> m_start_counted{false};
    bool m_log_failures = true;
    // The last failure written to the log since the port last opened (worker only).
    QString m_last_logged_failure;

    // Lines waiting for the owner's thread, bounded: past the bound the oldest go.
    QMutex m_delivery_lock;
    QList<QByteArray> m_pending_lines;
    int m_pending_bytes = 0;
    bool m_delivery_posted = false;
    bool m_delivery_drop_reported = false;

    // Wakes the worker out of its idle wait and the owner out of a restart wait.
    mutable QMutex m_state_wait_lock;
    QWaitCondition m_state_changed;

    // The worker's event dispatcher while run() is in progress, null otherwise: Qt
    // deletes it as the thread finishes, so a wake-up from another thread must never
    // reach it after that (dispatcher lock).
    mutable QMutex m_dispatcher_lock;
    QAbstractEventDispatcher* m_worker_dispatcher = nullptr;
};
