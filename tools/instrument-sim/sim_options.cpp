/*
 * Turns the command line into a checked SimOptions. Parser declares the options with their default
 * texts; SimOptions::parse() reads them back and converts them one by one, handing links and
 * faults to their own parsers, and stops at the first error. Defaults run through the same checks
 * as typed values. The result is built in a local object and copied out at the end, so a failed
 * parse leaves the caller's options as they were.
 */
#include "tools/instrument-sim/sim_options.h"

#include <QCommandLineParser>

namespace {

// The order is that of TensionMeter::CheckValues: the position of a name here becomes the position
// of its value there. Swapping two names would give the meter the wrong check values for both
// commands.
const char* const kCheckOptions[TensionMeter::kCommandCount] = {
    "tension-check-250", "tension-check-500", "tension-check-750", "tension-check-1000", "tension-check-rst-len"};
// At this limit a round of sentences goes out every 20 ms. The help of --nmea-rate repeats the
// number as text, so change both together.
const double kMaxNmeaRate = 50.0;

// Decoded as Latin-1, so keep the text to plain ASCII.
const char* const kDescription =
    "Speaks the warp tension meter's two protocols and the NMEA 0183 talkers (GPS, heading,\n"
    "echo sounder, trawl sensors) over real links, playing a deterministic tow.\n"
    "\n"
    "Links (hosts are IPv4 addresses, 127.0.0.1 when left out; port 0 picks a free port):\n"
    "  none                              no such link\n"
    "  pty                               a pseudo-terminal; its path is printed\n"
    "  tcp-server:[HOST:]PORT            listen there; the monitor connects as a client\n"
    "  udp:[LHOST:]LOCAL:[HOST:]REMOTE   send to REMOTE from LOCAL; take in only what\n"
    "                                    comes from REMOTE\n"
    "\n"
    "Faults: a comma-separated list of KIND[:EVERY[:LENGTH]], KIND one of silence, garbage,\n"
    "bad-checksum, split, disconnect, hookup. A fault happens every EVERY seconds of the tow\n"
    "(default 20), first at second EVERY, and lasts LENGTH seconds (default 3, for split and\n"
    "bad-checksum 1, for hookup 20); for garbage LENGTH is the size of the burst in bytes\n"
    "(default 64). On a pseudo-terminal a disconnect makes the meter deaf and mute. A hookup\n"
    "(meter faults) catches the trawl while towing: one warp's tension, port and starboard\n"
    "in turn, climbs 0.1-0.4 t/s while the vessel loses way, then the trawl comes free.\n"
    "\n"
    "Trace: one line per second of the tow, key=value pairs: the meter's values as sent\n"
    "(pwrR LenR pwrL LenL for the JSON stream, kgR kgL for the line protocol) and the\n"
    "NMEA values as the sentences carry them.";

// Holds the options as members so that the same objects serve to register them and to look their
// values up. The defaults are texts, as if typed by the user, and have to pass the checks in
// SimOptions::parse().
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{"h", "help"}, "Show this help."};
    QCommandLineOption meter{"meter", "The meter's protocol: json (the JSON stream, default) or line.", "json|line", "json"};
    QCommandLineOption meter_link{"meter-link", "The meter's link (default tcp-server:11002).", "link", "tcp-server:11002"};
    QCommandLineOption nmea_link{"nmea-link", "The NMEA talkers' link (default udp:0:11001).", "link", "udp:0:11001"};
    QCommandLineOption nmea_rate{"nmea-rate", "Rounds of NMEA sentences per second (default 1, at most 50).", "rate", "1"};
    QCommandLineOption seed{"seed", "The tow to play (default 1): the same seed, the same tow.", "n", "1"};
    QCommandLineOption faults{"faults", "Faults on both links.", "list"};
    QCommandLineOption meter_faults{"meter-faults", "Faults on the meter's link only.", "list"};
    QCommandLineOption nmea_faults{"nmea-faults", "Faults on the NMEA link only.", "list"};
    QCommandLineOption verbose{"verbose", "Print everything sent."};
    QCommandLineOption trace{"trace", "Write the values of every second to this file.", "file"};
    QList<QCommandLineOption> checks;

    Parser()
    {
        parser.setApplicationDescription(QString::fromLatin1(kDescription));
        parser.addOptions({help, meter, meter_link, nmea_link, nmea_rate, seed, faults, meter_faults, nmea_faults,
            verbose, trace});
        for (const char* name : kCheckOptions) {
            checks << QCommandLineOption(QString::fromLatin1(name),
                QStringLiteral("Check value of a command frame, 20 hexadecimal digits (default zeros)."), "hex",
                QStringLiteral("00000000000000000000"));
            // The list keeps the order of kCheckOptions, on which SimOptions::parse() relies when
            // it collects the values.
            parser.addOption(checks.last());
        }
    }
};

