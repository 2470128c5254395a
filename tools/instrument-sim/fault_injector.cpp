/*
 * Stands between a talker and its link and decides what goes out in the current scenario second.
 * begin_second() stores that second, and send(), silent() and bad_checksums() judge by it, so it
 * has to be called as the scenario advances. Messages and garbage bursts share one queue on their
 * way to the report and the link.
 */
#include "tools/instrument-sim/fault_injector.h"

#include "tools/instrument-sim/sim_link.h"
#include "tools/instrument-sim/sim_report.h"

#include <utility>

FaultInjector::FaultInjector(SimLink* link, FaultSchedule schedule, quint32 seed, SimReport* report, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_schedule(std::move(schedule))
    , m_random(seed)
    , m_report(report)
{
    m_piece_timer.setInterval(kSplitPauseMs);
    connect(&m_piece_timer, &QTimer::timeout, this, &FaultInjector::write_next_piece);
}

void FaultInjector::begin_second(int second)
{
    m_second = second;
    const bool reachable = !m_schedule.active(FaultSchedule::Kind::Disconnect, second);
    // Only a change is acted on, so a drop lasting several seconds gives one notice and one
    // set_reachable() call at each end.
    if (reachable != m_reachable) {
        m_reachable = reachable;
        m_report->notice(QStringLiteral("%1: %2").arg(m_link->name(), reachable ? QStringLiteral("link back") : QStringLiteral("link dropped")));
        m_link->set_reachable(reachable);
    }
    const int garbage_bytes = m_schedule.garbage_bytes(second);
    // Garbage bypasses send(), so a silence fault does not hold it back; only a dropped link does,
    // and m_reachable is already up to date here.
    if (garbage_bytes > 0 && m_reachable)
        queue(garbage(garbage_bytes));
}

bool FaultInjector::silent() const
{
    return !m_reachable || m_schedule.active(FaultSchedule::Kind::Silence, m_second);
}

bool FaultInjector::bad_checksums() const
{
    return m_schedule.active(FaultSchedule::Kind::BadChecksum, m_second);
}

void FaultInjector::send(const QByteArray& message)
{
    // A message sent during silence or a dropped link is discarded, not kept for later.
    if (silent())
        return;
    if (m_schedule.active(FaultSchedule::Kind::Split, m_second) && message.size() > 1) {
        // An odd size leaves the extra byte in the second half: 7 bytes become 3 and 4.
        const int half = message.size() / 2;
        queue(message.left(half));
        queue(message.mid(half));
    } else {
        queue(message);
    }
}

void FaultInjector::queue(const QByteArray& piece)
{
    // Whatever follows the first half of a split message waits its turn, so nothing
    // overtakes and nothing lands inside it.
    m_pieces.enqueue(piece);
    if (!m_piece_timer.isActive())
        write_next_piece();
}

void FaultInjector::write_next_piece()
{
    if (m_pieces.isEmpty()) {
        m_piece_timer.stop();
        return;
    }
    write(m_pieces.dequeue());
    if (!m_pieces.isEmpty() && !m_piece_timer.isActive())
        m_piece_timer.start();
}

void FaultInjector::write(const QByteArray& bytes)
{
    m_report->sent(m_link->name(), bytes);
    m_link->write(bytes);
}

QByteArray FaultInjector::garbage(int size)
{
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(m_random() & 0xFF);
    return bytes;
}
