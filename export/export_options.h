#pragma once
// The command line of warp-export. Pure functions, any thread.

#include <QString>
#include <QStringList>

struct ExportOptions {
    enum class Format { csv, gpx };

    bool help = false;
    QString data_folder;  // empty: the monitor's data folder
    bool by_tow = false;
    int tow = 0;
    qint64 from = 0;
    qint64 to = 0;
    Format format = Format::csv;
    QString out;  // empty: standard output
};

// Reads the arguments after the program name. On failure returns false with a message
// for the user in *error.
bool parse_export_arguments(const QStringList& arguments, ExportOptions* options, QString* error);

// What --help prints.
QString export_usage();
