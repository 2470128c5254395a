#pragma once
// The one application log: Qt's process-wide message handler writing log.txt.
// instance(), init() and set_dev_mode() belong to the GUI thread; the handler itself
// and debug() may be entered from any thread.

#include <QObject>
#include <QString>
#include <QTimer>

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

    QString m_file_path;
    bool m_dev_mode = false;
    bool m_enabled = false;
    QTimer m_memory_timer;
};
