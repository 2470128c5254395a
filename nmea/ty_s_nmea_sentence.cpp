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

// How the reader sees each byte: data, the field separator, or the end of the data
// (line feed, carriage return, "*").
enum CharacterClass : unsigned char { data_character, field_separator, data_terminator };

struct CharacterTable {
    CharacterClass of[256] = {};
    constexpr CharacterTable()
    {
        of[static_cast<unsigned char>(',')] = field_separator;
        of[static_cast<unsigned char>('\n')] = data_terminator;
        of[static_cast<unsigned char>('\r')] = data_terminator;
        of[static_cast<unsigned char>('*')] = data_terminator;
    }
};
constexpr CharacterTable character_table;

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

// Replaces the text of a reused string. Fields are a few characters long, and clear plus
// push_back stay inline as long as the string's capacity holds the text, where assign
// calls out of line into the library for every field.
template <typename TString>
void copy_text(TString& target, const char* begin, const char* end)
{
    target.clear();
    for (const char* p = begin; p < end; ++p)
        target.push_back(*p);
}

} // namespace

// Reading field after field, each read folding into the checksum what it consumes,
// comes down to this: the reads stop at the first terminator (or the end), every
// character after the start character up to there is consumed, and the fields are that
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
        const CharacterClass kind = character_table.of[static_cast<unsigned char>(*p)];
        if (kind == data_terminator)
            break;
        checksum ^= static_cast<std::uint8_t>(*p);
        if (kind == data_character)
            continue;
        if (address_end == nullptr)
            address_end = p;
        else
            assign_field(count++, piece, p);
        piece = p + 1;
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
    copy_text(talker, begin, begin + talker_length);
    copy_text(sentence, begin + talker_length, address_end);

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
    if (index < fields.size())
        copy_text(fields[index], begin, end);
    else
        fields.emplace_back(begin, static_cast<std::size_t>(end - begin));
}

template struct ty_s_nmea_sentence<std::string>;
