#include "nmea/nmea_data_helper.h"

#include <charconv>
#include <cmath>

namespace {

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Where the number of a field begins the way strtod sees it: blanks skipped and a plus
// sign dropped, since std::from_chars takes neither. Null when a plus sign stands before
// a minus sign, which strtod refuses too.
const char* number_begin(const std::string& text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && is_c_space(*p))
        ++p;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return nullptr;
    }
    return p;
}

// std::from_chars reads the C locale's form whatever the process locale is, which keeps
// "12.5" readable under comma-decimal locales.
template <typename T>
bool read_number(const std::string& text, T& value)
{
    const char* const begin = number_begin(text);
    if (begin == nullptr)
        return false;
    T parsed{};
    const auto result = std::from_chars(begin, text.data() + text.size(), parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

template <typename T>
bool read_finite(const std::string& text, T& value)
{
    T parsed{};
    if (!read_number(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Texts of up to seven characters as one number: the characters and the length. A
// longer text, possible only in a hand-made setting, gets a key no sentence can have.
constexpr std::uint64_t never_matches = ~std::uint64_t(0);

std::uint64_t short_key(const char* text, std::size_t length)
{
    if (length > 7)
        return never_matches;
    std::uint64_t key = std::uint64_t(length) << 56;
    for (std::size_t i = 0; i < length; ++i)
        key |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return key;
}

std::uint64_t short_key(const std::string& text)
{
    return short_key(text.data(), text.size());
}

std::vector<std::uint64_t> to_keys(const QStringList& texts)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        keys.push_back(short_key(text.toStdString()));
    return keys;
}

// Qt's coarse 5 s timer is itself accurate to 5 % (250 ms); restarting it more often
// than this, for every sentence of a fast stream, would cost more than decoding it.
constexpr qint64 restart_granularity_ms = 50;

} // namespace

NmeaDataHelper::NmeaDataHelper(const Sources& own_sources, QObject* parent)
    : QTimer(parent), m_own_sources(own_sources)
{
    setInterval(relaxation_interval_ms);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &NmeaDataHelper::sl_on_next_sentence);
    apply_auto_filter();
}

void NmeaDataHelper::apply_auto_filter()
{
    set_filter(m_own_sources.talkers, m_own_sources.formatters);
}

void NmeaDataHelper::set_filter(const QStringList& talkers, const QStringList& sentences)
{
    m_level = -1;
    stop();
    if (talkers.isEmpty() || sentences.isEmpty()) {
        m_talker_keys.clear();
        m_sentence_keys.clear();
        return;
    }
    m_talker_keys = to_keys(talkers);
    m_sentence_keys = to_keys(sentences);
    m_level = 0;
    if (m_sentence_keys.size() >= 2)
        start();
}

NmeaDataHelper::AddressKeys NmeaDataHelper::AddressKeys::of(const Sentence& ns)
{
    return {short_key(ns.talker), short_key(ns.sentence)};
}

void NmeaDataHelper::sl_process_sentence(const ty_s_nmea_sentence<std::string>& _m_ns)
{
    offer(_m_ns, AddressKeys::of(_m_ns));
}

void NmeaDataHelper::take(const Sentence& ns, int index)
{
    // A better source narrows the choice back even when this sentence then fails.
    m_level = index;
    if (!ns.fields.empty() && decode(ns))
        restart_relaxation();
}

void NmeaDataHelper::sl_on_next_sentence()
{
    if (m_level + 1 < static_cast<int>(m_sentence_keys.size()))
        ++m_level;
}

void NmeaDataHelper::restart_relaxation()
{
    // A single formatter has nothing to fall back to, so its timer stays off.
    if (m_sentence_keys.size() < 2)
        return;
    if (isActive() && m_since_restart.isValid() && !m_since_restart.hasExpired(restart_granularity_ms))
        return;
    start();
    m_since_restart.start();
}

const std::string& NmeaDataHelper::no_field()
{
    static const std::string empty;
    return empty;
}

bool NmeaDataHelper::read_float(const std::string& text, float& value)
{
    return read_finite(text, value);
}

bool NmeaDataHelper::read_double(const std::string& text, double& value)
{
    return read_finite(text, value);
}

bool NmeaDataHelper::read_int(const std::string& text, int& value)
{
    return read_number(text, value);
}

bool NmeaDataHelper::status_ok(const std::string& text)
{
    return text.empty() || text.front() == 'A';
}

bool NmeaDataHelper::read_depth_triplet(const Sentence& ns, float& metres)
{
    float value = 0;
    if (read_float(field(ns, 2), value)) {
        metres = value;
        return true;
    }
    if (read_float(field(ns, 0), value)) {
        metres = value * 0.3048f;
        return true;
    }
    if (read_float(field(ns, 4), value)) {
        metres = value * 1.8288f;
        return true;
    }
    return false;
}
