#include "nmea/ty_s_nmea_sentence.h"

#include <cstddef>
#include <cstdint>

namespace {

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

// Reading field after field, each read folding into the checksum what it consumes,
// comes down to this: the reads stop at the first terminator (or the end), every
// character from the start character up to there is consumed, and the fields are that
// text split at its commas. The address is the first piece; without a comma after it
// the sentence has no fields, and a trailing comma leaves a last empty field.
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

    const char* const begin = text.data() + start + 1;
    const char* const end = text.data() + text.size();
    std::uint8_t checksum = 0;

    // One pass: fold the checksum, split at commas. The first piece is the address; the
    // pieces after it are assigned in place, so field strings keep their storage from
    // line to line.
    const char* piece = begin;
    const char* address_end = nullptr;
    std::size_t count = 0;
    const char* p = begin;
    for (; p < end; ++p) {
        const char c = *p;
        // Every character above "," is data: digits, letters, ".", "-". One comparison
        // settles most of the line.
        if (static_cast<unsigned char>(c) <= static_cast<unsigned char>(',')) {
            if (c == '*' || c == '\r' || c == '\n')
                break;
            if (c == ',') {
                checksum ^= static_cast<std::uint8_t>(',');
                if (address_end == nullptr)
                    address_end = p;
                else
                    assign_field(count++, piece, p);
                piece = p + 1;
                continue;
            }
        }
        checksum ^= static_cast<std::uint8_t>(c);
    }
    const char* const stop = p;
    const bool has_fields = address_end != nullptr;
    if (has_fields)
        assign_field(count++, piece, stop);
    else
        address_end = stop;
    fields.resize(count);

    const std::size_t address_length = static_cast<std::size_t>(address_end - begin);
    const std::size_t consumed = address_length + (has_fields ? 1 : 0);
    if (consumed != 6 && consumed != 7)
        return false;
    const std::size_t talker_length = consumed == 6 ? 2 : 3;
    talker.assign(begin, talker_length);
    sentence.assign(begin + talker_length, address_length - talker_length);

    if (end - stop >= 3 && *stop == '*') {
        int expected = 0;
        if (!read_checksum(stop + 1, expected))
            return false;
        return expected == checksum;
    }
    return true;
}

template <typename TString>
void ty_s_nmea_sentence<TString>::assign_field(std::size_t index, const char* begin, const char* end)
{
    const std::size_t length = static_cast<std::size_t>(end - begin);
    if (index < fields.size())
        fields[index].assign(begin, length);
    else
        fields.emplace_back(begin, length);
}

template struct ty_s_nmea_sentence<std::string>;
