#pragma once
// The samples of one family of data files in time order over a span, read one file at a
// time with the untrusting reader: however long the span, only the files that overlap the
// sample being handed out are in memory. A kept file wins over the automatic file of the
// same start time, as on the chart. Files are only read. One thread.

#include "data/data_file_codec.h"
#include "data/data_file_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <map>

template <typename Sample> class KoRecordingStream {
public:
    using Decode = data_file_codec::ReadStatus (*)(const QByteArray&, QVector<Sample>*);

    // folder ends with "/"; from and to are inclusive.
    KoRecordingStream(const QString& folder, const QString& automatic_extension, const QString& kept_extension,
                      Decode decode, qint64 from, qint64 to)
        : m_decode(decode)
        , m_from(from)
        , m_to(to)
    {
        list_files(folder, automatic_extension, kept_extension);
    }

    // The next sample, or null at the end; valid until pop().
    const Sample* peek()
    {
        open_due_files();
        const Cursor* earliest = earliest_cursor();
        return earliest ? &earliest->samples[earliest->at] : nullptr;
    }
    void pop()
    {
        open_due_files();
        Cursor* earliest = earliest_cursor();
        if (!earliest)
            return;
        if (++earliest->at >= earliest->samples.size())
            m_open.erase(m_open.begin() + (earliest - m_open.data()));
    }

    // Files that could not be used, each with the reason.
    const QStringList& problems() const { return m_problems; }
    // The most files held in memory at once so far.
    int most_files_open() const { return m_most_open; }

private:
    struct File {
        int start;
        QString path;
    };
    struct Cursor {
        int start;
        QVector<Sample> samples;
        int at = 0;
    };

    void list_files(const QString& folder, const QString& automatic_extension, const QString& kept_extension)
    {
        std::map<int, QString> chosen;
        QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            const QString name = entries.fileName();
            const bool kept = name.endsWith(kept_extension);
            if (!kept && !name.endsWith(automatic_extension))
                continue;
            const int start = data_file_names::start_time_of(name, automatic_extension.size());
            if (start < 0)
                continue;
            auto found = chosen.find(start);
            if (found == chosen.end())
                chosen.emplace(start, entries.filePath());
            else if (kept)
                found->second = entries.filePath();
        }
        // The file before the span may reach into it: a steady reading is kept as one
        // sample, so a chunk can span days. Later files start inside the span or not at all.
        auto first = chosen.lower_bound(int(std::clamp<qint64>(m_from, INT32_MIN, INT32_MAX)));
        if (first != chosen.begin())
            --first;
        for (auto at = first; at != chosen.end() && at->first <= m_to; ++at)
            m_files.push_back({at->first, at->second});
    }

    // Opens every file that may hold a sample as early as the earliest one open.
    void open_due_files()
    {
        while (m_next_file < m_files.size()) {
            const Cursor* earliest = earliest_cursor();
            if (earliest && m_files[m_next_file].start > sample_time(*earliest))
                return;
            open_file(m_files[m_next_file++]);
        }
    }

    void open_file(const File& file)
    {
        QFile input(file.path);
        if (!input.open(QIODevice::ReadOnly)) {
            m_problems.append(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.path), input.errorString()));
            return;
        }
        const QByteArray bytes = input.read(data_file_codec::k_max_file_bytes + 1);
        if (bytes.size() > data_file_codec::k_max_file_bytes) {
            m_problems.append(QStringLiteral("%1: too large to be a data file").arg(QDir::toNativeSeparators(file.path)));
            return;
        }
        Cursor cursor;
        cursor.start = file.start;
        QVector<Sample> read;
        if (m_decode(bytes, &read) != data_file_codec::ReadStatus::ok) {
            m_problems.append(QStringLiteral("%1: another version").arg(QDir::toNativeSeparators(file.path)));
            return;
        }
        // In the span, in time order and not before the file's own start: anything else
        // is not what the recorder writes and would break the order of the merge.
        qint64 last = file.start;
        for (const Sample& sample : read) {
            if (sample.time < last)
                continue;
            last = sample.time;
            if (sample.time >= m_from && sample.time <= m_to)
                cursor.samples.append(sample);
        }
        if (cursor.samples.isEmpty())
            return;
        m_open.push_back(std::move(cursor));
        m_most_open = std::max(m_most_open, int(m_open.size()));
    }

    static qint64 sample_time(const Cursor& cursor) { return cursor.samples[cursor.at].time; }

    Cursor* earliest_cursor()
    {
        Cursor* earliest = nullptr;
        for (Cursor& cursor : m_open) {
            if (!earliest || sample_time(cursor) < sample_time(*earliest))
                earliest = &cursor;
        }
        return earliest;
    }

    Decode m_decode;
    qint64 m_from;
    qint64 m_to;
    std::vector<File> m_files;
    size_t m_next_file = 0;
    std::vector<Cursor> m_open;
    QStringList m_problems;
    int m_most_open = 0;
};
