// The loader pool: a job not yet begun can be called off, a running one is waited for,
// and many jobs share the few threads.

#include "data/ko_loader_pool.h"

#include <QtTest>

#include <atomic>
#include <future>

class TestKoLoaderPool : public QObject {
    Q_OBJECT
private slots:
    void queued_job_is_called_off_running_job_is_waited_for()
    {
        KoLoaderPool pool(1);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<void> started;
        std::atomic<bool> first_ended{false};
        std::atomic<bool> second_ran{false};
        const KoLoaderPool::Ticket first = pool.start([&] {
            started.set_value();
            released.wait();
            first_ended = true;
        });
        const KoLoaderPool::Ticket second = pool.start([&] { second_ran = true; });
        started.get_future().wait();
        pool.cancel_or_wait(second);
        release.set_value();
        pool.cancel_or_wait(first);
        QVERIFY(first_ended);
        // With the only thread free again, a later job still runs; the called-off one not.
        std::promise<void> third_done;
        pool.start([&] { third_done.set_value(); });
        third_done.get_future().wait();
        QVERIFY(!second_ran);
    }

    void many_jobs_on_few_threads()
    {
        KoLoaderPool pool(3);
        std::atomic<int> done{0};
        std::vector<KoLoaderPool::Ticket> tickets;
        for (int i = 0; i < 500; ++i)
            tickets.push_back(pool.start([&done] { ++done; }));
        for (KoLoaderPool::Ticket ticket : tickets)
            pool.cancel_or_wait(ticket);
        // Whatever was called off never runs later: only the new jobs add up.
        const int finished = done;
        for (int i = 0; i < 20; ++i)
            pool.start([&done] { ++done; });
        QTRY_COMPARE(done.load(), finished + 20);
    }
};

QTEST_APPLESS_MAIN(TestKoLoaderPool)
#include "tst_ko_loader_pool.moc"
