#pragma once
// The one application log: Qt's process-wide message handler writing log.txt.
// instance(), init() and set_dev_mode() belong to the GUI thread; the handler itself
// and debug() may be entered from any thread.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class cAppLog : public QObject {
    Q_OBJECT
public:
    static cAppLog* instance();

    void init(const QString& folder, const QString& file_name, bool memory_report);
    void set_dev_mode(bool on = true);
    bool is_dev_mode() const { return m_dev_mode; }
    QString file_path() const { return m_file_path; }

    // One tick of the memory report: two debug lines, or the warnings when a query fails.
    void report_memory();

    // The clock of the entries' headers and of the repeat limit; the system's local time
    // unless a test sets another. GUI thread, before the messages it is to stamp.
    void set_clock(std::function<QDateTime()> clock);
    // Writes the counts of the messages held back whose minute has passed (all of them
    // when everything is), so that the end of a burst is not lost. Runs every minute
    // and when the application quits. Any thread.
    void flush_repeats(bool everything = false);

    // An entry repeated within this time of its last writing is only counted.
    static constexpr qint64 repeat_window_ms = 60000;

    // The text of one entry after the header, or a null string when the entry is not
    // written (a debug message in normal mode).
    static QString format_text(QtMsgType type, const QMessageLogContext& context,
                               const QString& message, bool dev_mode);

public slots:
    void debug(QString _str_debug);

private:
    cAppLog();
    static void handle_message(QtMsgType type, const QMessageLogContext& context,
                               const QString& message);
    void write_entry(const QString& text);
    void write_entry(const QString& text, const QDateTime& now);
    // Log lock held: writes the entry, or counts it when it was written within the
    // repeat window.
    void write_limited(const QString& text);
    static QString with_repeat_count(const QString& text, qint64 repeats);

    struct Repeat {
        QDateTime last_written;
        qint64 held_back = 0;
    };
    // The entries written within the repeat window, by their text (log lock).
    QHash<QString, Repeat> m_repeats;
    std::function<QDateTime()> m_clock;
    QTimer m_repeat_timer;

    QString m_file_path;
    // The last entry could not be written to the file (log lock).
    bool m_write_failed = false;
    bool m_dev_mode = false;
    bool m_enabled = false;
    QTimer m_memory_timer;
};
