// warp-export: writes a span of the warp monitor's recordings as CSV or GPX. See --help.

#include "export/export_options.h"
#include "export/ko_exporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Exit codes: 1 when the export itself fails, 2 when the arguments cannot be parsed.
constexpr int k_exit_failed = 1;
constexpr int k_exit_bad_argument = 2;

// Converts to the terminal's local encoding and flushes at once, so the text is out before
// anything later is written.
void say(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString default_data_folder()
{
    // The monitor's own folder: the same application name, no organisation.
    QCoreApplication::setApplicationName(QStringLiteral("warp-monitor"));
    // The location contains the application name, so the name has to be set before this call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Both writers return an error text, and main takes an empty one as success.
QString run(KoExporter& exporter, const ExportOptions& options, qint64 from, qint64 to, QIODevice* out)
{
    return options.format == ExportOptions::Format::csv ? exporter.write_csv(from, to, out)
                                                        : exporter.write_gpx(from, to, out);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's own name; the parser gets the user's arguments alone.
    arguments.removeFirst();
    ExportOptions options;
    QString error;
    if (!parse_export_arguments(arguments, &options, &error)) {
        say(stderr, QStringLiteral("warp-export: %1\nTry warp-export --help.\n").arg(error));
        return k_exit_bad_argument;
    }
    if (options.help) {
        say(stdout, export_usage());
        return 0;
    }
    const QString folder = options.data_folder.isEmpty() ? default_data_folder() : options.data_folder;
    if (!QFileInfo(folder).isDir()) {
        say(stderr, QStringLiteral("warp-export: no data folder %1\n").arg(QDir::toNativeSeparators(folder)));
        return k_exit_failed;
    }
    KoExporter exporter(folder);
    qint64 from = options.from;
    qint64 to = options.to;
    // For a tow, tow_span replaces from and to with the tow's own span. Without by_tow the short
    // circuit skips the call and the span from the options stands.
    if (options.by_tow && !exporter.tow_span(options.tow, QDateTime::currentSecsSinceEpoch(), &from, &to, &error)) {
        say(stderr, QStringLiteral("warp-export: %1\n").arg(error));
        return k_exit_failed;
    }
    if (options.out.isEmpty()) {
        // This QFile borrows the already open stdout and does not close it, so the buffered data
        // is flushed by hand below.
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            say(stderr, QStringLiteral("warp-export: cannot write to standard output\n"));
            return k_exit_failed;
        }
        error = run(exporter, options, from, to, &out);
        out.flush();
    } else {
        // Replaced whole or not at all: a failed export leaves no half file behind.
        QSaveFile out(options.out);
        if (!out.open(QIODevice::WriteOnly)) {
            say(stderr, QStringLiteral("warp-export: cannot write %1: %2\n")
                            .arg(QDir::toNativeSeparators(options.out), out.errorString()));
            return k_exit_failed;
        }
        error = run(exporter, options, from, to, &out);
        // Commit runs only after an export without error; otherwise the QSaveFile is destroyed
        // uncommitted and an existing file at that path stays as it was. If the commit fails, its
        // message becomes the error reported below.
        if (error.isEmpty() && !out.commit())
            error = out.errorString();
    }
    // Skipped recordings and markers without a waypoint are notes: they are printed whether or not
    // the export failed and leave the exit code alone. They go to stderr because stdout may be
    // carrying the exported data.
    for (const QString& problem : exporter.problems())
        say(stderr, QStringLiteral("warp-export: skipped %1\n").arg(problem));
    if (exporter.markers_without_position() > 0)
        say(stderr, QStringLiteral("warp-export: %1 event marker(s) without a position have no waypoint\n")
                        .arg(exporter.markers_without_position()));
    if (!error.isEmpty()) {
        say(stderr, QStringLiteral("warp-export: writing failed: %1\n").arg(error));
        return k_exit_failed;
    }
    return 0;
}
