/*
 * Holds recording start times in a sorted set and mirrors them to a text file. The constructor
 * loads the set; note() and forget() rewrite the file only when their call changed it, and each
 * rewrite first drops the starts m_exists denies.
 */
#include "data/ko_demo_recordings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtDebug>

KoDemoRecordings::KoDemoRecordings(const QString& folder, Exists exists)
    : m_path(folder + file_name())
    , m_exists(std::move(exists))
{
    read();
}

void KoDemoRecordings::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > k_max_file_bytes)
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        bool ok = false;
        const int start = line.trimmed().toInt(&ok);
        // The piece after the final newline is empty, so toInt() fails and it is skipped.
        if (ok && start > 0)
            m_starts.insert(start);
    }
}

void KoDemoRecordings::note(int start, bool demonstration)
{
    if (contains(start) == demonstration)
        return;
    if (demonstration)
        m_starts.insert(start);
    else
        m_starts.erase(start);
    // A start just inserted must already pass m_exists here, or write() drops it again.
    write();
}

void KoDemoRecordings::forget(int start)
{
    if (m_starts.erase(start) > 0)
        write();
}

void KoDemoRecordings::write()
{
    // Recordings the retention cleaner has deleted meanwhile leave the list here.
    for (auto at = m_starts.begin(); at != m_starts.end();)
        at = m_exists(*at) ? std::next(at) : m_starts.erase(at);
    QSaveFile file(m_path);
    QByteArray bytes;
    for (int start : m_starts)
        bytes += QByteArray::number(start) + '\n';
    // Without a successful commit() the previous file stays, while the set in memory keeps the
    // change.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << QStringLiteral("KoDemoRecordings::write: Не удалось записать файл %1")
                                    .arg(QDir::toNativeSeparators(m_path));
    }
}
