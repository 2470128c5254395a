#pragma once
// When the faults asked for on the command line happen, in scenario seconds.
// A list such as "silence:30:12,garbage:7" holds items KIND[:EVERY[:LENGTH]]: the fault
// recurs every EVERY seconds, first at second EVERY, and lasts LENGTH seconds (for
// garbage LENGTH is the number of bytes in each burst). A hookup is no fault of a link but
// of the tow: the trawl caught on the bottom.

#include <QString>
#include <QVector>

class FaultSchedule {
public:
    enum class Kind { Silence, Garbage, BadChecksum, Split, Disconnect, Hookup };

    // Fills `schedule` from the list (empty: no faults); false with `error` on bad input.
    static bool parse(const QString& list, FaultSchedule* schedule, QString* error);
    static QString kind_names();

    bool empty() const { return m_faults.isEmpty(); }
    bool active(Kind kind, int second) const;
    // Seconds since a fault of this kind began (0 in its first second), -1 when none is on.
    int elapsed(Kind kind, int second) const;
    // Size of the garbage burst that starts at this second, 0 when none does.
    int garbage_bytes(int second) const;

private:
    struct Fault {
        Kind kind;
        int every;
        int length;
    };
    QVector<Fault> m_faults;
};
