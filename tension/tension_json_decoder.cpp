/*
 * Cuts the newest object out of a receive buffer and turns it into optional raw values. Plain byte
 * searches first settle whether to wait or to drop the block; then just the cut-out text is parsed
 * and its four keys are converted, with one unusable value rejecting them all. No state is kept
 * between calls, so bytes of an unfinished object have to stay in the caller's buffer until the
 * rest arrives.
 */
#include "tension/tension_json_decoder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Matched byte for byte, so an object is found only with pwrR as its first key and no blanks
// inside this text.
const QByteArray object_start = QByteArrayLiteral("{\"pwrR\":");
const QByteArray starboard_length_key = QByteArrayLiteral(",\"LenR\":");

// An absent key is fine; a present one must convert.
bool read_key(const QJsonObject& object, const char* key, std::optional<int32_t>& number)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // The number stays empty here, which makes apply_to keep that side's previous value.
    if (value.isUndefined())
        return true;
    number = TensionJsonDecoder::to_int32(value);
    return number.has_value();
}

// Any value that does not convert makes the whole object unusable.
std::optional<TensionJsonValues> read_values(const QJsonObject& object)
{
    std::optional<int32_t> pwr_r, pwr_l, len_l, len_r;
    if (!read_key(object, "pwrR", pwr_r) || !read_key(object, "pwrL", pwr_l) || !read_key(object, "LenL", len_l)
        || !read_key(object, "LenR", len_r))
        return std::nullopt;
    TensionJsonValues values;
    if (pwr_r)
        values.r_tension = TensionJsonDecoder::count_to_raw_tension(*pwr_r);
    if (pwr_l)
        values.l_tension = TensionJsonDecoder::count_to_raw_tension(*pwr_l);
    if (len_l)
        values.l_length = TensionJsonDecoder::to_int16(*len_l);
    if (len_r)
        values.r_length = TensionJsonDecoder::to_int16(*len_r);
    return values;
}

} // namespace

void TensionJsonValues::apply_to(KoDataTensionStruct& raw) const
{
    if (r_tension)
        raw.r_tension = *r_tension;
    if (l_tension)
        raw.l_tension = *l_tension;
    if (r_length)
        raw.r_length = *r_length;
    if (l_length)
        raw.l_length = *l_length;
}

TensionJsonResult TensionJsonDecoder::decode(const QByteArray& buffer)
{
    TensionJsonResult result;
    if (buffer.size() < min_buffer_size)
        return result;
    // Searching from the back lets the newest object win; older ones before it are dropped unread.
    const int start = buffer.lastIndexOf(object_start);
    if (start < 0) {
        result.action = TensionJsonResult::drop_block;
        return result;
    }
    if (!buffer.contains(starboard_length_key))
        return result;
    const int end = buffer.indexOf('}', start);
    if (end < 0)
        return result;

    result.object = buffer.mid(start, end - start + 1);
    // Counted from the start of the buffer, not of the object: with start 10 and end 59 the object
    // has 50 bytes and 60 are consumed. Set before parsing, so drop_object carries it too.
    result.consumed = end + 1;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.object, &error);
    // An object that is not JSON at all carries no reading; counting it as one would
    // repeat the previous values as if the meter had sent them.
    const std::optional<TensionJsonValues> values =
        error.error == QJsonParseError::NoError ? read_values(document.object()) : std::nullopt;
    if (!values) {
        result.action = TensionJsonResult::drop_object;
        return result;
    }
    result.action = TensionJsonResult::reading;
    result.values = *values;
    return result;
}

std::optional<int32_t> TensionJsonDecoder::to_int32(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok, 10);
        return ok ? std::optional<int32_t>(number) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    // Rounding comes before the range test, so 2147483647.4 still fits; the test has to precede
    // the cast, which is undefined for a number out of range.
    const double rounded = std::round(value.toDouble());
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min()
        || rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

// Truncates toward zero, so both signs behave alike: 1000 gives 238 and -1000 gives -238.
int32_t TensionJsonDecoder::count_to_raw_tension(int32_t count)
{
    // 1 / 4.1943: always fits, as the factor is below 1.
    return static_cast<int32_t>(std::trunc(count * 0.2384188064754548));
}

int16_t TensionJsonDecoder::to_int16(int32_t value)
{
    // 70000 wraps to 4464 and 65535 becomes -1, because low bits from 0x8000 up stand for their
    // value minus 65536.
    const uint16_t low_bits = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    return low_bits < 0x8000u ? static_cast<int16_t>(low_bits) : static_cast<int16_t>(int32_t(low_bits) - 0x10000);
}
