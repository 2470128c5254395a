/*
 * Prints the simulator's lines to the console, turning raw bytes into displayable text on the way
 * and passing problems on as a signal too.
 */
#include "tools/instrument-sim/sim_report.h"

#include <cstdio>

namespace {

void write_line(FILE* stream, const QString& line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    // Flushed line by line, so that a program reading the output through a pipe sees it at once.
    std::fflush(stream);
}

bool is_plain_text(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // Bytes from 0x80 up fail this test whether char is signed (negative) or unsigned (above
        // 0x7E).
        const bool printable = c >= 0x20 && c <= 0x7E;
        if (!printable && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

} // namespace

SimReport::SimReport(bool verbose, QObject* parent)
    : QObject(parent)
    , m_verbose(verbose)
{
}

void SimReport::notice(const QString& line)
{
    write_line(stdout, line);
}

void SimReport::sent(const QString& origin, const QByteArray& bytes)
{
    if (m_verbose)
        write_line(stdout, origin + QStringLiteral(" > ") + printable(bytes));
}

void SimReport::problem(const QString& line)
{
    write_line(stderr, line);
    emit sg_problem(line);
}

QString SimReport::printable(const QByteArray& bytes)
{
    // One odd byte turns the whole block to hexadecimal: 00 FF gives "[2 bytes] 00 ff", while "D"
    // and a carriage return stay text.
    if (!is_plain_text(bytes))
        return QStringLiteral("[%1 bytes] %2").arg(bytes.size()).arg(QString::fromLatin1(bytes.toHex(' ')));
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}
