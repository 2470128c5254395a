#pragma once
// What the operator can ask on the command line: --help and --version, which print and
// end the program before any window or port exists, and the words "dev" and "panel".
// The parse needs no application object; help_text() needs a QCoreApplication.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class CommandLine {
public:
    explicit CommandLine(const QStringList& arguments);

    bool wants_help() const { return m_help; }
    bool wants_version() const { return m_version; }
    // The text --help prints.
    QString help_text() const { return m_parser.helpText(); }
    static QString version_text();
    // The program's version, the one of the build.
    static QString version();

private:
    QCommandLineParser m_parser;
    bool m_help = false;
    bool m_version = false;
};
