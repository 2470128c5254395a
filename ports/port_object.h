#pragma once
// The transport behind a Port: serial line, UDP socket, TCP client or TCP server.
// get_property and the transports' property accessors may be called on any thread,
// set_property and use_idle_priority on the owner's thread, can_write on the writer's
// thread, everything else on the worker.

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PortObject : public QObject {
    Q_OBJECT
public:
    explicit PortObject(QObject* parent = nullptr);
    ~PortObject() override;

    // The property list that describes the transport; the first element is its type tag.
    virtual QStringList get_property() = 0;
    // Checks the type tag and takes the values; false when the list is not for this type.
    virtual bool set_property(const QStringList& prop) = 0;
    virtual void close_port() = 0;
    // Each returns an empty text on success, else the error message.
    virtual QString open_port() = 0;
    virtual QString write_port(const QByteArray& data) = 0;
    virtual QString read_port(QByteArray& out) = 0;
    // Creates the I/O object on the worker thread, once at the worker's start.
    virtual bool init_port() = 0;
    // Disposes of the I/O object, once at the worker's end.
    virtual void deinit_port() = 0;
    // Pushes out what the I/O object still buffers; nothing to do by default.
    virtual void flush_port();
    // Whether a write may be queued at all; a refused write is dropped silently. Yes by
    // default.
    virtual bool can_write();
    // Whether received lines and raw blocks are recorded in the port's monitor; yes by
    // default.
    virtual bool monitor_rx();
    // Whether the worker runs at idle priority; no transport does: the workers wait rather
    // than spin, and an idle-class worker may starve on a loaded PC and lose serial data.
    virtual bool use_idle_priority();

signals:
    void sg_inner_monitor_string(QString monitor);

protected:
    // The blocking waits that nothing can wake (a disconnect, a serial write) are cut
    // into slices this long, so that a port being destroyed ends in bounded time.
    static constexpr int wait_slice_ms = 100;

    // For the blocking waits on the worker: true when the wait should end early, because
    // the port is being closed or destroyed, or has a message to send.
    bool wait_cut_short() const;
    // For the waits that only the destruction of the port ends early: whether the worker
    // is to end.
    bool end_requested() const;
    // Waits on the worker's event dispatcher, where the transport's I/O objects report,
    // until ready() holds, the wait is cut short (see wait_cut_short) or timeout_ms have
    // passed; returns ready(). A message to send, a close or the end wakes it at once,
    // so nothing on the write path waits for a slice to run out.
    bool wait_until(int timeout_ms, const std::function<bool()>& ready);
    // Ends the worker's current wait now, for data handed over by other threads. Any
    // thread.
    void wake_worker() const;
    // A network port number given as decimal text, 1 to 65535; nothing for any other
    // text, so that a typo never opens a port the system picks at random.
    static bool port_number_from_text(const QString& text, quint16& number);

    // A configuration field read or written under the configuration lock, for the
    // property accessors of the transports.
    template <typename T>
    T locked(const T& field) const
    {
        QMutexLocker lock(&m_config_lock);
        return field;
    }
    template <typename T>
    void set_locked(T& field, const T& value)
    {
        QMutexLocker lock(&m_config_lock);
        field = value;
    }

    // Guards the configuration fields: the owner's thread writes them in set_property
    // and the property setters, the worker reads them while opening (and sending).
    mutable QMutex m_config_lock;
};
