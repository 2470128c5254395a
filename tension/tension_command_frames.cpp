/*
 * Builds the byte frames that set the meter's send period or reset its lengths. A request picks
 * its text and length field, fetches the check value from the settings and joins them in
 * build_frame(). The bad values already logged are the only state kept between calls.
 */
#include "tension/tension_command_frames.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QDebug>

namespace {

struct IntervalCommand {
    int interval_ms;
    const char* json;
    QLatin1String check_key;
};

// The meter expects the length field 43 on all four period commands, even on the
// 1000 ms one whose text is a byte longer.
constexpr quint16 interval_length_field = 43;
// Equals the ten check bytes, the 17 characters of the reset text and the line feed.
constexpr quint16 reset_length_field = 28;

// The number in each text is a tenth of the interval in milliseconds.
const IntervalCommand interval_commands[] = {
    {250, R"({"TimeSnd":"25","onSend":"true"})", settings_key::tension_check_250},
    {500, R"({"TimeSnd":"50","onSend":"true"})", settings_key::tension_check_500},
    {750, R"({"TimeSnd":"75","onSend":"true"})", settings_key::tension_check_750},
    {1000, R"({"TimeSnd":"100","onSend":"true"})", settings_key::tension_check_1000},
};

// Needed because QByteArray::fromHex() skips characters that are not hexadecimal instead of
// failing.
bool is_hex_digit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

// Only an exact match counts: 600 ms gives an empty array, and no check value is read.
QByteArray TensionCommandFrames::interval_frame(int interval_ms)
{
    for (const IntervalCommand& command : interval_commands) {
        if (command.interval_ms == interval_ms)
            return build_frame(command.json, interval_length_field, check_value(command.check_key));
    }
    return {};
}

QByteArray TensionCommandFrames::reset_lengths_frame()
{
    return build_frame(R"({"rstLen":"true"})", reset_length_field,
                       check_value(settings_key::tension_check_rst_len));
}

// The length field is written as given and not compared with the sizes of the parts, so the caller
// must pass the one that fits the command.
QByteArray TensionCommandFrames::build_frame(const QByteArray& json, quint16 length_field, const QByteArray& check)
{
    QByteArray frame;
    frame.reserve(6 + check.size() + json.size() + 1);
    frame.append(char(0xFF)).append(char(0xFE));
    // Low byte first: 43 goes out as 2B 00.
    frame.append(char(length_field & 0xFF)).append(char(length_field >> 8));
    frame.append(char(0xFE)).append(char(0xFD));
    frame.append(check);
    frame.append(json);
    frame.append('\n');
    return frame;
}

QByteArray TensionCommandFrames::parse_check_value(const QString& text)
{
    if (text.size() != 2 * check_value_size)
        return {};
    for (QChar c : text) {
        if (!is_hex_digit(c))
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

// Read from the settings on each call, so a changed value applies to the next frame. The result is
// ten bytes in either case, which keeps the text at its place in the frame.
QByteArray TensionCommandFrames::check_value(const QString& key)
{
    const QString text = settings_value(key).toString();
    QByteArray check = parse_check_value(text);
    if (check.isEmpty()) {
        // Key and text together identify a report, so a repeated command does not log it again but
        // a different bad text does.
        const QString report = key + QLatin1Char('=') + text;
        if (!m_reported_bad_values.contains(report)) {
            m_reported_bad_values.insert(report);
            qWarning().noquote() << QStringLiteral("TensionCommandFrames.check_value: значение ключа %1 не из двадцати "
                                                   "шестнадцатеричных цифр (\"%2\"), отправляются нули")
                                        .arg(key, text);
        }
        check = QByteArray(check_value_size, '\0');
    }
    return check;
}
