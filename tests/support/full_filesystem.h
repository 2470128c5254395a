#pragma once
// A small file system that tests can fill up: a tmpfs of a few kilobytes mounted on a
// fresh folder in a private mount namespace, so nothing outside the test sees it.
// Construct, use and destroy it on one thread: the mount is visible to that thread and
// to the threads it starts afterwards, not to threads that already run.

#include <QString>
#include <QTemporaryDir>

namespace ko_test {

class FullFilesystem {
public:
    // Mounts a tmpfs of about size_bytes (whole pages). When the system does not allow
    // it (no CAP_SYS_ADMIN, no mount namespaces), is_ready() is false and skip_reason()
    // says why: the test skips with that text.
    explicit FullFilesystem(qint64 size_bytes = 256 * 1024);
    ~FullFilesystem();
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    bool is_ready() const { return m_mounted; }
    QString skip_reason() const { return m_skip_reason; }
    // The mounted folder.
    QString path() const { return m_folder.path(); }

    // Writes a filler file until the file system refuses more, then gives back
    // free_bytes of it (rounded down to whole pages), so a later write of more than that
    // fails part way. False when the filler could not be written.
    bool fill(qint64 free_bytes = 0);
    // Removes the filler: the space is free again.
    void drain();
    // Sets or clears the append-only attribute of a file on it: while set, the file
    // takes appends but cannot be cut shorter. False when the system refused.
    static bool set_append_only(const QString& file, bool on);

private:
    QString filler_path() const;

    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_skip_reason;
};

} // namespace ko_test
