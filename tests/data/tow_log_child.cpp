// Child process of the tow log test: appends markers to the log given, numbered from 0,
// says on stdout how many it has appended every hundred, and goes on until it is killed.

#include "data/ko_tow_log.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    KoTowLog log(QString::fromLocal8Bit(argv[1]));
    // A long text, so that a line takes more than one page and a torn write would show.
    const QString padding(KoTowLog::k_max_text_chars - 12, QLatin1Char('x'));
    for (qint64 i = 0;; ++i) {
        KoTowMarker marker;
        marker.time = 1700000000 + i;
        marker.kind = KoMarkerKind(i % 5);
        marker.text = QStringLiteral("%1 %2").arg(i, 10, 10, QLatin1Char('0')).arg(padding);
        marker.position = {true, 54.5, -20.25};
        if (!log.append_marker(marker).isEmpty())
            return 3;
        if (i % 100 == 99) {
            std::printf("appended %lld\n", static_cast<long long>(i + 1));
            std::fflush(stdout);
        }
    }
}
