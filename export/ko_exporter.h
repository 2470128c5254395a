#pragma once
// Writes a span of the recordings of a data folder as CSV or GPX, one data file at a time
// (memory stays flat however long the span), reading every file with the untrusting
// reader and never writing into the data folder. Any one thread.

#include "data/ko_tow_log.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

class KoExporter {
public:
    // The trawl values and the bottom depth of a row are those of the nearest sample at
    // or before its time, at most this much earlier (seconds).
    static constexpr qint64 k_trawl_reach_seconds = 5;

    explicit KoExporter(const QString& data_folder);

    // The span of tow number; an open tow reaches to now. False with a message when the
    // tow log has no such tow.
    bool tow_span(int number, qint64 now, qint64* from, qint64* to, QString* error) const;

    // Both write everything in [from, to] to out and return an error text, empty for
    // success.
    QString write_csv(qint64 from, qint64 to, QIODevice* out);
    QString write_gpx(qint64 from, qint64 to, QIODevice* out);

    // Data files that were skipped (unreadable, too large, another version).
    const QStringList& problems() const { return m_problems; }
    // Rows (CSV) or track points (GPX) of the last write, and the waypoints.
    qint64 rows_written() const { return m_rows; }
    int waypoints_written() const { return m_waypoints; }
    // Event markers of the span that had no position and so no waypoint.
    int markers_without_position() const { return m_markers_without_position; }
    // The most data files one write held in memory at once.
    int most_files_open() const { return m_most_files_open; }

    static QByteArray csv_header();

private:
    QString tension_folder() const;
    QString trawl_folder() const;
    QString depth_folder() const;
    KoTowLogContents tow_log() const;

    const QString m_data_folder;
    QStringList m_problems;
    qint64 m_rows = 0;
    int m_waypoints = 0;
    int m_markers_without_position = 0;
    int m_most_files_open = 0;
};
