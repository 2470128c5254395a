// Child process of the alarm log test: appends alarm events to the log named on the
// command line as fast as it can, until it is killed (or a bound is reached).

#include "data/alarm_journal.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    AlarmJournal journal(QString::fromLocal8Bit(argv[1]));
    const qint64 start = 1'766'000'000'000;
    for (int i = 0; i < 2'000'000; ++i) {
        AlarmEvent event{start + i, 1 + i % 24, AlarmEvent::Kind(i % 3), i % 3 == 0 ? i * 0.5 : NAN};
        if (!journal.append(event))
            return 3;
        if (i == 100) {
            std::printf("appending\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
