/*
 * Turns the argument list into an ExportOptions, or into one message about the first problem
 * found. The loop takes an option name, checks that it is known and new, fetches its value through
 * take_value() and converts it in the branch for that name. Rules that concern several options
 * together are checked only after the loop, when the set of names seen is complete. A request for
 * help ends the parsing at once.
 */
#include "export/export_options.h"

#include "export/export_text.h"

#include <QSet>

namespace {

// "--name value" or "--name=value"; *at moves past what was taken.
bool take_value(const QStringList& arguments, int* at, const QString& name, QString* value, QString* error)
{
    const QString& argument = arguments.at(*at);
    // The caller has cut the name at the first '=', so a longer argument has that sign right after
    // the name. "--out=" therefore yields an empty value, which is left to the option's own branch
    // to refuse.
    if (argument.size() > name.size() && argument.at(name.size()) == QLatin1Char('=')) {
        *value = argument.mid(name.size() + 1);
        return true;
    }
    // The next argument is taken whatever it looks like: "--out --tow" makes "--tow" the file
    // name. Moving *at onto the value lets the loop's own increment step past it.
    if (*at + 1 >= arguments.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    *value = arguments.at(++*at);
    return true;
}

// Cuts at the first '=', so "--from=5" gives "--from" and a value may contain further equals
// signs.
QString option_name(const QString& argument)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    return equals < 0 ? argument : argument.left(equals);
}

} // namespace

QString export_usage()
{
    return QStringLiteral(
        "Usage: warp-export [--data DIR] (--from TIME --to TIME | --tow N) --format csv|gpx [--out FILE]\n"
        "\n"
        "Writes the recorded tows of the warp monitor as CSV or GPX.\n"
        "\n"
        "  --data DIR      the monitor's data folder (default: the monitor's own)\n"
        "  --from TIME     first second of the span, included\n"
        "  --to TIME       last second of the span, included\n"
        "                  TIME: Unix seconds or YYYY-MM-DDTHH:MM:SSZ (UTC)\n"
        "  --tow N         the span of tow N of the tow log (tows.jsonl); an open tow up to now\n"
        "  --format F      csv: one row per recorded tension sample (RFC 4180, header row,\n"
        "                  decimal point, an empty field where a value was not valid);\n"
        "                  gpx: GPX 1.1, one track of the valid positions and a waypoint for\n"
        "                  each event marker\n"
        "  --out FILE      write to FILE (replaced whole at the end) instead of standard output\n"
        "  --help          this text\n"
        "\n"
        "CSV columns: time_utc, port_tension_t, starboard_tension_t, port_length_m,\n"
        "starboard_length_m, port_block_speed_kn, starboard_block_speed_kn, latitude_deg,\n"
        "longitude_deg, sog_kn, cog_deg, headrope_depth_m, opening_m, horizontal_opening_m,\n"
        "port_door_depth_m, starboard_door_depth_m, bottom_depth_m (the trawl values and the\n"
        "bottom depth of the nearest earlier sample within 5 s).\n"
        "\n"
        "The data folder is only read. Exit codes: 0 written, 1 the export failed,\n"
        "2 a bad argument.\n");
}

bool parse_export_arguments(const QStringList& arguments, ExportOptions* options, QString* error)
{
    *options = ExportOptions();
    QSet<QString> seen;
    bool format_given = false;
    for (int at = 0; at < arguments.size(); ++at) {
        const QString name = option_name(arguments.at(at));
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            // Returns true without the checks below, so with help set the other fields may be
            // incomplete and must not be taken as a valid request.
            options->help = true;
            return true;
        }
        // A new option needs an entry here and a branch of its own below; without the branch it
        // would fall into the final else and be stored as the output file.
        static const QStringList known = {QStringLiteral("--data"), QStringLiteral("--from"), QStringLiteral("--to"),
                                          QStringLiteral("--tow"),  QStringLiteral("--format"), QStringLiteral("--out")};
        if (!known.contains(name)) {
            *error = QStringLiteral("unknown argument: %1").arg(arguments.at(at));
            return false;
        }
        // Giving an option twice is an error, so a later value never silently replaces an earlier
        // one.
        if (seen.contains(name)) {
            *error = QStringLiteral("%1 given twice").arg(name);
            return false;
        }
        seen.insert(name);
        QString value;
        if (!take_value(arguments, &at, name, &value, error))
            return false;
        if (name == QLatin1String("--data")) {
            if (value.isEmpty()) {
                *error = QStringLiteral("--data needs a folder");
                return false;
            }
            options->data_folder = value;
        } else if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
            qint64 seconds = 0;
            if (!export_text::parse_time(value, &seconds)) {
                *error = QStringLiteral("%1: not a time: %2 (Unix seconds or YYYY-MM-DDTHH:MM:SSZ)").arg(name, value);
                return false;
            }
            (name == QLatin1String("--from") ? options->from : options->to) = seconds;
        } else if (name == QLatin1String("--tow")) {
            bool ok = false;
            options->tow = value.toInt(&ok);
            // Converting the number back and comparing refuses spellings that toInt() accepts,
            // such as "+5" or "007".
            if (!ok || options->tow < 1 || QString::number(options->tow) != value) {
                *error = QStringLiteral("--tow: not a tow number: %1").arg(value);
                return false;
            }
            options->by_tow = true;
        } else if (name == QLatin1String("--format")) {
            if (value == QLatin1String("csv")) {
                options->format = ExportOptions::Format::csv;
            } else if (value == QLatin1String("gpx")) {
                options->format = ExportOptions::Format::gpx;
            } else {
                *error = QStringLiteral("--format: csv or gpx, not %1").arg(value);
                return false;
            }
            // Needed because format already starts as csv, so the field alone cannot show whether
            // the user chose it.
            format_given = true;
        } else {
            if (value.isEmpty()) {
                *error = QStringLiteral("--out needs a file name");
                return false;
            }
            options->out = value;
        }
    }
    // Presence is read from the names seen, not from the values, because 0 is a valid time and
    // also the default.
    const bool has_from = seen.contains(QStringLiteral("--from"));
    const bool has_to = seen.contains(QStringLiteral("--to"));
    if (options->by_tow && (has_from || has_to)) {
        *error = QStringLiteral("--tow and --from/--to exclude each other");
        return false;
    }
    // Reached only when a tow is not mixed with a span, so what remains is a missing end or no
    // span at all.
    if (!options->by_tow && !(has_from && has_to)) {
        *error = QStringLiteral("give both --from and --to, or --tow");
        return false;
    }
    // Equal times pass: both ends are included, so they make a span of one second.
    if (!options->by_tow && options->from > options->to) {
        *error = QStringLiteral("--from lies after --to");
        return false;
    }
    if (!format_given) {
        *error = QStringLiteral("--format csv or --format gpx is needed");
        return false;
    }
    return true;
}
