#pragma once
// The command frames of the meter's JSON-stream protocol: the send-period commands and
// the length reset, each with the check value configured for it in the settings.
// GUI thread only (reads the settings store).

#include <QByteArray>
#include <QSet>
#include <QString>

class TensionCommandFrames {
public:
    // The send-period command for a poll interval of 250, 500, 750 or 1000 ms; an empty
    // array for any other interval (the meter knows no other period).
    QByteArray interval_frame(int interval_ms);
    QByteArray reset_lengths_frame();

    // One frame: start marker, 16-bit little-endian length field, marker, the ten-byte
    // check value and the command text followed by a line feed.
    static QByteArray build_frame(const QByteArray& json, quint16 length_field, const QByteArray& check);

    // The ten bytes of a check value written as twenty hexadecimal digits, or an empty
    // array when the text is anything else.
    static QByteArray parse_check_value(const QString& text);

    static constexpr int check_value_size = 10;

private:
    // The check value stored under the key; zeros, logged once per bad value, when the
    // stored text is not twenty hexadecimal digits.
    QByteArray check_value(const QString& key);

    QSet<QString> m_reported_bad_values;
};
