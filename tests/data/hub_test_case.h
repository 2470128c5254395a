#pragma once
// The fixture both hub tests share: a fresh data folder with its settings store for each
// test, so no chunk of another test is loaded, and hubs that run by a clock the test sets.

#include "data/ko_data_source.h"
#include "data/ko_log_cleaner.h"
#include "tests/support/app_data_folder.h"

#include <QObject>
#include <QtTest>

#include <memory>

class HubTestCase : public QObject {
    Q_OBJECT

protected:
    static constexpr qint64 start_time = 1700000000;  // a four-hour boundary is at 1700006400
    qint64 m_now = start_time;

    std::unique_ptr<KoDataSource> make_hub()
    {
        auto hub = std::make_unique<KoDataSource>();
        hub->set_clock([this] { return m_now; });
        // The cleaner of the construction works by the wall clock, to which the recordings
        // of these tests are old: it has finished before they are made.
        const auto cleaners = [&hub] { return hub->findChildren<KoLogCleaner*>().size(); };
        if (!QTest::qWaitFor([&] { return cleaners() == 0; }, 5000))
            qWarning("the cleaner of the construction has not finished");
        return hub;
    }

private slots:
    void init()
    {
        m_data_home = std::make_unique<ko_test::AppDataFolder>();
        QVERIFY(m_data_home->is_valid());
        m_now = start_time;
    }

    void cleanup() { m_data_home.reset(); }

private:
    std::unique_ptr<ko_test::AppDataFolder> m_data_home;
};
