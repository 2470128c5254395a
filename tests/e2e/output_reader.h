#pragma once
// The monitor's NMEA output, taken as a client of its TCP server port by a thread of its
// own, like the simulator's console (sim_process.h): both are stamped as they arrive,
// by threads the test's own never holds up, so that their times can be compared.

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

class QTcpSocket;

// One message of the monitor's output port: the length and the tension sentence.
struct WarpOutput {
    qint64 at_ms;
    QByteArray sentences;
};

class OutputReader {
public:
    // `clock` stamps the messages; it must outlive this object.
    explicit OutputReader(const QElapsedTimer& clock);
    ~OutputReader();
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // Connects to the port on loopback, and again shortly while it is refused, until
    // close(): the monitor's server port opens on its worker some time after start-up.
    void watch(quint16 port);
    bool connected() const { return m_connected; }
    void close();

    QVector<WarpOutput> outputs() const;
    // Lines that are not a length sentence followed by a tension sentence.
    QStringList stray_lines() const;

private:
    // Called on the serving thread.
    void take_output();
    void connect_again();
    template <typename Work>
    void on_thread(Work work);

    const QElapsedTimer& m_clock;
    QThread m_thread;
    QTcpSocket* m_socket;
    // Serving thread only.
    quint16 m_port = 0;
    bool m_watching = false;
    std::atomic<bool> m_connected{false};
    mutable QMutex m_lock;
    QByteArray m_pending;
    QByteArray m_length_sentence;
    QVector<WarpOutput> m_outputs;
    QStringList m_stray_lines;
};
