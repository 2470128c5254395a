/*
 * Runs Port, a worker thread that reads and writes through a transport, against transports under
 * test control and against real UDP and TCP sockets on the loopback address. Settings such as the
 * terminator go in first, update_property_port() starts the worker, and what it reports is
 * collected by PortEvents. Because the worker runs beside the test thread, results are polled with
 * the QTRY macros, which also run the event loop that delivers queued signals. The gated and
 * scripted transports share atomics, semaphores and locked lists with the test, so that a test can
 * tell what the worker has already finished before it checks that something did not happen.
 */
#include "port_test_support.h"

#include "ports/port.h"
#include "ports/port_object.h"
#include "ports/tcp_port.h"
#include "ports/udp_port.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>

using namespace port_test;
using namespace ko_test;

namespace {

// A transport whose read blocks until the test lets it go, so that the moments at which
// the worker takes the pending message are under the test's control.
class GatedTransport : public PortObject {
public:
    QStringList get_property() override { return {QStringLiteral("Gated")}; }
    // value(0) yields a null string for an empty list, so such a list is refused like one for
    // another kind.
    bool set_property(const QStringList& prop) override { return prop.value(0) == QLatin1String("Gated"); }
    void close_port() override
    {
        // Keeps the port in its closing state while a test holds it there. The end request breaks
        // the hold, since otherwise a test that failed with hold_close set would block the port's
        // destruction.
        while (hold_close.load() && !end_requested())
            QThread::msleep(5);
    }
    QString open_port() override
    {
        // Counted before the delay: once a test sees the count rise, the worker is inside the
        // open, with open_delay_ms still to pass.
        opens.fetch_add(1);
        QThread::msleep(static_cast<unsigned long>(open_delay_ms.load()));
        return QString();
    }
    QString write_port(const QByteArray& data) override
    {
        // The worker appends here while the test thread copies the list through written(), so both
        // take the lock.
        QMutexLocker lock(&m_written_lock);
        m_written.append(data);
        return QString();
    }
    QString read_port(QByteArray&) override
    {
        // Counted on entry, so the count tells where the worker stands: at 2, the first read has
        // returned and whatever the worker does between two reads, such as sending the pending
        // message, is done.
        reads_entered.fetch_add(1);
        // Held until the test lets it go, or the port closes or ends; a message to send
        // does not end this wait, unlike the real transports' waits.
        const auto* port = qobject_cast<const Port*>(parent());
        // Each try lasts at most 20 ms, so a close or end request is noticed within about that
        // time. One release() lets one read through. The parent must be a Port by the time the
        // worker reads, since its state is asked for here.
        while (!read_gate.tryAcquire(1, 20)) {
            if (end_requested() || port->state() == Port::CloseRequested)
                break;
        }
        // The output array is left untouched, so a released read ends with neither data nor an
        // error and the worker goes round its loop.
        return QString();
    }
    bool init_port() override { return !fail_init.load(); }
    void deinit_port() override {}

    QList<QByteArray> written()
    {
        QMutexLocker lock(&m_written_lock);
        return m_written;
    }

