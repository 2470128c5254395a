#include "platform/platform.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <winsock2.h>
#include <mstcpip.h>
#include <io.h>
#include <windows.h>
#include <psapi.h>

namespace platform {
namespace {

// RtlGetVersion is not subject to the manifest-based version lie of GetVersionEx.
using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

// GetProcAddress gives every export the one type FARPROC; the caller names the export's
// real signature. The way through Qt's generic QFunctionPointer, void (*)(), is the
// conversion compilers accept between unrelated function types without a complaint.
template <typename Function>
Function exported_function(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<QFunctionPointer>(GetProcAddress(module, name)));
}

// Set once the shutdown has saved; a close, log-off or shutdown event waits for it.
HANDLE shutdown_saved_event = nullptr;
// The system allows about five seconds before it ends the process anyway.
constexpr DWORD k_shutdown_wait_ms = 4500;

void quit_event_loop()
{
    // Runs on a system thread: hand the quit to the GUI thread's event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

BOOL WINAPI on_console_event(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        quit_event_loop();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        quit_event_loop();
        if (shutdown_saved_event)
            WaitForSingleObject(shutdown_saved_event, k_shutdown_wait_ms);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

uint64_t current_process_id()
{
    return GetCurrentProcessId();
}

uint64_t current_thread_id()
{
    return GetCurrentThreadId();
}

OsVersion os_version()
{
    OsVersion version;
    version.system_name = QStringLiteral("Windows");
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtl_get_version = ntdll ? exported_function<RtlGetVersionFunction>(ntdll, "RtlGetVersion") : nullptr;
    if (!rtl_get_version) {
        version.error_code = GetLastError();
        return version;
    }
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtl_get_version(&info) != 0) {
        version.error_code = GetLastError();
        return version;
    }
    version.ok = true;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    version.build = info.dwBuildNumber;
    return version;
}

ProcessMemory process_memory()
{
    ProcessMemory memory;
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return memory;
    memory.ok = true;
    memory.peak_mib = static_cast<uint64_t>(counters.PeakWorkingSetSize) >> 20;
    memory.current_mib = static_cast<uint64_t>(counters.WorkingSetSize) >> 20;
    return memory;
}

SystemMemoryLoad system_memory_load()
{
    SystemMemoryLoad load;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return load;
    load.ok = true;
    load.load_percent = status.dwMemoryLoad;
    return load;
}

bool lower_current_thread_to_idle(uint32_t* error_code)
{
    if (SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE) != 0)
        return true;
    if (error_code)
        *error_code = static_cast<uint32_t>(GetLastError());
    return false;
}

bool flush_file_to_disk(int fd)
{
    return _commit(fd) == 0;
}

bool widen_listen_backlog(intptr_t socket_descriptor, int backlog)
{
    // Winsock keeps the queue length of the first listen() of a socket.
    Q_UNUSED(socket_descriptor);
    Q_UNUSED(backlog);
    return false;
}

bool enable_tcp_keepalive(intptr_t socket_descriptor, int idle_seconds, int interval_seconds, int probe_count)
{
    // Windows sends its own fixed number of probes (ten).
    Q_UNUSED(probe_count);
    tcp_keepalive settings {};
    settings.onoff = 1;
    settings.keepalivetime = static_cast<ULONG>(idle_seconds) * 1000;
    settings.keepaliveinterval = static_cast<ULONG>(interval_seconds) * 1000;
    DWORD returned = 0;
    return WSAIoctl(static_cast<SOCKET>(socket_descriptor), SIO_KEEPALIVE_VALS, &settings, sizeof settings, nullptr,
                    0, &returned, nullptr, nullptr)
        == 0;
}

int free_descriptors()
{
    // Handles and sockets have no per-process limit that a port set could reach.
    return 1 << 20;
}

void install_quit_on_termination()
{
    if (!shutdown_saved_event)
        shutdown_saved_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void report_shutdown_saved()
{
    if (shutdown_saved_event)
        SetEvent(shutdown_saved_event);
}

bool allow_foreground_for(uint64_t process_id)
{
    return AllowSetForegroundWindow(static_cast<DWORD>(process_id)) != 0;
}

} // namespace platform