// Accepts exactly 20 hexadecimal digits, which make ten bytes, and leaves `check` untouched
// otherwise. The digits are tested by hand because QByteArray::fromHex() skips characters it does
// not know: a typing error would give a shorter value instead of an error.
bool parse_check(const QString& text, QByteArray* check)
{
    static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
    if (text.size() != 20)
        return false;
    for (const QChar c : text) {
        if (!digits.contains(c))
            return false;
    }
    *check = QByteArray::fromHex(text.toLatin1());
    return true;
}

// Puts the faults for both links in front of the link's own list. With --faults silence:30 and
// --meter-faults garbage the meter gets "silence:30,garbage" and the NMEA link "silence:30". The
// comma is added when both parts have text, so no empty entry arises. A failure in the meter's
// list keeps the NMEA list from being parsed.
bool parse_faults(const Parser& p, SimOptions* options, QString* error)
{
    const QString both = p.parser.value(p.faults);
    const auto join = [&both](const QString& own) { return both.isEmpty() ? own : own.isEmpty() ? both : both + ',' + own; };
    return FaultSchedule::parse(join(p.parser.value(p.meter_faults)), &options->meter_faults, error)
        && FaultSchedule::parse(join(p.parser.value(p.nmea_faults)), &options->nmea_faults, error);
}

// Sets the error text and returns false, so that a failed check can leave in one statement.
bool fail(QString* error, const QString& text)
{
    *error = text;
    return false;
}

} // namespace

bool SimOptions::parse(const QStringList& arguments, SimOptions* options, QString* error)
{
    Parser p;
    SimOptions parsed;
    // parse() reports a bad option through its result; QCommandLineParser::process() would print
    // the error and end the program itself.
    if (!p.parser.parse(arguments))
        return fail(error, p.parser.errorText());
    if (!p.parser.positionalArguments().isEmpty())
        return fail(error, QStringLiteral("Unexpected argument '%1'.").arg(p.parser.positionalArguments().first()));
    // Help is just recorded here and left to the caller. The checks below still run, so --help
    // together with a bad --seed ends in an error.
    parsed.help = p.parser.isSet(p.help);

    const QString meter = p.parser.value(p.meter);
    // The comparison is exact: "JSON" in capitals is refused.
    if (meter != QLatin1String("json") && meter != QLatin1String("line"))
        return fail(error, QStringLiteral("--meter: '%1' is no protocol: use json or line.").arg(meter));
    parsed.meter_protocol = meter == QLatin1String("line") ? TensionMeter::Protocol::Line : TensionMeter::Protocol::JsonStream;

    QString link_error;
    if (!LinkSetup::parse(p.parser.value(p.meter_link), &parsed.meter_link, &link_error))
        return fail(error, QStringLiteral("--meter-link: ") + link_error);
    if (!LinkSetup::parse(p.parser.value(p.nmea_link), &parsed.nmea_link, &link_error))
        return fail(error, QStringLiteral("--nmea-link: ") + link_error);

    bool ok = false;
    parsed.nmea_rate = p.parser.value(p.nmea_rate).toDouble(&ok);
    if (!ok || !(parsed.nmea_rate > 0) || parsed.nmea_rate > kMaxNmeaRate)
        return fail(error, QStringLiteral("--nmea-rate: '%1' is no rate above 0 and up to %2.")
                               .arg(p.parser.value(p.nmea_rate))
                               .arg(kMaxNmeaRate));
    // toUInt() clears `ok` for a sign, a fraction or a number beyond 32 bits, so such a seed is
    // refused and not wrapped into another tow.
    parsed.seed = p.parser.value(p.seed).toUInt(&ok);
    if (!ok)
        return fail(error, QStringLiteral("--seed: '%1' is no whole number from 0 to 4294967295.").arg(p.parser.value(p.seed)));

    QString fault_error;
    if (!parse_faults(p, &parsed, &fault_error))
        return fail(error, fault_error);

    for (const QCommandLineOption& option : p.checks) {
        QByteArray check;
        if (!parse_check(p.parser.value(option), &check))
            return fail(error, QStringLiteral("--%1: '%2' is not 20 hexadecimal digits.")
                                   .arg(option.names().first(), p.parser.value(option)));
        // One value is appended per option, given or not, so the list ends up with kCommandCount
        // entries.
        parsed.check_values << check;
    }
    parsed.verbose = p.parser.isSet(p.verbose);
    parsed.trace_path = p.parser.value(p.trace);
    *options = parsed;
    return true;
}

QString SimOptions::help_text()
{
    // A fresh parser is enough: the text comes from the options its constructor adds, not from any
    // arguments.
    Parser p;
    return p.parser.helpText();
}
