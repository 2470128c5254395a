#pragma once
// Removes the automatic data files that have aged past the retention period and the
// alarm log's lines older than them, once, on an idle-priority thread of its own. Construct and destroy on the GUI thread; sg_finished
// arrives there by the event loop, so connecting right after construction never misses it.
//
// Age is counted along the recordings, not by the clock alone: the reference is the
// earlier of now and the newest recording, and a pause between two recordings longer
// than k_longest_counted_pause counts only that long. A clock stepped ahead (a PC clock
// corrected by GPS or NTP) therefore deletes nothing until recordings under the new clock
// cover the retention period, and a clock stepped back deletes nothing either.

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <thread>
#include <vector>

class KoLogCleaner : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 k_default_days = 7;
    // Longer than a chunk of the default period runs (3600 samples of 3 s), so that
    // back-to-back recordings age by the clock; anything longer is a pause or a step.
    static constexpr qint64 k_longest_counted_pause = 6 * 3600;

    // What the cleaner noticed about the clock while working out the cut-off.
    struct ClockNote {
        // The newest recording starts this many seconds after now (the clock went back).
        qint64 behind_seconds = 0;
        // Recordings older than the retention by the clock alone that are kept, and the
        // start of the recording after the longest pause or step that kept them.
        int kept_by_pause = 0;
        qint64 pause_end = 0;
        qint64 pause_seconds = 0;
    };

    KoLogCleaner(const QString& tension_folder, const QString& trawl_folder, const QString& depth_folder,
                 qint64 now, unsigned long long retention_seconds, QObject* parent);
    ~KoLogCleaner() override;

    // The retention for a value of the setting saving_log_days, in seconds: anything but
    // a whole number >= 0 counts as the default.
    static unsigned long long retention_seconds_for(const QVariant& days_setting);
    // The start time before which recordings have aged past the retention, for the start
    // times of every recording (every family, automatic and kept; any order, repeats
    // allowed). 0 when none has.
    static unsigned long long cutoff_for(std::vector<qint64> starts, qint64 now, unsigned long long retention_seconds,
                                         ClockNote* note = nullptr);
    // The start times of the files of the two extensions (without the dot) in folder,
    // named exactly as this program names them.
    static std::vector<qint64> recorded_starts(const QString& folder, const QString& automatic_extension,
                                               const QString& kept_extension);
    // Removes from folder the automatic files of extension (without the dot) whose name
    // is exactly a start time before cutoff. Stops early when stop turns true.
    static void clean_folder(const QString& folder, const QString& extension, unsigned long long cutoff,
                             const std::atomic<bool>& stop);

signals:
    void sg_finished();

private:
    void run();
    static void log_clock_note(const ClockNote& note, qint64 now);

    const QString m_tension_folder;
    const QString m_trawl_folder;
    const QString m_depth_folder;
    const qint64 m_now;
    const unsigned long long m_retention_seconds;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
