#pragma once
// Which tension recordings the demonstration made: their start times in the side file
// "demo_recordings.txt" of the data folder, one decimal number per line. The data files
// themselves stay as they are, so older folders (no side file: every recording is the
// instruments') and other readers of the files are unaffected. The file is replaced
// whole and atomically when the list changes, which happens only when a recording
// begins or is deleted; a line that is not a start time is skipped when read.
// GUI thread only.

#include <QString>

#include <functional>
#include <set>

class KoDemoRecordings {
public:
    // Whether a recording of this start time still exists (its files or its chunk).
    using Exists = std::function<bool(int start)>;

    static constexpr int k_max_file_bytes = 1 << 20;

    // folder: the data folder, ending in "/".
    KoDemoRecordings(const QString& folder, Exists exists);

    static QString file_name() { return QStringLiteral("demo_recordings.txt"); }
    QString path() const { return m_path; }

    bool contains(int start) const { return m_starts.count(start) > 0; }
    // The recording of this start time takes samples of the demonstration, or of the
    // instruments: the list follows when that differs from what it holds (a start time
    // can come back after the clock was set back).
    void note(int start, bool demonstration);
    // The recording was deleted.
    void forget(int start);

private:
    void read();
    void write();

    QString m_path;
    Exists m_exists;
    std::set<int> m_starts;
};
