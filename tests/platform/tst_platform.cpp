/*
 * Checks the process, memory, priority and signal functions of the platform layer against what Qt
 * and the kernel say about the same process. Two cases run a function on a second QThread and
 * compare its result with the calling thread. The last case changes the process itself: it
 * installs the termination handling and then raises real signals while the event loop runs.
 */
#include "platform/platform.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sched.h>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void ids_name_this_process_and_thread()
    {
        QCOMPARE(platform::current_process_id(), static_cast<uint64_t>(QCoreApplication::applicationPid()));
        const uint64_t main_thread = platform::current_thread_id();
        QCOMPARE(main_thread, platform::current_process_id());  // Linux: the main thread's id is the pid
        uint64_t worker_thread = 0;
        QThread* worker = QThread::create([&] { worker_thread = platform::current_thread_id(); });
        worker->start();
        // The finished wait puts the worker's write before the reads below, so a plain integer is
        // enough.
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(worker_thread != 0);
        QVERIFY(worker_thread != main_thread);
    }

    void os_version_reads_the_kernel()
    {
        const platform::OsVersion version = platform::os_version();
        QVERIFY(version.ok);
        QCOMPARE(version.system_name, QStringLiteral("Linux"));
        QVERIFY(version.major >= 3);
    }

    void memory_counters_are_plausible()
    {
        const platform::ProcessMemory memory = platform::process_memory();
        QVERIFY(memory.ok);
        QVERIFY(memory.current_mib >= 1);
        QVERIFY(memory.peak_mib >= memory.current_mib);

        const platform::SystemMemoryLoad load = platform::system_memory_load();
        QVERIFY(load.ok);
        QVERIFY(load.load_percent <= 100);
    }

    void thread_goes_to_idle_priority()
    {
        // No scheduling policy has the value -1, so a worker that stores nothing cannot pass for
        // SCHED_IDLE.
        int policy = -1;
        bool lowered = false;
        QThread* worker = QThread::create([&] {
            lowered = platform::lower_current_thread_to_idle();
            // Pid 0 means the calling thread, so the question has to be asked inside the worker.
            policy = sched_getscheduler(0);
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(lowered);
        QCOMPARE(policy, SCHED_IDLE);
        QVERIFY(sched_getscheduler(0) != SCHED_IDLE);  // the caller's thread only
    }

    void termination_signal_ends_the_event_loop()
    {
        platform::install_quit_on_termination();
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        // Should the signal not arrive, the loop ends with another code after a while.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(42); });
        QCOMPARE(QCoreApplication::exec(), 0);

        // The handling must outlive its first use. The 10-second timer from above is still pending
        // and bounds this loop too.
        QTimer::singleShot(0, [] { ::raise(SIGINT); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
