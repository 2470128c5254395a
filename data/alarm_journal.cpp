#include "data/alarm_journal.h"

#include "settings/atomic_file.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace {

// Appends and trims of the same file must not interleave: a trim replaces the file, and
// an append to the old one would be lost.
QMutex& journal_lock()
{
    static QMutex lock;
    return lock;
}

const char* event_name(AlarmEvent::Kind kind)
{
    switch (kind) {
    case AlarmEvent::Raised: return "raised";
    case AlarmEvent::Acknowledged: return "acknowledged";
    case AlarmEvent::Ended: return "ended";
    }
    return "raised";
}

// A line that does not end the file with a line end was torn: the next line starts anew.
bool ends_with_line_end(QFile& file)
{
    if (file.size() == 0)
        return true;
    QFile reader(file.fileName());
    if (!reader.open(QIODevice::ReadOnly) || !reader.seek(reader.size() - 1))
        return true;
    char last = '\n';
    reader.getChar(&last);
    return last == '\n';
}

// Milliseconds from 2000 to 2200: anything else is not a time this program wrote.
constexpr qint64 earliest_ms = 946684800000LL;
constexpr qint64 latest_ms = 7258118400000LL;

}  // namespace

AlarmJournal::AlarmJournal(const QString& path)
    : m_path(path)
{
}

QByteArray AlarmJournal::line_of(const AlarmEvent& event)
{
    QJsonObject object{{QStringLiteral("time_ms"), double(event.time_ms)},
                       {QStringLiteral("number"), event.number},
                       {QStringLiteral("event"), QString::fromLatin1(event_name(event.kind))}};
    if (std::isfinite(event.value))
        object.insert(QStringLiteral("value"), event.value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool AlarmJournal::append(const AlarmEvent& event)
{
    QMutexLocker locker(&journal_lock());
    QFile file(m_path);
    bool whole = false;
    QString error;
    // Unbuffered: what write() reports is what reached the file, and closing the file
    // cannot push a failed rest after the cut.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const qint64 size_before = file.size();
        const QByteArray line = (ends_with_line_end(file) ? QByteArray() : QByteArray("\n")) + line_of(event);
        whole = file.write(line) == line.size();
        if (!whole) {
            error = file.errorString();
            // What reached the file of a failed line goes again: the log holds whole lines only.
            file.resize(size_before);
        }
        file.close();
    } else {
        error = file.errorString();
    }
    if (!whole && !m_failing)
        qWarning().noquote() << QStringLiteral("AlarmJournal::append: не удалось записать журнал тревог %1: %2")
                                    .arg(m_path, error);
    m_failing = !whole;
    return whole;
}

bool AlarmJournal::read_line(const QByteArray& line, AlarmEvent& event)
{
    if (line.isEmpty() || line.size() > max_line_bytes)
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QJsonValue time = object.value(QStringLiteral("time_ms"));
    const QJsonValue number = object.value(QStringLiteral("number"));
    const QString kind = object.value(QStringLiteral("event")).toString();
    if (!time.isDouble() || !number.isDouble())
        return false;
    const double t = time.toDouble();
    const double n = number.toDouble();
    if (!(t >= earliest_ms && t <= latest_ms) || t != std::floor(t) || !(n >= 1 && n <= 999) || n != std::floor(n))
        return false;
    AlarmEvent read;
    read.time_ms = qint64(t);
    read.number = int(n);
    if (kind == QLatin1String("raised"))
        read.kind = AlarmEvent::Raised;
    else if (kind == QLatin1String("acknowledged"))
        read.kind = AlarmEvent::Acknowledged;
    else if (kind == QLatin1String("ended"))
        read.kind = AlarmEvent::Ended;
    else
        return false;
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (value.isDouble() && std::isfinite(value.toDouble()))
        read.value = value.toDouble();
    else if (!value.isUndefined() && !value.isNull())
        return false;
    event = read;
    return true;
}

QVector<AlarmEvent> AlarmJournal::read(const QString& path)
{
    QByteArray contents;
    {
        QMutexLocker locker(&journal_lock());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A log many times larger than the events kept is read from its tail only.
        const qint64 keep = qint64(max_events) * max_line_bytes;
        if (file.size() > keep)
            file.seek(file.size() - keep);
        contents = file.readAll();
    }
    QVector<AlarmEvent> events;
    int start = 0;
    while (start < contents.size()) {
        const int end = contents.indexOf('\n', start);
        // A last line without its line end was torn: it is not read.
        if (end < 0)
            break;
        AlarmEvent event;
        if (read_line(contents.mid(start, end - start), event))
            events.append(event);
        start = end + 1;
    }
    if (events.size() > max_events)
        events.remove(0, events.size() - max_events);
    return events;
}

QString AlarmJournal::trim(const QString& path, qint64 cutoff_ms)
{
    QMutexLocker locker(&journal_lock());
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray contents = file.readAll();
    file.close();
    QByteArray kept;
    bool dropped = false;
    int start = 0;
    while (start < contents.size()) {
        int end = contents.indexOf('\n', start);
        if (end < 0)
            end = contents.size();
        const QByteArray line = contents.mid(start, end - start);
        AlarmEvent event;
        if (read_line(line, event) && event.time_ms >= cutoff_ms)
            kept += line + '\n';
        else
            dropped = true;
        start = end + 1;
    }
    return dropped ? write_file_atomically(path, kept) : QString();
}
