/*
 * Replays the simulator's console to get the readings the monitor should have taken in. The
 * constructor tracks connected clients line by line and hands the sent pieces that count to
 * take_bytes(), which appends them to m_pending and lets the parser of the chosen protocol cut
 * complete messages out; what is incomplete stays for the next piece. A reading keeps the arrival
 * time and link session of the piece that completed it. check_against_trace() compares the
 * finished list with the simulator's own record.
 */
#include "meter_transcript.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

// The meter's counts per raw tension unit, as the monitor converts them.
constexpr double raw_per_count = 0.2384188064754548;
constexpr int shortest_json_object = 41;
constexpr int line_answer_size = 22;

const QString sent_prefix = QStringLiteral("meter > ");
const QRegularExpression binary_piece(QStringLiteral("^\\[(\\d+) bytes\\] ([0-9a-f ]*)$"));

// Turns the console's two-character escapes for carriage return and line feed back into single
// bytes. Latin-1 keeps one byte per character, so lengths stay right.
QByteArray unescape(const QString& printed)
{
    QByteArray bytes = printed.toLatin1();
    bytes.replace("\\r", "\r");
    bytes.replace("\\n", "\n");
    return bytes;
}

// Applied before the length check, so a carriage return or stray control byte inside a line does
// not spoil it.
QByteArray printable_only(const QByteArray& line)
{
    QByteArray clean;
    for (const char c : line) {
        if (c >= 0x20 && c <= 0x7E)
            clean.append(c);
    }
    return clean;
}

// A hexadecimal field of the line protocol, read the way QByteArray::fromHex pairs digits.
int hex_field(const QByteArray& field)
{
    // Four digits give two bytes, high first: 01F4 is 1 * 256 + 244 = 500. fromHex skips
    // characters that are not digits, so a damaged field can yield one byte, taken as the high
    // one, or none, which reads as 0.
    const QByteArray bytes = QByteArray::fromHex(field);
    if (bytes.size() >= 2)
        return quint8(bytes.at(0)) * 256 + quint8(bytes.at(1));
    return bytes.isEmpty() ? 0 : quint8(bytes.at(0)) * 256;
}

// One map per line of the trace; pairs without an integer value are left out. A file that cannot
// be opened gives an empty list, and then the first reading already fails the check.
QVector<QHash<QString, int>> read_trace(const QString& path)
{
    QVector<QHash<QString, int>> seconds;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return seconds;
    while (!file.atEnd()) {
        QHash<QString, int> values;
        for (const QByteArray& pair : file.readLine().trimmed().split(' ')) {
            const QList<QByteArray> key_value = pair.split('=');
            bool ok = false;
            const int value = key_value.value(1).toInt(&ok);
            if (key_value.size() == 2 && ok)
                values.insert(QString::fromLatin1(key_value.at(0)), value);
        }
        seconds.append(values);
    }
    return seconds;
}

// Only the keys of the sample are compared; the second may hold others.
bool carries(const QHash<QString, int>& second, const QHash<QString, int>& sample)
{
    for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
        if (second.value(it.key(), -1) != it.value())
            return false;
    }
    return true;
}

QString describe(const QHash<QString, int>& values)
{
    QStringList pairs;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pairs << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    pairs.sort();
    return pairs.join(' ');
}

} // namespace

MeterTranscript::MeterTranscript(Protocol protocol, const QVector<SimLine>& console)
    : m_protocol(protocol)
{
    // Over TCP the bytes reach the monitor only while it is connected; a pseudo-terminal
    // (no client notices) always carries them.
    int clients = 0;
    bool counts_clients = false;
    for (const SimLine& line : console) {
        if (line.text.startsWith(QLatin1String("meter: client")) && line.text.endsWith(QLatin1String(" connected"))) {
            counts_clients = true;
            ++clients;
            // Goes up and is not lowered again, so readings on either side of a reconnection
            // differ in session, by which ExpectedOutput empties its window.
            ++m_link_session;
        } else if (line.text == QLatin1String("meter: client disconnected")) {
            --clients;
        } else if (line.text == QLatin1String("meter: link dropped")) {
            clients = 0;
        } else if (line.text.startsWith(sent_prefix) && (!counts_clients || clients > 0)) {
            const QString printed = line.text.mid(sent_prefix.size());
            const QRegularExpressionMatch binary = binary_piece.match(printed);
            if (binary.hasMatch()) {
                // Counted before the check below: a burst the monitor drops unread is still one
                // that was sent.
                ++m_garbage_bursts;
                // The monitor cuts its input into lines only from its first poll on, and
                // drops what came before as raw blocks; only a poll draws an answer.
                if (m_protocol == Protocol::Line && !m_answered)
                    continue;
                take_bytes(QByteArray::fromHex(binary.captured(2).toLatin1()), line.at_ms);
            } else {
                m_answered = true;
                take_bytes(unescape(printed), line.at_ms);
            }
        }
    }
}

