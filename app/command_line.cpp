#include "app/command_line.h"

CommandLine::CommandLine(const QStringList& arguments)
{
    m_parser.setApplicationDescription(QStringLiteral(
        "The bridge-side monitor of a trawler's two winch warps: tension, length and block speed\n"
        "of both warps with the vessel and trawl values, alarms, charts and recordings."));
    const QCommandLineOption help = m_parser.addHelpOption();
    const QCommandLineOption version = m_parser.addVersionOption();
    m_parser.addPositionalArgument(QStringLiteral("dev"),
                                   QStringLiteral("Developer mode: debug lines in the log, and the source file\n"
                                                  "and line of every warning."),
                                   QStringLiteral("[dev]"));
    m_parser.addPositionalArgument(QStringLiteral("panel"),
                                   QStringLiteral("Messages go to the standard error output instead of log.txt."),
                                   QStringLiteral("[panel]"));
    // Every argument that is not an option of ours is ignored, as the words always were:
    // an unknown option is no reason to keep the monitor off the bridge screen.
    (void)m_parser.parse(arguments);
    m_help = m_parser.isSet(help) || m_parser.isSet(QStringLiteral("help-all"));
    m_version = m_parser.isSet(version);
}

QString CommandLine::version()
{
    return QStringLiteral(KO_PROJECT_VERSION);
}

QString CommandLine::version_text()
{
    return QStringLiteral("warp-monitor %1\n").arg(version());
}
