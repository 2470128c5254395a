#pragma once
// Removes the automatic data files whose chunk started before a cut-off and the alarm
// log's lines older than it, once, on an idle-priority thread of its own. Construct and
// destroy on the GUI thread; sg_finished arrives there by the event loop, so connecting
// right after construction never misses it.

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <thread>

class KoLogCleaner : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 k_default_days = 7;

    KoLogCleaner(const QString& tension_folder, const QString& trawl_folder, const QString& depth_folder,
                 unsigned long long cutoff, QObject* parent);
    ~KoLogCleaner() override;

    // The cut-off for a value of the setting saving_log_days at now (seconds): anything
    // but a whole number >= 0 counts as the default, and a span longer than now gives 0.
    static unsigned long long cutoff_for(const QVariant& days_setting, qint64 now);
    // Removes from folder the automatic files of extension (without the dot) whose name
    // is exactly a start time before cutoff. Stops early when stop turns true.
    static void clean_folder(const QString& folder, const QString& extension, unsigned long long cutoff,
                             const std::atomic<bool>& stop);

signals:
    void sg_finished();

private:
    void run();

    const QString m_tension_folder;
    const QString m_trawl_folder;
    const QString m_depth_folder;
    const unsigned long long m_cutoff;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