void MeterTranscript::take_bytes(const QByteArray& bytes, qint64 at_ms)
{
    m_pending += bytes;
    if (m_protocol == Protocol::JsonStream)
        take_json(at_ms);
    else
        take_lines(at_ms);
}

// An object runs from its opening key to the first closing brace. Bytes in front of it are removed
// with it, and an object still without its brace stays in m_pending, which is how split messages
// come together.
void MeterTranscript::take_json(qint64 at_ms)
{
    for (;;) {
        const int start = m_pending.indexOf("{\"pwrR\":");
        const int end = start < 0 ? -1 : m_pending.indexOf('}', start);
        if (end < 0)
            return;
        const QByteArray object = m_pending.mid(start, end - start + 1);
        m_pending.remove(0, end + 1);
        const QJsonObject values = QJsonDocument::fromJson(object).object();
        if (object.size() < shortest_json_object || values.size() != 4)
            continue; // the monitor waits for more and then takes the next object instead
        MeterSample sample;
        for (const QString& key : values.keys())
            sample.trace_values.insert(key, values.value(key).toInt());
        // Truncated toward zero: a count of 100 gives 23.84 and so 23.
        sample.r_raw = int(std::trunc(sample.trace_values.value("pwrR") * raw_per_count));
        sample.l_raw = int(std::trunc(sample.trace_values.value("pwrL") * raw_per_count));
        sample.r_length = qint16(sample.trace_values.value("LenR"));
        sample.l_length = qint16(sample.trace_values.value("LenL"));
        sample.at_ms = at_ms;
        sample.link_session = m_link_session;
        m_readings.append(sample);
    }
}

void MeterTranscript::take_lines(qint64 at_ms)
{
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray line = printable_only(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (line.size() != line_answer_size)
            continue;
        MeterSample sample;
        // Fields of four digits start at 0, 5, 10 and 15 with one character between them; the last
        // three of the 22 characters are not read.
        sample.r_raw = hex_field(line.mid(0, 4));
        sample.l_raw = hex_field(line.mid(5, 4));
        // Lengths are signed 16-bit values: FFFE is 65534 and becomes -2.
        sample.r_length = qint16(hex_field(line.mid(10, 4)));
        sample.l_length = qint16(hex_field(line.mid(15, 4)));
        sample.trace_values = {{"kgR", sample.r_raw}, {"kgL", sample.l_raw},
                               {"LenR", sample.r_length}, {"LenL", sample.l_length}};
        sample.at_ms = at_ms;
        sample.link_session = m_link_session;
        m_readings.append(sample);
    }
}

QString MeterTranscript::check_against_trace(const QString& trace_path) const
{
    const QVector<QHash<QString, int>> seconds = read_trace(trace_path);
    int second = 0;
    for (int i = 0; i < m_readings.size(); ++i) {
        const QHash<QString, int>& sample = m_readings.at(i).trace_values;
        // The search only moves forward and stays on the second it found, so several readings may
        // match one second but none an earlier one.
        while (second < seconds.size() && !carries(seconds.at(second), sample))
            ++second;
        if (second == seconds.size())
            return QStringLiteral("reading %1 (%2) is no later second of the trace (%3 seconds)")
                .arg(i)
                .arg(describe(sample))
                .arg(seconds.size());
    }
    return QString();
}
