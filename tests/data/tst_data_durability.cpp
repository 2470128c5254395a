// What reaches the disk when things go wrong: a recorder killed outright, and a file
// system that fills up under a chunk being saved.

#include "data/ko_controller_data.h"
#include "tests/data/data_test_support.h"
#include "tests/support/full_filesystem.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace data_test;

namespace {

constexpr qint64 k_t0 = 1600000000;

// A sample with every block, so a minute of them at 1 s is a few kilobytes.
KoTensionSample full_sample(qint64 time)
{
    KoTensionSample s = tension_sample(time, 1000 + int(time - k_t0));
    s.position = {true, 0, 5530.5, -2010.25};
    s.speed = {true, 0, 4.0f};
    s.course = {true, 0, 90.0f};
    return s;
}

} // namespace

class TestDataDurability : public QObject {
    Q_OBJECT
private slots:
    // Killed with SIGKILL: everything up to the last 60 s save reads back.
    void killed_recorder_keeps_its_last_minute_save()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(KO_DATA_RECORDER_CHILD), {folder, QString::number(k_t0), QStringLiteral("100")});
        QVERIFY(child.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("recorded 100\n")) {
            QVERIFY2(child.waitForReadyRead(30000), "the recorder did not report");
            said += child.readAllStandardOutput();
        }
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Saves at 60, 120, 180 and 240 s of the clock: samples 0 to 80.
        const QVector<KoTensionSample> on_disk = read_tension_file(folder + QString::number(k_t0) + ".ndat");
        const QVector<KoTensionSample> sent = tension_run(k_t0, 81);
        QCOMPARE(on_disk.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(on_disk[i].time, sent[i].time);
            QCOMPARE(on_disk[i].tension.l_tension, sent[i].tension.l_tension);
        }
        QVERIFY(!QFileInfo::exists(folder + QString::number(k_t0) + ".ldat"));
    }

    // A full disk: the old file stays whole, the chunk stays unsaved, one log line;
    // once there is room again the next save writes everything.
    void full_disk_keeps_the_old_file()
    {
        ko_test::FullFilesystem disk(256 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        const QString folder = disk.path() + QLatin1Char('/');
        const QString path = folder + QString::number(k_t0) + ".ndat";
        qint64 clock = k_t0;
        {
            KoControllerData controller(folder);
            controller.set_clock([&clock] { return clock; });
            const auto record_until = [&](qint64 end) {
                for (; clock <= end; ++clock)
                    controller.add_sample(full_sample(clock));
            };
            record_until(k_t0 + 60);
            controller.wait_for_saves();
            const QByteArray first_save = read_bytes(path);
            QCOMPARE(read_tension_file(path).size(), 61);

            MessageCounter failures(QStringLiteral("KoChunkData::save_data: Не удалось открыть файл для записи."));
            QSignalSpy told(&controller, &KoControllerBase::sg_save_failed);
            QVERIFY(disk.fill(4096));
            record_until(k_t0 + 180);
            controller.wait_for_saves();
            // A failed save is told, with the system's reason.
            QTRY_VERIFY(told.count() >= 1);
            QVERIFY2(!told.first().first().toString().isEmpty(), "no reason given");
            QCOMPARE(read_bytes(path), first_save);
            QVERIFY(controller.current_chunk()->has_unsaved());
            QCOMPARE(failures.count(), 1);
            const QStringList left = QDir(folder).entryList({QStringLiteral("*.ndat*")}, QDir::Files);
            QCOMPARE(left, QStringList{QFileInfo(path).fileName()});

            disk.drain();
            record_until(k_t0 + 240);
            controller.wait_for_saves();
            QCOMPARE(read_tension_file(path).size(), 241);
            QVERIFY(!controller.current_chunk()->has_unsaved());
            QCOMPARE(failures.count(), 1);
            const int told_while_full = told.count();
            record_until(k_t0 + 250);
            controller.wait_for_saves();
            QCOMPARE(told.count(), told_while_full);
        }
        // Destroying the controller writes the rest.
        QCOMPARE(read_tension_file(path).size(), 251);
    }
};

QTEST_GUILESS_MAIN(TestDataDurability)
#include "tst_data_durability.moc"
