#include "platform/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

// Reads "Name:   123 kB" style fields of a /proc text file; returns false when absent.
bool read_kib_field(const QString& path, const QByteArray& name, uint64_t& kib)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray prefix = name + ':';
    // /proc files report a size of 0, so read until the end instead of asking atEnd().
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith(prefix))
            continue;
        const QList<QByteArray> parts = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        kib = parts.value(0).toULongLong(&ok);
        return ok;
    }
    return false;
}

int termination_pipe[2] = {-1, -1};

void on_termination_signal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the GUI thread does the rest.
    [[maybe_unused]] const ssize_t written = ::write(termination_pipe[1], &byte, 1);
}

} // namespace

uint64_t current_process_id()
{
    return static_cast<uint64_t>(::getpid());
}

uint64_t current_thread_id()
{
    return static_cast<uint64_t>(::syscall(SYS_gettid));
}

OsVersion os_version()
{
    OsVersion version;
    version.system_name = QStringLiteral("Linux");
    utsname name{};
    if (::uname(&name) != 0) {
        version.error_code = static_cast<uint32_t>(errno);
        return version;
    }
    // "6.1.0-18-amd64": major, minor and patch level stand for the build number.
    unsigned major = 0, minor = 0, patch = 0;
    if (std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch) < 2) {
        version.error_code = EINVAL;
        return version;
    }
    version.ok = true;
    version.major = major;
    version.minor = minor;
    version.build = patch;
    return version;
}

ProcessMemory process_memory()
{
    ProcessMemory memory;
    uint64_t peak_kib = 0, current_kib = 0;
    if (!read_kib_field(QStringLiteral("/proc/self/status"), "VmHWM", peak_kib)
        || !read_kib_field(QStringLiteral("/proc/self/status"), "VmRSS", current_kib))
        return memory;
    memory.ok = true;
    // The kernel updates the high-water mark lazily; it never stands below the current set.
    memory.peak_mib = std::max(peak_kib, current_kib) >> 10;
    memory.current_mib = current_kib >> 10;
    return memory;
}

SystemMemoryLoad system_memory_load()
{
    SystemMemoryLoad load;
    uint64_t total_kib = 0, available_kib = 0;
    if (!read_kib_field(QStringLiteral("/proc/meminfo"), "MemTotal", total_kib)
        || !read_kib_field(QStringLiteral("/proc/meminfo"), "MemAvailable", available_kib)
        || total_kib == 0 || available_kib > total_kib)
        return load;
    load.ok = true;
    load.load_percent = static_cast<uint32_t>((total_kib - available_kib) * 100 / total_kib);
    return load;
}

bool lower_current_thread_to_idle(uint32_t* error_code)
{
    sched_param param{};
    param.sched_priority = 0;
    const int result = ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
    if (result != 0 && error_code)
        *error_code = static_cast<uint32_t>(result);
    return result == 0;
}

bool flush_file_to_disk(int fd)
{
    return ::fsync(fd) == 0;
}

bool widen_listen_backlog(intptr_t socket_descriptor, int backlog)
{
    // Listening again on a listening socket only sets its queue length.
    return ::listen(static_cast<int>(socket_descriptor), backlog) == 0;
}

bool enable_tcp_keepalive(intptr_t socket_descriptor, int idle_seconds, int interval_seconds, int probe_count)
{
    const int fd = static_cast<int>(socket_descriptor);
    const int on = 1;
    return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0
        && ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_seconds, sizeof idle_seconds) == 0
        && ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_seconds, sizeof interval_seconds) == 0
        && ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probe_count, sizeof probe_count) == 0;
}

int free_descriptors()
{
    constexpr int unlimited = 1 << 20;
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return unlimited;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 0;  // not even the one descriptor for the listing was left
    int open_now = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            ++open_now;
    }
    ::closedir(folder);
    // The listing's own descriptor was counted and is closed again.
    const long long left = static_cast<long long>(limit.rlim_cur) - (open_now - 1);
    return static_cast<int>(std::clamp<long long>(left, 0, unlimited));
}

void install_quit_on_termination()
{
    if (termination_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, termination_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(termination_pipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(termination_pipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action{};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void report_shutdown_saved()
{
    // A signal here waits for the event loop's own shutdown: nothing is ended early.
}

bool allow_foreground_for(uint64_t process_id)
{
    // The window manager decides which window comes forward; a raise request is all.
    Q_UNUSED(process_id);
    return true;
}

} // namespace platform
