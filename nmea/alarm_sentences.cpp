/*
 * Builds the outgoing ALR sentence and parses incoming ACK sentences, both resting on the same XOR
 * checksum. Outgoing text is reduced to plain characters first, so it cannot break the field
 * layout. Incoming lines pass a cheap address test, then the checksum, and only then is the alarm
 * number read.
 */
#include "nmea/alarm_sentences.h"

#include "records/nmea_hex_digit.h"

#include <QDateTime>

#include <cstring>

namespace alarm_sentences {

namespace {

constexpr int text_limit = 30;

bool reserved(char c)
{
    return c == '$' || c == '*' || c == ',' || c == '!' || c == '\\' || c == '^' || c == '~';
}

QByteArray plain_text(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        if (out.size() == text_limit)
            break;
        const ushort u = c.unicode();
        // Replaced one for one, so a line break becomes a blank, and a character outside the basic
        // plane, being two UTF-16 units, becomes two.
        out.append(u >= 0x20 && u < 0x7f && !reserved(char(u)) ? char(u) : ' ');
    }
    return out;
}

QByteArray utc_time(qint64 ms)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    const QTime time = t.time();
    return QByteArray::number(time.hour()).rightJustified(2, '0') + QByteArray::number(time.minute()).rightJustified(2, '0')
           + QByteArray::number(time.second()).rightJustified(2, '0') + '.'
           + QByteArray::number(time.msec() / 10).rightJustified(2, '0');
}

}  // namespace

quint8 checksum(const QByteArray& body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return sum;
}

QByteArray alr(const AlarmReport& report)
{
    // A number that does not fit three digits is sent as 000, which keeps the field width fixed.
    const int number = report.number >= 0 && report.number <= 999 ? report.number : 0;
    const QByteArray body = "IIALR," + utc_time(report.changed_ms) + ','
                            + QByteArray::number(number).rightJustified(3, '0') + ','
                            + (report.condition ? 'A' : 'V') + ',' + (report.acknowledged ? 'A' : 'V') + ','
                            + plain_text(report.text);
    return '$' + body + '*' + QByteArray::number(checksum(body), 16).toUpper().rightJustified(2, '0') + "\r\n";
}

Ack read_ack(const QByteArray& raw)
{
    // Every input line passes here: anything else is turned away without a copy.
    if (raw.size() < 7 || raw[0] != '$' || std::memcmp(raw.constData() + 3, "ACK,", 4) != 0)
        return {};
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const int star = line.indexOf('*');
    // The star must be third from the end: "$IIACK,001*hh" has 13 characters with the star at
    // index 10.
    if (star < 0 || star + 3 != line.size())
        return {Ack::Malformed, 0};
    const int high = nmea_hex_digit(line[star + 1]);
    const int low = nmea_hex_digit(line[star + 2]);
    if (high < 0 || low < 0)
        return {Ack::Malformed, 0};
    if (checksum(line.mid(1, star - 1)) != quint8(high * 16 + low))
        return {Ack::BadChecksum, 0};
    const QByteArray field = line.mid(7, star - 7);
    bool ok = false;
    const int number = field.toInt(&ok);
    if (field.isEmpty() || field.size() > 3 || !ok || number < 0)
        return {Ack::Malformed, 0};
    // toInt() also takes a sign, so "+12" gets this far and is refused here; "7" and "007" both
    // give 7.
    for (char c : field) {
        if (c < '0' || c > '9')
            return {Ack::Malformed, 0};
    }
    return {Ack::Valid, number};
}

}  // namespace alarm_sentences
