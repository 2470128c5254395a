#include "data/ko_log_cleaner.h"

#include "data/alarm_journal.h"
#include "platform/platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The start time a data file name stands for: exactly a decimal number and the
// extension, compared case-sensitively as the chart's listing does ("0123", "+123",
// " 123" and "100.NDAT" are not ours). -1 otherwise.
qint64 start_of(const QString& name, const QString& dotted_extension)
{
    if (!name.endsWith(dotted_extension, Qt::CaseSensitive))
        return -1;
    const QString base = name.left(name.size() - dotted_extension.size());
    bool ok = false;
    const qulonglong start = base.toULongLong(&ok);
    if (!ok || QString::number(start) != base || start > qulonglong(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(start);
}

} // namespace

KoLogCleaner::KoLogCleaner(const QString& tension_folder, const QString& trawl_folder, const QString& depth_folder,
                           qint64 now, unsigned long long retention_seconds, QObject* parent)
    : QObject(parent)
    , m_tension_folder(tension_folder)
    , m_trawl_folder(trawl_folder)
    , m_depth_folder(depth_folder)
    , m_now(now)
    , m_retention_seconds(retention_seconds)
{
    m_worker = std::thread([this] { run(); });
}

KoLogCleaner::~KoLogCleaner()
{
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

unsigned long long KoLogCleaner::retention_seconds_for(const QVariant& days_setting)
{
    // Values come back from the file as doubles or strings: only a whole number >= 0 is
    // a retention period; anything else would risk the recordings.
    bool ok = false;
    const double value = days_setting.isValid() && !days_setting.isNull() ? days_setting.toDouble(&ok) : 0.0;
    quint64 days = k_default_days;
    if (ok && std::isfinite(value) && value >= 0 && value == std::floor(value) && value < 1e12)
        days = quint64(value);
    return days * 86400;
}

unsigned long long KoLogCleaner::cutoff_for(std::vector<qint64> starts, qint64 now,
                                            unsigned long long retention_seconds, ClockNote* note)
{
    ClockNote ignored;
    ClockNote& noted = note ? *note : ignored;
    noted = ClockNote();
    starts.erase(std::remove_if(starts.begin(), starts.end(), [](qint64 s) { return s < 0; }), starts.end());
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (starts.empty())
        return 0;
    const qint64 newest = starts.back();
    if (newest > now)
        noted.behind_seconds = newest - now;
    const qint64 reference = std::min(now, newest);

    // The recorded age of each start: the time from it to the reference along the
    // recordings, each pause counted at most k_longest_counted_pause.
    std::vector<qint64> along(starts.size(), 0);
    for (size_t i = 1; i < starts.size(); ++i)
        along[i] = along[i - 1] + std::min(starts[i] - starts[i - 1], k_longest_counted_pause);
    const auto after_reference = std::upper_bound(starts.begin(), starts.end(), reference);
    if (after_reference == starts.begin())
        return 0;  // every recording lies after now
    const size_t last = size_t(after_reference - starts.begin()) - 1;
    const qint64 at_reference = along[last] + std::min(reference - starts[last], k_longest_counted_pause);
    size_t first_kept = 0;
    if (retention_seconds <= static_cast<unsigned long long>(at_reference)) {
        const qint64 threshold = at_reference - qint64(retention_seconds);
        first_kept = size_t(std::lower_bound(along.begin(), along.end(), threshold) - along.begin());
    }
    const unsigned long long cutoff = first_kept == 0 ? 0 : first_kept < starts.size() ? starts[first_kept] : newest + 1;

    // What the clock alone would have deleted and the recordings keep, told when a pause
    // longer than any recording runs is what kept it (the newest recording's own length
    // is not a step).
    if (now > 0 && retention_seconds <= static_cast<unsigned long long>(now)) {
        for (size_t i = first_kept + 1; i <= last + 1 && i < starts.size(); ++i) {
            if (starts[i] - starts[i - 1] > noted.pause_seconds) {
                noted.pause_seconds = starts[i] - starts[i - 1];
                noted.pause_end = starts[i];
            }
        }
        if (now - newest > noted.pause_seconds) {
            noted.pause_seconds = now - newest;
            noted.pause_end = now;
        }
        const qint64 by_clock = now - qint64(retention_seconds);
        if (noted.pause_seconds > k_longest_counted_pause) {
            for (size_t i = first_kept; i < starts.size() && starts[i] < by_clock; ++i)
                ++noted.kept_by_pause;
        }
        if (noted.kept_by_pause == 0)
            noted.pause_seconds = noted.pause_end = 0;
    }
    return cutoff;
}

std::vector<qint64> KoLogCleaner::recorded_starts(const QString& folder, const QString& automatic_extension,
                                                  const QString& kept_extension)
{
    std::vector<qint64> starts;
    const QString automatic = QLatin1Char('.') + automatic_extension;
    const QString kept = QLatin1Char('.') + kept_extension;
    QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        qint64 start = start_of(name, automatic);
        if (start < 0)
            start = start_of(name, kept);
        if (start >= 0)
            starts.push_back(start);
    }
    return starts;
}

void KoLogCleaner::clean_folder(const QString& folder, const QString& extension, unsigned long long cutoff,
                                const std::atomic<bool>& stop)
{
    const QDir dir(folder);
    const QString dotted = QLatin1Char('.') + extension;
    // The name filter alone ignores case: "100.NDAT" would match "*.ndat".
    const QStringList names = dir.entryList({QStringLiteral("*") + dotted},
                                            QDir::Files | QDir::Writable | QDir::CaseSensitive, QDir::Name);
    for (const QString& name : names) {
        if (stop.load())
            return;
        const qint64 start = start_of(name, dotted);
        if (start >= 0 && qulonglong(start) < cutoff)
            QFile::remove(dir.filePath(name));
    }
}

void KoLogCleaner::log_clock_note(const ClockNote& note, qint64 now)
{
    // Cleaners run every four hours while the condition may last for days: each finding
    // (named by the recording it is about) is logged once.
    static QMutex mutex;
    static QString last_logged;
    QString text;
    QString finding;
    // A few seconds are the clock being slewed, not a step.
    if (note.behind_seconds > 60) {
        text = QStringLiteral("KoLogCleaner: Часы отстают от последней записи на %1 с; срок хранения отсчитывается "
                              "от текущего времени.")
                   .arg(note.behind_seconds);
        finding = QStringLiteral("behind %1").arg(now + note.behind_seconds);
    } else if (note.kept_by_pause > 0) {
        const bool until_now = note.pause_end == now;
        text = QStringLiteral("KoLogCleaner: Часы ушли вперёд или запись прерывалась на %1 с (до %2); записей "
                              "старше срока хранения по часам сохранено: %3, пока новые записи не покроют срок "
                              "хранения.")
                   .arg(note.pause_seconds)
                   .arg(until_now ? QStringLiteral("текущего времени") : QString::number(note.pause_end))
                   .arg(note.kept_by_pause);
        finding = until_now ? QStringLiteral("pause until now after %1").arg(now - note.pause_seconds)
                            : QStringLiteral("pause until %1").arg(note.pause_end);
    }
    QMutexLocker lock(&mutex);
    if (text.isEmpty() || finding == last_logged)
        return;
    last_logged = finding;
    qWarning().noquote() << text;
}

void KoLogCleaner::run()
{
    uint32_t error_code = 0;
    if (!platform::lower_current_thread_to_idle(&error_code))
        qCritical().noquote() << QStringLiteral("KoLogCleaner: Не удалось установить приоритет потока:  %1").arg(error_code);
    // Every recording counts for the age, the kept ones too: they were recorded as well.
    std::vector<qint64> starts = recorded_starts(m_tension_folder, QStringLiteral("ndat"), QStringLiteral("ldat"));
    for (const std::vector<qint64>& more :
         {recorded_starts(m_trawl_folder, QStringLiteral("ntwr"), QStringLiteral("ltwr")),
          recorded_starts(m_depth_folder, QStringLiteral("ndpt"), QStringLiteral("ldpt"))})
        starts.insert(starts.end(), more.begin(), more.end());
    ClockNote note;
    const unsigned long long cutoff = cutoff_for(std::move(starts), m_now, m_retention_seconds, &note);
    log_clock_note(note, m_now);
    clean_folder(m_tension_folder, QStringLiteral("ndat"), cutoff, m_stop);
    if (!m_stop.load())
        clean_folder(m_trawl_folder, QStringLiteral("ntwr"), cutoff, m_stop);
    if (!m_stop.load())
        clean_folder(m_depth_folder, QStringLiteral("ndpt"), cutoff, m_stop);
    // The alarm log is kept as long as the recordings it belongs to.
    if (!m_stop.load()) {
        const QString journal = QDir(m_tension_folder).filePath(QLatin1String(AlarmJournal::file_name));
        const QString error = AlarmJournal::trim(journal, qint64(std::min<unsigned long long>(cutoff, 1ULL << 40)) * 1000);
        if (!error.isEmpty())
            qWarning().noquote() << QStringLiteral("KoLogCleaner: не удалось сократить журнал тревог %1: %2")
                                        .arg(journal, error);
    }
    // Delivered through the event loop of the thread the cleaner lives in, so it arrives after
    // the creator has connected, and is dropped with the cleaner if it is deleted first.
    QMetaObject::invokeMethod(this, [this] { emit sg_finished(); }, Qt::QueuedConnection);
}