    // The controls and counters are atomic because the test thread and the worker both use them
    // while the port runs.
    std::atomic<bool> fail_init{false};
    std::atomic<int> open_delay_ms{0};
    std::atomic<bool> hold_close{false};
    std::atomic<int> opens{0};
    std::atomic<int> reads_entered{0};
    // Starts with no permits, so the very first read blocks.
    QSemaphore read_gate;

private:
    QMutex m_written_lock;
    QList<QByteArray> m_written;
};

// A transport that hands the chunks the test feeds to the worker, one a read, and counts
// the reads begun and the flushes.
class ScriptedTransport : public PortObject {
public:
    QStringList get_property() override { return {QStringLiteral("Scripted")}; }
    bool set_property(const QStringList& prop) override { return prop.value(0) == QLatin1String("Scripted"); }
    void close_port() override {}
    QString open_port() override { return QString(); }
    QString write_port(const QByteArray&) override { return QString(); }
    QString read_port(QByteArray& out) override
    {
        // fetch_add returns the old value, so the reads are numbered from 1 and 0 can stand for no
        // chunk taken yet.
        const int read = reads_begun.fetch_add(1) + 1;
        // The result is ignored, because the list and not the semaphore decides whether there is
        // data. A chunk fed just after the wait ran out is still taken below; its permit stays
        // behind and merely makes a later read return at once.
        m_fed.tryAcquire(1, 20);
        QMutexLocker lock(&m_lock);
        if (!m_chunks.isEmpty()) {
            out = m_chunks.takeFirst();
            // Stored under the lock that also guards the removal, so handled_every_chunk() cannot
            // see the emptied list together with an older read number.
            read_that_took_the_last_chunk.store(read);
        }
        return QString();
    }
    bool init_port() override { return true; }
    void deinit_port() override {}
    void flush_port() override { flushes.fetch_add(1); }

    // The chunk is in the list before the permit is released, so a read woken by the permit finds
    // it.
    void feed(const QByteArray& chunk)
    {
        QMutexLocker lock(&m_lock);
        m_chunks.append(chunk);
        m_fed.release();
    }
    // Whether the worker has passed on every chunk fed so far: a read has begun after
    // the one that took the last of them, so the port has handled that chunk.
    bool handled_every_chunk() const
    {
        QMutexLocker lock(&m_lock);
        // If read 7 took the last chunk, reads_begun stays at 7 while the port works on it and
        // becomes 8 when the port comes back for more. An empty list alone would not do, since the
        // chunk may still be in the worker's hands.
        return m_chunks.isEmpty() && reads_begun.load() > read_that_took_the_last_chunk.load();
    }

    std::atomic<int> reads_begun{0};
    std::atomic<int> read_that_took_the_last_chunk{0};
    std::atomic<int> flushes{0};

private:
    // Mutable so that the const check above can lock it.
    mutable QMutex m_lock;
    QList<QByteArray> m_chunks;
    QSemaphore m_fed;
};

// A started line port on a scripted transport.
struct ScriptedFixture {
    // The members are built in the order they are declared: the port needs the transport, and the
    // events need the port. They go in reverse, so the events are gone before the port is. The
    // fixture does not delete the transport, so use the pointer only while the port lives.
    ScriptedFixture() : transport(new ScriptedTransport), port(transport), events(&port)
    {
        port.set_terminator("\n");
        port.update_property_port();
    }

    ScriptedTransport* transport;
    Port port;
    PortEvents events;
};

// A line port connected as a TCP client to a listener of the test.
struct TcpClientFixture {
    TcpClientFixture()
    {
        // Port 0 lets the system pick a free one. Listening comes before the port starts, so the
        // first connect already finds someone there.
        server.listen(QHostAddress::LocalHost, 0);
        auto* transport = new TcpPort;
        transport->set_property({QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(server.serverPort())});
        port = std::make_unique<Port>(transport);
        port->set_terminator("\n");
        // Attached before the port is started, so that not even the first signal is missed.
        events = std::make_unique<PortEvents>(port.get());
        port->update_property_port();
        // If nothing connects within five seconds, peer stays null; tests check it before use.
        if (server.waitForNewConnection(5000))
            peer = server.nextPendingConnection();
    }

