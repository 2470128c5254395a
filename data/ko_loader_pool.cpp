/*
 * Runs queued jobs on a fixed set of threads, with one mutex over all shared state. A worker moves
 * a ticket from m_jobs to m_running in one locked step, so cancel_or_wait() finds it in one of
 * them or knows it has ended.
 */
#include "data/ko_loader_pool.h"

#include <QThread>

#include <algorithm>

KoLoaderPool& KoLoaderPool::instance()
{
    // One reported core still gives two threads, and sixteen give eight.
    static KoLoaderPool pool(std::clamp(QThread::idealThreadCount(), 2, 8));
    return pool;
}

KoLoaderPool::KoLoaderPool(int thread_count)
{
    for (int i = 0; i < thread_count; ++i)
        m_threads.emplace_back([this] { run(); });
}

KoLoaderPool::~KoLoaderPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

KoLoaderPool::Ticket KoLoaderPool::start(std::function<void()> job)
{
    Ticket ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ticket = ++m_next_ticket;
        m_jobs.push_back({ticket, std::move(job)});
    }
    m_wake.notify_one();
    return ticket;
}

void KoLoaderPool::cancel_or_wait(Ticket ticket)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto queued = std::find_if(m_jobs.begin(), m_jobs.end(), [ticket](const Job& job) { return job.ticket == ticket; });
    if (queued != m_jobs.end()) {
        m_jobs.erase(queued);
        return;
    }
    m_ended.wait(lock, [this, ticket] { return m_running.count(ticket) == 0; });
}

void KoLoaderPool::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running.insert(job.ticket);
        lock.unlock();
        job.work();
        // Destroys the job's captures before its ticket leaves m_running, so nothing of the job is
        // left when cancel_or_wait() returns.
        job.work = nullptr;
        lock.lock();
        m_running.erase(job.ticket);
        // Wakes all waiters, since each may wait for a different ticket.
        m_ended.notify_all();
    }
}
