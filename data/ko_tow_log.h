#pragma once
// The tow log "tows.jsonl" in the data folder: the tows found by themselves and the event
// markers the operator set, one JSON object per line, only ever appended to. A line is
// written with one call and forced to the disk, so a crash leaves each line whole or
// absent; a torn last line (a power cut) is closed off before the next one is added.
// A line the disk refuses (a full disk) is cut back off the file and kept in memory, and
// goes, in its order and before any later line, with the next append or write_pending():
// the log loses nothing while the program runs, and holds every line once.
// The reader trusts nothing: a line that is not whole, not JSON, of an unknown type or
// with a field out of range is skipped and the rest is read. Any thread, one object per
// thread; the file is opened only for the moment of a read or an append.

#include <QString>
#include <QVector>

#include <QtGlobal>

// A position in decimal degrees, negative south and west.
struct KoTowPosition {
    bool valid = false;
    double latitude_deg = 0;
    double longitude_deg = 0;
};

// The kinds of event marker, in the order the screen offers them.
enum class KoMarkerKind { Shot, OnBottom, Haul, Catch, Note };

struct KoTowMarker {
    qint64 time = 0;
    KoMarkerKind kind = KoMarkerKind::Note;
    QString text;  // at most k_max_text_chars characters, may be empty
    KoTowPosition position;
};

struct KoTow {
    int number = 0;  // 1 for the first tow of the log, then counting up
    qint64 start = 0;
    qint64 end = 0;  // meaningful once !open
    bool open = true;
    // The newest second the tow is known to have lasted: its end, or while it is open
    // the last progress written.
    qint64 last_time = 0;
    int port_max_kg = 0;
    int starboard_max_kg = 0;
    KoTowPosition start_position;
    KoTowPosition end_position;

    qint64 duration() const { return (open ? last_time : end) - start; }
};

struct KoTowLogContents {
    QVector<KoTow> tows;            // by number, ascending
    QVector<KoTowMarker> markers;   // in the order they were set
    int skipped_lines = 0;          // lines that were not whole or not ours
};

class KoTowLog {
public:
    static constexpr int k_max_line_bytes = 4096;
    static constexpr int k_max_text_chars = 200;

    // path: the log file (usually data folder + "/" + file_name()).
    explicit KoTowLog(const QString& path);

    static QString file_name() { return QStringLiteral("tows.jsonl"); }
    QString path() const { return m_path; }

    // Everything the file holds; a missing file is an empty log.
    static KoTowLogContents read(const QString& path);

    // Each appends one line after those still waiting, and returns an error text, empty
    // when every line is in the file; otherwise the lines not written wait.
    QString append_tow_start(const KoTow& tow);
    // The maxima and last_time of an open tow so far.
    QString append_tow_progress(const KoTow& tow);
    QString append_tow_end(const KoTow& tow);
    QString append_marker(const KoTowMarker& marker);

    // Writes the lines the disk refused before; an error text, empty when none is left.
    QString write_pending();
    int pending_lines() const { return m_pending.size(); }

    // The word that names a kind in the file ("shot", "on_bottom", ...); false for a word
    // that names none.
    static QString kind_key(KoMarkerKind kind);
    static bool kind_from_key(const QString& key, KoMarkerKind* kind);

private:
    QString append_line(const QByteArray& line);
    // After a write that failed part way: whatever could not be cut back off the file
    // stays there, so the whole lines in it are written and must not go again.
    void drop_lines_left_in_file(qint64 bytes_in_file, qint64 lead);

    const QString m_path;
    QVector<QByteArray> m_pending;  // each with its line end, oldest first
};
