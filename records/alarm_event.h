#pragma once
// What the alarm model tells the rest of the program about one alarm: the change of its
// state (for the alarm log) and its present state (for the ALR sentence). Plain values,
// any thread, one owner.

#include <QMetaType>
#include <QString>

#include <cmath>

// One line of the alarm log: a state change of one alarm.
struct AlarmEvent {
    enum Kind { Raised, Acknowledged, Ended };

    qint64 time_ms = 0;  // UTC milliseconds since the epoch
    int number = 0;      // the alarm's fixed number, 1 … 999
    Kind kind = Raised;
    double value = NAN;  // the value at rising (tonnes, metres or seconds); NaN when none
};

// The present state of one alarm as a bridge alarm system reads it.
struct AlarmReport {
    int number = 0;
    bool condition = false;     // the condition holds
    bool acknowledged = false;  // nothing is left to acknowledge
    qint64 changed_ms = 0;      // UTC milliseconds of its last change
    QString text;               // short plain English text, at most 30 characters
};

Q_DECLARE_METATYPE(AlarmEvent)
Q_DECLARE_METATYPE(AlarmReport)