    // Declared first and so destroyed last: the port shuts down while its listener still exists.
    // The server also owns the accepted socket behind peer, which is why nothing deletes peer
    // here.
    QTcpServer server;
    std::unique_ptr<Port> port;
    std::unique_ptr<PortEvents> events;
    QTcpSocket* peer = nullptr;
};

// A port bound to a free local UDP port that the test sends to. An empty terminator makes it
// deliver raw blocks, and a set one makes it deliver lines.
struct UdpFixture {
    UdpFixture(const QByteArray& terminator)
    {
        local = free_udp_port();
        auto* transport = new UdpPort;
        transport->set_property({QStringLiteral("UdpPort"), QStringLiteral("127.0.0.1"), QString::number(free_udp_port()),
                                 QString::number(local)});
        port = std::make_unique<Port>(transport);
        port->set_terminator(terminator);
        events = std::make_unique<PortEvents>(port.get());
        port->update_property_port();
    }
    // Call it only once the port is connected: a datagram sent before the local port is bound is
    // lost, and nothing sends it again.
    void send(const QByteArray& chunk) { sender.writeDatagram(chunk, QHostAddress::LocalHost, local); }

    quint16 local = 0;
    QUdpSocket sender;
    std::unique_ptr<Port> port;
    std::unique_ptr<PortEvents> events;
};

} // namespace

