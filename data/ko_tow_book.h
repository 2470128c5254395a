#pragma once
// The tows of the trip and the event markers, for the screens: reads the tow log at
// start, goes on with a tow the program was stopped in, feeds every recorded tension
// sample to the tow detector and appends what it finds, and sets markers at the present
// second. Published to QML as `tow_book`. GUI thread only. Lines the disk refuses wait in
// the log and go as soon as it takes them again: with the next line, or at a retry on a
// timer while nothing else is written; every refusal is told by sg_tow_log_not_saved.

#include "data/ko_samples.h"
#include "data/ko_tow_detector.h"
#include "data/ko_tow_log.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <functional>

class KoTowBook : public QObject {
    Q_OBJECT
    // Each tow: number, start, end (the newest second while open), duration (s),
    // port_max_t, starboard_max_t (tonnes), open (bool). Oldest first.
    Q_PROPERTY(QVariantList tows READ tows NOTIFY towsChanged)
    // Each marker: time, kind (MarkerKind), text. In the order they were set.
    Q_PROPERTY(QVariantList markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(bool in_tow READ in_tow NOTIFY towsChanged)
    // The kinds the screen offers, in their order (MarkerKind values).
    Q_PROPERTY(QVariantList marker_kinds READ marker_kinds CONSTANT)
public:
    enum MarkerKind {
        Shot = int(KoMarkerKind::Shot),
        OnBottom = int(KoMarkerKind::OnBottom),
        Haul = int(KoMarkerKind::Haul),
        Catch = int(KoMarkerKind::Catch),
        Note = int(KoMarkerKind::Note)
    };
    Q_ENUM(MarkerKind)

    // A reading this much older than a marker does not give the marker its position (s).
    static constexpr qint64 k_position_age_seconds = 10;
    // An open tow's progress is written at most this often, and at least this often
    // times ten (s): a crash loses at most that much of its maxima.
    static constexpr qint64 k_progress_seconds = 60;
    // The tow length when the setting is missing or not a number (metres).
    static constexpr int k_default_length_m = 50;
    // Lines the disk refused are tried again this often while nothing else is written (ms).
    static constexpr int k_retry_ms = 10000;

    using Clock = std::function<qint64()>;

    // folder: the data folder; the log is folder + "/tows.jsonl".
    explicit KoTowBook(const QString& folder, QObject* parent = nullptr);
    // Writes what still waits; what the disk refuses even then is logged as lost.
    ~KoTowBook() override;

    void set_clock(Clock clock);
    void set_retry_interval_ms(int interval_ms) { m_retry.setInterval(interval_ms); }
    // Lines kept in memory because the disk refused them.
    int unsaved_lines() const { return m_log.pending_lines(); }
    QString log_path() const { return m_log.path(); }
    const KoTowLogContents& contents() const { return m_contents; }

    QVariantList tows() const;
    QVariantList markers() const;
    bool in_tow() const { return m_detector.in_tow(); }
    QVariantList marker_kinds() const { return {Shot, OnBottom, Haul, Catch, Note}; }

    // The length both warps must be paid out past: the setting `tow_length_m`.
    static int length_setting();

public slots:
    // One recorded tension sample (the hub's update cycle).
    void sl_tension_sample(const KoTensionSample& sample);
    // Marks the present second; text is cut to the log's limit. False for a kind that is
    // none; a marker the disk refused is shown and waits to be written with the others.
    bool add_marker(int kind, const QString& text);
    // The screen's name of a kind ("Shot", ...), translated.
    QString kind_name(int kind) const;

signals:
    void towsChanged();
    void markersChanged();
    // A line of the tow log was refused, with the file system's reason; told at every
    // refused attempt, so the screen says it for as long as the disk stays full.
    void sg_tow_log_not_saved(QString _error);

private:
    void written(const QString& error, const char* what);
    void retry();
    void replace_tow(const KoTow& tow);

    KoTowLog m_log;
    QTimer m_retry;
    bool m_failing = false;
    KoTowLogContents m_contents;
    KoTowDetector m_detector;
    Clock m_clock;
    KoTowPosition m_last_position;
    qint64 m_last_position_time = -1;
    qint64 m_last_progress_time = 0;
    int m_progress_port_max = 0;
    int m_progress_starboard_max = 0;
};
