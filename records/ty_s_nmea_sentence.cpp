#include "records/ty_s_nmea_sentence.h"

#include "records/nmea_hex_digit.h"

#include <cstddef>
#include <cstdint>

namespace {

bool is_start_character(char c)
{
    return c == '$' || c == '@' || c == '!';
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
    const int high = nmea_hex_digit(p[0]);
    if (high < 0)
        return false;
    const int low = nmea_hex_digit(p[1]);
    value = low < 0 ? high : high * 16 + low;
    return true;
}

// Replaces the text of a reused string. Clear and push_back stay inline as long as the
// string's capacity holds the text, where assign calls out of line into the library.
template <typename TString>
void copy_text(TString& target, const char* begin, const char* end)
{
    target.clear();
    for (const char* p = begin; p < end; ++p)
        target.push_back(*p);
}

bool is_data_character(char c)
{
    return character_table.of[static_cast<unsigned char>(c)] == data_character;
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

    const char* p = begin;
    while (p < end && is_data_character(*p))
        checksum ^= static_cast<std::uint8_t>(*p++);
    const char* const address_end = p;
    const bool has_fields = p < end && *p == ',';
    const std::size_t address_length = static_cast<std::size_t>(address_end - begin);
    const std::size_t consumed = address_length + (has_fields ? 1 : 0);
    if (consumed != 6 && consumed != 7)
        return false;
    const std::size_t talker_length = consumed == 6 ? 2 : 3;
    copy_text(talker, begin, begin + talker_length);
    copy_text(sentence, begin + talker_length, address_end);

    // One pass over the data: fold the checksum and append each character to the field
    // it belongs to; the field strings keep their storage from line to line.
    std::size_t count = 0;
    if (has_fields) {
        checksum ^= static_cast<std::uint8_t>(*p++);
        TString* field = &reused_field(count++);
        for (; p < end; ++p) {
            const CharacterClass kind = character_table.of[static_cast<unsigned char>(*p)];
            if (kind == data_terminator)
                break;
            checksum ^= static_cast<std::uint8_t>(*p);
            if (kind == field_separator)
                field = &reused_field(count++);
            else
                field->push_back(*p);
        }
    }
    fields.resize(count);

    const char* const stop = p;
    if (end - stop >= 3 && *stop == '*') {
        int expected = 0;
        if (!read_checksum(stop + 1, expected))
            return false;
        return expected == checksum;
    }
    return true;
}

template <typename TString>
TString& ty_s_nmea_sentence<TString>::reused_field(std::size_t index)
{
    if (index < fields.size()) {
        fields[index].clear();
        return fields[index];
    }
    return fields.emplace_back();
}

template struct ty_s_nmea_sentence<std::string>;