// Each test builds its own port, so no buffer, monitor or timer carries over from one to the next.
class TestPort : public QObject {
    Q_OBJECT
private slots:
    void lines_are_cut_and_cleaned_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("lines");
        // The c has no terminator yet, so it is kept until "d\n" arrives and completes the line
        // cd.
        QTest::newRow("line across chunks") << QList<QByteArray>{"ab\nc", "d\n"} << QList<QByteArray>{"ab", "cd"};
        QTest::newRow("carriage return dropped")
            << QList<QByteArray>{"$GPZDA,1*6A\r\n"} << QList<QByteArray>{"$GPZDA,1*6A"};
        // The literal is split before the b because a hex escape takes every hex digit that
        // follows it, and b is one. The length 6 counts a, the three dropped bytes, b and the
        // newline.
        QTest::newRow("high bytes and DEL dropped")
            << QList<QByteArray>{QByteArray("a\x7f\x80\xff" "b\n", 6)} << QList<QByteArray>{"ab"};
        // The length has to be given because the first byte is zero, where a plain C string would
        // end. Dropping works byte by byte: the escape byte goes, but the bracket and the x after
        // it stay.
        QTest::newRow("binary garbage") << QList<QByteArray>{QByteArray("\x00\x01\x1b[x\x02y\x7f\n", 9)}
                                        << QList<QByteArray>{"[xy"};
        QTest::newRow("buffer starts with terminator")
            << QList<QByteArray>{"\nX\n"} << QList<QByteArray>{"", "X"};
        // The lines alone do not show that the port waited;
        // a_lone_terminator_waits_for_more_bytes() checks that.
        QTest::newRow("lone terminator waits for more")
            << QList<QByteArray>{"\n", "Y\n"} << QList<QByteArray>{"", "Y"};
        // The 4 has no terminator and must not come out.
        QTest::newRow("several lines in one chunk")
            << QList<QByteArray>{"1\n2\n3\n4"} << QList<QByteArray>{"1", "2", "3"};
    }

    void lines_are_cut_and_cleaned()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, lines);
        UdpFixture udp("\n");
        QTRY_VERIFY(udp.port->is_connected());
        // The UDP transport takes one datagram per read: each datagram is one chunk.
        for (const QByteArray& chunk : chunks)
            udp.send(chunk);
        // Polls until the whole list matches, so lines that arrive one by one are no failure on
        // the way.
        QTRY_COMPARE(udp.events->lines, lines);
        QVERIFY(udp.events->raws.isEmpty());
        QCOMPARE(udp.port->get_monitor().last(), QStringLiteral("<") + QString::fromLatin1(lines.last()));
    }

    // Uses the scripted transport because the test has to know that the chunk was handled; over
    // UDP, an empty result could just mean that it had not arrived yet.
    void a_lone_terminator_waits_for_more_bytes()
    {
        ScriptedFixture scripted;
        QTRY_VERIFY(scripted.port.is_connected());
        scripted.transport->feed("\n");
        QTRY_VERIFY(scripted.transport->handled_every_chunk());
        // A line would have been handed over before the next read began.
        QCoreApplication::processEvents();
        QVERIFY(scripted.events.lines.isEmpty());
        scripted.transport->feed("Y\n");
        QTRY_COMPARE(scripted.events.lines, (QList<QByteArray>{"", "Y"}));
    }

    void request_flush_flushes_once_after_the_next_bytes()
    {
        ScriptedFixture scripted;
        QTRY_VERIFY(scripted.port.is_connected());
        scripted.transport->feed("a\n");
        QTRY_COMPARE(scripted.events.lines.size(), 1);
        // Bytes alone cause no flush; it takes a request.
        QCOMPARE(scripted.transport->flushes.load(), 0);
        scripted.port.request_flush();
        scripted.transport->feed("b\n");
        QTRY_COMPARE(scripted.events.lines.size(), 2);
        // Polled, because the line may reach this thread before the worker has got to the flush.
        QTRY_COMPARE(scripted.transport->flushes.load(), 1);
        scripted.transport->feed("c\n");
        QTRY_COMPARE(scripted.events.lines.size(), 3);
        // Once a later read has begun, the worker is done with the third chunk, so a second flush
        // would have been counted by now.
        QTRY_VERIFY(scripted.transport->handled_every_chunk());
        QCOMPARE(scripted.transport->flushes.load(), 1);
    }

    void raw_blocks_grow_until_clear_rx()
    {
        // Braces, because with round brackets this would declare a function instead of a fixture.
        UdpFixture udp{QByteArray()};
        QTRY_VERIFY(udp.port->is_connected());
        udp.send("12345");
        // Waiting for each block before sending the next keeps the two datagrams apart, so the
        // counts below are fixed.
        QTRY_COMPARE(udp.events->raws.size(), 1);
        udp.send("678");
        QTRY_COMPARE(udp.events->raws.size(), 2);
        // Each block is the whole buffer so far and not just the new bytes: 5 bytes, then 5 + 3 =
        // 8.
        QCOMPARE(udp.events->raws, (QList<QByteArray>{"12345", "12345678"}));
        QCOMPARE(udp.events->raw_counts, (QList<uint>{5, 8}));
        QVERIFY(udp.port->get_monitor().contains(QStringLiteral("< Raw 8 bytes")));
        // Drops the three oldest bytes: 12345678 becomes 45678, and the 9 sent next makes it
        // 456789.
        udp.port->clear_rx(3);
        udp.send("9");
        QTRY_COMPARE(udp.events->raws.size(), 3);
        QCOMPARE(udp.events->raws.last(), QByteArray("456789"));
        // A count of -1 empties the buffer, so the next block holds nothing but the new bytes.
        udp.port->clear_rx(-1);
        udp.send("ab");
        QTRY_COMPARE(udp.events->raws.size(), 4);
        QCOMPARE(udp.events->raws.last(), QByteArray("ab"));
        QVERIFY(udp.events->lines.isEmpty());
    }

    void lines_past_the_cap_never_reach_the_owner()
    {
        // Set up before the port starts, so that it sees the port's warnings from the first one
        // on.
        WarningLog log;
        TcpClientFixture tcp;
        QVERIFY(tcp.peer);
        QTcpSocket* peer = tcp.peer;
        Port& port = *tcp.port;
        PortEvents& events = *tcp.events;
        QTRY_COMPARE(events.ready, 1);
        // A megabyte without a terminator and a line just past the cap, each followed by
        // a line of its own; however the bytes are cut on the way, only the short lines
        // come out, and each loss is logged once.
        peer->write("$A\n" + QByteArray(1024 * 1024, 'x') + "\n$B\n" + QByteArray(100000, 'y') + "\n$C\n");
        QTRY_COMPARE(events.lines, (QList<QByteArray>{"$A", "$B", "$C"}));
        QCOMPARE(log.count(QStringLiteral("Port.handle_read_data: ")), 2);
        const QStringList monitor = port.get_monitor();
        // A cut monitor line is 300 characters and three dots, so 400 leaves room for a short
        // prefix and still catches a line that was not cut.
        for (const QString& line : monitor)
            QVERIFY2(line.size() < 400, qPrintable(line.left(40)));
    }

    void lines_waiting_for_a_busy_owner_are_bounded()
    {
        WarningLog log;
        TcpClientFixture tcp;
        QVERIFY(tcp.peer);
        QTcpSocket* peer = tcp.peer;
        Port& port = *tcp.port;
        PortEvents& events = *tcp.events;
        QTRY_COMPARE(events.ready, 1);

        // Ten times the bound of 10000 checked below, so most of the lines have to be dropped.
        constexpr int count = 100000;
        const QString last_monitor_line = QStringLiteral("<$L,%1").arg(count - 1);
        QSemaphore all_read;
        // The direct connection runs this in the worker, at the moment it changes the monitor. A
        // queued one would need this thread's event loop, which stands still below, and the
        // semaphore would never be released. It is connected before the lines are sent, so the
        // last one cannot slip by.
        connect(&port, &Port::sg_monitor_changed, this, [&] {
            if (port.get_monitor().constLast() == last_monitor_line)
                all_read.release();
        }, Qt::DirectConnection);
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += "$L," + QByteArray::number(i) + "\n";
        // This thread stands for a GUI thread that is busy: it takes no events until the
        // worker has read every line.
        peer->write(lines);
        // waitForBytesWritten() drives this one socket without running the event loop, so no line
        // reaches the events meanwhile.
        while (peer->bytesToWrite() > 0)
            QVERIFY(peer->waitForBytesWritten(5000));
        QVERIFY(all_read.tryAcquire(1, 60000));

        QTRY_VERIFY(!events.lines.isEmpty() && events.lines.constLast() == "$L," + QByteArray::number(count - 1));
        // Were exactly 10000 kept, they would run from number 100000 - 10000 = 90000 to 99999.
        QVERIFY2(events.lines.size() <= 10000, qPrintable(QString::number(events.lines.size())));
        // The newest are kept, in order.
        QCOMPARE(events.lines.constFirst(), "$L," + QByteArray::number(count - events.lines.size()));
        // One warning covers the whole backlog, however many lines it cost.
        QCOMPARE(log.count(QStringLiteral("Строки не забраны вовремя")), 1);
        // Once the owner has caught up, lines come one by one again.
        const int before = events.lines.size();
        peer->write("$after\n");
        QTRY_COMPARE(events.lines.size(), before + 1);
        QCOMPARE(events.lines.constLast(), QByteArray("$after"));
    }

    void raw_port_never_consumed_loses_buffer_past_cap()
    {
        WarningLog log;
        UdpFixture udp{QByteArray()};
        QTRY_VERIFY(udp.port->is_connected());
        // Fits one datagram and stays under the cap, so it is delivered; only the second 60000
        // bytes take the buffer past it.
        udp.send(QByteArray(60000, 'a'));
        QTRY_COMPARE(udp.events->raws.size(), 1);
        udp.send(QByteArray(60000, 'b'));
        // Past the cap the buffer is dropped before it is handed on.
        QTRY_COMPARE(log.count(QStringLiteral("Очистка буфера приема из-за переполнения")), 1);
        udp.send("c");
        QTRY_COMPARE(udp.events->raws.size(), 2);
        QCOMPARE(udp.events->raws.last(), QByteArray("c"));
        // No block of 120000 bytes was handed over, and the c starts a new buffer of one byte.
        QCOMPARE(udp.events->raw_counts, (QList<uint>{60000, 1}));
    }

    void monitor_keeps_the_last_hundred_lines()
    {
        // Never started: the monitor works without the worker, and its signal arrives during the
        // call itself, so the counts can be compared without polling.
        Port port(new UdpPort);
        int changes = 0;
        connect(&port, &Port::sg_monitor_changed, this, [&changes] { ++changes; });
        // One line more than the monitor holds, so the 1 falls out and the 2 becomes the oldest.
        for (int i = 1; i <= 101; ++i)
            port.set_monitor_string(QString::number(i));
        const QStringList monitor = port.get_monitor();
        QCOMPARE(monitor.size(), 100);
        QCOMPARE(monitor.first(), QStringLiteral("2"));
        QCOMPARE(monitor.last(), QStringLiteral("101"));
        QCOMPARE(port.property("monitor").toStringList(), monitor);
        QCOMPARE(changes, 101);
        // A peer's endless line is cut, as every monitor line is.
        port.set_monitor_string(QString(5000, QLatin1Char('m')));
        QCOMPARE(port.get_monitor().constLast(), QString(300, QLatin1Char('m')) + QStringLiteral("..."));
        // The long line raised the count as well, so it is set back. Of the two clears that
        // follow, only the first changes anything and emits, which gives 102.
        changes = 101;
        port.clear_monitor();
        QVERIFY(port.get_monitor().isEmpty());
        port.clear_monitor();
        QCOMPARE(changes, 102);
    }

    void newer_write_replaces_unsent_one()
    {
        auto* transport = new GatedTransport;
        Port port(transport);
        PortEvents events(&port);
        port.update_property_port();
        QTRY_COMPARE(events.ready, 1);
        // The worker now waits in its read, so both writes below are made before it can take a
        // message.
        QTRY_COMPARE(transport->reads_entered.load(), 1);
        port.write_line("first");
        // The length 13 is 6 + 1 + 6 and keeps the zero byte and what follows it, which a plain C
        // string would lose.
        port.write_line(QByteArray("second\0hidden", 13));
        transport->read_gate.release();
        QTRY_COMPARE(transport->reads_entered.load(), 2);
        // All 13 bytes go out, though the monitor shows the text only up to the zero byte. It also
        // lists first, which was asked for but never sent.
        QCOMPARE(transport->written(), QList<QByteArray>{QByteArray("second\0hidden", 13)});
        const QStringList monitor = port.get_monitor();
        QVERIFY(monitor.contains(QStringLiteral(">first")));
        QVERIFY(monitor.contains(QStringLiteral(">second")));
        port.write_raw("\x01\x02");
        QVERIFY(port.get_monitor().contains(QStringLiteral("> Raw Req")));
    }

    void failed_initialisation_is_reported()
    {
        auto* transport = new GatedTransport;
        // Set before the start, since the worker asks for the initialisation once it runs.
        transport->fail_init = true;
        Port port(transport);
        PortEvents events(&port);
        port.update_property_port();
        QTRY_COMPARE(events.errors, QStringList{QStringLiteral("Can't initialize port object.")});
        // The thread ends by itself here: a failed initialisation is final and is not retried like
        // a failed open.
        QVERIFY(port.wait(5000));
        QCOMPARE(transport->opens.load(), 0);
    }

    void first_open_failure_is_reported_once()
    {
        WarningLog log;
        // Nobody listens on this port yet, so the attempts to connect fail.
        const quint16 port_number = free_tcp_port();
        auto* transport = new TcpPort;
        transport->set_property({QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(port_number)});
        Port port(transport);
        port.set_reopen_interval(50);
        PortEvents events(&port);
        port.update_property_port();
        QTRY_VERIFY_WITH_TIMEOUT(count_starting_with(port.get_monitor(), QStringLiteral("Error open port: ")) >= 3, 10000);
        // The owner hears of the first failure only, while the monitor has recorded at least
        // three.
        QCOMPARE(events.errors.size(), 1);
        QVERIFY(events.errors.first().startsWith(QStringLiteral("Error open port: ")));
        QVERIFY(events.errors.first().size() > QStringLiteral("Error open port: ").size());
        QVERIFY(count_starting_with(port.get_monitor(), QStringLiteral("Try port opening...")) >= 3);
        QCOMPARE(events.ready, 0);
        // The same failure again and again is logged once ...
        QCOMPARE(log.count(QStringLiteral("Port.run: ")), 1);
        QCOMPARE(log.count(events.errors.first()), 1);

        // ... until the port has opened; then a failure is news again.
        {
            // The server lives just for this block. Its end closes both the listener and the
            // connection, so the port first loses its link and then fails to reopen.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost, port_number));
            QTRY_COMPARE(events.ready, 1);
        }
        QTRY_COMPARE(events.stop, 1);
        QTRY_VERIFY_WITH_TIMEOUT(count_starting_with(port.get_monitor(), QStringLiteral("Error open port: ")) >= 5, 10000);
        QCOMPARE(log.count(QStringLiteral("Port read error: ")), 1);
        // One entry from before the port opened and one from after, though the text is the same.
        QCOMPARE(log.count(events.errors.first()), 2);
        QCOMPARE(port.priority(), QThread::NormalPriority);
    }

    void read_failure_closes_and_reopens()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        auto* transport = new TcpPort;
        transport->set_property({QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(server.serverPort())});
        Port port(transport);
        port.set_reopen_interval(100);
        PortEvents events(&port);
        port.update_property_port();
        QVERIFY(server.waitForNewConnection(5000));
        QTRY_COMPARE(events.ready, 1);
        QTcpSocket* first = server.nextPendingConnection();
        // Closing the far end makes the port's read fail; the server itself keeps listening, so
        // the retry can succeed.
        first->close();
        QTRY_COMPARE(events.stop, 1);
        QCOMPARE(events.errors.size(), 1);
        QVERIFY(events.errors.first().startsWith(QStringLiteral("Port read error: ")));
        QVERIFY(count_starting_with(port.get_monitor(), QStringLiteral("Port read error: ")) == 1);
        QTRY_COMPARE(events.ready, 2);
        QVERIFY(port.is_connected());
    }

    void restart_by_update_waits_for_timer_but_set_property_reopens_at_once()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        auto* transport = new TcpPort;
        const QStringList prop{QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(server.serverPort())};
        transport->set_property(prop);
        Port port(transport);
        // A minute is far longer than the QTRY macros wait, so a reopening seen in this test
        // cannot come from the timer.
        port.set_reopen_interval(60000);
        PortEvents events(&port);
        port.update_property_port();
        QTRY_COMPARE(events.ready, 1);

        QVERIFY(port.set_property(prop, true));
        QTRY_COMPARE(events.ready, 2);
        QCOMPARE(events.stop, 1);

        // On a running port this call asks for the close and returns; reopening is left to the
        // timer.
        port.update_property_port();
        QVERIFY(port.get_monitor().contains(QStringLiteral("Waiting pause port activated...")));
        QTRY_COMPARE(events.stop, 2);
        // Nothing reopens it before the next tick of the (here one-minute) timer.
        QTest::qWait(300);
        QCOMPARE(events.ready, 2);
        QCOMPARE(port.state(), Port::Idle);
    }

    void restart_while_opening_ends_open_with_new_values()
    {
        auto* transport = new GatedTransport;
        transport->open_delay_ms = 300;
        Port port(transport);
        port.set_reopen_interval(60000);
        PortEvents events(&port);
        port.update_property_port();
        // The worker is now inside its 300 ms open, so the restart below arrives in the middle of
        // it.
        QTRY_COMPARE(transport->opens.load(), 1);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(port.set_property({QStringLiteral("Gated")}, true));
        QVERIFY(clock.elapsed() < 5000);
        // The close is asked again once the port is open, so the restart found it closed
        // within its wait rather than leaving it to close and reopen by itself.
        QCOMPARE(port.get_monitor().count(QStringLiteral("Waiting pause port activated...")), 0);
        QTRY_COMPARE(transport->opens.load(), 2);
        QTRY_COMPARE(events.ready, 2);
        // Two openings with one close between them: the restart neither skipped nor repeated a
        // step.
        QCOMPARE(events.stop, 1);
    }

    void restart_that_outlasts_its_wait_still_reopens_at_once()
    {
        auto* transport = new GatedTransport;
        Port port(transport);
        port.set_reopen_interval(60000);
        PortEvents events(&port);
        port.update_property_port();
        QTRY_COMPARE(events.ready, 1);
        transport->hold_close = true;
        // The close cannot finish within the wait: the call returns with the port closing.
        QVERIFY(port.set_property({QStringLiteral("Gated")}, true));
        QCOMPARE(port.state(), Port::CloseRequested);
        transport->hold_close = false;
        QTRY_COMPARE(events.stop, 1);
        // The timer is a minute away, so this opening comes from the restart, which is still
        // carried out after the call has given up waiting.
        QTRY_COMPARE(events.ready, 2);
        QCOMPARE(transport->opens.load(), 2);
    }

    void refused_property_list_leaves_port_alone()
    {
        auto* transport = new UdpPort;
        Port port(transport);
        const QStringList before = port.get_property();
        // Also a check: the test fails if the expected warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Не удалось установить параметры порта: .*UdpPort")));
        // A UDP port needs its local port too: this list is one short.
        QVERIFY(!port.set_property({QStringLiteral("UdpPort"), QStringLiteral("127.0.0.1"), QStringLiteral("5")}, true));
        QCOMPARE(port.get_property(), before);
        QVERIFY(!port.isRunning());
    }

    void restart_of_a_never_started_port_does_not_wait()
    {
        auto* transport = new GatedTransport;
        Port port(transport);
        PortEvents events(&port);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(port.set_property({QStringLiteral("Gated")}, true));
        // With no worker running there is no close to wait for, so the call returns at once and
        // just starts the port.
        QVERIFY(clock.elapsed() < 1000);
        QTRY_COMPARE(events.ready, 1);
    }

    void destruction_ends_a_worker_blocked_in_read()
    {
        auto* transport = new GatedTransport;
        auto port = std::make_unique<Port>(transport);
        PortEvents events(port.get());
        port->update_property_port();
        QTRY_COMPARE(transport->reads_entered.load(), 1);
        QElapsedTimer clock;
        clock.start();
        // The gate is never released; the read ends because it asks for the end request about
        // every 20 ms.
        port.reset();
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void destruction_ends_a_worker_blocked_in_connect()
    {
        WarningLog log;
        FullBacklogListener listener;
        QVERIFY(listener.port() != 0);
        auto* transport = new TcpPort;
        transport->set_property({QStringLiteral("TcpPort"), QStringLiteral("127.0.0.1"), QString::number(listener.port())});
        auto port = std::make_unique<Port>(transport);
        // Outlives the port on purpose: a stop signal queued before the worker ended is still
        // delivered to it after the reset.
        PortEvents events(port.get());
        port->update_property_port();
        // Shows that the worker has begun to open, so the reset below meets it in the connect and
        // not before it.
        QTRY_VERIFY(port->get_monitor().contains(QStringLiteral("Try port opening...")));
        QElapsedTimer clock;
        clock.start();
        port.reset();
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The connect given up on is no failure: it ends as a close does.
        QTRY_COMPARE(events.stop, 1);
        QCOMPARE(events.ready, 0);
        QCOMPARE(events.errors, QStringList());
        QCOMPARE(log.lines(), QStringList());
    }

    void deferred_error_is_emitted_once()
    {
        Port port(new UdpPort);
        PortEvents events(&port);
        port.set_delayed_error(QStringLiteral("late"), 10);
        QTRY_COMPARE(events.errors, QStringList{QStringLiteral("late")});
        // Three times the delay, so a timer that repeated would have fired again by now.
        QTest::qWait(30);
        QCOMPARE(events.errors.size(), 1);
    }
};

// Gives the tests an application object, and with it an event loop, without needing a display.
QTEST_GUILESS_MAIN(TestPort)
#include "tst_port.moc"
