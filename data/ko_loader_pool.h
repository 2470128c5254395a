#pragma once
// The few threads that read data files for the chunks: a window over many files queues
// their reads here instead of starting a thread per file. start() and cancel_or_wait()
// on any thread; jobs run on the pool's threads.

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class KoLoaderPool {
public:
    using Ticket = quint64;

    // The one pool of the process; its threads end when the program does.
    static KoLoaderPool& instance();

    explicit KoLoaderPool(int thread_count);
    ~KoLoaderPool();
    KoLoaderPool(const KoLoaderPool&) = delete;
    KoLoaderPool& operator=(const KoLoaderPool&) = delete;

    Ticket start(std::function<void()> job);
    // Forgets the job if it has not begun; otherwise waits until it has ended. Afterwards
    // the job is not running and never will.
    void cancel_or_wait(Ticket ticket);

private:
    struct Job {
        Ticket ticket;
        std::function<void()> work;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    std::deque<Job> m_jobs;
    std::set<Ticket> m_running;
    Ticket m_next_ticket = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
