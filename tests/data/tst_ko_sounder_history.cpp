// The sounding history and the lookup of the sounding a given time ago.

#include "data/ko_sounder_history.h"

#include <QtTest>

#include <optional>

// Checks which stored sounding depth_at picks for a target time, and which entries the history
// keeps. Qt Test runs depth_at once for each row of depth_at_data, with a fresh history each time;
// the other tests append their own entries. The metatype declaration comes first because
// std::optional<float> is used as a data column type.
Q_DECLARE_METATYPE(std::optional<float>)

class TestKoSounderHistory : public QObject {
    Q_OBJECT
private slots:
    void depth_at_data()
    {
        // Soundings at 100, 110, 110 and 120 s with depths 1, 2, 3 and 4 m.
        QTest::addColumn<qint64>("target");
        QTest::addColumn<std::optional<float>>("depth");
        // The qint64 and optional wrappers are needed: a row's value must have exactly its
        // column's type, and a plain 99 would be an int.
        QTest::newRow("before the oldest") << qint64(99) << std::optional<float>();
        QTest::newRow("at the oldest") << qint64(100) << std::optional<float>(1);
        QTest::newRow("between two") << qint64(105) << std::optional<float>(1);
        QTest::newRow("at a later sounding takes the one before") << qint64(110) << std::optional<float>(1);
        // The first entry not earlier than 111 is the one at 120, so the answer is the entry
        // before it, the second of the two at 110.
        QTest::newRow("after equal times takes the last of them") << qint64(111) << std::optional<float>(3);
        QTest::newRow("at the newest") << qint64(120) << std::optional<float>(3);
        QTest::newRow("after the newest") << qint64(121) << std::optional<float>();
    }

    void depth_at()
    {
        QFETCH(qint64, target);
        QFETCH(std::optional<float>, depth);
        KoSounderHistory history;
        history.append(100, 1);
        history.append(110, 2);
        history.append(110, 3);
        history.append(120, 4);
        QCOMPARE(history.depth_at(target), depth);
    }

    void empty_history_has_no_depth()
    {
        KoSounderHistory history;
        QCOMPARE(history.depth_at(0), std::optional<float>());
        QCOMPARE(history.depth_at(1000), std::optional<float>());
        history.append(5, 1);
        history.clear();
        QCOMPARE(history.depth_at(5), std::optional<float>());
    }

    void keeps_the_newest_3599()
    {
        KoSounderHistory history;
        for (int i = 0; i < 6000; ++i)
            history.append(i, float(i));
        QCOMPARE(history.size(), 3599);
        // Times 0 to 5999 went in, so 2401 is the oldest left and, having no predecessor, answers
        // with its own depth; 2400 is already gone.
        QCOMPARE(history.depth_at(6000 - 3599), std::optional<float>(6000 - 3599));
        QCOMPARE(history.depth_at(6000 - 3600), std::optional<float>());
    }

    void clock_set_back_drops_the_entries_after_it()
    {
        KoSounderHistory history;
        history.append(100, 1);
        history.append(200, 2);
        history.append(300, 3);
        // Going back to 150 removes 200 and 300 and leaves 100 and 150, so 160 now lies past the
        // newest entry.
        history.append(150, 4);
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.depth_at(160), std::optional<float>());
        QCOMPARE(history.depth_at(150), std::optional<float>(1));
    }
};

QTEST_APPLESS_MAIN(TestKoSounderHistory)
#include "tst_ko_sounder_history.moc"
