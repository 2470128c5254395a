/*
 * Mounts a tmpfs on a temporary folder and controls how much room is left in it through a single
 * filler file. The constructor stops at the first step the system refuses and keeps the reason;
 * only a complete setup sets m_mounted, on which fill() and the unmount depend.
 */
#include "tests/support/full_filesystem.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ko_test {
namespace {

constexpr qint64 page_size = 4096;

// Reads errno, so it must be called straight after the failed call.
QString system_error(const char* what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

FullFilesystem::FullFilesystem(qint64 size_bytes)
{
    if (!m_folder.isValid()) {
        m_skip_reason = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    // The namespace belongs to the calling thread from here on; a private root keeps the
    // mount below from propagating back into the namespace the test was started in.
    if (::unshare(CLONE_NEWNS) != 0) {
        m_skip_reason = system_error("a private mount namespace is not allowed here (unshare)");
        return;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_skip_reason = system_error("the mounts cannot be made private");
        return;
    }
    // The default size gives "size=262144,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(size_bytes) + ",mode=0700";
    const QByteArray target = QFile::encodeName(m_folder.path());
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_skip_reason = system_error("a tmpfs cannot be mounted");
        return;
    }
    m_mounted = true;
}

FullFilesystem::~FullFilesystem()
{
    // Runs before m_folder is destroyed, so the folder is no longer a mount point when it is
    // removed. MNT_DETACH works even while files on it are open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

QString FullFilesystem::filler_path() const
{
    return m_folder.path() + QStringLiteral("/.filler");
}

bool FullFilesystem::fill(qint64 free_bytes)
{
    if (!m_mounted)
        return false;
    const QByteArray name = QFile::encodeName(filler_path());
    // O_APPEND lets a repeated fill() go on from the end of an existing filler.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(page_size, 'f');
    qint64 size = ::lseek(fd, 0, SEEK_END);
    for (;;) {
        // A short write is not the end: the loop tries again until write() itself fails.
        const ssize_t written = ::write(fd, page.constData(), static_cast<size_t>(page.size()));
        if (written > 0) {
            size += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        break;
    }
    // Saved before ftruncate() and close(), which may change errno.
    const bool full = errno == ENOSPC;
    // tmpfs gives whole pages back when the file shrinks.
    const qint64 kept = std::max<qint64>(0, size - free_bytes / page_size * page_size);
    // With free_bytes 10000, two whole pages fit, so the file is cut by 8192 bytes.
    const bool shrunk = ::ftruncate(fd, kept) == 0;
    ::close(fd);
    return full && shrunk;
}

void FullFilesystem::drain()
{
    QFile::remove(filler_path());
}

bool FullFilesystem::set_append_only(const QString& file, bool on)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The other attributes are read first and written back unchanged.
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace ko_test
