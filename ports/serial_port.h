#pragma once
// The transport for serial lines (the computer's serial ports, USB serial adapters),
// used in blocking style on its port's worker thread. The properties and
// get_property may be used on any thread; set_property belongs to the owner's thread.

#include "ports/port_object.h"

#include <QSerialPort>

#include <atomic>

class SerialPort : public PortObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name)
    Q_PROPERTY(QString baude READ baude WRITE set_baude)
    Q_PROPERTY(QString data_bits READ data_bits WRITE set_data_bits)
    Q_PROPERTY(QString parity READ parity WRITE set_parity)
    Q_PROPERTY(QString bit_stop READ bit_stop WRITE set_bit_stop)
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    QStringList get_property() override;
    bool set_property(const QStringList& prop) override;
    void close_port() override;
    QString open_port() override;
    QString write_port(const QByteArray& data) override;
    QString read_port(QByteArray& out) override;
    bool init_port() override;
    void deinit_port() override;
    void flush_port() override;
    bool can_write() override;

    QString name() const;
    QString baude() const;
    QString data_bits() const;
    QString parity() const;
    QString bit_stop() const;
    void set_name(const QString& value);
    void set_baude(const QString& value);
    void set_data_bits(const QString& value);
    void set_parity(const QString& value);
    void set_bit_stop(const QString& value);

    // Whether a port of this system name is present and not in use by another program.
    // On Linux an absolute path to an existing character device (a /dev/serial/by-id
    // link, a pseudo-terminal) counts as present too.
    static bool is_present_and_free(const QString& system_name);

    static QSerialPort::DataBits data_bits_from_text(const QString& text);
    static QSerialPort::Parity parity_from_text(const QString& text);
    static QSerialPort::StopBits stop_bits_from_text(const QString& text);
    // The text a device error is reported with on a line opened as name; empty for the
    // errors that are no failure (none, a timed-out wait). device_text is the device's
    // own description of the error.
    static QString error_text(QSerialPort::SerialPortError error, const QString& name, const QString& device_text);

private:
    void sl_error(QSerialPort::SerialPortError error);

    QSerialPort* m_device = nullptr;
    QString m_name = QStringLiteral("-");
    QString m_baude = QStringLiteral("4800");
    QString m_data_bits = QStringLiteral("8");
    QString m_parity = QStringLiteral("NoParity");
    QString m_bit_stop = QStringLiteral("OneStop");
    QString m_pending_error;
    // The name the device was opened with, for the error texts on the worker.
    QString m_open_name;
    // Whether the device exists and is open, for can_write on the writer's thread.
    std::atomic<bool> m_device_open{false};
};
