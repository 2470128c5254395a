// Child process of the durability test: records count tension samples, one every 3 s of
// a simulated clock, into folder (no chart), says so on stdout and waits to be killed.

#include "data/ko_controller_data.h"
#include "tests/data/data_test_support.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 start = QByteArray(argv[2]).toLongLong();
    const int count = QByteArray(argv[3]).toInt();
    KoControllerData controller(folder);
    qint64 clock = start;
    controller.set_clock([&clock] { return clock; });
    for (const KoTensionSample& sample : data_test::tension_run(start, count)) {
        clock = sample.time;
        controller.add_sample(sample);
    }
    // Only what the writer has finished counts as reported.
    controller.wait_for_saves();
    std::printf("recorded %d\n", count);
    std::fflush(stdout);
    // Blocks until the parent kills the process; returning would save the chunk.
    std::getchar();
    std::_Exit(3);
}
