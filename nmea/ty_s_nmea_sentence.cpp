#include "nmea/ty_s_nmea_sentence.h"

#include <cstddef>
#include <cstdint>

namespace {

bool is_terminator(char c)
{
    return c == '\n' || c == '\r' || c == '*';
}

bool is_start_character(char c)
{
    return c == '$' || c == '@' || c == '!';
}

int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One field read from the line: where its text is and how many characters it used up,
// its closing comma included.
struct FieldSpan {
    const char* begin;
    std::size_t length;
    std::size_t consumed;
};

// Reads the field at `p` with `remaining` characters left and folds every character it
// consumes, a closing comma too, into the checksum. A terminator ends the field without
// being consumed, so the caller stops there.
FieldSpan read_field(const char* p, std::size_t remaining, std::uint8_t& checksum)
{
    if (remaining == 0 || is_terminator(*p))
        return {p, 0, 0};
    if (*p == ',') {
        checksum ^= static_cast<std::uint8_t>(',');
        return {p, 0, 1};
    }
    std::size_t length = 0;
    while (length < remaining) {
        const char c = p[length];
        if (c == ',') {
            checksum ^= static_cast<std::uint8_t>(',');
            return {p, length, length + 1};
        }
        if (is_terminator(c))
            return {p, length, length};
        checksum ^= static_cast<std::uint8_t>(c);
        ++length;
    }
    return {p, length, length};
}

// The two characters after "*": a first hex digit is required, a second one is optional.
bool read_checksum(const char* p, int& value)
{
    const int high = hex_digit_value(p[0]);
    if (high < 0)
        return false;
    const int low = hex_digit_value(p[1]);
    value = low < 0 ? high : high * 16 + low;
    return true;
}

} // namespace

template <typename TString>
bool ty_s_nmea_sentence<TString>::parse(const TString& text)
{
    if (text.empty())
        return false;
    std::size_t start = 0;
    while (start < text.size() && !is_start_character(text[start]))
        ++start;
    if (start + 1 >= text.size())
        return false;

    const char* p = text.data() + start + 1;
    const char* const end = text.data() + text.size();
    std::uint8_t checksum = 0;

    const FieldSpan address = read_field(p, static_cast<std::size_t>(end - p), checksum);
    std::size_t talker_length;
    if (address.consumed == 6)
        talker_length = 2;
    else if (address.consumed == 7)
        talker_length = 3;
    else
        return false;
    talker.assign(address.begin, talker_length);
    sentence.assign(address.begin + talker_length, address.length - talker_length);
    p += address.consumed;

    // Field strings are assigned in place so their storage is reused from line to line.
    std::size_t count = 0;
    for (;;) {
        const FieldSpan field = read_field(p, static_cast<std::size_t>(end - p), checksum);
        if (count < fields.size())
            fields[count].assign(field.begin, field.length);
        else
            fields.emplace_back(field.begin, field.length);
        ++count;
        p += field.consumed;
        if (field.consumed == 0)
            break;
    }
    // The read that stopped added an empty field; it stays only after a trailing comma.
    if (p[-1] != ',')
        --count;
    fields.resize(count);

    if (end - p >= 3 && *p == '*') {
        int expected = 0;
        if (!read_checksum(p + 1, expected))
            return false;
        return expected == checksum;
    }
    return true;
}

template struct ty_s_nmea_sentence<std::string>;
