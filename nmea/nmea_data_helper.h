#pragma once
// Base of the NMEA decoders: the talker and formatter filter with its priority level, and
// the field readers the decoders share. The object is its own relaxation timer: every
// 5 s without a decoded sentence the next formatter of the list becomes acceptable.
// GUI thread only.

#include "nmea/ty_s_nmea_sentence.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

class NmeaDataHelper : public QTimer {
    Q_OBJECT
public:
    using Sentence = ty_s_nmea_sentence<std::string>;

    static constexpr int relaxation_interval_ms = 5000;

    explicit NmeaDataHelper(QObject* parent = nullptr);

    // The decoder's own talkers and formatters with the priority fallback.
    virtual void apply_auto_filter() = 0;
    // Accepts only these talkers and formatters, best formatter first. Either list empty:
    // nothing is accepted until the next call.
    void set_filter(const QStringList& talkers, const QStringList& sentences);

public slots:
    void sl_process_sentence(const ty_s_nmea_sentence<std::string>& _m_ns);

protected:
    // Emits at most one record; true when it did. Called only for sentences with data.
    virtual bool decode(const Sentence& ns) = 0;

    // Set by the speed decoder, which takes its formatters from every talker.
    void set_any_talker(bool any_talker) { m_any_talker = any_talker; }

    // Field n, or field 0 when the sentence has fewer fields.
    static const std::string& field(const Sentence& ns, std::size_t n);
    // Numbers as the C library's strtof/strtod/strtol read them in the C locale: leading
    // blanks skipped, the longest numeric prefix taken. False for an empty field, no
    // number, a value out of range or not finite.
    static bool read_float(const std::string& text, float& value);
    static bool read_double(const std::string& text, double& value);
    static bool read_int(const std::string& text, int& value);
    // A status field passes when it is empty or begins with "A".
    static bool status_ok(const std::string& text);
    // Metres from the depth sentences' triplet: metres, else feet, else fathoms.
    static bool read_depth_triplet(const Sentence& ns, float& metres);

private slots:
    void sl_on_next_sentence();

private:
    bool talker_allowed(const std::string& talker) const;
    int formatter_index(const std::string& formatter) const;
    void restart_relaxation();

    QStringList m_talkers;
    QStringList m_sentences;
    int m_level = -1;
    bool m_any_talker = false;
    // The same lists packed into numbers: every line meets all nine decoders, and a
    // talker or formatter is at most four characters long.
    std::vector<std::uint64_t> m_talker_keys;
    std::vector<std::uint64_t> m_sentence_keys;
    QElapsedTimer m_since_restart;
};
