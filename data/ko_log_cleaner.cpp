#include "data/ko_log_cleaner.h"

#include "data/alarm_journal.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

KoLogCleaner::KoLogCleaner(const QString& tension_folder, const QString& trawl_folder, const QString& depth_folder,
                           unsigned long long cutoff, QObject* parent)
    : QObject(parent)
    , m_tension_folder(tension_folder)
    , m_trawl_folder(trawl_folder)
    , m_depth_folder(depth_folder)
    , m_cutoff(cutoff)
{
    m_worker = std::thread([this] { run(); });
}

KoLogCleaner::~KoLogCleaner()
{
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

unsigned long long KoLogCleaner::cutoff_for(const QVariant& days_setting, qint64 now)
{
    // Values come back from the file as doubles or strings: only a whole number >= 0 is
    // a retention period; anything else would risk the recordings.
    bool ok = false;
    const double value = days_setting.isValid() && !days_setting.isNull() ? days_setting.toDouble(&ok) : 0.0;
    quint64 days = k_default_days;
    if (ok && std::isfinite(value) && value >= 0 && value == std::floor(value) && value < 1e15)
        days = quint64(value);
    if (now <= 0)
        return 0;
    const quint64 seconds_now = quint64(now);
    if (days > seconds_now / 86400)
        return 0;
    const quint64 span = days * 86400;
    return span > seconds_now ? 0 : seconds_now - span;
}

void KoLogCleaner::clean_folder(const QString& folder, const QString& extension, unsigned long long cutoff,
                                const std::atomic<bool>& stop)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.") + extension}, QDir::Files | QDir::Writable,
                                            QDir::Name);
    for (const QString& name : names) {
        if (stop.load())
            return;
        const QString base = name.left(name.size() - extension.size() - 1);
        bool ok = false;
        const qulonglong start = base.toULongLong(&ok);
        // Only exactly the names this program writes: "0123", "+123", " 123" stay.
        if (ok && QString::number(start) == base && start < cutoff)
            QFile::remove(dir.filePath(name));
    }
}

void KoLogCleaner::run()
{
    uint32_t error_code = 0;
    if (!platform::lower_current_thread_to_idle(&error_code))
        qCritical().noquote() << QStringLiteral("KoLogCleaner: Не удалось установить приоритет потока:  %1").arg(error_code);
    clean_folder(m_tension_folder, QStringLiteral("ndat"), m_cutoff, m_stop);
    if (!m_stop.load())
        clean_folder(m_trawl_folder, QStringLiteral("ntwr"), m_cutoff, m_stop);
    if (!m_stop.load())
        clean_folder(m_depth_folder, QStringLiteral("ndpt"), m_cutoff, m_stop);
    // The alarm log is kept as long as the recordings it belongs to.
    if (!m_stop.load()) {
        const QString journal = QDir(m_tension_folder).filePath(QLatin1String(AlarmJournal::file_name));
        const QString error = AlarmJournal::trim(journal, qint64(std::min<unsigned long long>(m_cutoff, 1ULL << 40)) * 1000);
        if (!error.isEmpty())
            qWarning().noquote() << QStringLiteral("KoLogCleaner: не удалось сократить журнал тревог %1: %2")
                                        .arg(journal, error);
    }
    // Delivered through the event loop of the thread the cleaner lives in, so it arrives after
    // the creator has connected, and is dropped with the cleaner if it is deleted first.
    QMetaObject::invokeMethod(this, [this] { emit sg_finished(); }, Qt::QueuedConnection);
}
