#pragma once
// Sends a talker's messages over its link and spoils them as its fault schedule says:
// silence, garbage bursts, messages split in two, the link dropped for a while. Bad
// checksums are the talker's to make; it asks bad_checksums(). Main thread only.

#include "tools/instrument-sim/fault_schedule.h"

#include <QObject>
#include <QQueue>
#include <QTimer>

#include <random>

class SimLink;
class SimReport;

class FaultInjector : public QObject {
    Q_OBJECT
public:
    FaultInjector(SimLink* link, FaultSchedule schedule, quint32 seed, SimReport* report, QObject* parent = nullptr);

    // The scenario moved on to this second: faults start and end here.
    void begin_second(int second);
    void send(const QByteArray& message);
    bool silent() const;
    bool bad_checksums() const;

    // The second half of a split message follows the first after this pause.
    static const int kSplitPauseMs = 40;

private:
    void queue(const QByteArray& piece);
    void write(const QByteArray& bytes);
    void write_next_piece();
    QByteArray garbage(int size);

    SimLink* m_link;
    FaultSchedule m_schedule;
    std::mt19937 m_random;
    SimReport* m_report;
    int m_second = 0;
    bool m_reachable = true;
    QQueue<QByteArray> m_pieces;
    QTimer m_piece_timer;
};
