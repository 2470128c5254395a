#pragma once
// The thin layer over the operating system: ids, version, memory counters, thread
// priority and the termination signals. Every function may be called on any thread,
// except install_quit_on_termination(), which belongs to the GUI thread.

#include <QString>
#include <cstdint>

namespace platform {

struct OsVersion {
    bool ok = false;
    QString system_name;    // "Windows", "Linux": the word that starts the banner line
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t error_code = 0; // the system's error code when !ok
};

struct ProcessMemory {
    bool ok = false;
    uint64_t peak_mib = 0;    // peak resident (working) set, whole MiB, truncated
    uint64_t current_mib = 0; // current resident (working) set, whole MiB, truncated
};

struct SystemMemoryLoad {
    bool ok = false;
    uint32_t load_percent = 0; // share of physical memory in use
};

uint64_t current_process_id();
uint64_t current_thread_id();

OsVersion os_version();
ProcessMemory process_memory();
SystemMemoryLoad system_memory_load();

// Lowers the calling thread to the idle scheduling class; false when the system refused,
// with the system's error code in *error_code when given.
bool lower_current_thread_to_idle(uint32_t* error_code = nullptr);

// Lets a listening socket queue this many connections not yet accepted (the system may
// cap it lower); false where the system cannot change it after listening started.
bool widen_listen_backlog(intptr_t socket_descriptor, int backlog);

// Asks the system to put what was written through the open file descriptor fd on the
// disk before returning, so a power cut cannot lose it; false when the system refused.
bool flush_file_to_disk(int fd);

// Turns on TCP keepalive for a connected socket: after idle_seconds without traffic the
// system probes the peer every interval_seconds and closes the connection after
// probe_count unanswered probes (where the system fixes the count itself, its own), so a
// peer that vanished without closing is noticed within minutes. False when refused.
bool enable_tcp_keepalive(intptr_t socket_descriptor, int idle_seconds, int interval_seconds, int probe_count);

// How many more files, sockets and pipes the process may open before the system refuses
// (the per-process limit less those open now); a large number where the system sets no
// such limit. A thread costs one as well: every Qt thread opens its event dispatcher's
// wake-up descriptor, and the program aborts when it cannot.
int free_descriptors();

// Makes a termination request from the system (SIGINT/SIGTERM, a console close or
// log-off) end the Qt event loop as QCoreApplication::quit() does, so the regular
// shutdown runs. Call once, after the application object exists.
void install_quit_on_termination();

// Tells a termination request waiting for it that the settings and recordings are saved.
// Windows ends a process as soon as its console handler returns from a close, log-off
// or shutdown event, so the handler waits (bounded) for this; elsewhere it does nothing.
void report_shutdown_saved();

// Lets the process with this id bring its window to the front, where the system keeps
// that right for the process the user started last; false where it refused.
bool allow_foreground_for(uint64_t process_id);

} // namespace platform
