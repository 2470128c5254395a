// instrument-sim: the warp tension meter and the NMEA talkers for the monitor, without
// a vessel. Runs until it is ended (Ctrl+C, SIGTERM).

#include "tools/instrument-sim/instrument_simulator.h"
#include "tools/instrument-sim/sim_options.h"
#include "tools/instrument-sim/sim_report.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("instrument-sim"));

    SimOptions options;
    QString error;
    if (!SimOptions::parse(QCoreApplication::arguments(), &options, &error)) {
        std::fprintf(stderr, "%s\nTry --help.\n", error.toUtf8().constData());
        return 2;
    }
    if (options.help) {
        std::fputs(SimOptions::help_text().toUtf8().constData(), stdout);
        return 0;
    }

    SimReport report(options.verbose);
    InstrumentSimulator simulator(options, &report);
    error = simulator.start();
    if (!error.isEmpty()) {
        report.problem(error);
        return 1;
    }
    report.notice(QStringLiteral("ready"));
    return application.exec();
}
