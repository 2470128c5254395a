#include "ports/serial_port.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr int k_write_timeout_ms = 30000;
constexpr int k_silence_ms = 10;
// A silent line is waited on this long for its first byte, rather than 10 ms, so that an
// open port with no traffic wakes its worker only twice a second; a message to send, a
// close or a failing device ends the wait at once.
constexpr int k_first_byte_wait_ms = 500;
// A line that never falls silent for 10 ms must still be handed on; a read collects
// at most this long.
constexpr int k_longest_read_ms = 50;

template <typename Enum>
Enum enum_from_text(const QString& text, std::initializer_list<int> valid_values)
{
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    bool ok = false;
    const int by_name = meta.keyToValue(text.toLatin1().constData(), &ok);
    if (ok)
        return static_cast<Enum>(by_name);
    const int by_number = text.toInt(&ok);
    if (ok) {
        for (const int value : valid_values)
            if (value == by_number)
                return static_cast<Enum>(value);
    }
    return static_cast<Enum>(0);
}

bool is_character_device(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return QFileInfo(path).isAbsolute() && ::stat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISCHR(info.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

SerialPort::SerialPort(QObject* parent) : PortObject(parent) {}

SerialPort::~SerialPort()
{
    // A worker that never ran deinit_port leaves its device behind.
    delete m_device;
}

QStringList SerialPort::get_property()
{
    QMutexLocker lock(&m_config_lock);
    return {QStringLiteral("SerialPort"), m_name, m_baude, m_data_bits, m_parity, m_bit_stop};
}

bool SerialPort::set_property(const QStringList& prop)
{
    if (prop.size() < 3 || prop.at(0) != QLatin1String("SerialPort"))
        return false;
    QMutexLocker lock(&m_config_lock);
    m_name = prop.at(1);
    m_baude = prop.at(2);
    if (prop.size() > 3)
        m_data_bits = prop.at(3);
    if (prop.size() > 4)
        m_parity = prop.at(4);
    if (prop.size() > 5)
        m_bit_stop = prop.at(5);
    return true;
}

void SerialPort::close_port()
{
    m_device_open.store(false);
    if (!m_device)
        return;
    // A port being destroyed drops what it could not send: closing a line with unsent
    // output may otherwise wait in the system until the output has drained.
    if (m_device->isOpen() && end_requested())
        m_device->clear(QSerialPort::Output);
    m_device->close();
}

QString SerialPort::open_port()
{
    QString name, baude, data_bits, parity, bit_stop;
    {
        QMutexLocker lock(&m_config_lock);
        name = m_name;
        baude = m_baude;
        data_bits = m_data_bits;
        parity = m_parity;
        bit_stop = m_bit_stop;
    }
    if (name == QLatin1String("-"))
        return tr("Serial port not choosed");
    if (!is_present_and_free(name))
        return tr("Not found or busy Serial port: ") + name;
    m_open_name = name;
    m_pending_error.clear();
    m_device->setPortName(name);
    m_device->setBaudRate(baude.toInt(), QSerialPort::AllDirections);
    m_device->setDataBits(data_bits_from_text(data_bits));
    m_device->setParity(parity_from_text(parity));
    m_device->setStopBits(stop_bits_from_text(bit_stop));
    m_device->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_device->open(QIODevice::ReadWrite)) {
        const QString error = tr("Error open serial port: ") + m_device->errorString();
        // The failed open is reported here; it must not come back as a read error later.
        m_pending_error.clear();
        return error;
    }
    m_device_open.store(true);
    return QString();
}

QString SerialPort::write_port(const QByteArray& data)
{
    m_device->write(data);
    const QDeadlineTimer deadline(k_write_timeout_ms);
    // A device that failed (an adapter pulled mid-write) ends every wait at once: the
    // wait stops with its error pending, which the next read reports.
    while (m_device->isOpen() && m_device->bytesToWrite() > 0 && m_pending_error.isEmpty()
           && !deadline.hasExpired() && !end_requested())
        m_device->waitForBytesWritten(wait_slice_ms);
    return QString();
}

QString SerialPort::read_port(QByteArray& out)
{
    if (!m_pending_error.isEmpty()) {
        const QString error = m_pending_error;
        m_pending_error.clear();
        return error;
    }
    const auto bytes_arrived = [this] { return m_device->bytesAvailable() > 0; };
    if (!wait_until(k_first_byte_wait_ms, [&] { return bytes_arrived() || !m_pending_error.isEmpty(); }))
        return QString();
    out = m_device->readAll();
    // A message to send ends the burst early as well: it goes out between two reads.
    const QDeadlineTimer longest(k_longest_read_ms);
    while (!longest.hasExpired() && wait_until(k_silence_ms, bytes_arrived))
        out.append(m_device->readAll());
    // Bytes and error never come together: an error raised during the wait is handed
    // over by the next read.
    return QString();
}

bool SerialPort::init_port()
{
    m_device = new QSerialPort;
    connect(m_device, &QSerialPort::errorOccurred, this, &SerialPort::sl_error, Qt::DirectConnection);
    return true;
}

void SerialPort::deinit_port()
{
    m_device->deleteLater();
    m_device = nullptr;
}

void SerialPort::flush_port()
{
    m_device->flush();
}

bool SerialPort::can_write()
{
    // Called on the writer's thread, which must not touch the worker's device.
    return m_device_open.load();
}

void SerialPort::sl_error(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    m_pending_error = error_text(error, m_open_name, m_device ? m_device->errorString() : QString());
}

QString SerialPort::error_text(QSerialPort::SerialPortError error, const QString& name, const QString& device_text)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return QString();
    case QSerialPort::DeviceNotFoundError:
        return tr("Port not found:") + name;
    case QSerialPort::PermissionError:
    case QSerialPort::ResourceError:
        return tr("Port is unavailable:") + name;
    default:
        return device_text;
    }
}

bool SerialPort::is_present_and_free(const QString& system_name)
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        if (info.portName() == system_name && !info.isBusy())
            return true;
    }
    return is_character_device(system_name);
}

QSerialPort::DataBits SerialPort::data_bits_from_text(const QString& text)
{
    return enum_from_text<QSerialPort::DataBits>(text, {5, 6, 7, 8});
}

QSerialPort::Parity SerialPort::parity_from_text(const QString& text)
{
    return enum_from_text<QSerialPort::Parity>(text, {0, 2, 3, 4, 5});
}

QSerialPort::StopBits SerialPort::stop_bits_from_text(const QString& text)
{
    return enum_from_text<QSerialPort::StopBits>(text, {1, 2, 3});
}

QString SerialPort::name() const { return locked(m_name); }
QString SerialPort::baude() const { return locked(m_baude); }
QString SerialPort::data_bits() const { return locked(m_data_bits); }
QString SerialPort::parity() const { return locked(m_parity); }
QString SerialPort::bit_stop() const { return locked(m_bit_stop); }
void SerialPort::set_name(const QString& value) { set_locked(m_name, value); }
void SerialPort::set_baude(const QString& value) { set_locked(m_baude, value); }
void SerialPort::set_data_bits(const QString& value) { set_locked(m_data_bits, value); }
void SerialPort::set_parity(const QString& value) { set_locked(m_parity, value); }
void SerialPort::set_bit_stop(const QString& value) { set_locked(m_bit_stop, value); }
