#pragma once
// One parsed NMEA 0183 sentence: the reader fills it from a received line, the decoders
// read it. Used with the standard string type only; the reader is compiled into the
// records library. Any thread, one owner.

#include <QMetaType>

#include <string>
#include <vector>

template <typename TString>
struct ty_s_nmea_sentence {
    std::vector<TString> fields;  // data fields after the address, an empty field is ""
    TString talker;               // "GP" of "GPRMC"; three characters for a six-character address
    TString sentence;             // the formatter, "RMC"

    // Fills the sentence from one line and verifies the checksum when the line has one.
    // False when the line holds no usable sentence; the fields are then meaningless.
    // Reuses the strings already held, so a sentence parsed into again allocates nothing.
    bool parse(const TString& text);

private:
    // Field string number index, emptied, reusing the one of an earlier line if there is one.
    TString& reused_field(std::size_t index);
};

extern template struct ty_s_nmea_sentence<std::string>;

Q_DECLARE_METATYPE(ty_s_nmea_sentence<std::string>)
