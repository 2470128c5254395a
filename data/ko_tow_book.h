#pragma once
// The tows of the trip and the event markers, for the screens: reads the tow log at
// start, goes on with a tow the program was stopped in, feeds every recorded tension
// sample to the tow detector and appends what it finds, and sets markers at the present
// second. Published to QML as `tow_book`. GUI thread only.

#include "data/ko_samples.h"
#include "data/ko_tow_detector.h"
#include "data/ko_tow_log.h"

#include <QObject>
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

    using Clock = std::function<qint64()>;

    // folder: the data folder; the log is folder + "/tows.jsonl".
    explicit KoTowBook(const QString& folder, QObject* parent = nullptr);

    void set_clock(Clock clock);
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
    // Marks the present second; text is cut to the log's limit. False when the log could
    // not be written (the marker is then not shown either).
    bool add_marker(int kind, const QString& text);
    // The screen's name of a kind ("Shot", ...), translated.
    QString kind_name(int kind) const;

signals:
    void towsChanged();
    void markersChanged();

private:
    void write(const QString& error, const char* what);
    void replace_tow(const KoTow& tow);

    KoTowLog m_log;
    KoTowLogContents m_contents;
    KoTowDetector m_detector;
    Clock m_clock;
    KoTowPosition m_last_position;
    qint64 m_last_position_time = -1;
    qint64 m_last_progress_time = 0;
    int m_progress_port_max = 0;
    int m_progress_starboard_max = 0;
};
