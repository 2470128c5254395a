/*
 * Turns the command-line fault list into Fault entries and answers, for a given second, whether a
 * fault is on, for how long, and how much garbage is due. The answers are computed from the second
 * alone by remainder, with no state kept between calls, so seconds may be asked for in any order
 * and repeatedly.
 */
#include "tools/instrument-sim/fault_schedule.h"

#include <QStringList>

namespace {

struct KindName {
    FaultSchedule::Kind kind;
    const char* name;
    // Bytes for garbage, seconds for the other kinds.
    int default_length;
};

const KindName kKinds[] = {
    {FaultSchedule::Kind::Silence, "silence", 3},
    {FaultSchedule::Kind::Garbage, "garbage", 64},
    {FaultSchedule::Kind::BadChecksum, "bad-checksum", 1},
    {FaultSchedule::Kind::Split, "split", 1},
    {FaultSchedule::Kind::Disconnect, "disconnect", 3},
    {FaultSchedule::Kind::Hookup, "hookup", 20},
};

const int kDefaultEvery = 20;
const int kMaxGarbageBytes = 65536;

const KindName* find_kind(const QString& name)
{
    for (const KindName& kind : kKinds) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

// Rejects zero, negative numbers and text that is no integer; the callers below use the value as a
// divisor or a duration.
bool parse_positive(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value > 0;
}

} // namespace

QString FaultSchedule::kind_names()
{
    QStringList names;
    for (const KindName& kind : kKinds)
        names << QLatin1String(kind.name);
    return names.join(QStringLiteral(", "));
}

bool FaultSchedule::parse(const QString& list, FaultSchedule* schedule, QString* error)
{
    // Items gather in a local schedule, so the caller's schedule stays untouched when a later item
    // is bad.
    FaultSchedule parsed;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        const KindName* kind = find_kind(parts[0]);
        // For an unknown name the kind and length are mere fillers: ok is false then, and the
        // entry is never appended.
        Fault fault{kind ? kind->kind : Kind::Silence, kDefaultEvery, kind ? kind->default_length : 0};
        bool ok = kind && parts.size() <= 3;
        if (ok && parts.size() > 1)
            ok = parse_positive(parts[1], &fault.every);
        if (ok && parts.size() > 2)
            ok = parse_positive(parts[2], &fault.length);
        // A garbage length counts bytes, so it is capped by size and not compared with the
        // interval.
        if (ok && fault.kind == Kind::Garbage)
            ok = fault.length <= kMaxGarbageBytes;
        else if (ok)
            ok = fault.length < fault.every; // else the fault would never end
        if (!ok) {
            *error = QStringLiteral("'%1' is no fault: use KIND[:EVERY[:LENGTH]] with KIND one of %2, "
                                    "whole seconds, LENGTH shorter than EVERY (garbage: up to %3 bytes)")
                         .arg(item, kind_names())
                         .arg(kMaxGarbageBytes);
            return false;
        }
        parsed.m_faults << fault;
    }
    *schedule = parsed;
    return true;
}

bool FaultSchedule::active(Kind kind, int second) const
{
    return elapsed(kind, second) >= 0;
}

int FaultSchedule::elapsed(Kind kind, int second) const
{
    for (const Fault& fault : m_faults) {
        // With silence:30:12, second 41 gives 11 and second 42 gives -1, as the remainder 12 is no
        // longer below the length. Without the first test, seconds 0 to 11 would count as a fault
        // too.
        if (fault.kind == kind && second >= fault.every && second % fault.every < fault.length)
            return second % fault.every;
    }
    return -1;
}

int FaultSchedule::garbage_bytes(int second) const
{
    int bytes = 0;
    for (const Fault& fault : m_faults) {
        // Bursts that coincide add up: garbage:10:5,garbage:20:7 gives 5 bytes at second 10 and 12
        // at second 20.
        if (fault.kind == Kind::Garbage && second > 0 && second % fault.every == 0)
            bytes += fault.length;
    }
    return bytes;
}
