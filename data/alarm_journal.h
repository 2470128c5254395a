#pragma once
// The alarm log "alarms.jsonl" in the data folder: one JSON object per line and per state
// change of an alarm, only ever appended to. A line is whole or absent: a write that
// fails part way (a full disk) is cut back off, a line torn by a power cut is skipped
// by the reader and never joined to the next one. The reader trusts nothing in the file.
// The retention cleaner trims it. Any thread: appending and trimming share one lock.

#include "records/alarm_event.h"

#include <QString>
#include <QVector>

class AlarmJournal {
public:
    static constexpr const char* file_name = "alarms.jsonl";
    // The reader keeps the newest lines only, and skips lines longer than this.
    static constexpr int max_events = 10000;
    static constexpr int max_line_bytes = 1024;

    explicit AlarmJournal(const QString& path);

    const QString& path() const { return m_path; }

    // Appends one line; false (logged once per run of failures) when it could not be
    // written whole, and then the file is as it was.
    bool append(const AlarmEvent& event);

    static QByteArray line_of(const AlarmEvent& event);
    // False when the line is not a whole, plausible event.
    static bool read_line(const QByteArray& line, AlarmEvent& event);
    // The events of the file in order, the newest max_events of them.
    static QVector<AlarmEvent> read(const QString& path);
    // Keeps only the events from cutoff_ms on (the file is replaced atomically); an empty
    // text for success, otherwise what went wrong.
    static QString trim(const QString& path, qint64 cutoff_ms);

private:
    QString m_path;
    bool m_failing = false;
};
