#pragma once
// Base of the NMEA decoders: the talker and formatter filter with its priority level, and
// the field readers the decoders share. The object is its own relaxation timer: every
// 5 s without a decoded sentence the next formatter of the list becomes acceptable.
// GUI thread only.

#include "records/ty_s_nmea_sentence.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NmeaDataHelper : public QTimer {
    Q_OBJECT
public:
    using Sentence = ty_s_nmea_sentence<std::string>;

    static constexpr int relaxation_interval_ms = 5000;

    // A sentence's talker and formatter packed into numbers (a text of up to seven
    // characters and its length). Every line meets all nine decoders, so the serial model
    // packs them once per line.
    struct AddressKeys {
        std::uint64_t talker;
        std::uint64_t formatter;
        static AddressKeys of(const Sentence& ns);
    };

    // A decoder's own sources: the talkers, the formatters best first, and whether a
    // sentence of those formatters is taken from every talker.
    struct Sources {
        QStringList talkers;
        QStringList formatters;
        bool any_talker = false;
    };

    // Starts with the own sources as the filter.
    NmeaDataHelper(const Sources& own_sources, QObject* parent);

    // The decoder's own talkers and formatters with the priority fallback.
    void apply_auto_filter();
    // Accepts only these talkers and formatters, best formatter first. Either list empty:
    // nothing is accepted until the next call.
    void set_filter(const QStringList& talkers, const QStringList& sentences);

    // What sl_process_sentence does, with the keys of the sentence already packed. The
    // filter test is inline: most lines are of no interest to most decoders.
    void offer(const Sentence& ns, const AddressKeys& keys)
    {
        const int index = accepted_index(keys);
        if (index >= 0)
            take(ns, index);
    }

public slots:
    void sl_process_sentence(const ty_s_nmea_sentence<std::string>& _m_ns);

protected:
    // Emits at most one record; true when it did. Called only for sentences with data.
    virtual bool decode(const Sentence& ns) = 0;

    // Field n; an empty field when a line cut short has fewer fields. Inline: the
    // decoders read several fields of every sentence they accept.
    static const std::string& field(const Sentence& ns, std::size_t n)
    {
        return n < ns.fields.size() ? ns.fields[n] : no_field();
    }
    // Numbers as the C library's strtof/strtod/strtol read them in the C locale: leading
    // blanks skipped, the longest numeric prefix taken. False for an empty field, no
    // number, a value out of range or not finite.
    static bool read_float(const std::string& text, float& value);
    static bool read_double(const std::string& text, double& value);
    static bool read_int(const std::string& text, int& value);
    // Text comparison that stays inline: comparing a std::string with a C string calls
    // into the library, and the decoders compare every accepted sentence a few times.
    static bool same(const std::string& text, std::string_view expected)
    {
        return std::string_view(text) == expected;
    }
    // A status field passes when it is empty or begins with "A".
    static bool status_ok(const std::string& text);
    // Metres from the depth sentences' triplet: metres, else feet, else fathoms.
    static bool read_depth_triplet(const Sentence& ns, float& metres);
    // The fields of the trawl sensor system's MSD sentence that the decoders read.
    struct MsdFields {
        const std::string& place;     // "PD" port door, "SD" starboard door
        const std::string& quantity;  // "DPT" depth, "OPN" opening, "XST" and "XPT" spread
        const std::string& value;     // the number, read by read_float
    };
    static MsdFields msd_fields(const Sentence& ns) { return {field(ns, 1), field(ns, 3), field(ns, 5)}; }

private slots:
    void sl_on_next_sentence();

private:
    // Index of the formatter among the acceptable ones, -1 when the sentence is not
    // accepted (talker, level or formatter).
    int accepted_index(const AddressKeys& keys) const
    {
        if (!m_own_sources.any_talker && !talker_allowed(keys.talker))
            return -1;
        return formatter_index(keys.formatter);
    }
    bool talker_allowed(std::uint64_t talker) const
    {
        for (const std::uint64_t key : m_talker_keys) {
            if (key == talker)
                return true;
        }
        return false;
    }
    // Only the formatters at indices 0 to the level count; a level of -1 accepts none.
    int formatter_index(std::uint64_t formatter) const
    {
        const int accepted = std::min(m_level + 1, static_cast<int>(m_sentence_keys.size()));
        for (int i = 0; i < accepted; ++i) {
            if (m_sentence_keys[static_cast<std::size_t>(i)] == formatter)
                return i;
        }
        return -1;
    }
    // The level moves to the formatter, then the sentence is decoded.
    void take(const Sentence& ns, int index);
    static const std::string& no_field();
    void restart_relaxation();

    // The talkers and formatters packed into numbers, best formatter first: every line
    // meets all nine decoders, and a talker or formatter is at most four characters long.
    std::vector<std::uint64_t> m_talker_keys;
    std::vector<std::uint64_t> m_sentence_keys;
    int m_level = -1;
    const Sources m_own_sources;
    QElapsedTimer m_since_restart;
};
